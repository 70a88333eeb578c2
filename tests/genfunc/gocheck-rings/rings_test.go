// Behaviour of the generated package for schema.json: record types on rings
// of one-row relations hold pointers, load their related rows and stay nil
// without one; a record whose fields meet in one web name, or whose web names
// hold characters encoding/json does not take in a name, keeps every field in
// its JSON; tag values read back whole through every gorm v2 release's tag
// rule, and the settings no release reads as written are left out.
package model

import (
	"encoding/json"
	"reflect"
	"strings"
	"testing"

	"gorm.io/gorm"
)

// Pointers exactly on the rings: node -> node, a <-> b, x -> y -> z -> x,
// 员工 <-> 部门 (exported as X员工 and X部门).
// The list relation and the relations into and out of rings stay as they are.
var (
	_ *Node  = Node{}.Node
	_ []Node = Node{}.NodeList
	_ *B     = A{}.B
	_ *A     = B{}.A
	_ *Y     = X{}.Y
	_ *Z     = Y{}.Z
	_ *X     = Z{}.X
	_ Doc    = Z{}.Doc
	_ Person = Doc{}.Person
	_ Person = Doc{}.Person2
	_ *X部门   = X员工{}.X部门2
	_ *X员工   = X部门{}.X员工
)

// rows answers every Find from the given rows, keyed by table and the first
// bound value of the statement; a key in missing answers record-not-found.
func rows(t *testing.T, data map[string]map[int]interface{}, missing map[string]bool) *[]*gorm.Statement {
	t.Helper()
	var stmts []*gorm.Statement
	gorm.OnFind = func(stmt *gorm.Statement, dest interface{}) error {
		stmts = append(stmts, stmt)
		if missing[stmt.Table] {
			return gorm.ErrRecordNotFound
		}
		if len(stmt.Conds) != 1 || len(stmt.Conds[0].Args) != 1 {
			return nil
		}
		var ids []int
		switch v := stmt.Conds[0].Args[0].(type) {
		case int:
			ids = []int{v}
		case *int:
			if v != nil {
				ids = []int{*v}
			}
		case []int:
			ids = v
		}
		out := reflect.ValueOf(dest).Elem()
		for _, k := range ids {
			row, ok := data[stmt.Table][k]
			if !ok {
				continue
			}
			if out.Kind() != reflect.Slice {
				out.Set(reflect.ValueOf(row))
				continue
			}
			p := reflect.New(reflect.TypeOf(row))
			p.Elem().Set(reflect.ValueOf(row))
			out.Set(reflect.Append(out, p))
		}
		return nil
	}
	t.Cleanup(func() { gorm.OnFind = nil })
	return &stmts
}

func intp(i int) *int { return &i }

func TestChildLoadsItsParent(t *testing.T) {
	db := &gorm.DB{}
	tree := map[string]map[int]interface{}{"node": {
		1: Node{ID: 1, Name: "root"},
		2: Node{ID: 2, Name: "kid", ParentID: intp(1)},
		3: Node{ID: 3, Name: "kid2", ParentID: intp(1)},
	}}
	stmts := rows(t, tree, nil)
	kid, err := NodeMgr(db).FetchByPrimaryKey(2)
	if err != nil || kid.Name != "kid" || kid.Node == nil || kid.Node.ID != 1 || kid.Node.Name != "root" {
		t.Fatalf("kid %+v parent %+v err %v", kid, kid.Node, err)
	}
	// Its group_name is empty: no group list is loaded by it.
	if len(*stmts) != 2 || (*stmts)[1].Conds[0].Query != "`id` = ?" {
		t.Errorf("statements %+v", *stmts)
	}

	// The list form gives every row a parent of its own.
	kids, err := NodeMgr(db).GetBatchFromID([]int{2, 3})
	if err != nil || len(kids) != 2 || kids[0].Node == nil || kids[1].Node == nil || kids[0].Node == kids[1].Node ||
		kids[0].Node.ID != 1 || kids[1].Node.ID != 1 {
		t.Fatalf("kids %+v err %v", kids, err)
	}

	// The root has no parent: its parent stays nil, in both forms.
	root, err := NodeMgr(db).FetchByPrimaryKey(1)
	if err != nil || root.Name != "root" || root.Node != nil {
		t.Errorf("root %+v parent %+v err %v", root, root.Node, err)
	}
	all, err := NodeMgr(db).GetBatchFromID([]int{1, 2})
	if err != nil || len(all) != 2 || all[0].Node != nil || all[1].Node == nil {
		t.Errorf("batch %+v err %v", all, err)
	}

	// A missing parent lets the loading go on, and the field stays nil.
	stmts = rows(t, nil, map[string]bool{"node": true})
	if _, err := NodeMgr(db).Get(); err != gorm.ErrRecordNotFound || len(*stmts) != 1 {
		t.Errorf("main statement not found: %v %d", err, len(*stmts))
	}
	// A missing record has no parent key: nothing is loaded for it.
	m := NodeMgr(db)
	stmts = rows(t, map[string]map[int]interface{}{"node": {}}, nil)
	lone, err := m.FetchByPrimaryKey(9)
	if err != nil || lone.Node != nil || len(*stmts) != 1 {
		t.Errorf("no parent row: %+v %v %d", lone.Node, err, len(*stmts))
	}
	// A parent id without its row: the field stays nil as well.
	rows(t, map[string]map[int]interface{}{"node": {4: Node{ID: 4, ParentID: intp(5)}}}, nil)
	orphan, err := NodeMgr(db).FetchByPrimaryKey(4)
	if err != nil || orphan.ID != 4 || orphan.Node != nil {
		t.Errorf("orphan %+v parent %+v err %v", orphan, orphan.Node, err)
	}
}

func TestRingsLoadOneStep(t *testing.T) {
	db := &gorm.DB{}
	data := map[string]map[int]interface{}{
		"a":   {1: A{ID: 1, BID: 2}},
		"b":   {2: B{ID: 2, AID: intp(1)}},
		"x":   {1: X{ID: 1, YID: 2}},
		"y":   {2: Y{ID: 2, ZID: 3}},
		"z":   {3: Z{ID: 3, XID: 1, DocID: 4}},
		"doc": {4: Doc{ID: 4, UserID: 5}},
		"员工":  {1: X员工{ID: 1, X部门: 7}},
		"部门":  {7: X部门{ID: 7, X负责人: 1}},
	}
	rows(t, data, nil)
	a, err := AMgr(db).FetchByPrimaryKey(1)
	if err != nil || a.B == nil || a.B.ID != 2 || a.B.A != nil {
		t.Errorf("pair: %+v %+v %v", a, a.B, err)
	}
	b, err := BMgr(db).FetchByPrimaryKey(2)
	if err != nil || b.A == nil || b.A.BID != 2 {
		t.Errorf("pair back: %+v %v", b, err)
	}
	x, err := XMgr(db).FetchByPrimaryKey(1)
	if err != nil || x.Y == nil || x.Y.ZID != 3 || x.Y.Z != nil {
		t.Errorf("ring x: %+v %v", x, err)
	}
	// A column named like the table its ring relation points at: the
	// parameter steps aside for the type that the loading code names.
	staff, err := X员工Mgr(db).FetchByPrimaryKey(1)
	if err != nil || staff.X部门2 == nil || staff.X部门2.X负责人 != 1 || staff.X部门2.X员工 != nil {
		t.Errorf("staff: %+v %v", staff, err)
	}
	z, err := ZMgr(db).FetchByPrimaryKey(3)
	if err != nil || z.X == nil || z.X.YID != 2 || z.Doc.UserID != 5 {
		t.Errorf("ring z: %+v %v", z, err)
	}
}

func TestJSONKeepsEveryField(t *testing.T) {
	doc := Doc{ID: 1, UserID: 2, UserID_: 3, OwnerID: 4, Person: Person{ID: 4, Name: "owner"}, EditorID: 5,
		Person2: Person{ID: 5, Name: "editor"}, X: 6, X_y: 7, N_string: 8, X_: 9, Q_uo_te: 10}
	text, err := json.Marshal(doc)
	if err != nil {
		t.Fatal(err)
	}
	var got map[string]interface{}
	if err := json.Unmarshal(text, &got); err != nil {
		t.Fatal(err)
	}
	// "x,y" beside "x", a name that would ask for a number as a string, "-"
	// and a name holding a quote and a backslash: each keeps a name of its
	// own, as written where encoding/json takes it.
	want := map[string]interface{}{
		"userId": 2.0, "userId_": 3.0, "ownerId": 4.0, "editorId": 5.0,
		"personList": map[string]interface{}{"name": "owner"}, "person2List": map[string]interface{}{"name": "editor"},
		"x": 6.0, "x_y": 7.0, "n_string": 8.0, "-": 9.0, "q_uo_te": 10.0,
	}
	if !reflect.DeepEqual(got, want) {
		t.Errorf("got %s", text)
	}
	if text, err := json.Marshal(Node{Name: "n", NodeList: []Node{{Name: "m"}}}); err != nil ||
		!strings.Contains(string(text), `"nodeList":null`) || !strings.Contains(string(text), `"nodeList_":[{`) {
		t.Errorf("node: %s %v", text, err)
	}
	// Names without case are exported: the encoder sees the field.
	if text, err := json.Marshal(X部门{ID: 7, X负责人: 1}); err != nil || !strings.Contains(string(text), `"负责人":1`) {
		t.Errorf("部门: %s %v", text, err)
	}
}

// ormSettings reads a gorm tag as gorm v2 does: split at sep; a piece that
// ends in "\" loses it and takes sep and the next piece on; a setting's name
// is the text before its first ":", trimmed and upper-cased, its value the
// rest. Releases before 1.31.1 (boundsChecked false) do so for the last piece
// too, reading past the end of the tag (index out of range); later ones keep
// a last piece as it is.
func ormSettings(tag, sep string, boundsChecked bool) map[string]string {
	names := strings.Split(tag, sep)
	out := map[string]string{}
	for i := 0; i < len(names); i++ {
		j := i
		if len(names[j]) > 0 {
			for names[j][len(names[j])-1] == '\\' && (!boundsChecked || i+1 < len(names)) {
				i++
				names[j] = names[j][0:len(names[j])-1] + sep + names[i]
				names[i] = ""
			}
		}
		kv := strings.SplitN(names[j], ":", 2)
		k := strings.TrimSpace(strings.ToUpper(kv[0]))
		if len(kv) == 2 {
			out[k] = kv[1]
		} else if k != "" {
			out[k] = k
		}
	}
	return out
}

// inEveryRelease reads tag with both readings, failing the test when the
// older one panics or the two differ.
func inEveryRelease(t *testing.T, field, tag, sep string) map[string]string {
	t.Helper()
	after := ormSettings(tag, sep, true)
	defer func() {
		if r := recover(); r != nil {
			t.Errorf("%s: releases before 1.31.1 panic on %q: %v", field, tag, r)
		}
	}()
	if before := ormSettings(tag, sep, false); !reflect.DeepEqual(before, after) {
		t.Errorf("%s: %q reads %q before 1.31.1, %q after", field, tag, before, after)
	}
	return after
}

// indexNames reads a gorm tag as gorm's index parser does: the raw tag split
// at every ";", a setting named INDEX or UNIQUEINDEX giving the text up to its
// first "," as the name and the rest, split at ",", as options.
func indexNames(t *testing.T, field, tag string) []string {
	var out []string
	for _, value := range strings.Split(tag, ";") {
		v := strings.Split(value, ":")
		if k := strings.TrimSpace(strings.ToUpper(v[0])); k != "INDEX" && k != "UNIQUEINDEX" {
			continue
		}
		name := strings.Join(v[1:], ":")
		if i := strings.Index(name, ","); i >= 0 {
			inEveryRelease(t, field, name[i+1:], ",")
			name = name[:i]
		}
		out = append(out, name)
	}
	return out
}

func TestTagValuesReadBackWhole(t *testing.T) {
	type reading struct {
		settings map[string]string
		indexes  []string
	}
	// Left out: the index named "ix;1" (the index parser ends it at ";"), the
	// default of one backslash and the unique index named "u\" (as settings
	// ending in "\" no place in a tag carries them for every release), the
	// full-text index named "ft\" (releases 1.20.0 to 1.23.3 read its name and
	// class as one), and every value whose ";" the index parser would take for
	// the start of an index (two defaults, a type). The user's own comment tag
	// stays as written.
	want := map[string]reading{
		"Semi_colon":  {map[string]string{"COLUMN": "semi;colon", "TYPE": "varchar(8)", "NOT NULL": "NOT NULL"}, nil},
		"Back__slash": {map[string]string{"COLUMN": `back\;slash`, "TYPE": "int(11)", "NOT NULL": "NOT NULL"}, nil},
		"Plain":       {map[string]string{"COLUMN": "plain", "TYPE": "varchar(9)", "NOT NULL": "NOT NULL", "DEFAULT": "a;b"}, nil},
		"Kind":        {map[string]string{"COLUMN": "kind", "TYPE": "enum('x;y','z')"}, nil},
		"Dflt":        {map[string]string{"COLUMN": "dflt", "TYPE": "varchar(9)", "NOT NULL": "NOT NULL"}, nil},
		"Ends":        {map[string]string{"COLUMN": "ends", "TYPE": "int(11)", "NOT NULL": "NOT NULL"}, nil},
		"Evil": {map[string]string{"INDEX": "ix_evil", "COLUMN": "evil", "TYPE": "varchar(9)", "NOT NULL": "NOT NULL"},
			[]string{"ix_evil"}},
		"Shout": {map[string]string{"COLUMN": "shout", "TYPE": "varchar(9)", "NOT NULL": "NOT NULL"}, nil},
		"Mine": {map[string]string{"COLUMN": "mine", "TYPE": "varchar(9)", "NOT NULL": "NOT NULL", "SIZE": "9",
			"INDEX": "mine"}, []string{"mine"}},
		"Choice": {map[string]string{"COLUMN": "choice", "NOT NULL": "NOT NULL"}, nil},
	}
	typ := reflect.TypeOf(Odd{})
	if typ.NumField() != len(want) {
		t.Fatalf("%d fields", typ.NumField())
	}
	for i := 0; i < typ.NumField(); i++ {
		f := typ.Field(i)
		tag := f.Tag.Get("gorm")
		got := reading{inEveryRelease(t, f.Name, tag, ";"), indexNames(t, f.Name, tag)}
		if !reflect.DeepEqual(got, want[f.Name]) {
			t.Errorf("%s: %q gives %q", f.Name, tag, got)
		}
	}
}
