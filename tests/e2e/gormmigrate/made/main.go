package main

// Makes table "made" as gorm's own migrator makes it of a record type that
// embeds gorm.Model. MG_DSN names the database.

import (
	"os"

	"gorm.io/driver/mysql"
	"gorm.io/gorm"
)

type Made struct {
	gorm.Model
	Name string
}

func (Made) TableName() string { return "made" }

func main() {
	db, err := gorm.Open(mysql.Open(os.Getenv("MG_DSN")), &gorm.Config{})
	if err == nil {
		err = db.AutoMigrate(&Made{})
	}
	if err == nil {
		err = db.Create(&Made{Name: "live"}).Error
	}
	if err != nil {
		panic(err)
	}
}
