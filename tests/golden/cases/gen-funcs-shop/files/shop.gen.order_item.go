package	model	
import (	
"context"	
"fmt"	
"gorm.io/gorm"	
)	

type _OrderItemMgr struct {
	*_BaseMgr
}

// OrderItemMgr open func
func OrderItemMgr(db *gorm.DB) *_OrderItemMgr {
	if db == nil {
		panic(fmt.Errorf("OrderItemMgr need init by db"))
	}
	ctx, cancel := context.WithCancel(context.Background())
	return &_OrderItemMgr{_BaseMgr: &_BaseMgr{DB: db.Table("order_item").Session(&gorm.Session{}), isRelated: globalIsRelated, ctx: ctx, cancel: cancel, timeout: -1}}
}

// GetTableName get sql table name.获取数据库名字
func (obj *_OrderItemMgr) GetTableName() string {
	return "order_item"
}

// Get 获取
func (obj *_OrderItemMgr) Get() (result OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", result.UserID).Find(&result.User).Error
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
func (obj *_OrderItemMgr) Gets() (results []*OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", results[i].UserID).Find(&results[i].User).Error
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

// WithOrderID order_id获取 
func (obj *_OrderItemMgr) WithOrderID(orderID int) Option {
	return optionFunc(func(o *options) { o.query["order_id"] = orderID })
}

// WithItemNo item_no获取 line number
func (obj *_OrderItemMgr) WithItemNo(itemNo int) Option {
	return optionFunc(func(o *options) { o.query["item_no"] = itemNo })
}

// WithUserID user_id获取 
func (obj *_OrderItemMgr) WithUserID(userID *int) Option {
	return optionFunc(func(o *options) { o.query["user_id"] = userID })
}

// WithQty qty获取 quantity
func (obj *_OrderItemMgr) WithQty(qty *uint32) Option {
	return optionFunc(func(o *options) { o.query["qty"] = qty })
}

// GetByOption 功能选项模式获取
func (obj *_OrderItemMgr) GetByOption(opts ...Option) (result OrderItem, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", result.UserID).Find(&result.User).Error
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
func (obj *_OrderItemMgr) GetByOptions(opts ...Option) (results []*OrderItem, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", results[i].UserID).Find(&results[i].User).Error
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

// GetFromOrderID 通过order_id获取内容 
func (obj *_OrderItemMgr) GetFromOrderID(orderID int) (results []*OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`order_id` = ?", orderID).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", results[i].UserID).Find(&results[i].User).Error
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

// GetBatchFromOrderID 批量查找 
func (obj *_OrderItemMgr) GetBatchFromOrderID(orderIDs []int) (results []*OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`order_id` IN (?)", orderIDs).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", results[i].UserID).Find(&results[i].User).Error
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

// GetFromItemNo 通过item_no获取内容 line number
func (obj *_OrderItemMgr) GetFromItemNo(itemNo int) (results []*OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`item_no` = ?", itemNo).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", results[i].UserID).Find(&results[i].User).Error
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

// GetBatchFromItemNo 批量查找 line number
func (obj *_OrderItemMgr) GetBatchFromItemNo(itemNos []int) (results []*OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`item_no` IN (?)", itemNos).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", results[i].UserID).Find(&results[i].User).Error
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

// GetFromUserID 通过user_id获取内容 
func (obj *_OrderItemMgr) GetFromUserID(userID *int) (results []*OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`user_id` = ?", userID).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", results[i].UserID).Find(&results[i].User).Error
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

// GetBatchFromUserID 批量查找 
func (obj *_OrderItemMgr) GetBatchFromUserID(userIDs []*int) (results []*OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`user_id` IN (?)", userIDs).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", results[i].UserID).Find(&results[i].User).Error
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

// GetFromQty 通过qty获取内容 quantity
func (obj *_OrderItemMgr) GetFromQty(qty *uint32) (results []*OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`qty` = ?", qty).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", results[i].UserID).Find(&results[i].User).Error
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

// GetBatchFromQty 批量查找 quantity
func (obj *_OrderItemMgr) GetBatchFromQty(qtys []*uint32) (results []*OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`qty` IN (?)", qtys).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", results[i].UserID).Find(&results[i].User).Error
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

// FetchByPrimaryKey primay or index 获取唯一内容
func (obj *_OrderItemMgr) FetchByPrimaryKey(orderID int ,itemNo int ) (result OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`order_id` = ? AND `item_no` = ?", orderID , itemNo).Find(&result).Error
	if err == nil && obj.isRelated {
		if result.UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", result.UserID).Find(&result.User).Error
		}
		if err != nil { // users
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
	}
	return
}

// FetchIndexByIDxUser  获取多个内容
func (obj *_OrderItemMgr) FetchIndexByIDxUser(userID *int ) (results []*OrderItem, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where("`user_id` = ?", userID).Find(&results).Error
	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
		if results[i].UserID != nil {
			err = obj.relationDB().Table("user").Where("`id` = ?", results[i].UserID).Find(&results[i].User).Error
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
	
