-- A column name that gorm's index reader would read as an index setting: no
-- gorm tag can carry it, and leaving it out would have the ORM read another
-- column, so the run stops and writes nothing.
CREATE TABLE note (
  id int NOT NULL,
  `x;uniqueIndex:evil_a` int NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB;
