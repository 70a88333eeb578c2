package model

// Memberships [...]
type Memberships struct {
	ID        int     `gorm:"primaryKey;column:id;type:int(11);not null"`
	TenantID  int     `gorm:"index:fk_m_project;column:tenant_id;type:int(11);not null"`
	Tenants   Tenants `gorm:"foreignKey:tenant_id;references:id;belongsTo"`
	ProjectID int     `gorm:"index:fk_m_project;column:project_id;type:int(11);not null"`
}

// Projects [...]
type Projects struct {
	TenantID int `gorm:"primaryKey;column:tenant_id;type:int(11);not null"`
	ID       int `gorm:"primaryKey;column:id;type:int(11);not null"`
}

// Tenants [...]
type Tenants struct {
	ID int `gorm:"primaryKey;column:id;type:int(11);not null"`
}
