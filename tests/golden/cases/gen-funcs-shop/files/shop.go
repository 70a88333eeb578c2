package	model	
import (	
"time"	
)	
// OrderItem order lines		
type	OrderItem	struct {		
OrderID	int	`gorm:"primaryKey;column:order_id;type:int(11);not null"`			
ItemNo	int	`gorm:"primaryKey;column:item_no;type:int(11);not null"`	// line number			
UserID	*int	`gorm:"index:idx_user;column:user_id;type:int(11)"`			
User	User	`gorm:"foreignKey:user_id;references:id;belongsTo"`	// users			
Qty	*uint32	`gorm:"column:qty;type:int(11) unsigned"`	// quantity			
}		
// User users		
type	User	struct {		
ID	int	`gorm:"primaryKey;column:id;type:int(11);not null"`			
Name	string	`gorm:"uniqueIndex:uq_name;column:name;type:varchar(64);not null;size:64"`	// login name			
Created	time.Time	`gorm:"column:created;type:datetime"`			
}		
