package model

// Reads the rows of schema.sql through the generated managers and through
// gorm's Preload and Joins, writes through an association, over the real
// MySQL driver, and compares them with the data. MG_DSN names the database.

import (
	"fmt"
	"os"
	"reflect"
	"sort"
	"sync"
	"testing"

	"gorm.io/driver/mysql"
	"gorm.io/gorm"
	"gorm.io/gorm/logger"
	"gorm.io/gorm/schema"
)

func open(t *testing.T) *gorm.DB {
	db, err := gorm.Open(mysql.Open(os.Getenv("MG_DSN")), &gorm.Config{
		Logger: logger.Discard, NamingStrategy: schema.NamingStrategy{SingularTable: true}})
	if err != nil {
		t.Fatal(err)
	}
	return db
}

func check(t *testing.T, what string, err error, got, want interface{}) {
	t.Helper()
	if err != nil {
		t.Errorf("%s: %v", what, err)
	} else if !reflect.DeepEqual(got, want) {
		t.Errorf("%s: got %v, want %v", what, got, want)
	}
}

func TestBelongsToWithOtherKeyNames(t *testing.T) {
	db := open(t)
	order, err := OrdersMgr(db).FetchByPrimaryKey(1)
	check(t, "manager: customer of order 1", err, []interface{}{order.Buyer, order.Customer.CustNo, order.Customer.Name},
		[]interface{}{2, 2, "bob"})
	var orders []Orders
	err = db.Preload("Customer").Order("id").Find(&orders).Error
	var got [][2]int
	for _, o := range orders {
		got = append(got, [2]int{o.ID, o.Customer.CustNo})
	}
	check(t, "Preload: order and customer", err, got, [][2]int{{1, 2}, {2, 1}, {3, 0}})
}

func TestCompositeKeyTable(t *testing.T) {
	db := open(t)
	item, err := OrderItemMgr(db).FetchByPrimaryKey(2, "a")
	check(t, "manager: order of item (2, a)", err, []interface{}{item.Orders.ID, item.Orders.Buyer}, []interface{}{2, 1})
	var items []OrderItem
	err = db.Preload("Orders").Order("order_id").Find(&items).Error
	var got [][3]interface{}
	for _, i := range items {
		got = append(got, [3]interface{}{i.OrderID, i.Sku, i.Orders.ID})
	}
	check(t, "Preload: item and order", err, got, [][3]interface{}{{1, "b", 1}, {2, "a", 2}})
}

func TestBaseModelTable(t *testing.T) {
	db := open(t)
	login, err := LoginMgr(db).FetchByPrimaryKey(10)
	check(t, "manager: account of login 10", err, []interface{}{login.Account.ID, login.Account.Owner},
		[]interface{}{uint(2), 1})
	var logins []Login
	err = db.Preload("Account").Find(&logins).Error
	var accountOf [][3]interface{}
	for _, l := range logins {
		accountOf = append(accountOf, [3]interface{}{l.ID, l.Account.ID, l.Account.Owner})
	}
	check(t, "Preload: account of login 10", err, accountOf, [][3]interface{}{{10, uint(2), 1}})
	account, err := AccountMgr(db).FetchByPrimaryKey(1)
	check(t, "manager: owner of account 1", err, account.Customer.Name, "bob")
	var accounts []Account
	err = db.Preload("Customer").Order("id").Find(&accounts).Error
	var got []string
	for _, a := range accounts {
		got = append(got, a.Customer.Name)
	}
	check(t, "Preload: owners of accounts 1 and 2", err, got, []string{"bob", "ann"})
}

func TestSelfReference(t *testing.T) {
	db := open(t)
	boss := func(e Employee) int {
		if e.Employee == nil {
			return 0
		}
		return e.Employee.ID
	}
	mgr, err := EmployeeMgr(db).Gets()
	var got [][2]int
	for _, e := range mgr {
		got = append(got, [2]int{e.ID, boss(*e)})
	}
	check(t, "manager: employee and boss", err, got, [][2]int{{1, 0}, {2, 1}, {3, 2}})
	var employees []Employee
	err = db.Preload("Employee").Order("id").Find(&employees).Error
	got = nil
	for _, e := range employees {
		got = append(got, [2]int{e.ID, boss(e)})
	}
	check(t, "Preload: employee and boss", err, got, [][2]int{{1, 0}, {2, 1}, {3, 2}})
}

func TestListOverNonUniqueColumn(t *testing.T) {
	db := open(t)
	names := func(cs []Customer) []int {
		var out []int
		for _, c := range cs {
			out = append(out, c.CustNo)
		}
		return out
	}
	shipment, err := ShipmentMgr(db).FetchByPrimaryKey(1)
	check(t, "manager: customers of shipment 1", err, names(shipment.CustomerList), []int{2, 3})
	var shipments []Shipment
	err = db.Preload("CustomerList", func(db *gorm.DB) *gorm.DB { return db.Order("cust_no") }).Order("id").
		Find(&shipments).Error
	var got [][]int
	for _, s := range shipments {
		got = append(got, names(s.CustomerList))
	}
	check(t, "Preload: customers of shipments 1 and 2", err, got, [][]int{{2, 3}, {1}})
}

func TestTimeReadsAsText(t *testing.T) {
	db := open(t)
	one, err := EmployeeMgr(db).FetchByPrimaryKey(1)
	check(t, "manager: shift of employee 1", err, one.Shift, "-12:30:00.500")
	long, err := EmployeeMgr(db).GetFromShift("838:59:59.000")
	var ids []int
	for _, e := range long {
		ids = append(ids, e.ID)
	}
	check(t, "manager: employees by shift", err, ids, []int{2})
	var employees []Employee
	err = db.Order("id").Find(&employees).Error
	var shifts []string
	for _, e := range employees {
		shifts = append(shifts, e.Shift)
	}
	check(t, "Find: every shift, NULL as empty", err, shifts, []string{"-12:30:00.500", "838:59:59.000", ""})
}

// A list from a table to itself over a column that is not unique: the
// categories named like the row's parent_name.
func TestListFromATableToItself(t *testing.T) {
	db := open(t)
	lists := func(cs []Category) [][]int {
		var out [][]int
		for _, c := range cs {
			var ids []int
			for _, p := range c.CategoryList {
				ids = append(ids, p.ID)
			}
			out = append(out, ids)
		}
		return out
	}
	want := [][]int{{4}, nil, {1, 3}, {2}, {2}}
	var cs []Category
	err := db.Preload("CategoryList").Order("id").Find(&cs).Error
	check(t, "Preload: categories named like each parent_name", err, lists(cs), want)
	m, err := CategoryMgr(db).Gets()
	var rows []Category
	for _, c := range m {
		rows = append(rows, *c)
	}
	check(t, "manager: categories named like each parent_name", err, lists(rows), want)
}

// A key that holds no value loads nothing, as with gorm's Preload: order 3
// has no buyer and category 1 no parent, though customer 0 and the category
// named "" exist; a record that is not there loads nothing either.
func TestKeysThatHoldNoValueLoadNothing(t *testing.T) {
	db := open(t)
	m := OrdersMgr(db)
	order, err := m.FetchByPrimaryKey(3)
	check(t, "manager: order 3 without buyer", err, order.Customer, Customer{})
	orders, err := m.Gets()
	names := map[int]string{}
	for _, o := range orders {
		names[o.ID] = o.Customer.Name
	}
	check(t, "manager: buyers of every order", err, names, map[int]string{1: "bob", 2: "ann", 3: ""})
	missing, err := m.FetchByPrimaryKey(99)
	check(t, "manager: a missing order", err, missing, Orders{})
	var preloaded Orders
	err = db.Preload("Customer").Where("id = ?", 3).Find(&preloaded).Error
	check(t, "Preload: order 3 without buyer", err, preloaded.Customer, Customer{})

	root, err := CategoryMgr(db).FetchByPrimaryKey(1)
	check(t, "manager: the parents of root category 1", err, len(root.CategoryList), 0)
	noCategory, err := CategoryMgr(db).FetchByPrimaryKey(99)
	check(t, "manager: a missing category", err, noCategory, Category{})
}

// A chained call on a manager or its DB leaves the manager as it was.
func TestManagerAfterAChainedCall(t *testing.T) {
	ids := func(rows []*Orders) []int {
		var out []int
		for _, o := range rows {
			out = append(out, o.ID)
		}
		sort.Ints(out)
		return out
	}
	m := OrdersMgr(open(t))
	var n int64
	err := m.GetDB().Where("buyer = ?", 2).Count(&n).Error
	check(t, "count of orders of customer 2", err, n, int64(1))
	all, err := m.Gets()
	check(t, "manager after GetDB().Where().Count()", err, ids(all), []int{1, 2, 3})
	m.Where("buyer = ?", 1)
	m.Limit(1)
	all, err = m.Gets()
	check(t, "manager after unused Where and Limit", err, ids(all), []int{1, 2, 3})
	one, err := m.FetchByPrimaryKey(1)
	check(t, "relation after unused Where", err, one.Customer.Name, "bob")
}

// Tables named with a blank, a backquote and a dot read their own rows, not
// those of sp or of the database dot's ted that gorm would read them as.
func TestTableNamesGormWouldReadAsSQL(t *testing.T) {
	db := open(t)
	spaced, err := Sp_aceMgr(db).FetchByPrimaryKey(1)
	check(t, "sp ace row 1", err, spaced.Name, "spaced")
	rows, err := Sp_aceMgr(db).Gets()
	check(t, "sp ace rows", err, len(rows), 2)
	ticked, err := Tick_markMgr(db).FetchByPrimaryKey(1)
	check(t, "tick`mark row 1", err, ticked.Name, "ticked")
	dotted, err := Dot_tedMgr(db).FetchByPrimaryKey(1)
	check(t, "dot.ted row 1", err, dotted.Name, "dotted")
	child, err := ChildMgr(db).FetchByPrimaryKey(5)
	check(t, "parent of child 5 in sp ace", err, child.Sp_ace.Name, "spaced2")
}

// gorm's own reading of the relations: belongs-to for every one-row field,
// also where the key is named like the column it refers to, and has-many for
// every list; each on its own columns.
func TestRelationKinds(t *testing.T) {
	cache := &sync.Map{}
	for _, c := range []struct {
		record      interface{}
		field, want string
	}{
		{&Invoice{}, "Customer", "belongs_to invoice.cust_no -> customer.cust_no"},
		{&Orders{}, "Customer", "belongs_to orders.buyer -> customer.cust_no"},
		{&Deal{}, "Customer", "belongs_to deal.buyer -> customer.cust_no"},
		{&Deal{}, "Customer2", "belongs_to deal.seller -> customer.cust_no"},
		{&Employee{}, "Employee", "belongs_to employee.boss_id -> employee.id"},
		{&Shipment{}, "CustomerList", "has_many shipment.region -> customer.region"},
		{&Category{}, "CategoryList", "has_many category.parent_name -> category.name"},
	} {
		s, err := schema.Parse(c.record, cache, schema.NamingStrategy{SingularTable: true})
		got := ""
		if err == nil {
			rel, ok := s.Relationships.Relations[c.field]
			if !ok || len(rel.References) != 1 {
				t.Errorf("%T.%s: not one relation on one pair of columns", c.record, c.field)
				continue
			}
			ref := rel.References[0]
			mine, theirs := ref.ForeignKey, ref.PrimaryKey
			if ref.OwnPrimaryKey {
				mine, theirs = theirs, mine
			}
			got = fmt.Sprintf("%s %s.%s -> %s.%s", rel.Type, mine.Schema.Table, mine.DBName, theirs.Schema.Table,
				theirs.DBName)
		}
		check(t, fmt.Sprintf("schema.Parse: %T.%s", c.record, c.field), err, got, c.want)
	}
}

// A Create through a one-row relation writes the row it refers to first,
// then the record with that row's key.
func TestCreateThroughOneRowRelation(t *testing.T) {
	db := open(t)
	err := db.Create(&Invoice{ID: 2, Customer: Customer{CustNo: 30, Name: "thirty"}}).Error
	var invoice Invoice
	var customer Customer
	if err == nil {
		err = db.First(&invoice, 2).Error
	}
	if err == nil {
		err = db.First(&customer, 30).Error
	}
	check(t, "Create: invoice 2 with customer 30", err, []interface{}{invoice.CustNo, customer.Name},
		[]interface{}{30, "thirty"})
}

// Two relations into one table, buyer and seller: Joins and the manager fill
// each with its own row.
func TestTwoRelationsIntoOneTable(t *testing.T) {
	db := open(t)
	want := [][3]interface{}{{1, "ann", "bob"}, {2, "cy", "ann"}}
	var deals []Deal
	err := db.Joins("Customer").Joins("Customer2").Order("deal.id").Find(&deals).Error
	var got [][3]interface{}
	for _, d := range deals {
		got = append(got, [3]interface{}{d.ID, d.Customer.Name, d.Customer2.Name})
	}
	check(t, "Joins: buyer and seller of each deal", err, got, want)
	rows, err := DealMgr(db).Gets()
	got = nil
	for _, d := range rows {
		got = append(got, [3]interface{}{d.ID, d.Customer.Name, d.Customer2.Name})
	}
	check(t, "manager: buyer and seller of each deal", err, got, want)
}

// A relation is read by its key alone: what the manager's handle was
// narrowed by (an offset and a limit, a condition on a column the parent
// lacks, given at the start or by UpdateDB) narrows the manager's own rows
// only. A manager made from a transaction loads inside it.
func TestRelationsIgnoreTheHandlesConditions(t *testing.T) {
	db := open(t)
	buyers := func(rows []*Orders, err error) map[int]string {
		if err != nil {
			t.Error(err)
		}
		out := map[int]string{}
		for _, o := range rows {
			out[o.ID] = o.Customer.Name
		}
		return out
	}
	every := map[int]string{1: "bob", 2: "ann", 3: ""}
	paged := buyers(OrdersMgr(db.Offset(1).Limit(2)).Gets())
	for id := range paged {
		check(t, fmt.Sprintf("manager from Offset(1).Limit(2): order %d", id), nil, paged[id], every[id])
	}
	check(t, "manager from Offset(1).Limit(2): rows", nil, len(paged), 2)
	narrowed := db.Where("buyer IS NOT NULL")
	check(t, "manager from a Where on its own column", nil, buyers(OrdersMgr(narrowed).Gets()),
		map[int]string{1: "bob", 2: "ann"})
	m := OrdersMgr(db)
	m.UpdateDB(m.GetDB().Where("buyer IS NOT NULL"))
	check(t, "manager given such a handle by UpdateDB", nil, buyers(m.Gets()), map[int]string{1: "bob", 2: "ann"})
	one, err := OrdersMgr(db.Where("id = ?", 2)).FetchByPrimaryKey(2)
	check(t, "one row from a manager narrowed by id", err, one.Customer.Name, "ann")

	rollback := fmt.Errorf("rollback")
	var inside string
	err = db.Transaction(func(tx *gorm.DB) error {
		if err := tx.Exec("INSERT INTO customer VALUES (40, 'forty', 'east')").Error; err != nil {
			return err
		}
		if err := tx.Exec("INSERT INTO orders VALUES (40, 40)").Error; err != nil {
			return err
		}
		order, err := OrdersMgr(tx).FetchByPrimaryKey(40)
		if err != nil {
			return err
		}
		inside = order.Customer.Name
		return rollback
	})
	if err != rollback {
		t.Errorf("transaction: %v", err)
	}
	check(t, "manager of a transaction: a parent inserted in it", nil, inside, "forty")
}

// Base-model columns in a key with another column stay ordinary fields:
// gorm reads each key whole, and the unique fetch takes both columns. So do
// those of a table with a key gorm.Model does not have, keyed alone; its
// deleted_at keeps gorm's soft delete.
func TestBaseModelKeepsEveryKeyWhole(t *testing.T) {
	cache := &sync.Map{}
	indexes := func(record interface{}) map[string]string {
		s, err := schema.Parse(record, cache, schema.NamingStrategy{SingularTable: true})
		if err != nil {
			t.Fatal(err)
		}
		out := map[string]string{}
		for _, idx := range s.ParseIndexes() {
			var cols []string
			for _, f := range idx.Fields {
				cols = append(cols, f.DBName)
			}
			sort.Strings(cols)
			out[idx.Name] = fmt.Sprintf("%s%v", idx.Class, cols)
		}
		return out
	}
	check(t, "indexes of project", nil, indexes(&Project{}), map[string]string{"tenant_project": "UNIQUE[id tenant_id]"})
	check(t, "indexes of feed", nil, indexes(&Feed{}), map[string]string{"owner_created": "[created_at owner_id]"})

	db := open(t)
	m := ProjectMgr(db)
	second, err := m.FetchUniqueIndexByTenantProject(2, 7)
	check(t, "the tenant's second project", err, []int{second.ID, second.TenantID}, []int{2, 7})
	all, err := m.GetFromTenantID(7)
	check(t, "the tenant's projects", err, len(all), 2)

	check(t, "indexes of note", nil, indexes(&Note{}),
		map[string]string{"note_created": "UNIQUE[created_at]", "idx_note_deleted_at": "[deleted_at]"})
	deletedAt, _ := reflect.TypeOf(Note{}).FieldByName("DeletedAt")
	check(t, "note's deleted_at", nil, deletedAt.Type, reflect.TypeOf(gorm.DeletedAt{}))
}

// A table with the base model's columns whose name gorm cannot read keeps
// them as ordinary fields: its rows are read, and loaded as a parent.
func TestBaseModelColumnsOfANameGormCannotRead(t *testing.T) {
	db := open(t)
	rows, err := Gm_aceMgr(db).Gets()
	check(t, "gm ace rows", err, len(rows), 2)
	dotted, err := Gm_dotMgr(db).Gets()
	var names []string
	for _, r := range dotted {
		names = append(names, r.Name)
	}
	check(t, "gm.dot rows", err, names, []string{"dotted"})
	refs, err := RefgmMgr(db).Gets()
	parents := map[int]string{}
	for _, r := range refs {
		parents[r.ID] = r.Gm_ace.Name
	}
	check(t, "parents of refgm rows", err, parents, map[int]string{1: "two", 2: "one"})
}

// A binary key holding the empty text is a value, as for gorm's Preload:
// coded 1 loads code "", coded 3 (NULL) loads nothing.
func TestAnEmptyBinaryKeyLoadsItsParent(t *testing.T) {
	db := open(t)
	names := func(rows []Coded) map[int]string {
		out := map[int]string{}
		for _, r := range rows {
			out[r.ID] = r.Code.Name
		}
		return out
	}
	want := map[int]string{1: "empty", 2: "letter", 3: ""}
	var preloaded []Coded
	err := db.Preload("Code").Find(&preloaded).Error
	check(t, "Preload: code of each coded row", err, names(preloaded), want)
	got, err := CodedMgr(db).Gets()
	var rows []Coded
	for _, r := range got {
		rows = append(rows, *r)
	}
	check(t, "manager: code of each coded row", err, names(rows), want)
}
