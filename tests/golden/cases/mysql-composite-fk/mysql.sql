-- A foreign key over two columns gives no relation field and a warning; the
-- one-column key on tenant_id keeps its relation.
CREATE TABLE tenants (
  id int NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB;
CREATE TABLE projects (
  tenant_id int NOT NULL,
  id int NOT NULL,
  PRIMARY KEY (tenant_id, id)
) ENGINE=InnoDB;
CREATE TABLE memberships (
  id int NOT NULL,
  tenant_id int NOT NULL,
  project_id int NOT NULL,
  PRIMARY KEY (id),
  CONSTRAINT fk_m_project FOREIGN KEY (tenant_id, project_id) REFERENCES projects (tenant_id, id),
  CONSTRAINT fk_m_tenant FOREIGN KEY (tenant_id) REFERENCES tenants (id)
) ENGINE=InnoDB;
