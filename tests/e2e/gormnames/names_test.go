package model

// gorm's soft delete on tables whose names gorm reads in ways of its own (a
// blank, a backquote, a dot), read through gorm itself, in the configuration
// of the run that wrote the package: MG_TABLE_NAME is "1" with TableName
// methods, MG_SOFT lists the tables that keep gorm's soft delete, one per
// line. Every table holds row 1 and row 2, soft-deleted. MG_DSN names the
// database.

import (
	"fmt"
	"os"
	"reflect"
	"strings"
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

// Each table with a pointer to a slice of its record type.
var tables = []struct {
	name string
	rows func() interface{}
}{
	{"plain", func() interface{} { return &[]Plain{} }},
	{"gm ace", func() interface{} { return &[]Gm_ace{} }},
	{"tick`mark", func() interface{} { return &[]Tick_mark{} }},
	{"gm.dot", func() interface{} { return &[]Gm_dot{} }},
}

// Whether the record type of `rows` (a pointer to a slice of records or of
// pointers to them) has gorm's soft delete.
func softDelete(rows interface{}) bool {
	record := reflect.TypeOf(rows).Elem().Elem()
	if record.Kind() == reflect.Ptr {
		record = record.Elem()
	}
	field, ok := record.FieldByName("DeletedAt")
	return ok && field.Type == reflect.TypeOf(gorm.DeletedAt{})
}

func expectSoft(name string) bool {
	for _, s := range strings.Split(os.Getenv("MG_SOFT"), "\n") {
		if s == name {
			return true
		}
	}
	return false
}

// The ids of the rows read, after `read` filled `rows`.
func ids(rows interface{}) []string {
	var out []string
	list := reflect.ValueOf(rows).Elem()
	for i := 0; i < list.Len(); i++ {
		out = append(out, fmt.Sprint(reflect.Indirect(list.Index(i)).FieldByName("ID").Interface()))
	}
	return out
}

// What a read must give: the live row only where gorm soft-deletes.
func checkRead(t *testing.T, what, name string, rows interface{}, err error) {
	t.Helper()
	want := []string{"1", "2"}
	if softDelete(rows) {
		want = want[:1]
	}
	if got := ids(rows); err != nil || !reflect.DeepEqual(got, want) {
		t.Errorf("%s of %q: %v (%v), want %v", what, name, got, err, want)
	}
}

func TestSoftDeleteWhereGormReadsIt(t *testing.T) {
	for _, table := range tables {
		if got := softDelete(table.rows()); got != expectSoft(table.name) {
			t.Errorf("%q: soft delete %v, want %v", table.name, got, !got)
		}
	}
}

// gorm's own reads: by the record's TableName, or, without one, by the
// table's name for a name gorm reads as it is. A name with a dot gorm's own
// reads never take right.
func TestGormsOwnReads(t *testing.T) {
	db := open(t)
	for _, table := range tables {
		rows := table.rows()
		switch {
		case strings.Contains(table.name, "."):
			continue
		case os.Getenv("MG_TABLE_NAME") == "1":
			checkRead(t, "Find", table.name, rows, db.Order("id").Find(rows).Error)
		case table.name == "plain":
			checkRead(t, "Table().Find", table.name, rows, db.Table(table.name).Order("id").Find(rows).Error)
		}
	}
}
