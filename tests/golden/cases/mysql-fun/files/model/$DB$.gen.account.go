package model

import (
	"context"
	"fmt"

	"gorm.io/gorm"
)

type _AccountMgr struct {
	*_BaseMgr
}

// AccountMgr open func
func AccountMgr(db *gorm.DB) *_AccountMgr {
	if db == nil {
		panic(fmt.Errorf("AccountMgr need init by db"))
	}
	ctx, cancel := context.WithCancel(context.Background())
	return &_AccountMgr{_BaseMgr: &_BaseMgr{DB: db.Table("account").Session(&gorm.Session{}), isRelated: globalIsRelated, ctx: ctx, cancel: cancel, timeout: -1}}
}

// GetTableName get sql table name.获取数据库名字
func (obj *_AccountMgr) GetTableName() string {
	return "account"
}

// Get 获取
func (obj *_AccountMgr) Get() (result Account, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&result).Error
	return
}

// Gets 获取批量结果
func (obj *_AccountMgr) Gets() (results []*Account, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&results).Error
	return
}

//////////////////////////option case ////////////////////////////////////////////

// WithID id获取
func (obj *_AccountMgr) WithID(id uint64) Option {
	return optionFunc(func(o *options) { o.query["id"] = id })
}

// WithEmail email获取
func (obj *_AccountMgr) WithEmail(email string) Option {
	return optionFunc(func(o *options) { o.query["email"] = email })
}

// WithRegion region获取
func (obj *_AccountMgr) WithRegion(region string) Option {
	return optionFunc(func(o *options) { o.query["region"] = region })
}

// GetByOption 功能选项模式获取
func (obj *_AccountMgr) GetByOption(opts ...Option) (result Account, err error) {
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
func (obj *_AccountMgr) GetByOptions(opts ...Option) (results []*Account, err error) {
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
func (obj *_AccountMgr) GetFromID(id uint64) (result Account, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	return
}

// GetBatchFromID 批量查找
func (obj *_AccountMgr) GetBatchFromID(ids []uint64) (results []*Account, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` IN (?)", ids).Find(&results).Error
	return
}

// GetFromEmail 通过email获取内容
func (obj *_AccountMgr) GetFromEmail(email string) (result Account, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`email` = ?", email).Find(&result).Error
	return
}

// GetBatchFromEmail 批量查找
func (obj *_AccountMgr) GetBatchFromEmail(emails []string) (results []*Account, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`email` IN (?)", emails).Find(&results).Error
	return
}

// GetFromRegion 通过region获取内容
func (obj *_AccountMgr) GetFromRegion(region string) (results []*Account, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`region` = ?", region).Find(&results).Error
	return
}

// GetBatchFromRegion 批量查找
func (obj *_AccountMgr) GetBatchFromRegion(regions []string) (results []*Account, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`region` IN (?)", regions).Find(&results).Error
	return
}

//////////////////////////primary index case ////////////////////////////////////////////

// FetchByPrimaryKey primay or index 获取唯一内容
func (obj *_AccountMgr) FetchByPrimaryKey(id uint64) (result Account, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	return
}

// FetchUniqueByUqEmail primay or index 获取唯一内容
func (obj *_AccountMgr) FetchUniqueByUqEmail(email string) (result Account, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`email` = ?", email).Find(&result).Error
	return
}

// FetchIndexByIDxRegion  获取多个内容
func (obj *_AccountMgr) FetchIndexByIDxRegion(region string) (results []*Account, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`region` = ?", region).Find(&results).Error
	return
}
