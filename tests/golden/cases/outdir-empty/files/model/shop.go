package model

// Note [...]
type Note struct {
	ID   int64  `gorm:"primaryKey;column:id;type:integer"`
	Body string `gorm:"column:body;type:text;not null"`
}
