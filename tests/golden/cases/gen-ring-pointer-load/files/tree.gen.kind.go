package	model	
import (	
"context"	
"fmt"	
"gorm.io/gorm"	
)	

type _KindMgr struct {
	*_BaseMgr
}

// KindMgr open func
func KindMgr(db *gorm.DB) *_KindMgr {
	if db == nil {
		panic(fmt.Errorf("KindMgr need init by db"))
	}
	ctx, cancel := context.WithCancel(context.Background())
	return &_KindMgr{_BaseMgr: &_BaseMgr{DB: db.Table("kind").Session(&gorm.Session{}), isRelated: globalIsRelated, ctx: ctx, cancel: cancel, timeout: -1}}
}

// GetTableName get sql table name.获取数据库名字
func (obj *_KindMgr) GetTableName() string {
	return "kind"
}

// Get 获取
func (obj *_KindMgr) Get() (result Kind, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&result).Error
	return
}

// Gets 获取批量结果
func (obj *_KindMgr) Gets() (results []*Kind, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&results).Error
	return
}

//////////////////////////option case ////////////////////////////////////////////

// WithID id获取 
func (obj *_KindMgr) WithID(id int) Option {
	return optionFunc(func(o *options) { o.query["id"] = id })
}

// GetByOption 功能选项模式获取
func (obj *_KindMgr) GetByOption(opts ...Option) (result Kind, err error) {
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
func (obj *_KindMgr) GetByOptions(opts ...Option) (results []*Kind, err error) {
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
func (obj *_KindMgr) GetFromID(id int) (result Kind, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	return
}

// GetBatchFromID 批量查找 
func (obj *_KindMgr) GetBatchFromID(ids []int) (results []*Kind, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` IN (?)", ids).Find(&results).Error
	return
}

//////////////////////////primary index case ////////////////////////////////////////////

// FetchByPrimaryKey primay or index 获取唯一内容
func (obj *_KindMgr) FetchByPrimaryKey(id int ) (result Kind, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	return
}
	
