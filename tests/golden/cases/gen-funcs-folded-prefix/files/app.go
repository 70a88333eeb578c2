package	store	
import (	
"gorm.io/gorm"	
"time"	
)	
// Log [...]		
type	Log	struct {		
Type	string	`gorm:"column:type;type:varchar(16);not null"`	// kind of entry,free text			
At	time.Time	`gorm:"column:at;type:datetime;not null"`			
UserList	[]User	`gorm:"foreignKey:created_at;references:at"`	// users			
}		
// User users		
type	User	struct {		
	gorm.Model				
Email	string	`gorm:"column:email;type:varchar(64);not null"`			
}		
