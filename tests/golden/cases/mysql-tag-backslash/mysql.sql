-- Tag settings that not every gorm v2 release reads as written: a default of
-- one backslash, an index name ending in a backslash, index names holding
-- ";" or ",", a full-text index name ending in a backslash (read together
-- with its class by some releases). Each is left out with a warning.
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
