package	model	
// Item [...]		
type	Item	struct {		
X	int	`gorm:"column:x;type:int(11);not null" json:"x"`			
X_y	int	`gorm:"column:x,y;type:int(11);not null" json:"x_y"`			
N_string	int	`gorm:"column:n,string;type:int(11);not null" json:"n_string"`			
X_	int	`gorm:"column:-;type:int(11);not null" json:"-,"`			
Say__hi_	string	`gorm:"column:say \"hi\";type:varchar(9);not null" json:"say _hi_"`			
A_b	string	`gorm:"column:a\\b;type:varchar(9);not null" json:"a_b"`			
Price__	int	`gorm:"column:price €;type:int(11);not null" json:"price _"`			
}		
