package	model	
import (	
"time"	
)	
// Customer customers		
type	Customer	struct {		
ID	int64	`db:"primaryKey" url:"id"`			
CreatedAt	time.Time	`url:"createdAt"`			
Name	string	`db:"size:64" url:"name"`	// full name			
AgentID	int	`url:"agentId"`			
}		
