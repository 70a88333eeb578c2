CREATE TABLE account (
  id bigint(20) unsigned NOT NULL AUTO_INCREMENT,
  email varchar(128) NOT NULL,
  region char(2) NOT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY uq_email (email),
  KEY idx_region (region)
) ENGINE=InnoDB COMMENT='accounts';
