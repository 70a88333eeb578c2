package	store	
import (	
"context"	
"fmt"	
"gorm.io/gorm"	
"time"	
)	

type _LogMgr struct {
	*_BaseMgr
}

// LogMgr open func
func LogMgr(db *gorm.DB) *_LogMgr {
	if db == nil {
		panic(fmt.Errorf("LogMgr need init by db"))
	}
	ctx, cancel := context.WithCancel(context.Background())
	return &_LogMgr{_BaseMgr: &_BaseMgr{DB: db.Table("shop.log").Session(&gorm.Session{}), isRelated: globalIsRelated, ctx: ctx, cancel: cancel, timeout: -1}}
}

// GetTableName get sql table name.获取数据库名字
func (obj *_LogMgr) GetTableName() string {
	return "shop.log"
}

// Get 获取
func (obj *_LogMgr) Get() (result Log, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&result).Error
	if err == nil && obj.isRelated {
		if !result.At.IsZero() {
			err = obj.relationDB().Table("shop.user").Where("`created_at` = ?", result.At).Find(&result.UserList).Error
		}
		if err != nil { // users
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
	}
	return
}

// Gets 获取批量结果
func (obj *_LogMgr) Gets() (results []*Log, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("shop.user").Where("`created_at` = ?", results[i].At).Find(&results[i].UserList).Error
		}
		if err != nil { // users
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

//////////////////////////option case ////////////////////////////////////////////

// WithType type获取 kind of entry
//free text
func (obj *_LogMgr) WithType(_type string) Option {
	return optionFunc(func(o *options) { o.query["type"] = _type })
}

// WithAt at获取 
func (obj *_LogMgr) WithAt(at time.Time) Option {
	return optionFunc(func(o *options) { o.query["at"] = at })
}

// GetByOption 功能选项模式获取
func (obj *_LogMgr) GetByOption(opts ...Option) (result Log, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&result).Error
	if err == nil && obj.isRelated {
		if !result.At.IsZero() {
			err = obj.relationDB().Table("shop.user").Where("`created_at` = ?", result.At).Find(&result.UserList).Error
		}
		if err != nil { // users
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
	}
	return
}

// GetByOptions 批量功能选项模式获取
func (obj *_LogMgr) GetByOptions(opts ...Option) (results []*Log, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("shop.user").Where("`created_at` = ?", results[i].At).Find(&results[i].UserList).Error
		}
		if err != nil { // users
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

//////////////////////////enume case ////////////////////////////////////////////

// GetFromType 通过type获取内容 kind of entry
//free text
func (obj *_LogMgr) GetFromType(_type string) (results []*Log, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`type` = ?", _type).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("shop.user").Where("`created_at` = ?", results[i].At).Find(&results[i].UserList).Error
		}
		if err != nil { // users
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetBatchFromType 批量查找 kind of entry
//free text
func (obj *_LogMgr) GetBatchFromType(_types []string) (results []*Log, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`type` IN (?)", _types).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("shop.user").Where("`created_at` = ?", results[i].At).Find(&results[i].UserList).Error
		}
		if err != nil { // users
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetFromAt 通过at获取内容 
func (obj *_LogMgr) GetFromAt(at time.Time) (results []*Log, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`at` = ?", at).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("shop.user").Where("`created_at` = ?", results[i].At).Find(&results[i].UserList).Error
		}
		if err != nil { // users
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetBatchFromAt 批量查找 
func (obj *_LogMgr) GetBatchFromAt(ats []time.Time) (results []*Log, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`at` IN (?)", ats).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("shop.user").Where("`created_at` = ?", results[i].At).Find(&results[i].UserList).Error
		}
		if err != nil { // users
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

//////////////////////////primary index case ////////////////////////////////////////////
	
