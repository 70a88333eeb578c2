package model

// The generated managers against the real gorm, the real MySQL driver and the
// rows that tests/e2e/rows_test.cpp puts into the test server. The connection's
// default database is another one than the one the package was generated
// from: every table is reached through the table prefix.

import (
	"os"
	"reflect"
	"testing"

	"gorm.io/driver/mysql"
	"gorm.io/gorm"
	"gorm.io/gorm/logger"
)

func open(t *testing.T) *gorm.DB {
	db, err := gorm.Open(mysql.Open(os.Getenv("MG_DSN")), &gorm.Config{Logger: logger.Discard})
	if err != nil {
		t.Fatal(err)
	}
	return db
}

func taggedIDs(rows []*Tagged) []int {
	var ids []int
	for _, r := range rows {
		ids = append(ids, r.ID)
	}
	return ids
}

// An option on a binary column finds the rows that the lookup by that column
// finds: row 1 ("ab"), not row 2 ("97", equal to the number 97).
func TestByteSliceOptionsFindWhatLookupsFind(t *testing.T) {
	m := TaggedMgr(open(t))
	for _, c := range []struct {
		name   string
		lookup func([]byte) ([]*Tagged, error)
		option func([]byte) Option
	}{
		{"tag", m.GetFromTag, m.WithTag},
		{"body", m.GetFromBody, m.WithBody},
	} {
		want, err := c.lookup([]byte("ab"))
		if err != nil || !reflect.DeepEqual(taggedIDs(want), []int{1}) {
			t.Fatalf("GetFrom %s: %v %v", c.name, err, taggedIDs(want))
		}
		got, err := m.GetByOptions(c.option([]byte("ab")))
		if err != nil || !reflect.DeepEqual(taggedIDs(got), taggedIDs(want)) {
			t.Errorf("GetByOptions(With %s): %v %v, want %v", c.name, err, taggedIDs(got), taggedIDs(want))
		}
	}
	one, err := m.GetByOption(m.WithTag([]byte("ab")), m.WithBody([]byte("ab")))
	if err != nil || one.ID != 1 {
		t.Errorf("GetByOption: %v %d", err, one.ID)
	}
}

// tinyint(1) NOT NULL DEFAULT 2 is a bool field that gorm can use.
func TestRecordWithADefaultGormCannotParse(t *testing.T) {
	m := ModesMgr(open(t))
	for id, want := range map[int]bool{1: true, 2: false} {
		got, err := m.FetchByPrimaryKey(id)
		if err != nil || got.ID != id || got.Mode != want {
			t.Errorf("FetchByPrimaryKey(%d): %v %+v", id, err, got)
		}
	}
	if rows, err := m.Gets(); err != nil || len(rows) != 2 {
		t.Errorf("Gets: %v %d rows", err, len(rows))
	}
}

// xref.cust_id refers to customer of the other database: no relation field,
// so nothing loads this database's customer 2 ("local2") for it.
func TestForeignKeyIntoAnotherDatabaseMakesNoRelation(t *testing.T) {
	if n := reflect.TypeOf(Xref{}).NumField(); n != 2 {
		t.Errorf("Xref has %d fields, want ID and CustID only", n)
	}
	x, err := XrefMgr(open(t)).FetchByPrimaryKey(20)
	if err != nil || x.CustID != 2 {
		t.Errorf("FetchByPrimaryKey(20): %v %+v", err, x)
	}
}

// The relation loading reads customer where the managers read: the prefixed
// database, not the connection's default one (whose customers are other1
// and other2).
func TestRelationsLoadFromThePrefixedDatabase(t *testing.T) {
	m := OrdersMgr(open(t))
	one, err := m.FetchByPrimaryKey(10)
	if err != nil || one.Customer.Name != "local1" {
		t.Errorf("FetchByPrimaryKey(10): %v %+v", err, one)
	}
	all, err := m.Gets()
	got := map[int]string{}
	for _, o := range all {
		got[o.ID] = o.Customer.Name
	}
	if want := map[int]string{10: "local1", 11: "local2"}; err != nil || !reflect.DeepEqual(got, want) {
		t.Errorf("Gets: %v %v, want %v", err, got, want)
	}
}

// Under the prefix too, tables named with a blank and a backquote read their
// own rows, not sp's, and child loads its parent from sp ace.
func TestTableNamesGormWouldReadAsSQL(t *testing.T) {
	db := open(t)
	spaced, err := Sp_aceMgr(db).FetchByPrimaryKey(1)
	if err != nil || spaced.Name != "spaced" {
		t.Errorf("sp ace row 1: %v %+v", err, spaced)
	}
	if rows, err := Sp_aceMgr(db).Gets(); err != nil || len(rows) != 2 {
		t.Errorf("sp ace rows: %v %d", err, len(rows))
	}
	ticked, err := Tick_markMgr(db).FetchByPrimaryKey(1)
	if err != nil || ticked.Name != "ticked" {
		t.Errorf("tick`mark row 1: %v %+v", err, ticked)
	}
	child, err := ChildMgr(db).FetchByPrimaryKey(5)
	if err != nil || child.Sp_ace.Name != "spaced2" {
		t.Errorf("parent of child 5: %v %+v", err, child)
	}
}

// A table with the base model's columns whose name gorm cannot read is read
// under the prefix, and loaded as the parent of refgm's rows.
func TestBaseModelColumnsOfANameGormCannotRead(t *testing.T) {
	db := open(t)
	if rows, err := Gm_aceMgr(db).Gets(); err != nil || len(rows) != 2 {
		t.Errorf("gm ace rows: %v %d", err, len(rows))
	}
	refs, err := RefgmMgr(db).Gets()
	got := map[int]string{}
	for _, r := range refs {
		got[r.ID] = r.Gm_ace.Name
	}
	if want := map[int]string{1: "two", 2: "one"}; err != nil || !reflect.DeepEqual(got, want) {
		t.Errorf("parents of refgm rows: %v %v, want %v", err, got, want)
	}
}
