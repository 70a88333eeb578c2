// Package gorm is a stand-in for the parts of the gorm v2 API that generated
// code uses. It runs no SQL: every Find hands the statement built so far to
// the OnFind hook, so tests can see what the generated code asked for and
// answer with rows or an error.
package gorm

import (
	"context"
	"errors"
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
	NewDB   bool
	Context context.Context
}

// Cond is one Where call.
type Cond struct {
	Query interface{}
	Args  []interface{}
}

// Statement is what a chain of calls has built.
type Statement struct {
	Context context.Context
	Table   string
	Conds   []Cond
}

// DB is a database handle; every call returns a new one.
type DB struct {
	Error     error
	Statement Statement
}

// OnFind answers a Find: it may fill dest and returns the statement's error.
var OnFind func(stmt Statement, dest interface{}) error

func (db *DB) clone() *DB {
	tx := *db
	tx.Statement.Conds = append([]Cond(nil), db.Statement.Conds...)
	return &tx
}

// Session returns a new session with the given settings.
func (db *DB) Session(config *Session) *DB {
	tx := db.clone()
	if config.NewDB {
		// A fresh statement: only the connection's context stays.
		tx.Statement = Statement{Context: db.Statement.Context}
	}
	if config.Context != nil {
		tx.Statement.Context = config.Context
	}
	return tx
}

// WithContext returns a session that runs with ctx.
func (db *DB) WithContext(ctx context.Context) *DB {
	return db.Session(&Session{Context: ctx})
}

// Table selects the table.
func (db *DB) Table(name string, args ...interface{}) *DB {
	tx := db.clone()
	tx.Statement.Table = name
	return tx
}

// Where adds a condition.
func (db *DB) Where(query interface{}, args ...interface{}) *DB {
	tx := db.clone()
	tx.Statement.Conds = append(tx.Statement.Conds, Cond{Query: query, Args: args})
	return tx
}

// Find loads rows into dest.
func (db *DB) Find(dest interface{}, conds ...interface{}) *DB {
	tx := db.clone()
	if OnFind != nil {
		tx.Error = OnFind(tx.Statement, dest)
	}
	return tx
}

// Get reads a setting of the handle (a method the generated managers shadow).
func (db *DB) Get(key string) (interface{}, bool) {
	return nil, false
}
