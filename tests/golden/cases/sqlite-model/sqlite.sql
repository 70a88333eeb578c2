CREATE TABLE user (
  id integer PRIMARY KEY,
  name varchar(64) NOT NULL
);
CREATE TABLE post (
  id integer PRIMARY KEY,
  user_id integer NOT NULL REFERENCES user(id),
  title text
);
