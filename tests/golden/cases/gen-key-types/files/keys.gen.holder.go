package	model	
import (	
"context"	
"fmt"	
"gorm.io/datatypes"	
"gorm.io/gorm"	
"time"	
)	

type _HolderMgr struct {
	*_BaseMgr
}

// HolderMgr open func
func HolderMgr(db *gorm.DB) *_HolderMgr {
	if db == nil {
		panic(fmt.Errorf("HolderMgr need init by db"))
	}
	ctx, cancel := context.WithCancel(context.Background())
	return &_HolderMgr{_BaseMgr: &_BaseMgr{DB: db.Table("holder").Session(&gorm.Session{}), isRelated: globalIsRelated, ctx: ctx, cancel: cancel, timeout: -1}}
}

// GetTableName get sql table name.获取数据库名字
func (obj *_HolderMgr) GetTableName() string {
	return "holder"
}

// Get 获取
func (obj *_HolderMgr) Get() (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&result).Error
	return
}

// Gets 获取批量结果
func (obj *_HolderMgr) Gets() (results []*Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&results).Error
	return
}

//////////////////////////option case ////////////////////////////////////////////

// WithID id获取 
func (obj *_HolderMgr) WithID(id int) Option {
	return optionFunc(func(o *options) { o.query["id"] = id })
}

// WithDay day获取 
func (obj *_HolderMgr) WithDay(day datatypes.Date) Option {
	return optionFunc(func(o *options) { o.query["day"] = day })
}

// WithFlag flag获取 
func (obj *_HolderMgr) WithFlag(flag bool) Option {
	return optionFunc(func(o *options) { o.query["flag"] = flag })
}

// WithTag tag获取 
func (obj *_HolderMgr) WithTag(tag []byte) Option {
	return optionFunc(func(o *options) { o.query["tag"] = string(tag) })
}

// WithAt at获取 
func (obj *_HolderMgr) WithAt(at time.Time) Option {
	return optionFunc(func(o *options) { o.query["at"] = at })
}

// WithCode code获取 
func (obj *_HolderMgr) WithCode(code [16]byte) Option {
	return optionFunc(func(o *options) { o.query["code"] = code })
}

// WithDoc doc获取 
func (obj *_HolderMgr) WithDoc(doc datatypes.JSON) Option {
	return optionFunc(func(o *options) { o.query["doc"] = doc })
}

// GetByOption 功能选项模式获取
func (obj *_HolderMgr) GetByOption(opts ...Option) (result Holder, err error) {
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
func (obj *_HolderMgr) GetByOptions(opts ...Option) (results []*Holder, err error) {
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
func (obj *_HolderMgr) GetFromID(id int) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	return
}

// GetBatchFromID 批量查找 
func (obj *_HolderMgr) GetBatchFromID(ids []int) (results []*Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` IN (?)", ids).Find(&results).Error
	return
}

// GetFromDay 通过day获取内容 
func (obj *_HolderMgr) GetFromDay(day datatypes.Date) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`day` = ?", day).Find(&result).Error
	return
}

// GetBatchFromDay 批量查找 
func (obj *_HolderMgr) GetBatchFromDay(days []datatypes.Date) (results []*Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`day` IN (?)", days).Find(&results).Error
	return
}

// GetFromFlag 通过flag获取内容 
func (obj *_HolderMgr) GetFromFlag(flag bool) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`flag` = ?", flag).Find(&result).Error
	return
}

// GetBatchFromFlag 批量查找 
func (obj *_HolderMgr) GetBatchFromFlag(flags []bool) (results []*Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`flag` IN (?)", flags).Find(&results).Error
	return
}

// GetFromTag 通过tag获取内容 
func (obj *_HolderMgr) GetFromTag(tag []byte) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`tag` = ?", tag).Find(&result).Error
	return
}

// GetBatchFromTag 批量查找 
func (obj *_HolderMgr) GetBatchFromTag(tags [][]byte) (results []*Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`tag` IN (?)", tags).Find(&results).Error
	return
}

// GetFromAt 通过at获取内容 
func (obj *_HolderMgr) GetFromAt(at time.Time) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`at` = ?", at).Find(&result).Error
	return
}

// GetBatchFromAt 批量查找 
func (obj *_HolderMgr) GetBatchFromAt(ats []time.Time) (results []*Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`at` IN (?)", ats).Find(&results).Error
	return
}

// GetFromCode 通过code获取内容 
func (obj *_HolderMgr) GetFromCode(code [16]byte) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`code` = ?", code).Find(&result).Error
	return
}

// GetBatchFromCode 批量查找 
func (obj *_HolderMgr) GetBatchFromCode(codes [][16]byte) (results []*Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`code` IN (?)", codes).Find(&results).Error
	return
}

// GetFromDoc 通过doc获取内容 
func (obj *_HolderMgr) GetFromDoc(doc datatypes.JSON) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`doc` = ?", doc).Find(&result).Error
	return
}

// GetBatchFromDoc 批量查找 
func (obj *_HolderMgr) GetBatchFromDoc(docs []datatypes.JSON) (results []*Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`doc` IN (?)", docs).Find(&results).Error
	return
}

//////////////////////////primary index case ////////////////////////////////////////////

// FetchByPrimaryKey primay or index 获取唯一内容
func (obj *_HolderMgr) FetchByPrimaryKey(id int ) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	return
}

// FetchUniqueByUqDay primay or index 获取唯一内容
func (obj *_HolderMgr) FetchUniqueByUqDay(day datatypes.Date ) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`day` = ?", day).Find(&result).Error
	return
}

// FetchUniqueByUqFlag primay or index 获取唯一内容
func (obj *_HolderMgr) FetchUniqueByUqFlag(flag bool ) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`flag` = ?", flag).Find(&result).Error
	return
}

// FetchUniqueByUqTag primay or index 获取唯一内容
func (obj *_HolderMgr) FetchUniqueByUqTag(tag []byte ) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`tag` = ?", tag).Find(&result).Error
	return
}

// FetchUniqueByUqAt primay or index 获取唯一内容
func (obj *_HolderMgr) FetchUniqueByUqAt(at time.Time ) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`at` = ?", at).Find(&result).Error
	return
}

// FetchUniqueByUqCode primay or index 获取唯一内容
func (obj *_HolderMgr) FetchUniqueByUqCode(code [16]byte ) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`code` = ?", code).Find(&result).Error
	return
}

// FetchUniqueByUqDoc primay or index 获取唯一内容
func (obj *_HolderMgr) FetchUniqueByUqDoc(doc datatypes.JSON ) (result Holder, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`doc` = ?", doc).Find(&result).Error
	return
}
	
