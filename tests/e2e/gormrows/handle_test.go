package model

// What a manager's relation loads keep of the handle it was made from, as
// gorm's Preload keeps it: Unscoped and the settings of db.Set, over soft-
// deleted parents of schema.sql (team, club) and a hook of the team.

import (
	"fmt"
	"testing"

	"gorm.io/gorm"
)

// parents gives, for each seat, its team and club as "id:name", marked
// "(deleted)" when soft-deleted, or "-" when not loaded. It reads only the
// fields that stay the same whether or not a table folds into gorm.Model.
func parents(seats []Seat) map[int]string {
	one := func(id interface{}, name string, deleted gorm.DeletedAt) string {
		if name == "" {
			return "-"
		}
		s := fmt.Sprintf("%v:%s", id, name)
		if deleted.Valid {
			s += "(deleted)"
		}
		return s
	}
	out := map[int]string{}
	for _, s := range seats {
		out[s.ID] = one(s.Team.ID, s.Team.Name, s.Team.DeletedAt) + " " + one(s.Club.ID, s.Club.Name, s.Club.DeletedAt)
	}
	return out
}

// A manager made from db.Unscoped() loads soft-deleted parents as
// db.Unscoped().Preload does; made from db, neither loads them. Every seat
// has two parents and Gets reads three seats: each load has a statement of
// its own, so no load carries another's table or key.
func TestUnscopedHandleLoadsSoftDeletedParents(t *testing.T) {
	db := open(t)
	for _, c := range []struct {
		name   string
		handle func() *gorm.DB
		want   map[int]string
	}{
		{"db", func() *gorm.DB { return db }, map[int]string{1: "1:red 1:alpha", 2: "- -", 3: "- 1:alpha"}},
		{"db.Unscoped()", func() *gorm.DB { return db.Unscoped() },
			map[int]string{1: "1:red 1:alpha", 2: "2:blue(deleted) 2:beta(deleted)", 3: "2:blue(deleted) 1:alpha"}},
	} {
		var preloaded []Seat
		err := c.handle().Preload("Team").Preload("Club").Order("id").Find(&preloaded).Error
		check(t, c.name+": Preload", err, parents(preloaded), c.want)
		rows, err := SeatMgr(c.handle()).Gets()
		var seats []Seat
		for _, r := range rows {
			seats = append(seats, *r)
		}
		check(t, c.name+": manager Gets", err, parents(seats), c.want)
		one, err := SeatMgr(c.handle()).FetchByPrimaryKey(2)
		check(t, c.name+": manager, seat 2", err, parents([]Seat{one}), map[int]string{2: c.want[2]})
	}
}

// teamHooks holds what each AfterFind of a team read of the setting
// "tenant".
var teamHooks []interface{}

func (t *Team) AfterFind(tx *gorm.DB) error {
	v, _ := tx.Get("tenant")
	teamHooks = append(teamHooks, v)
	return nil
}

// A manager made from db.Set hands the setting to the hooks of the parents
// it loads, as Preload does; made from a session that skips hooks, it runs
// none.
func TestHandleSettingsReachTheParentsHooks(t *testing.T) {
	db := open(t)
	for _, c := range []struct {
		name   string
		handle func() *gorm.DB
		want   []interface{}
	}{
		{"db", func() *gorm.DB { return db }, []interface{}{nil}},
		{"db.Set", func() *gorm.DB { return db.Set("tenant", 7) }, []interface{}{7}},
		{"db.Set, skipping hooks", func() *gorm.DB {
			return db.Set("tenant", 7).Session(&gorm.Session{SkipHooks: true})
		}, nil},
	} {
		teamHooks = nil
		var seat Seat
		err := c.handle().Preload("Team").First(&seat, 1).Error
		check(t, c.name+": Preload", err, teamHooks, c.want)
		teamHooks = nil
		_, err = SeatMgr(c.handle()).FetchByPrimaryKey(1)
		check(t, c.name+": manager", err, teamHooks, c.want)
	}
}
