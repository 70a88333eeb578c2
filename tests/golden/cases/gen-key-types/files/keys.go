package	model	
import (	
"gorm.io/datatypes"	
"time"	
)	
// Holder [...]		
type	Holder	struct {		
ID	int	`gorm:"primaryKey;column:id;type:int(11);not null"`			
Day	datatypes.Date	`gorm:"uniqueIndex:uq_day;column:day;type:date;not null"`			
Flag	bool	`gorm:"uniqueIndex:uq_flag;column:flag;type:tinyint(1);not null"`			
Tag	[]byte	`gorm:"uniqueIndex:uq_tag;column:tag;type:varbinary(8);not null"`			
At	time.Time	`gorm:"uniqueIndex:uq_at;column:at;type:datetime;not null"`			
Code	[16]byte	`gorm:"uniqueIndex:uq_code;column:code;type:binary(16);not null"`			
Doc	datatypes.JSON	`gorm:"uniqueIndex:uq_doc;column:doc;type:json;not null"`			
}		
// Ref [...]		
type	Ref	struct {		
ID	int	`gorm:"primaryKey;column:id;type:int(11);not null"`			
HolderID	*int	`gorm:"column:holder_id;type:int(11)"`			
Holder	Holder	`gorm:"foreignKey:holder_id;references:id;belongsTo"`			
Day	datatypes.Date	`gorm:"column:day;type:date;not null"`			
Holder2	Holder	`gorm:"foreignKey:day;references:day;belongsTo"`			
Flag	bool	`gorm:"column:flag;type:tinyint(1);not null"`			
Holder3	Holder	`gorm:"foreignKey:flag;references:flag;belongsTo"`			
Tag	[]byte	`gorm:"column:tag;type:varbinary(8);not null"`			
Holder4	Holder	`gorm:"foreignKey:tag;references:tag;belongsTo"`			
At	time.Time	`gorm:"column:at;type:datetime;not null"`			
Holder5	Holder	`gorm:"foreignKey:at;references:at;belongsTo"`			
Code	[16]byte	`gorm:"column:code;type:binary(16);not null"`			
Holder6	Holder	`gorm:"foreignKey:code;references:code;belongsTo"`			
Doc	datatypes.JSON	`gorm:"column:doc;type:json;not null"`			
Holder7	Holder	`gorm:"foreignKey:doc;references:doc;belongsTo"`			
}		
