package	model	
import (	
"context"	
"fmt"	
"gorm.io/datatypes"	
"gorm.io/gorm"	
"reflect"	
"time"	
)	

type _RefMgr struct {
	*_BaseMgr
}

// RefMgr open func
func RefMgr(db *gorm.DB) *_RefMgr {
	if db == nil {
		panic(fmt.Errorf("RefMgr need init by db"))
	}
	ctx, cancel := context.WithCancel(context.Background())
	return &_RefMgr{_BaseMgr: &_BaseMgr{DB: db.Table("ref").Session(&gorm.Session{}), isRelated: globalIsRelated, ctx: ctx, cancel: cancel, timeout: -1}}
}

// GetTableName get sql table name.获取数据库名字
func (obj *_RefMgr) GetTableName() string {
	return "ref"
}

// Get 获取
func (obj *_RefMgr) Get() (result Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", result.HolderID).Find(&result.Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(result.Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", result.Day).Find(&result.Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", result.Flag).Find(&result.Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", result.Tag).Find(&result.Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !result.At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", result.At).Find(&result.Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&result.Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", result.Code).Find(&result.Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", result.Doc).Find(&result.Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
	}
	return
}

// Gets 获取批量结果
func (obj *_RefMgr) Gets() (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

//////////////////////////option case ////////////////////////////////////////////

// WithID id获取 
func (obj *_RefMgr) WithID(id int) Option {
	return optionFunc(func(o *options) { o.query["id"] = id })
}

// WithHolderID holder_id获取 
func (obj *_RefMgr) WithHolderID(holderID *int) Option {
	return optionFunc(func(o *options) { o.query["holder_id"] = holderID })
}

// WithDay day获取 
func (obj *_RefMgr) WithDay(day datatypes.Date) Option {
	return optionFunc(func(o *options) { o.query["day"] = day })
}

// WithFlag flag获取 
func (obj *_RefMgr) WithFlag(flag bool) Option {
	return optionFunc(func(o *options) { o.query["flag"] = flag })
}

// WithTag tag获取 
func (obj *_RefMgr) WithTag(tag []byte) Option {
	return optionFunc(func(o *options) { o.query["tag"] = string(tag) })
}

// WithAt at获取 
func (obj *_RefMgr) WithAt(at time.Time) Option {
	return optionFunc(func(o *options) { o.query["at"] = at })
}

// WithCode code获取 
func (obj *_RefMgr) WithCode(code [16]byte) Option {
	return optionFunc(func(o *options) { o.query["code"] = code })
}

// WithDoc doc获取 
func (obj *_RefMgr) WithDoc(doc datatypes.JSON) Option {
	return optionFunc(func(o *options) { o.query["doc"] = doc })
}

// GetByOption 功能选项模式获取
func (obj *_RefMgr) GetByOption(opts ...Option) (result Ref, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", result.HolderID).Find(&result.Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(result.Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", result.Day).Find(&result.Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", result.Flag).Find(&result.Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", result.Tag).Find(&result.Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !result.At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", result.At).Find(&result.Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&result.Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", result.Code).Find(&result.Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", result.Doc).Find(&result.Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
	}
	return
}

// GetByOptions 批量功能选项模式获取
func (obj *_RefMgr) GetByOptions(opts ...Option) (results []*Ref, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

//////////////////////////enume case ////////////////////////////////////////////

// GetFromID 通过id获取内容 
func (obj *_RefMgr) GetFromID(id int) (result Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", result.HolderID).Find(&result.Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(result.Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", result.Day).Find(&result.Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", result.Flag).Find(&result.Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", result.Tag).Find(&result.Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !result.At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", result.At).Find(&result.Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&result.Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", result.Code).Find(&result.Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", result.Doc).Find(&result.Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
	}
	return
}

// GetBatchFromID 批量查找 
func (obj *_RefMgr) GetBatchFromID(ids []int) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` IN (?)", ids).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetFromHolderID 通过holder_id获取内容 
func (obj *_RefMgr) GetFromHolderID(holderID *int) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`holder_id` = ?", holderID).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetBatchFromHolderID 批量查找 
func (obj *_RefMgr) GetBatchFromHolderID(holderIDs []*int) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`holder_id` IN (?)", holderIDs).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetFromDay 通过day获取内容 
func (obj *_RefMgr) GetFromDay(day datatypes.Date) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`day` = ?", day).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetBatchFromDay 批量查找 
func (obj *_RefMgr) GetBatchFromDay(days []datatypes.Date) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`day` IN (?)", days).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetFromFlag 通过flag获取内容 
func (obj *_RefMgr) GetFromFlag(flag bool) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`flag` = ?", flag).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetBatchFromFlag 批量查找 
func (obj *_RefMgr) GetBatchFromFlag(flags []bool) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`flag` IN (?)", flags).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetFromTag 通过tag获取内容 
func (obj *_RefMgr) GetFromTag(tag []byte) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`tag` = ?", tag).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetBatchFromTag 批量查找 
func (obj *_RefMgr) GetBatchFromTag(tags [][]byte) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`tag` IN (?)", tags).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetFromAt 通过at获取内容 
func (obj *_RefMgr) GetFromAt(at time.Time) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`at` = ?", at).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetBatchFromAt 批量查找 
func (obj *_RefMgr) GetBatchFromAt(ats []time.Time) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`at` IN (?)", ats).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetFromCode 通过code获取内容 
func (obj *_RefMgr) GetFromCode(code [16]byte) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`code` = ?", code).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetBatchFromCode 批量查找 
func (obj *_RefMgr) GetBatchFromCode(codes [][16]byte) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`code` IN (?)", codes).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetFromDoc 通过doc获取内容 
func (obj *_RefMgr) GetFromDoc(doc datatypes.JSON) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`doc` = ?", doc).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

// GetBatchFromDoc 批量查找 
func (obj *_RefMgr) GetBatchFromDoc(docs []datatypes.JSON) (results []*Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`doc` IN (?)", docs).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", results[i].HolderID).Find(&results[i].Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(results[i].Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", results[i].Day).Find(&results[i].Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", results[i].Flag).Find(&results[i].Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", results[i].Tag).Find(&results[i].Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !results[i].At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", results[i].At).Find(&results[i].Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&results[i].Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", results[i].Code).Find(&results[i].Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", results[i].Doc).Find(&results[i].Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		}
	}
	return
}

//////////////////////////primary index case ////////////////////////////////////////////

// FetchByPrimaryKey primay or index 获取唯一内容
func (obj *_RefMgr) FetchByPrimaryKey(id int ) (result Ref, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.HolderID != nil {
			err = obj.relationDB().Table("holder").Where("`id` = ?", result.HolderID).Find(&result.Holder).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !time.Time(result.Day).IsZero() {
			err = obj.relationDB().Table("holder").Where("`day` = ?", result.Day).Find(&result.Holder2).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Flag {
			err = obj.relationDB().Table("holder").Where("`flag` = ?", result.Flag).Find(&result.Holder3).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Tag != nil {
			err = obj.relationDB().Table("holder").Where("`tag` = ?", result.Tag).Find(&result.Holder4).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !result.At.IsZero() {
			err = obj.relationDB().Table("holder").Where("`at` = ?", result.At).Find(&result.Holder5).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if !reflect.ValueOf(&result.Code).Elem().IsZero() {
			err = obj.relationDB().Table("holder").Where("`code` = ?", result.Code).Find(&result.Holder6).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.Doc != nil {
			err = obj.relationDB().Table("holder").Where("`doc` = ?", result.Doc).Find(&result.Holder7).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
	}
	return
}
	
