package model

// Post [...]
type Post struct {
	ID     int64  `gorm:"primaryKey;column:id;type:integer" json:"id"`
	UserID int64  `gorm:"column:user_id;type:integer;not null" json:"userId"`
	Title  string `gorm:"column:title;type:text" json:"title"`
}

// User [...]
type User struct {
	ID   int64  `gorm:"primaryKey;column:id;type:integer" json:"id"`
	Name string `gorm:"column:name;type:varchar(64);not null" json:"name"`
}
