package	model	
import (	
"time"	
)	
// OrderItem order lines		
type	OrderItem	struct {		
OrderID	int	`gorm:"primaryKey;column:order_id;type:int(11);not null" json:"-"`			
ItemNo	int	`gorm:"primaryKey;column:item_no;type:int(11);not null" json:"-"`	// line number			
UserID	*int	`gorm:"index:idx_user;column:user_id;type:int(11)" json:"userId"`			
User	User	`gorm:"foreignKey:user_id;references:id;belongsTo" json:"userList"`	// users			
Qty	*uint32	`gorm:"column:qty;type:int(11) unsigned" json:"qty"`	// quantity			
}		

// TableName get sql table name.获取数据库表名
func (m *OrderItem) TableName() string {
	return "order_item"
}
	

// OrderItemColumns get sql column name.获取数据库列名
var OrderItemColumns = struct { 
	OrderID string
	ItemNo string
	UserID string
	Qty string    
	}{ 
		OrderID:"order_id",  
		ItemNo:"item_no",  
		UserID:"user_id",  
		Qty:"qty",             
	}
	
// User users		
type	User	struct {		
ID	int	`gorm:"primaryKey;column:id;type:int(11);not null" json:"-"`			
Name	string	`gorm:"uniqueIndex:uq_name;column:name;type:varchar(64);not null;size:64" json:"name"`	// login name			
Created	time.Time	`gorm:"column:created;type:datetime" json:"created"`			
}		

// TableName get sql table name.获取数据库表名
func (m *User) TableName() string {
	return "user"
}
	

// UserColumns get sql column name.获取数据库列名
var UserColumns = struct { 
	ID string
	Name string
	Created string    
	}{ 
		ID:"id",  
		Name:"name",  
		Created:"created",             
	}
	
