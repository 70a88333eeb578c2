package model

// Note [...]
type Note struct {
	ID   int    `gorm:"primaryKey;column:id;type:int(11);not null"`
	Path string `gorm:"column:path;type:varchar(64);not null"`
	Code string `gorm:"column:code;type:varchar(9);not null"`
	Lang string `gorm:"column:lang;type:char(2);not null"`
	Body string `gorm:"column:body;type:text;not null"`
}
