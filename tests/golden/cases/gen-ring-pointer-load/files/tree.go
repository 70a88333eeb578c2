package	model	
// Kind [...]		
type	Kind	struct {		
ID	int	`gorm:"primaryKey;column:id;type:int(11);not null"`			
}		
// Node [...]		
type	Node	struct {		
ID	int	`gorm:"primaryKey;column:id;type:int(11);not null"`			
ParentID	*int	`gorm:"column:parent_id;type:int(11)"`			
Node	*Node	`gorm:"foreignKey:parent_id;references:id;belongsTo"`			
KindID	int	`gorm:"column:kind_id;type:int(11);not null"`			
Kind	Kind	`gorm:"foreignKey:kind_id;references:id;belongsTo"`			
}		
