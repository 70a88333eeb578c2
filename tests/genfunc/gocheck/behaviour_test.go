// Behaviour of the generated data-access code for schema.json, run against
// the stand-in ORM: which statements the managers build, which relations
// they load and how errors travel.
package model

import (
	"context"
	"errors"
	"reflect"
	"testing"
	"time"

	"gorm.io/gorm"
)

// finds records the statements that reach the stand-in ORM; answer, when
// set, fills the rows and gives each statement's error.
type finds struct {
	stmts []*gorm.Statement
	dests []interface{}
}

func record(t *testing.T, answer func(stmt *gorm.Statement, dest interface{}) error) *finds {
	t.Helper()
	f := &finds{}
	gorm.OnFind = func(stmt *gorm.Statement, dest interface{}) error {
		f.stmts = append(f.stmts, stmt)
		f.dests = append(f.dests, dest)
		if answer != nil {
			return answer(stmt, dest)
		}
		return nil
	}
	t.Cleanup(func() { gorm.OnFind = nil })
	return f
}

func (f *finds) tables() []string {
	var out []string
	for _, s := range f.stmts {
		out = append(out, s.Table)
	}
	return out
}

func TestConditions(t *testing.T) {
	db := &gorm.DB{}
	items := OrderItemMgr(db)
	items.SetIsRelated(false)
	odd := We_ird_tableMgr(db)
	accounts := AccountMgr(db)
	qty := uint32(3)
	tick := 9
	cases := []struct {
		name  string
		call  func() error
		table string
		query interface{}
		args  []interface{}
	}{
		{"composite primary key", func() error { _, err := items.FetchByPrimaryKey(1, 2); return err },
			"app.order_item", "`order_id` = ? AND `item_no` = ?", []interface{}{1, 2}},
		{"unique over two columns", func() error { _, err := items.FetchUniqueIndexByUqSkuBatch("s", "b"); return err },
			"app.order_item", "`sku` = ? AND `batch` = ?", []interface{}{"s", "b"}},
		{"plain index", func() error { _, err := items.FetchIndexByIDxAccount(5); return err },
			"app.order_item", "`account_id` = ?", []interface{}{uint64(5)}},
		{"column without key", func() error { _, err := items.GetFromQty(&qty); return err },
			"app.order_item", "`qty` = ?", []interface{}{&qty}},
		{"batch", func() error { _, err := items.GetBatchFromSku([]string{"a", "b"}); return err },
			"app.order_item", "`sku` IN (?)", []interface{}{[]string{"a", "b"}}},
		{"quote in a column name", func() error { _, err := odd.FetchByPrimaryKey("x"); return err },
			"app.we\"ird\\table", "`say\"hi` = ?", []interface{}{"x"}},
		{"backslash in a column name", func() error { _, err := odd.FetchIndexByIDx_q(4); return err },
			"app.we\"ird\\table", "`back\\slash` = ?", []interface{}{4}},
		{"backquote in a column name", func() error { _, err := odd.FetchUniqueByUq_t(&tick); return err },
			"app.we\"ird\\table", "`tick``col` = ?", []interface{}{&tick}},
		{"line feed in a column name", func() error { _, err := odd.GetBatchFromLine_break(nil); return err },
			"app.we\"ird\\table", "`line\nbreak` IN (?)", []interface{}{[]*int(nil)}},
		{"base model id", func() error { _, err := accounts.FetchByPrimaryKey(int64(8)); return err },
			"app.account", "`id` = ?", []interface{}{int64(8)}},
		{"unique key", func() error { _, err := accounts.FetchUniqueByUqName("n"); return err },
			"app.account", "`name` = ?", []interface{}{"n"}},
		{"keyword column", func() error { _, err := accounts.GetBatchFromType([]string{"t"}); return err },
			"app.account", "`type` IN (?)", []interface{}{[]string{"t"}}},
	}
	for _, c := range cases {
		f := record(t, nil)
		if err := c.call(); err != nil {
			t.Errorf("%s: %v", c.name, err)
		}
		if len(f.stmts) != 1 {
			t.Fatalf("%s: %d statements", c.name, len(f.stmts))
		}
		s := f.stmts[0]
		if s.Table != c.table || len(s.Conds) != 1 || !reflect.DeepEqual(s.Conds[0].Query, c.query) ||
			!reflect.DeepEqual(s.Conds[0].Args, c.args) {
			t.Errorf("%s: got table %q conds %#v", c.name, s.Table, s.Conds)
		}
	}
}

func TestOptions(t *testing.T) {
	f := record(t, nil)
	accounts := AccountMgr(&gorm.DB{})
	r := 2
	if _, err := accounts.GetByOptions(accounts.WithType("a"), accounts.WithRange(&r), accounts.WithType("b"),
		accounts.WithResult(true)); err != nil {
		t.Fatal(err)
	}
	want := map[string]interface{}{"type": "b", "range": &r, "result": true}
	if len(f.stmts) != 1 || !reflect.DeepEqual(f.stmts[0].Conds[0].Query, want) {
		t.Errorf("conds %#v", f.stmts)
	}
	f = record(t, nil)
	if _, err := accounts.Get(); err != nil || len(f.stmts) != 1 || len(f.stmts[0].Conds) != 0 {
		t.Errorf("Get: %v %#v", err, f.stmts)
	}
}

// made is the created_at of the account that order lines point at.
var made = time.Date(2024, 5, 6, 7, 8, 9, 0, time.UTC)

// orderRows answers the main statement of order_item with n rows, each
// pointing at account 7 (the next at 8, ...), at the accounts made at made
// and at the odd table's row "k".
func orderRows(n int, relErr map[string]error) func(*gorm.Statement, interface{}) error {
	return func(stmt *gorm.Statement, dest interface{}) error {
		switch d := dest.(type) {
		case *OrderItem:
			d.AccountID, d.CreatedBy, d.OddRef = 7, made, "k"
		case *[]*OrderItem:
			for i := 0; i < n; i++ {
				*d = append(*d, &OrderItem{AccountID: uint64(7 + i), CreatedBy: made, OddRef: "k"})
			}
		default:
			return relErr[stmt.Table]
		}
		return nil
	}
}

func TestRelations(t *testing.T) {
	db := &gorm.DB{}
	rel := []string{"app.order_item", "app.account", "app.account", "app.we\"ird\\table"}

	f := record(t, orderRows(1, nil))
	res, err := OrderItemMgr(db).Get()
	if err != nil || !reflect.DeepEqual(f.tables(), rel) {
		t.Fatalf("Get: %v %q", err, f.tables())
	}
	wantConds := []gorm.Cond{
		{Query: "`id` = ?", Args: []interface{}{uint64(7)}},
		{Query: "`created_at` = ?", Args: []interface{}{made}},
		{Query: "`say\"hi` = ?", Args: []interface{}{"k"}},
	}
	for i, c := range wantConds {
		if !reflect.DeepEqual(f.stmts[i+1].Conds, []gorm.Cond{c}) {
			t.Errorf("relation %d: %#v", i, f.stmts[i+1].Conds)
		}
	}
	if f.dests[1] == nil || reflect.TypeOf(f.dests[1]) != reflect.TypeOf(&res.Account) ||
		reflect.TypeOf(f.dests[2]) != reflect.TypeOf(&res.AccountList) ||
		reflect.TypeOf(f.dests[3]) != reflect.TypeOf(&res.We_ird_table) {
		t.Errorf("relation targets %T %T %T", f.dests[1], f.dests[2], f.dests[3])
	}

	// A condition on the handle narrows the manager's own rows, never the
	// rows its relations load.
	f = record(t, orderRows(1, nil))
	if _, err := OrderItemMgr(db.Where("shown = ?", 1)).Get(); err != nil || len(f.stmts) != 4 ||
		len(f.stmts[0].Conds) != 1 || !reflect.DeepEqual(f.stmts[1].Conds, wantConds[:1]) {
		t.Errorf("narrowed handle: %v %#v", err, f.stmts)
	}

	// As with gorm's Preload, each relation's statement is a new one with
	// the handle's Unscoped and settings: a soft-deleted parent is read, and
	// hooks see the settings. Conditions do not pile up from load to load.
	for _, c := range []struct {
		name     string
		handle   *gorm.DB
		unscoped bool
		setting  interface{}
	}{
		{"plain handle", db, false, nil},
		{"Unscoped and Set", db.Where("shown = ?", 1).Unscoped().Set("tenant", 7), true, 7},
	} {
		f = record(t, orderRows(2, nil))
		if _, err := OrderItemMgr(c.handle).Gets(); err != nil || len(f.stmts) != 7 {
			t.Fatalf("%s: %v %q", c.name, err, f.tables())
		}
		for i, s := range f.stmts[1:] {
			v, _ := s.Settings.Load("tenant")
			if s.Unscoped != c.unscoped || v != c.setting || len(s.Conds) != 1 {
				t.Errorf("%s: relation statement %d: unscoped %v, tenant %v, conds %#v", c.name, i, s.Unscoped, v,
					s.Conds)
			}
		}
	}

	// The list form loads every relation for every row.
	f = record(t, orderRows(2, nil))
	rows, err := OrderItemMgr(db).GetFromSku("s")
	if err != nil || len(rows) != 2 || len(f.stmts) != 7 || f.stmts[4].Conds[0].Args[0] != uint64(8) {
		t.Errorf("list: %v %d %q", err, len(rows), f.tables())
	}

	// A missing related row lets loading go on; any other error ends it.
	f = record(t, orderRows(1, map[string]error{"app.account": gorm.ErrRecordNotFound}))
	if _, err := OrderItemMgr(db).FetchByPrimaryKey(1, 1); err != nil || len(f.stmts) != 4 {
		t.Errorf("not found: %v %q", err, f.tables())
	}
	boom := errors.New("boom")
	f = record(t, orderRows(1, map[string]error{"app.account": boom}))
	if _, err := OrderItemMgr(db).FetchByPrimaryKey(1, 1); err != boom || len(f.stmts) != 2 {
		t.Errorf("error: %v %q", err, f.tables())
	}
	f = record(t, func(*gorm.Statement, interface{}) error { return boom })
	if _, err := OrderItemMgr(db).Gets(); err != boom || len(f.stmts) != 1 {
		t.Errorf("main statement error: %v %q", err, f.tables())
	}
}

func TestRelatedSwitches(t *testing.T) {
	db := &gorm.DB{}
	f := record(t, orderRows(1, nil))
	m := OrderItemMgr(db)
	m.SetIsRelated(false)
	if _, err := m.Get(); err != nil || len(f.stmts) != 1 || m.GetIsRelated() {
		t.Errorf("SetIsRelated(false): %q", f.tables())
	}

	CloseRelated()
	defer OpenRelated()
	f = record(t, orderRows(1, nil))
	closed := OrderItemMgr(db)
	OpenRelated()
	if _, err := closed.Get(); err != nil || len(f.stmts) != 1 {
		t.Errorf("made while closed: %q", f.tables())
	}
	closed.SetIsRelated(true)
	f = record(t, orderRows(1, nil))
	if _, err := closed.Get(); err != nil || len(f.stmts) != 4 {
		t.Errorf("turned on: %q", f.tables())
	}
}

func TestManager(t *testing.T) {
	func() {
		defer func() {
			err, ok := recover().(error)
			if !ok || err.Error() != "OrderItemMgr need init by db" {
				t.Errorf("panic %v", err)
			}
		}()
		OrderItemMgr(nil)
	}()

	m := We_ird_tableMgr(&gorm.DB{})
	if m.GetTableName() != "app.we\"ird\\table" || m.GetDB().Statement.Table != "app.we\"ird\\table" ||
		m.timeout != -1 || !m.GetIsRelated() {
		t.Errorf("new manager: %q %q %v", m.GetTableName(), m.GetDB().Statement.Table, m.timeout)
	}

	type key struct{}
	ctx := context.WithValue(context.Background(), key{}, 1)
	m.SetCtx(ctx)
	m.SetCtx(nil)
	f := record(t, nil)
	if _, err := m.GetFromSay_hi("a"); err != nil || f.stmts[0].Context != ctx || m.GetCtx() != ctx {
		t.Errorf("context not used: %v", err)
	}
	if m.New().Statement.Context != ctx {
		t.Errorf("New lost the context")
	}

	m.SetTimeOut(time.Hour)
	if _, ok := m.GetCtx().Deadline(); !ok || m.timeout != time.Hour {
		t.Errorf("SetTimeOut")
	}
	m.Cancel(nil)
	if m.GetCtx().Err() == nil {
		t.Errorf("Cancel did not end the context")
	}
}
