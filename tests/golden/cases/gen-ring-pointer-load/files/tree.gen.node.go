package	model	
import (	
"context"	
"fmt"	
"gorm.io/gorm"	
)	

type _NodeMgr struct {
	*_BaseMgr
}

// NodeMgr open func
func NodeMgr(db *gorm.DB) *_NodeMgr {
	if db == nil {
		panic(fmt.Errorf("NodeMgr need init by db"))
	}
	ctx, cancel := context.WithCancel(context.Background())
	return &_NodeMgr{_BaseMgr: &_BaseMgr{DB: db.Table("node").Session(&gorm.Session{}), isRelated: globalIsRelated, ctx: ctx, cancel: cancel, timeout: -1}}
}

// GetTableName get sql table name.获取数据库名字
func (obj *_NodeMgr) GetTableName() string {
	return "node"
}

// Get 获取
func (obj *_NodeMgr) Get() (result Node, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.ParentID != nil {
			var rows []*Node
			err = obj.relationDB().Table("node").Where("`id` = ?", result.ParentID).Find(&rows).Error
			if len(rows) > 0 {
				result.Node = rows[0]
			}
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.KindID != 0 {
			err = obj.relationDB().Table("kind").Where("`id` = ?", result.KindID).Find(&result.Kind).Error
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
func (obj *_NodeMgr) Gets() (results []*Node, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].ParentID != nil {
			var rows []*Node
			err = obj.relationDB().Table("node").Where("`id` = ?", results[i].ParentID).Find(&rows).Error
			if len(rows) > 0 {
				results[i].Node = rows[0]
			}
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].KindID != 0 {
			err = obj.relationDB().Table("kind").Where("`id` = ?", results[i].KindID).Find(&results[i].Kind).Error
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
func (obj *_NodeMgr) WithID(id int) Option {
	return optionFunc(func(o *options) { o.query["id"] = id })
}

// WithParentID parent_id获取 
func (obj *_NodeMgr) WithParentID(parentID *int) Option {
	return optionFunc(func(o *options) { o.query["parent_id"] = parentID })
}

// WithKindID kind_id获取 
func (obj *_NodeMgr) WithKindID(kindID int) Option {
	return optionFunc(func(o *options) { o.query["kind_id"] = kindID })
}

// GetByOption 功能选项模式获取
func (obj *_NodeMgr) GetByOption(opts ...Option) (result Node, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.ParentID != nil {
			var rows []*Node
			err = obj.relationDB().Table("node").Where("`id` = ?", result.ParentID).Find(&rows).Error
			if len(rows) > 0 {
				result.Node = rows[0]
			}
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.KindID != 0 {
			err = obj.relationDB().Table("kind").Where("`id` = ?", result.KindID).Find(&result.Kind).Error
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
func (obj *_NodeMgr) GetByOptions(opts ...Option) (results []*Node, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].ParentID != nil {
			var rows []*Node
			err = obj.relationDB().Table("node").Where("`id` = ?", results[i].ParentID).Find(&rows).Error
			if len(rows) > 0 {
				results[i].Node = rows[0]
			}
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].KindID != 0 {
			err = obj.relationDB().Table("kind").Where("`id` = ?", results[i].KindID).Find(&results[i].Kind).Error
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
func (obj *_NodeMgr) GetFromID(id int) (result Node, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.ParentID != nil {
			var rows []*Node
			err = obj.relationDB().Table("node").Where("`id` = ?", result.ParentID).Find(&rows).Error
			if len(rows) > 0 {
				result.Node = rows[0]
			}
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.KindID != 0 {
			err = obj.relationDB().Table("kind").Where("`id` = ?", result.KindID).Find(&result.Kind).Error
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
func (obj *_NodeMgr) GetBatchFromID(ids []int) (results []*Node, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` IN (?)", ids).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].ParentID != nil {
			var rows []*Node
			err = obj.relationDB().Table("node").Where("`id` = ?", results[i].ParentID).Find(&rows).Error
			if len(rows) > 0 {
				results[i].Node = rows[0]
			}
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].KindID != 0 {
			err = obj.relationDB().Table("kind").Where("`id` = ?", results[i].KindID).Find(&results[i].Kind).Error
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

// GetFromParentID 通过parent_id获取内容 
func (obj *_NodeMgr) GetFromParentID(parentID *int) (results []*Node, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`parent_id` = ?", parentID).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].ParentID != nil {
			var rows []*Node
			err = obj.relationDB().Table("node").Where("`id` = ?", results[i].ParentID).Find(&rows).Error
			if len(rows) > 0 {
				results[i].Node = rows[0]
			}
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].KindID != 0 {
			err = obj.relationDB().Table("kind").Where("`id` = ?", results[i].KindID).Find(&results[i].Kind).Error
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

// GetBatchFromParentID 批量查找 
func (obj *_NodeMgr) GetBatchFromParentID(parentIDs []*int) (results []*Node, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`parent_id` IN (?)", parentIDs).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].ParentID != nil {
			var rows []*Node
			err = obj.relationDB().Table("node").Where("`id` = ?", results[i].ParentID).Find(&rows).Error
			if len(rows) > 0 {
				results[i].Node = rows[0]
			}
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].KindID != 0 {
			err = obj.relationDB().Table("kind").Where("`id` = ?", results[i].KindID).Find(&results[i].Kind).Error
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

// GetFromKindID 通过kind_id获取内容 
func (obj *_NodeMgr) GetFromKindID(kindID int) (results []*Node, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`kind_id` = ?", kindID).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].ParentID != nil {
			var rows []*Node
			err = obj.relationDB().Table("node").Where("`id` = ?", results[i].ParentID).Find(&rows).Error
			if len(rows) > 0 {
				results[i].Node = rows[0]
			}
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].KindID != 0 {
			err = obj.relationDB().Table("kind").Where("`id` = ?", results[i].KindID).Find(&results[i].Kind).Error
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

// GetBatchFromKindID 批量查找 
func (obj *_NodeMgr) GetBatchFromKindID(kindIDs []int) (results []*Node, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`kind_id` IN (?)", kindIDs).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].ParentID != nil {
			var rows []*Node
			err = obj.relationDB().Table("node").Where("`id` = ?", results[i].ParentID).Find(&rows).Error
			if len(rows) > 0 {
				results[i].Node = rows[0]
			}
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if results[i].KindID != 0 {
			err = obj.relationDB().Table("kind").Where("`id` = ?", results[i].KindID).Find(&results[i].Kind).Error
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
func (obj *_NodeMgr) FetchByPrimaryKey(id int ) (result Node, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`id` = ?", id).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.ParentID != nil {
			var rows []*Node
			err = obj.relationDB().Table("node").Where("`id` = ?", result.ParentID).Find(&rows).Error
			if len(rows) > 0 {
				result.Node = rows[0]
			}
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
		if result.KindID != 0 {
			err = obj.relationDB().Table("kind").Where("`id` = ?", result.KindID).Find(&result.Kind).Error
		}
		if err != nil { // 
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
	}
	return
}
	
