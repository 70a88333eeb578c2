-- What gorm's migrator must leave as it is on the database the record types
-- were read from, and rebuild the same in a fresh table.
-- TIME columns hold durations: one negative, one past a day. Two keys order
-- their columns otherwise than the table does; one keeps the table's order.
CREATE TABLE shift (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  opens_at TIME NOT NULL DEFAULT '09:00:00',
  site INT NOT NULL,
  day DATE NOT NULL,
  span TIME NULL,
  KEY by_day_site (day, site),
  UNIQUE KEY site_day_opens (site, day, opens_at),
  KEY site_span (site, span)
);
INSERT INTO shift (opens_at, site, day, span) VALUES
  ('09:00:00', 1, '2026-01-05', '-12:30:00'), ('22:00:00', 2, '2026-01-05', '36:00:00');
-- A unique key over one column, by its own name; a FLOAT column, whose type
-- text is one of gorm's own type words.
CREATE TABLE role (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(32) NOT NULL,
  weight FLOAT NULL,
  UNIQUE KEY role_1 (name)
);
INSERT INTO role (name, weight) VALUES ('admin', 1.5), ('user', NULL);
-- A binary(n) default: the server reports '' padded to n zero bytes.
CREATE TABLE token (
  id INT NOT NULL PRIMARY KEY,
  bp_token BINARY(8) NOT NULL DEFAULT ''
);
INSERT INTO token (id) VALUES (1);
INSERT INTO token VALUES (2, 'abc');
-- gorm's four columns, not as gorm.Model has them: an int id and plain
-- datetime columns; timestamp columns; gorm's own shape with one more key on
-- created_at; and a unique key that soft-deleting tables often carry.
CREATE TABLE legacy (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  created_at DATETIME NULL,
  updated_at DATETIME NULL,
  deleted_at DATETIME NULL,
  name VARCHAR(20) NOT NULL
);
INSERT INTO legacy (id, name, deleted_at) VALUES (1, 'live', NULL), (2, 'gone', '2026-01-01 10:00:00');
CREATE TABLE stamped (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  created_at TIMESTAMP NULL DEFAULT NULL,
  updated_at TIMESTAMP NULL DEFAULT NULL,
  deleted_at TIMESTAMP NULL DEFAULT NULL,
  name VARCHAR(20) NOT NULL,
  KEY idx_stamped_deleted_at (deleted_at)
);
INSERT INTO stamped (name) VALUES ('live');
CREATE TABLE keyed (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  created_at DATETIME(3) NULL,
  updated_at DATETIME(3) NULL,
  deleted_at DATETIME(3) NULL,
  name VARCHAR(20) NOT NULL,
  KEY idx_keyed_deleted_at (deleted_at),
  KEY by_created (created_at)
);
INSERT INTO keyed (name) VALUES ('live');
CREATE TABLE account (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  created_at DATETIME(3) NULL,
  updated_at DATETIME(3) NULL,
  deleted_at DATETIME(3) NULL,
  email VARCHAR(64) NOT NULL,
  UNIQUE KEY email_live (email, deleted_at),
  KEY by_created (created_at)
);
INSERT INTO account (id, email, deleted_at) VALUES
  (1, 'ann@example.com', NULL), (2, 'bob@example.com', '2026-01-01 10:00:00.000');
