package	model	
import (	
"context"	
"fmt"	
"gorm.io/gorm"	
)	

type _X部门Mgr struct {
	*_BaseMgr
}

// X部门Mgr open func
func X部门Mgr(db *gorm.DB) *_X部门Mgr {
	if db == nil {
		panic(fmt.Errorf("X部门Mgr need init by db"))
	}
	ctx, cancel := context.WithCancel(context.Background())
	return &_X部门Mgr{_BaseMgr: &_BaseMgr{DB: db.Table("部门").Session(&gorm.Session{}), isRelated: globalIsRelated, ctx: ctx, cancel: cancel, timeout: -1}}
}

// GetTableName get sql table name.获取数据库名字
func (obj *_X部门Mgr) GetTableName() string {
	return "部门"
}

// Get 获取
func (obj *_X部门Mgr) Get() (result X部门, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&result).Error
	return
}

// Gets 获取批量结果
func (obj *_X部门Mgr) Gets() (results []*X部门, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&results).Error
	return
}

//////////////////////////option case ////////////////////////////////////////////

// WithID id获取 
func (obj *_X部门Mgr) WithID(id int) Option {
	return optionFunc(func(o *options) { o.query["id"] = id })
}

// WithX名称 名称获取 
func (obj *_X部门Mgr) WithX名称(x名称 string) Option {
	return optionFunc(func(o *options) { o.query["名称"] = x名称 })
}

// GetByOption 功能选项模式获取
func (obj *_X部门Mgr) GetByOption(opts ...Option) (result X部门, err error) {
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
func (obj *_X部门Mgr) GetByOptions(opts ...Option) (results []*X部门, err error) {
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
func (obj *_X部门Mgr) GetFromID(id int) (result X部门, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	return
}

// GetBatchFromID 批量查找 
func (obj *_X部门Mgr) GetBatchFromID(ids []int) (results []*X部门, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` IN (?)", ids).Find(&results).Error
	return
}

// GetFromX名称 通过名称获取内容 
func (obj *_X部门Mgr) GetFromX名称(x名称 string) (results []*X部门, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`名称` = ?", x名称).Find(&results).Error
	return
}

// GetBatchFromX名称 批量查找 
func (obj *_X部门Mgr) GetBatchFromX名称(x名称s []string) (results []*X部门, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`名称` IN (?)", x名称s).Find(&results).Error
	return
}

//////////////////////////primary index case ////////////////////////////////////////////

// FetchByPrimaryKey primay or index 获取唯一内容
func (obj *_X部门Mgr) FetchByPrimaryKey(id int ) (result X部门, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	return
}
	
