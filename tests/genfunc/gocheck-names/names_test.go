// Names of the generated package for schema.json, where database names meet
// each other and the fixed declarations: the later name carries "_", and
// every database name in tags, TableName(), the column-name variables and
// the statements stays as the database gives it.
package model

import (
	"reflect"
	"strings"
	"testing"

	"gorm.io/gorm"
)

// The renamed declarations, under the names the rule gives; beside them the
// fixed ones they would have met.
var (
	_ = []interface{}{Base_{}, CloseRelated_{}, OpenRelated_{}, Option_{}, OptionFunc{}, Options{},
		Order_item{}, Order_item_{}, UserColumns_{}, UserID{}, UserID_{}, UserMgr_{}}
	_ = []interface{}{Base_Mgr, CloseRelated_Mgr, OpenRelated_Mgr, Option_Mgr, UserMgr, UserMgr_Mgr,
		UserIDMgr, UserID_Mgr, UserColumns_Mgr}
	_        = []func(){OpenRelated, CloseRelated}
	_ Option = optionFunc(nil)
	_        = _BaseMgr{}
	_        = UserColumns.Name
)

func TestDatabaseNamesStay(t *testing.T) {
	db := &gorm.DB{}
	cases := []struct{ got, want string }{
		{(&Base_{}).TableName(), "base"},
		{(&Option_{}).TableName(), "option"},
		{(&UserMgr_{}).TableName(), "user_mgr"},
		{(&UserColumns_{}).TableName(), "user_columns"},
		{(&UserID{}).TableName(), "userId"},
		{(&UserID_{}).TableName(), "user_id"},
		{(&Order_item{}).TableName(), "order item"},
		{(&Order_item_{}).TableName(), "order-item"},
		{UserMgr(db).GetTableName(), "user"},
		{UserMgr_Mgr(db).GetTableName(), "user_mgr"},
		{Base_Mgr(db).GetTableName(), "base"},
		{AccountColumns.TableName_, "table_name"},
		{AccountColumns.UserID, "user_id"},
		{AccountColumns.UserID_, "userId"},
		{AccountColumns.ABC, "ABC"},
		{AccountColumns.Abc, "abc"},
		{TallyColumns.Model_, "model"},
		{TallyColumns.CreatedAt, "created_at"},
		{TallyColumns.CreatedAt_, "createdAt"},
	}
	for i, c := range cases {
		if c.got != c.want {
			t.Errorf("%d: got %q, want %q", i, c.got, c.want)
		}
	}
	for field, column := range map[string]string{"TableName_": "table_name", "UserID": "user_id", "UserID_": "userId"} {
		f, ok := reflect.TypeOf(Account{}).FieldByName(field)
		if !ok || !strings.Contains(f.Tag.Get("gorm"), "column:"+column+";") {
			t.Errorf("%s: %v %q", field, ok, f.Tag)
		}
	}
}

// statements records what reaches the stand-in ORM and answers account rows
// with user_id 1 and userId 2, and user rows with the id asked for.
func statements(t *testing.T) *[]*gorm.Statement {
	t.Helper()
	var got []*gorm.Statement
	gorm.OnFind = func(stmt *gorm.Statement, dest interface{}) error {
		got = append(got, stmt)
		switch d := dest.(type) {
		case *Account:
			d.UserID, d.UserID_ = 1, 2
		case *[]*Account:
			*d = append(*d, &Account{UserID: 1, UserID_: 2})
		case *User:
			d.ID = stmt.Conds[0].Args[0].(int)
		}
		return nil
	}
	t.Cleanup(func() { gorm.OnFind = nil })
	return &got
}

func TestRelationsLandInTheirOwnFields(t *testing.T) {
	statements(t)
	a, err := AccountMgr(&gorm.DB{}).Get()
	if err != nil || a.User2.ID != 1 || a.USER.ID != 1 || a.User3.ID != 2 {
		t.Errorf("%v: User2 %d, USER %d, User3 %d", err, a.User2.ID, a.USER.ID, a.User3.ID)
	}
}

func TestMethodsAndParameters(t *testing.T) {
	m := AccountMgr(&gorm.DB{})
	cases := []struct {
		call  func() error
		query string
		args  []interface{}
	}{
		{func() error { _, err := m.FetchIndexByIDxUser(5); return err }, "`user_id` = ?", []interface{}{5}},
		{func() error { _, err := m.FetchIndexByIDxUser_(6); return err }, "`userId` = ?", []interface{}{6}},
		{func() error { _, err := m.FetchIndexByPair(7, 8); return err }, "`ABC` = ? AND `abc` = ?", []interface{}{7, 8}},
		{func() error { _, err := m.GetFromNil(9); return err }, "`nil` = ?", []interface{}{9}},
		{func() error { _, err := m.GetBatchFromLen([]int{1}); return err }, "`len` IN (?)", []interface{}{[]int{1}}},
		{func() error { _, err := m.GetFromUserID_(2); return err }, "`userId` = ?", []interface{}{2}},
	}
	for i, c := range cases {
		got := statements(t)
		if err := c.call(); err != nil {
			t.Fatalf("%d: %v", i, err)
		}
		// The main statement, then the three relations of the one row.
		if len(*got) != 4 || !reflect.DeepEqual((*got)[0].Conds, []gorm.Cond{{Query: c.query, Args: c.args}}) {
			t.Errorf("%d: %#v", i, *got)
		}
	}
}
