package model

// Post posts
type Post struct {
	ID     int    `gorm:"primaryKey;column:id;type:int(11);not null"`
	UserID int    `gorm:"index:idx_user;column:user_id;type:int(11)"`
	User   User   `gorm:"foreignKey:user_id;references:id;belongsTo"` // users
	Title  string `gorm:"column:title;type:varchar(255);not null;default:''"`
}

// User users
type User struct {
	ID   int    `gorm:"primaryKey;column:id;type:int(11);not null"`
	Name string `gorm:"uniqueIndex:uq_name;column:name;type:varchar(64);not null"` // login name
}
