package model

// Account accounts
type Account struct {
	ID     uint64 `gorm:"primaryKey;column:id;type:bigint(20) unsigned;not null" url:"id"`
	Email  string `gorm:"uniqueIndex:uq_email;column:email;type:varchar(128);not null" url:"email"`
	Region string `gorm:"index:idx_region;column:region;type:char(2);not null" url:"region"`
}
