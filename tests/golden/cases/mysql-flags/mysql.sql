CREATE TABLE user (
  id int(11) NOT NULL AUTO_INCREMENT,
  name varchar(64) NOT NULL COMMENT 'login name',
  PRIMARY KEY (id),
  UNIQUE KEY uq_name (name)
) ENGINE=InnoDB COMMENT='users';
CREATE TABLE post (
  id int(11) NOT NULL AUTO_INCREMENT,
  user_id int(11) DEFAULT NULL,
  title varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY idx_user (user_id),
  CONSTRAINT fk_post_user FOREIGN KEY (user_id) REFERENCES user (id)
) ENGINE=InnoDB COMMENT='posts';
