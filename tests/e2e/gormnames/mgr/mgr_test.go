package model

// The managers' reads of the tables of names_test.go.

import (
	"testing"
)

func TestManagersRead(t *testing.T) {
	db := open(t)
	plain, err := PlainMgr(db).Gets()
	checkRead(t, "Gets", "plain", &plain, err)
	ace, err := Gm_aceMgr(db).Gets()
	checkRead(t, "Gets", "gm ace", &ace, err)
	tick, err := Tick_markMgr(db).Gets()
	checkRead(t, "Gets", "tick`mark", &tick, err)
	dot, err := Gm_dotMgr(db).Gets()
	checkRead(t, "Gets", "gm.dot", &dot, err)
}
