// Package gorm is a stand-in for the parts of the gorm v2 API that generated
// code uses. It runs no SQL: every Find hands the statement built so far to
// the OnFind hook, so tests can see what the generated code asked for and
// answer with rows or an error.
package gorm

import (
	"context"
	"errors"
	"sync"
	"time"
)

// ErrRecordNotFound is returned when no row matches.
var ErrRecordNotFound = errors.New("record not found")

// Model is the base model with the four standard columns.
type Model struct {
	ID        uint `gorm:"primarykey"`
	CreatedAt time.Time
	UpdatedAt time.Time
	DeletedAt DeletedAt `gorm:"index"`
}

// DeletedAt is the soft-delete time.
type DeletedAt struct {
	Time  time.Time
	Valid bool
}

// Session configures a new session.
type Session struct {
	NewDB       bool
	Initialized bool
	SkipHooks   bool
	Context     context.Context
}

// Cond is one Where call.
type Cond struct {
	Query interface{}
	Args  []interface{}
}

// Statement is what a chain of calls has built.
type Statement struct {
	Context   context.Context
	Table     string
	Conds     []Cond
	Unscoped  bool
	SkipHooks bool
	Settings  sync.Map
}

// DB is a database handle; every call returns a new one with a statement of
// its own. After a Session with NewDB, as in gorm, the next call starts a
// fresh statement that keeps only the context and SkipHooks; Initialized
// starts it at once, and, as gorm's own instance, that handle is changed in
// place by the calls that follow: a second chain on it adds to the first.
type DB struct {
	Error     error
	Statement *Statement
	fresh     bool
	inPlace   bool
}

// OnFind answers a Find: it may fill dest and returns the statement's error.
var OnFind func(stmt *Statement, dest interface{}) error

func (db *DB) clone() *DB {
	s := db.Statement
	if s == nil {
		s = &Statement{}
	}
	n := &Statement{Context: s.Context, SkipHooks: s.SkipHooks}
	if !db.fresh {
		n.Table, n.Conds, n.Unscoped = s.Table, append([]Cond(nil), s.Conds...), s.Unscoped
		s.Settings.Range(func(k, v interface{}) bool {
			n.Settings.Store(k, v)
			return true
		})
	}
	return &DB{Error: db.Error, Statement: n}
}

// instance is the handle a chained call changes.
func (db *DB) instance() *DB {
	if db.inPlace {
		return db
	}
	return db.clone()
}

// Session returns a new session with the given settings.
func (db *DB) Session(config *Session) *DB {
	tx := db.clone()
	tx.fresh = config.NewDB
	if config.Context != nil {
		tx.Statement.Context = config.Context
	}
	if config.SkipHooks {
		tx.Statement.SkipHooks = true
	}
	if config.Initialized {
		tx = tx.clone()
		tx.inPlace = true
	}
	return tx
}

// WithContext returns a session that runs with ctx.
func (db *DB) WithContext(ctx context.Context) *DB {
	return db.Session(&Session{Context: ctx})
}

// Unscoped lets the statement read soft-deleted rows.
func (db *DB) Unscoped() *DB {
	tx := db.instance()
	tx.Statement.Unscoped = true
	return tx
}

// Set stores a setting in the statement.
func (db *DB) Set(key string, value interface{}) *DB {
	tx := db.instance()
	tx.Statement.Settings.Store(key, value)
	return tx
}

// Get reads a setting of the handle (a method the generated managers shadow).
func (db *DB) Get(key string) (interface{}, bool) {
	if db.Statement == nil {
		return nil, false
	}
	return db.Statement.Settings.Load(key)
}

// Table selects the table.
func (db *DB) Table(name string, args ...interface{}) *DB {
	tx := db.instance()
	tx.Statement.Table = name
	return tx
}

// Where adds a condition.
func (db *DB) Where(query interface{}, args ...interface{}) *DB {
	tx := db.instance()
	tx.Statement.Conds = append(tx.Statement.Conds, Cond{Query: query, Args: args})
	return tx
}

// Find loads rows into dest.
func (db *DB) Find(dest interface{}, conds ...interface{}) *DB {
	tx := db.instance()
	if OnFind != nil {
		tx.Error = OnFind(tx.clone().Statement, dest) // as it is now: a later call may change it
	}
	return tx
}
