-- Tag settings that not every gorm v2 release reads as written: a default of
-- one backslash, an index name ending in a backslash, index names holding
-- ";" or ",". Each is left out with a warning; a full-text index name ending
-- in a backslash is carried, its setting ending in the index class.
CREATE TABLE note (
  id int NOT NULL,
  path varchar(64) NOT NULL DEFAULT '\\',
  code varchar(9) NOT NULL,
  lang char(2) NOT NULL,
  body text NOT NULL,
  PRIMARY KEY (id),
  KEY `by\` (code),
  KEY `a,b` (lang),
  UNIQUE KEY `pair;x` (code, lang),
  FULLTEXT KEY `ft\` (body)
) ENGINE=InnoDB;
