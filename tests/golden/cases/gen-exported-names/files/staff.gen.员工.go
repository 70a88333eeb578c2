package	model	
import (	
"context"	
"fmt"	
"gorm.io/gorm"	
)	

type _X员工Mgr struct {
	*_BaseMgr
}

// X员工Mgr open func
func X员工Mgr(db *gorm.DB) *_X员工Mgr {
	if db == nil {
		panic(fmt.Errorf("X员工Mgr need init by db"))
	}
	ctx, cancel := context.WithCancel(context.Background())
	return &_X员工Mgr{_BaseMgr: &_BaseMgr{DB: db.Table("员工").Session(&gorm.Session{}), isRelated: globalIsRelated, ctx: ctx, cancel: cancel, timeout: -1}}
}

// GetTableName get sql table name.获取数据库名字
func (obj *_X员工Mgr) GetTableName() string {
	return "员工"
}

// Get 获取
func (obj *_X员工Mgr) Get() (result X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", result.X部门ID).Find(&result.X部门).Error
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
func (obj *_X员工Mgr) Gets() (results []*X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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
func (obj *_X员工Mgr) WithID(id int) Option {
	return optionFunc(func(o *options) { o.query["id"] = id })
}

// WithX姓名 姓名获取 
func (obj *_X员工Mgr) WithX姓名(x姓名 string) Option {
	return optionFunc(func(o *options) { o.query["姓名"] = x姓名 })
}

// WithX部门ID 部门_id获取 
func (obj *_X员工Mgr) WithX部门ID(x部门id int) Option {
	return optionFunc(func(o *options) { o.query["部门_id"] = x部门id })
}

// WithXélan élan获取 
func (obj *_X员工Mgr) WithXélan(xélan int) Option {
	return optionFunc(func(o *options) { o.query["élan"] = xélan })
}

// WithÉmile Émile获取 
func (obj *_X员工Mgr) WithÉmile(Émile int) Option {
	return optionFunc(func(o *options) { o.query["Émile"] = Émile })
}

// GetByOption 功能选项模式获取
func (obj *_X员工Mgr) GetByOption(opts ...Option) (result X员工, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", result.X部门ID).Find(&result.X部门).Error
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
func (obj *_X员工Mgr) GetByOptions(opts ...Option) (results []*X员工, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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
func (obj *_X员工Mgr) GetFromID(id int) (result X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", result.X部门ID).Find(&result.X部门).Error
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
func (obj *_X员工Mgr) GetBatchFromID(ids []int) (results []*X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` IN (?)", ids).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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

// GetFromX姓名 通过姓名获取内容 
func (obj *_X员工Mgr) GetFromX姓名(x姓名 string) (results []*X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`姓名` = ?", x姓名).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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

// GetBatchFromX姓名 批量查找 
func (obj *_X员工Mgr) GetBatchFromX姓名(x姓名s []string) (results []*X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`姓名` IN (?)", x姓名s).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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

// GetFromX部门ID 通过部门_id获取内容 
func (obj *_X员工Mgr) GetFromX部门ID(x部门id int) (results []*X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`部门_id` = ?", x部门id).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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

// GetBatchFromX部门ID 批量查找 
func (obj *_X员工Mgr) GetBatchFromX部门ID(x部门ids []int) (results []*X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`部门_id` IN (?)", x部门ids).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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

// GetFromXélan 通过élan获取内容 
func (obj *_X员工Mgr) GetFromXélan(xélan int) (results []*X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`élan` = ?", xélan).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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

// GetBatchFromXélan 批量查找 
func (obj *_X员工Mgr) GetBatchFromXélan(xélans []int) (results []*X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`élan` IN (?)", xélans).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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

// GetFromÉmile 通过Émile获取内容 
func (obj *_X员工Mgr) GetFromÉmile(Émile int) (results []*X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`Émile` = ?", Émile).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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

// GetBatchFromÉmile 批量查找 
func (obj *_X员工Mgr) GetBatchFromÉmile(Émiles []int) (results []*X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`Émile` IN (?)", Émiles).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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
func (obj *_X员工Mgr) FetchByPrimaryKey(id int ) (result X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", result.X部门ID).Find(&result.X部门).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
	}
	return
}

// FetchIndexByIDx姓名  获取多个内容
func (obj *_X员工Mgr) FetchIndexByIDx姓名(x姓名 string ) (results []*X员工, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`姓名` = ?", x姓名).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].X部门ID != 0 {
			err = obj.relationDB().Table("部门").Where("`id` = ?", results[i].X部门ID).Find(&results[i].X部门).Error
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
	
