package	model	
// Node upper		
type	Node	struct {		
ID	int	`gorm:"primaryKey;column:id;type:int(11);not null" json:"id"`			
Label	string	`gorm:"column:label;type:varchar(9);not null" json:"label"`			
}		
// Edge [...]		
type	Edge	struct {		
ID	int	`gorm:"primaryKey;column:id;type:int(11);not null" json:"id"`			
UpperID	int	`gorm:"column:upper_id;type:int(11);not null" json:"upperId"`			
Node	Node	`gorm:"foreignKey:upper_id;references:id;belongsTo" json:"nodeList"`	// upper			
LowerID	int	`gorm:"column:lower_id;type:int(11);not null" json:"lowerId"`			
Node2	Node_	`gorm:"foreignKey:lower_id;references:id;belongsTo" json:"node2List"`	// lower			
OtherID	int	`gorm:"column:other_id;type:int(11);not null" json:"otherId"`			
NODE	Node	`gorm:"foreignKey:other_id;references:id;belongsTo" json:"nODEList"`	// upper			
}		
// Node_ lower		
type	Node_	struct {		
ID	int	`gorm:"primaryKey;column:id;type:int(11);not null" json:"id"`			
Weight	int	`gorm:"column:weight;type:int(11);not null" json:"weight"`			
}		
