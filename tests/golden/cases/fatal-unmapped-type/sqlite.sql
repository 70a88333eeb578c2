CREATE TABLE note (
  id integer PRIMARY KEY,
  body nvarchar(20)
);
