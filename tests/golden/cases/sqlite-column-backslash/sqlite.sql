-- A column name ending in a backslash: no gorm tag can carry it, and leaving
-- it out would have the ORM read another column, so the run stops.
CREATE TABLE note (
  id integer PRIMARY KEY,
  "dir\" text
);
