package model

import (
	"context"
	"fmt"

	"gorm.io/gorm"
)

type _NoteMgr struct {
	*_BaseMgr
}

// NoteMgr open func
func NoteMgr(db *gorm.DB) *_NoteMgr {
	if db == nil {
		panic(fmt.Errorf("NoteMgr need init by db"))
	}
	ctx, cancel := context.WithCancel(context.Background())
	return &_NoteMgr{_BaseMgr: &_BaseMgr{DB: db.Table("note").Session(&gorm.Session{}), isRelated: globalIsRelated, ctx: ctx, cancel: cancel, timeout: -1}}
}

// GetTableName get sql table name.获取数据库名字
func (obj *_NoteMgr) GetTableName() string {
	return "note"
}

// Get 获取
func (obj *_NoteMgr) Get() (result Note, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&result).Error
	return
}

// Gets 获取批量结果
func (obj *_NoteMgr) Gets() (results []*Note, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&results).Error
	return
}

//////////////////////////option case ////////////////////////////////////////////

// WithID id获取
func (obj *_NoteMgr) WithID(id int64) Option {
	return optionFunc(func(o *options) { o.query["id"] = id })
}

// WithBody body获取
func (obj *_NoteMgr) WithBody(body string) Option {
	return optionFunc(func(o *options) { o.query["body"] = body })
}

// GetByOption 功能选项模式获取
func (obj *_NoteMgr) GetByOption(opts ...Option) (result Note, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&result).Error
	return
}

// GetByOptions 批量功能选项模式获取
func (obj *_NoteMgr) GetByOptions(opts ...Option) (results []*Note, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&results).Error
	return
}

//////////////////////////enume case ////////////////////////////////////////////

// GetFromID 通过id获取内容
func (obj *_NoteMgr) GetFromID(id int64) (result Note, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	return
}

// GetBatchFromID 批量查找
func (obj *_NoteMgr) GetBatchFromID(ids []int64) (results []*Note, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` IN (?)", ids).Find(&results).Error
	return
}

// GetFromBody 通过body获取内容
func (obj *_NoteMgr) GetFromBody(body string) (results []*Note, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`body` = ?", body).Find(&results).Error
	return
}

// GetBatchFromBody 批量查找
func (obj *_NoteMgr) GetBatchFromBody(bodys []string) (results []*Note, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`body` IN (?)", bodys).Find(&results).Error
	return
}

//////////////////////////primary index case ////////////////////////////////////////////

// FetchByPrimaryKey primay or index 获取唯一内容
func (obj *_NoteMgr) FetchByPrimaryKey(id int64) (result Note, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	return
}
