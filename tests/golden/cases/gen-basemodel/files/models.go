package	store	
import (	
"gorm.io/datatypes"	
"gorm.io/gorm"	
)	
/******sql******		
CREATE TABLE `post` (
  `author_id` int(11) NOT NULL
)		
******sql******/		
// Post posts
// written by users		
type	Post	struct {		
AuthorID	int	`gorm:"index:idx_author;column:author_id;type:int(11);not null" json:"author_id"`			
User	User	`gorm:"foreignKey:author_id;references:id;belongsTo" json:"user_list"`			
UserList	[]User	`gorm:"foreignKey:created_at;references:author_id" json:"user_list_"`			
Body	string	`gorm:"index:ft_body,class:FULLTEXT;column:body;type:text;not null" json:"body"`	// the text			
Meta	datatypes.JSON	`gorm:"column:meta;type:json" json:"meta"`			
Day	datatypes.Date	`gorm:"column:day;type:date" json:"day"`			
}		

// TableName get sql table name.获取数据库表名
func (m *Post) TableName() string {
	return "post"
}
	

// PostColumns get sql column name.获取数据库列名
var PostColumns = struct { 
	AuthorID string
	Body string
	Meta string
	Day string    
	}{ 
		AuthorID:"author_id",  
		Body:"body",  
		Meta:"meta",  
		Day:"day",             
	}
	
/******sql******		
		
******sql******/		
// User [...]		
type	User	struct {		
	gorm.Model				
Email	string	`gorm:"uniqueIndex:uq_mail_org;column:email;type:varchar(128);not null" json:"email"`			
OrgID	uint64	`gorm:"uniqueIndex:uq_mail_org;index:idx_org;column:org_id;type:bigint(20) unsigned" json:"org_id"`			
}		

// TableName get sql table name.获取数据库表名
func (m *User) TableName() string {
	return "user"
}
	

// UserColumns get sql column name.获取数据库列名
var UserColumns = struct { 
	ID string
	CreatedAt string
	UpdatedAt string
	DeletedAt string
	Email string
	OrgID string    
	}{ 
		ID:"id",  
		CreatedAt:"created_at",  
		UpdatedAt:"updated_at",  
		DeletedAt:"deleted_at",  
		Email:"email",  
		OrgID:"org_id",             
	}
	
