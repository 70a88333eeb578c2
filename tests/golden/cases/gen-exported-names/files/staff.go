package	model	
// X员工 staff		
type	X员工	struct {		
ID	int	`gorm:"primaryKey;column:id;type:int(11);not null" json:"id"`			
X姓名	string	`gorm:"index:idx_姓名;column:姓名;type:varchar(20);not null" json:"姓名"`			
X部门ID	int	`gorm:"column:部门_id;type:int(11)" json:"部门Id"`			
X部门	X部门	`gorm:"foreignKey:部门_id;references:id;belongsTo" json:"部门List"`			
Xélan	int	`gorm:"column:élan;type:int(11);not null" json:"élan"`			
Émile	int	`gorm:"column:Émile;type:int(11);not null" json:"Émile"`			
}		

// TableName get sql table name.获取数据库表名
func (m *X员工) TableName() string {
	return "员工"
}
	

// X员工Columns get sql column name.获取数据库列名
var X员工Columns = struct { 
	ID string
	X姓名 string
	X部门ID string
	Xélan string
	Émile string    
	}{ 
		ID:"id",  
		X姓名:"姓名",  
		X部门ID:"部门_id",  
		Xélan:"élan",  
		Émile:"Émile",             
	}
	
// X部门 [...]		
type	X部门	struct {		
ID	int	`gorm:"primaryKey;column:id;type:int(11);not null" json:"id"`			
X名称	string	`gorm:"column:名称;type:varchar(20);not null" json:"名称"`			
}		

// TableName get sql table name.获取数据库表名
func (m *X部门) TableName() string {
	return "部门"
}
	

// X部门Columns get sql column name.获取数据库列名
var X部门Columns = struct { 
	ID string
	X名称 string    
	}{ 
		ID:"id",  
		X名称:"名称",             
	}
	
