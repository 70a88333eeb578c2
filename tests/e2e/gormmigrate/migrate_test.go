package model

// gorm's migrator over the record types read from schema.sql (and table
// "made", which gorm itself made of a record embedding gorm.Model), and
// gorm's soft delete on tables that keep their four columns as fields.
// MG_DSN names the database.

import (
	"fmt"
	"os"
	"reflect"
	"strings"
	"sync"
	"testing"
	"time"

	"gorm.io/driver/mysql"
	"gorm.io/gorm"
	"gorm.io/gorm/logger"
	"gorm.io/gorm/schema"
)

func open(t *testing.T) *gorm.DB {
	db, err := gorm.Open(mysql.Open(os.Getenv("MG_DSN")), &gorm.Config{Logger: logger.Discard})
	if err != nil {
		t.Fatal(err)
	}
	return db
}

// Every record type with its table.
var records = map[string]interface{}{
	"shift": &Shift{}, "role": &Role{}, "token": &Token{}, "legacy": &Legacy{}, "stamped": &Stamped{},
	"keyed": &Keyed{}, "account": &Account{}, "made": &Made{},
}

func showCreate(t *testing.T, db *gorm.DB, table string) string {
	t.Helper()
	var name, text string
	if err := db.Raw("SHOW CREATE TABLE `"+table+"`").Row().Scan(&name, &text); err != nil {
		t.Fatal(err)
	}
	return text
}

// The rows of a table as text, in key order.
func dump(t *testing.T, db *gorm.DB, table string) string {
	t.Helper()
	rows, err := db.Raw("SELECT * FROM `" + table + "` ORDER BY 1").Rows()
	if err != nil {
		t.Fatal(err)
	}
	defer rows.Close()
	cols, _ := rows.Columns()
	var out strings.Builder
	for rows.Next() {
		vals := make([]interface{}, len(cols))
		ptrs := make([]interface{}, len(cols))
		for i := range vals {
			ptrs[i] = &vals[i]
		}
		if err := rows.Scan(ptrs...); err != nil {
			t.Fatal(err)
		}
		for _, v := range vals {
			if b, ok := v.([]byte); ok {
				v = string(b)
			}
			fmt.Fprintf(&out, "%q ", fmt.Sprint(v))
		}
		out.WriteString("\n")
	}
	return out.String()
}

func TestMigratorLeavesTheSourceDatabaseAsItIs(t *testing.T) {
	db := open(t)
	for table, record := range records {
		before, rows := showCreate(t, db, table), dump(t, db, table)
		// Twice: a first run that changed something would show in the second.
		for run := 1; run <= 2; run++ {
			if err := db.AutoMigrate(record); err != nil {
				t.Errorf("%s: AutoMigrate %d: %v", table, run, err)
			}
		}
		if after := showCreate(t, db, table); after != before {
			t.Errorf("%s: AutoMigrate changed the table from\n%s\nto\n%s", table, before, after)
		}
		if after := dump(t, db, table); after != rows {
			t.Errorf("%s: AutoMigrate changed the rows from\n%s\nto\n%s", table, rows, after)
		}
	}
}

// A table's column types and its keys' columns in order, as the server
// reports them.
func shape(t *testing.T, db *gorm.DB, table string) (columns, keys []string) {
	t.Helper()
	err := db.Raw("SELECT CONCAT(column_name, ' ', column_type, ' ', is_nullable) FROM information_schema.columns"+
		" WHERE table_schema = DATABASE() AND table_name = ? ORDER BY ordinal_position", table).Scan(&columns).Error
	if err == nil {
		err = db.Raw("SELECT CONCAT(index_name, ' ', non_unique, ' ', GROUP_CONCAT(column_name ORDER BY seq_in_index))"+
			" FROM information_schema.statistics WHERE table_schema = DATABASE() AND table_name = ?"+
			" GROUP BY index_name, non_unique ORDER BY index_name", table).Scan(&keys).Error
	}
	if err != nil {
		t.Fatal(err)
	}
	return
}

func TestMigratorRebuildsTheTablesInAFreshOne(t *testing.T) {
	db := open(t)
	for table, record := range records {
		fresh := "fresh_" + table
		if err := db.Table(fresh).AutoMigrate(record); err != nil {
			t.Errorf("%s: %v", fresh, err)
			continue
		}
		wantColumns, wantKeys := shape(t, db, table)
		gotColumns, gotKeys := shape(t, db, fresh)
		if !reflect.DeepEqual(gotColumns, wantColumns) {
			t.Errorf("%s: columns\n%q, want\n%q", fresh, gotColumns, wantColumns)
		}
		// gorm.Model's index on deleted_at is named after the table gorm makes.
		if table == "made" {
			for i, k := range wantKeys {
				wantKeys[i] = strings.Replace(k, "idx_made_", "idx_fresh_made_", 1)
			}
		}
		if !reflect.DeepEqual(gotKeys, wantKeys) {
			t.Errorf("%s: keys\n%q, want\n%q", fresh, gotKeys, wantKeys)
		}
	}
}

func TestKeysReadWholeAndInOrder(t *testing.T) {
	want := map[string]map[string]string{
		"account": {"email_live": "UNIQUE email,deleted_at", "by_created": " created_at"},
		"shift": {"by_day_site": " day,site", "site_day_opens": "UNIQUE site,day,opens_at",
			"site_span": " site,span"},
		"role": {"role_1": "UNIQUE name"},
	}
	for table, keys := range want {
		s, err := schema.Parse(records[table], &sync.Map{}, schema.NamingStrategy{})
		if err != nil {
			t.Fatal(err)
		}
		got := map[string]string{}
		for _, idx := range s.ParseIndexes() {
			var cols []string
			for _, f := range idx.Fields {
				cols = append(cols, f.DBName)
			}
			got[idx.Name] = idx.Class + " " + strings.Join(cols, ",")
		}
		if !reflect.DeepEqual(got, keys) {
			t.Errorf("%s: indexes %q, want %q", table, got, keys)
		}
	}
}

// The live rows' ids of a table as the manager and gorm read them, and with
// Unscoped.
func ids(t *testing.T, db *gorm.DB, record interface{}) []string {
	t.Helper()
	list := reflect.New(reflect.SliceOf(reflect.TypeOf(record).Elem()))
	if err := db.Order("id").Find(list.Interface()).Error; err != nil {
		t.Fatal(err)
	}
	var out []string
	for i := 0; i < list.Elem().Len(); i++ {
		out = append(out, fmt.Sprint(list.Elem().Index(i).FieldByName("ID").Interface()))
	}
	return out
}

// gorm's soft delete, and its times of creation and change, on every table
// with gorm's four columns: folded into gorm.Model ("made"), or kept as
// fields with deleted_at a gorm.DeletedAt.
func TestSoftDeleteAndTimes(t *testing.T) {
	db := open(t)
	cases := []struct {
		table, text string // the table, its text field
		gone            []string
	}{
		{"account", "Email", []string{"2"}},
		{"legacy", "Name", []string{"2"}},
		{"stamped", "Name", nil},
		{"keyed", "Name", nil},
		{"made", "Name", nil},
	}
	for _, c := range cases {
		record := records[c.table]
		all := ids(t, db.Unscoped(), record)
		live := ids(t, db, record)
		if want := len(all) - len(c.gone); len(live) != want {
			t.Errorf("%s: gorm reads %v of %v, want %d rows", c.table, live, all, want)
		}
		var stored time.Time
		// Create: deleted_at NULL, created_at and updated_at now.
		row := reflect.New(reflect.TypeOf(record).Elem())
		row.Elem().FieldByName(c.text).SetString("new@example.com")
		before := time.Now().Add(-time.Second)
		if err := db.Create(row.Interface()).Error; err != nil {
			t.Fatalf("%s: Create: %v", c.table, err)
		}
		id := row.Elem().FieldByName("ID").Interface()
		var deleted *time.Time
		var created, updated time.Time
		err := db.Raw("SELECT deleted_at, created_at, updated_at FROM `"+c.table+"` WHERE id = ?", id).
			Row().Scan(&deleted, &created, &updated)
		if err != nil || deleted != nil || created.Before(before) || updated.Before(before) {
			t.Errorf("%s: Create stored deleted_at %v, created_at %v, updated_at %v (%v)", c.table, deleted, created,
				updated, err)
		}
		// Save after a while: updated_at moves on.
		time.Sleep(1100 * time.Millisecond)
		row.Elem().FieldByName(c.text).SetString("newer@example.com")
		if err := db.Save(row.Interface()).Error; err != nil {
			t.Fatalf("%s: Save: %v", c.table, err)
		}
		db.Raw("SELECT updated_at FROM `"+c.table+"` WHERE id = ?", id).Row().Scan(&stored)
		if !stored.After(updated) {
			t.Errorf("%s: Save left updated_at at %v", c.table, stored)
		}
		// Delete keeps the row, marked.
		if err := db.Delete(row.Interface()).Error; err != nil {
			t.Fatalf("%s: Delete: %v", c.table, err)
		}
		deleted = nil
		err = db.Raw("SELECT deleted_at FROM `"+c.table+"` WHERE id = ?", id).Row().Scan(&deleted)
		if err != nil || deleted == nil {
			t.Errorf("%s: Delete left deleted_at %v (%v)", c.table, deleted, err)
		}
		if got := ids(t, db, record); !reflect.DeepEqual(got, live) {
			t.Errorf("%s: after Delete gorm reads %v, want %v", c.table, got, live)
		}
	}
}

// The managers read as gorm does: without the soft-deleted account, and with
// it under Unscoped.
func TestManagersSkipSoftDeletedRows(t *testing.T) {
	db := open(t)
	var got []string
	accounts, err := AccountMgr(db).Gets()
	for _, a := range accounts {
		got = append(got, a.Email)
	}
	if err != nil || !reflect.DeepEqual(got, []string{"ann@example.com"}) {
		t.Errorf("Gets: %v (%v)", got, err)
	}
	bob, err := AccountMgr(db).GetFromEmail("bob@example.com")
	if err != nil || len(bob) != 0 {
		t.Errorf("GetFromEmail of a deleted account: %v (%v)", bob, err)
	}
	bob, err = AccountMgr(db.Unscoped()).GetFromEmail("bob@example.com")
	if err != nil || len(bob) != 1 || !bob[0].DeletedAt.Valid {
		t.Errorf("Unscoped GetFromEmail: %v (%v)", bob, err)
	}
	var n int64
	if err := AccountMgr(db).GetDB().Model(&Account{}).Count(&n).Error; err != nil || n != 1 {
		t.Errorf("Count of live accounts: %d (%v)", n, err)
	}
}
