// Behaviour of the generated package for schema.json: record types on rings
// of one-row relations hold pointers and still load their related rows; a
// record whose fields meet in one web name keeps every field in its JSON;
// tag values holding ";" read back whole through the ORM's tag rule.
package model

import (
	"encoding/json"
	"reflect"
	"strings"
	"testing"

	"gorm.io/gorm"
)

// Pointers exactly on the rings: node -> node, a <-> b, x -> y -> z -> x,
// 员工 <-> 部门.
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
	_ Person = Doc{}.Person_
	_ *部门    = 员工{}.部门_
	_ *员工    = 部门{}.员工
)

// rows answers every Find from the given rows, keyed by table and the first
// bound value of the statement; a key in missing answers record-not-found.
func rows(t *testing.T, data map[string]map[int]interface{}, missing map[string]bool) *[]gorm.Statement {
	t.Helper()
	var stmts []gorm.Statement
	gorm.OnFind = func(stmt gorm.Statement, dest interface{}) error {
		stmts = append(stmts, stmt)
		if missing[stmt.Table] {
			return gorm.ErrRecordNotFound
		}
		if len(stmt.Conds) != 1 || len(stmt.Conds[0].Args) != 1 {
			return nil
		}
		var id int
		switch v := stmt.Conds[0].Args[0].(type) {
		case int:
			id = v
		case *int:
			if v == nil {
				return nil
			}
			id = *v
		case []int:
			for _, k := range v {
				if row, ok := data[stmt.Table][k]; ok {
					p := reflect.New(reflect.TypeOf(row))
					p.Elem().Set(reflect.ValueOf(row))
					s := reflect.ValueOf(dest).Elem()
					s.Set(reflect.Append(s, p))
				}
			}
			return nil
		default:
			return nil
		}
		if row, ok := data[stmt.Table][id]; ok {
			reflect.ValueOf(dest).Elem().Set(reflect.ValueOf(row))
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
	if len(*stmts) != 3 || (*stmts)[1].Conds[0].Query != "`id` = ?" {
		t.Errorf("statements %+v", *stmts)
	}

	// The list form gives every row a parent of its own.
	kids, err := NodeMgr(db).GetBatchFromID([]int{2, 3})
	if err != nil || len(kids) != 2 || kids[0].Node == nil || kids[1].Node == nil || kids[0].Node == kids[1].Node ||
		kids[0].Node.ID != 1 || kids[1].Node.ID != 1 {
		t.Fatalf("kids %+v err %v", kids, err)
	}

	// A missing parent lets the loading go on; the field keeps the fresh value
	// as the ORM left it.
	stmts = rows(t, nil, map[string]bool{"node": true})
	if _, err := NodeMgr(db).Get(); err != gorm.ErrRecordNotFound || len(*stmts) != 1 {
		t.Errorf("main statement not found: %v %d", err, len(*stmts))
	}
	m := NodeMgr(db)
	stmts = rows(t, nil, nil)
	lone, err := m.FetchByPrimaryKey(9)
	if err != nil || lone.Node == nil || !reflect.DeepEqual(*lone.Node, Node{}) || len(*stmts) != 3 {
		t.Errorf("no parent row: %+v %v %d", lone.Node, err, len(*stmts))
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
		"员工":  {1: 员工{ID: 1, 部门: 7}},
		"部门":  {7: 部门{ID: 7, 负责人: 1}},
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
	staff, err := 员工Mgr(db).FetchByPrimaryKey(1)
	if err != nil || staff.部门_ == nil || staff.部门_.负责人 != 1 || staff.部门_.员工 != nil {
		t.Errorf("staff: %+v %v", staff, err)
	}
	z, err := ZMgr(db).FetchByPrimaryKey(3)
	if err != nil || z.X == nil || z.X.YID != 2 || z.Doc.UserID != 5 {
		t.Errorf("ring z: %+v %v", z, err)
	}
}

func TestJSONKeepsEveryField(t *testing.T) {
	doc := Doc{ID: 1, UserID: 2, UserID_: 3, OwnerID: 4, Person: Person{ID: 4, Name: "owner"}, EditorID: 5,
		Person_: Person{ID: 5, Name: "editor"}}
	text, err := json.Marshal(doc)
	if err != nil {
		t.Fatal(err)
	}
	var got map[string]interface{}
	if err := json.Unmarshal(text, &got); err != nil {
		t.Fatal(err)
	}
	want := map[string]interface{}{
		"userId": 2.0, "userId_": 3.0, "ownerId": 4.0, "editorId": 5.0,
		"personList": map[string]interface{}{"name": "owner"}, "personList_": map[string]interface{}{"name": "editor"},
	}
	if !reflect.DeepEqual(got, want) {
		t.Errorf("got %s", text)
	}
	if text, err := json.Marshal(Node{Name: "n", NodeList: []Node{{Name: "m"}}}); err != nil ||
		!strings.Contains(string(text), `"nodeList":null`) || !strings.Contains(string(text), `"nodeList_":[{`) {
		t.Errorf("node: %s %v", text, err)
	}
}

// ormSettings reads a gorm tag as the ORM does: split at ";"; a piece that
// ends in "\" loses it and takes ";" and the next piece on; a setting's name
// is the text before its first ":", trimmed and upper-cased.
func ormSettings(tag string) map[string]string {
	pieces := strings.Split(tag, ";")
	out := map[string]string{}
	for i := 0; i < len(pieces); i++ {
		j := i
		for strings.HasSuffix(pieces[j], "\\") && i+1 < len(pieces) {
			i++
			pieces[j] = pieces[j][:len(pieces[j])-1] + ";" + pieces[i]
			pieces[i] = ""
		}
		kv := strings.SplitN(pieces[j], ":", 2)
		k := strings.TrimSpace(strings.ToUpper(kv[0]))
		if len(kv) == 2 {
			out[k] = kv[1]
		} else if k != "" {
			out[k] = k
		}
	}
	return out
}

func TestTagValuesReadBackWhole(t *testing.T) {
	want := map[string]map[string]string{
		"Semi_colon":  {"INDEX": "ix;1", "COLUMN": "semi;colon", "TYPE": "varchar(8)", "NOT NULL": "NOT NULL"},
		"Back__slash": {"COLUMN": `back\;slash`, "TYPE": "int(11)", "NOT NULL": "NOT NULL"},
		"Ends_":       {"COLUMN": `ends\`, "TYPE": "int(11)", "NOT NULL": "NOT NULL"},
		"Plain":       {"COLUMN": "plain", "TYPE": "varchar(9)", "NOT NULL": "NOT NULL", "DEFAULT": "a;b"},
		"Kind":        {"COLUMN": "kind", "TYPE": "enum('x;y','z')"},
	}
	typ := reflect.TypeOf(Odd{})
	if typ.NumField() != len(want) {
		t.Fatalf("%d fields", typ.NumField())
	}
	for i := 0; i < typ.NumField(); i++ {
		f := typ.Field(i)
		if got := ormSettings(f.Tag.Get("gorm")); !reflect.DeepEqual(got, want[f.Name]) {
			t.Errorf("%s: %q gives %q", f.Name, f.Tag.Get("gorm"), got)
		}
	}
}
