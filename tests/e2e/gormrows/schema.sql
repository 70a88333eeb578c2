-- Rows whose keys differ on purpose, so that a relation joined on the wrong
-- columns reads other rows: order 1 belongs to customer 2, employee 3's
-- boss is 2, login 10 belongs to account 2.
CREATE TABLE customer (
  cust_no INT NOT NULL PRIMARY KEY,
  name VARCHAR(20) NOT NULL,
  region VARCHAR(20) NOT NULL,
  KEY idx_region (region)
);
-- A belongs-to whose key names differ from the target's; order 3 has no
-- buyer, though a customer 0 exists.
CREATE TABLE orders (
  id INT NOT NULL PRIMARY KEY,
  buyer INT NULL,
  CONSTRAINT fk_orders_buyer FOREIGN KEY (buyer) REFERENCES customer (cust_no)
);
-- A composite primary key.
CREATE TABLE order_item (
  order_id INT NOT NULL,
  sku VARCHAR(8) NOT NULL,
  PRIMARY KEY (order_id, sku),
  CONSTRAINT fk_item_order FOREIGN KEY (order_id) REFERENCES orders (id)
);
-- A table the base model stands for (the four columns as gorm makes them),
-- referring and referred to.
CREATE TABLE account (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  created_at DATETIME(3) NULL,
  updated_at DATETIME(3) NULL,
  deleted_at DATETIME(3) NULL,
  owner INT NOT NULL,
  KEY idx_account_deleted_at (deleted_at),
  CONSTRAINT fk_account_owner FOREIGN KEY (owner) REFERENCES customer (cust_no)
);
CREATE TABLE login (
  id INT NOT NULL PRIMARY KEY,
  account_id BIGINT UNSIGNED NOT NULL,
  CONSTRAINT fk_login_account FOREIGN KEY (account_id) REFERENCES account (id)
);
-- A self-reference, and a TIME column: a duration, not a time of day.
CREATE TABLE employee (
  id INT NOT NULL PRIMARY KEY,
  boss_id INT NULL,
  shift TIME(3) NULL,
  CONSTRAINT fk_employee_boss FOREIGN KEY (boss_id) REFERENCES employee (id)
);
-- A list over a column that is not unique.
CREATE TABLE shipment (
  id INT NOT NULL PRIMARY KEY,
  region VARCHAR(20) NOT NULL,
  CONSTRAINT fk_shipment_region FOREIGN KEY (region) REFERENCES customer (region)
);

INSERT INTO customer VALUES (0, 'zero', 'none'), (1, 'ann', 'north'), (2, 'bob', 'south'), (3, 'cy', 'south');
INSERT INTO orders VALUES (1, 2), (2, 1), (3, NULL);
INSERT INTO order_item VALUES (2, 'a'), (1, 'b');
INSERT INTO account (id, owner) VALUES (1, 2), (2, 1);
INSERT INTO login VALUES (10, 2);
INSERT INTO employee VALUES (1, NULL, '-12:30:00.500'), (2, 1, '838:59:59.000'), (3, 2, NULL);
INSERT INTO shipment VALUES (1, 'south'), (2, 'north');
-- A list from a table to itself.
CREATE TABLE category (
  id INT NOT NULL PRIMARY KEY,
  name VARCHAR(20) NOT NULL,
  parent_name VARCHAR(20) NULL,
  KEY idx_name (name),
  CONSTRAINT fk_category_parent FOREIGN KEY (parent_name) REFERENCES category (name)
);
-- Category 0 is named with the empty text, the key of a root's NULL parent
-- read as a string.
INSERT INTO category VALUES (1, 'top', NULL), (2, 'mid', 'top'), (3, 'top', 'mid'), (4, 'low', 'mid');
INSERT INTO category VALUES (0, '', 'low');
-- Table names that gorm would read as SQL or as database.table, beside the
-- tables that such a reading reaches (sp; dot.ted's database dot is made by
-- the test), and a table that refers to one of them.
CREATE TABLE sp (id INT NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);
CREATE TABLE `sp ace` (id INT NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);
CREATE TABLE `tick``mark` (id INT NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);
CREATE TABLE `dot.ted` (id INT NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);
CREATE TABLE child (
  id INT NOT NULL PRIMARY KEY,
  sp_id INT NOT NULL,
  CONSTRAINT fk_child_sp FOREIGN KEY (sp_id) REFERENCES `sp ace` (id)
);
INSERT INTO sp VALUES (1, 'decoy'), (2, 'decoy2'), (3, 'decoy3');
INSERT INTO `sp ace` VALUES (1, 'spaced'), (2, 'spaced2');
INSERT INTO `tick``mark` VALUES (1, 'ticked');
INSERT INTO `dot.ted` VALUES (1, 'dotted');
INSERT INTO child VALUES (5, 2);
-- A key named like the column it refers to: gorm finds both names on both
-- sides, and the invoice must still be the side that holds the key.
CREATE TABLE invoice (
  id INT NOT NULL PRIMARY KEY,
  cust_no INT NOT NULL,
  CONSTRAINT fk_invoice_customer FOREIGN KEY (cust_no) REFERENCES customer (cust_no)
);
-- Two keys into one table.
CREATE TABLE deal (
  id INT NOT NULL PRIMARY KEY,
  buyer INT NOT NULL,
  seller INT NOT NULL,
  CONSTRAINT fk_deal_buyer FOREIGN KEY (buyer) REFERENCES customer (cust_no),
  CONSTRAINT fk_deal_seller FOREIGN KEY (seller) REFERENCES customer (cust_no)
);
INSERT INTO invoice VALUES (1, 3);
INSERT INTO deal VALUES (1, 1, 2), (2, 3, 1);
-- Base-model columns in keys of several columns: the four stay ordinary
-- fields, so that each key reaches gorm whole (a tenant has many projects).
-- A key of gorm.Model's own is all the base model can carry: one on
-- created_at alone keeps the four fields too, with gorm's soft delete.
CREATE TABLE project (
  id INT NOT NULL PRIMARY KEY,
  created_at DATETIME(3) NULL,
  updated_at DATETIME(3) NULL,
  deleted_at DATETIME(3) NULL,
  tenant_id INT NOT NULL,
  UNIQUE KEY tenant_project (tenant_id, id)
);
CREATE TABLE feed (
  id INT NOT NULL PRIMARY KEY,
  created_at DATETIME(3) NULL,
  updated_at DATETIME(3) NULL,
  deleted_at DATETIME(3) NULL,
  owner_id INT NOT NULL,
  KEY owner_created (owner_id, created_at)
);
CREATE TABLE note (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  created_at DATETIME(3) NULL,
  updated_at DATETIME(3) NULL,
  deleted_at DATETIME(3) NULL,
  body VARCHAR(20) NOT NULL,
  UNIQUE KEY note_created (created_at),
  KEY idx_note_deleted_at (deleted_at)
);
INSERT INTO project (id, tenant_id) VALUES (1, 7), (2, 7), (3, 8);
INSERT INTO feed (id, owner_id, created_at) VALUES (1, 5, '2026-01-02'), (2, 5, '2026-01-03');
-- Tables with the base model's four columns whose names gorm cannot read,
-- beside a table that refers to one of them. The managers hand gorm the
-- quoted name, so they stay ordinary columns.
CREATE TABLE `gm ace` (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  created_at DATETIME(3) NULL,
  updated_at DATETIME(3) NULL,
  deleted_at DATETIME(3) NULL,
  name VARCHAR(20) NOT NULL
);
CREATE TABLE `gm.dot` (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  created_at DATETIME(3) NULL,
  updated_at DATETIME(3) NULL,
  deleted_at DATETIME(3) NULL,
  name VARCHAR(20) NOT NULL
);
CREATE TABLE refgm (
  id INT NOT NULL PRIMARY KEY,
  gm_id BIGINT UNSIGNED NOT NULL,
  CONSTRAINT fk_refgm_gm FOREIGN KEY (gm_id) REFERENCES `gm ace` (id)
);
INSERT INTO `gm ace` (id, name) VALUES (1, 'one'), (2, 'two');
INSERT INTO `gm.dot` (id, name) VALUES (1, 'dotted');
INSERT INTO refgm VALUES (1, 2), (2, 1);
-- A binary key that holds the empty text: the driver reads it as an empty
-- slice that is not nil, a value by which gorm's Preload loads its row.
CREATE TABLE code (
  code VARBINARY(8) NOT NULL PRIMARY KEY,
  name VARCHAR(20) NOT NULL
);
CREATE TABLE coded (
  id INT NOT NULL PRIMARY KEY,
  tag VARBINARY(8) NULL,
  CONSTRAINT fk_coded_code FOREIGN KEY (tag) REFERENCES code (code)
);
INSERT INTO code VALUES ('', 'empty'), ('a', 'letter');
INSERT INTO coded VALUES (1, ''), (2, 'a'), (3, NULL);
-- Soft-deleted parents: team 2 and club 2 carry a deleted_at. Team has the
-- columns of gorm.Model as gorm makes them; club has the four columns in
-- another shape (an INT key, DATETIME without fractions, no index). Each
-- seat refers to one of each.
CREATE TABLE team (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  created_at DATETIME(3) NULL,
  updated_at DATETIME(3) NULL,
  deleted_at DATETIME(3) NULL,
  name VARCHAR(20) NOT NULL,
  KEY idx_team_deleted_at (deleted_at)
);
CREATE TABLE club (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  created_at DATETIME NULL,
  updated_at DATETIME NULL,
  deleted_at DATETIME NULL,
  name VARCHAR(20) NOT NULL
);
CREATE TABLE seat (
  id INT NOT NULL PRIMARY KEY,
  team_id BIGINT UNSIGNED NOT NULL,
  club_id INT NOT NULL,
  CONSTRAINT fk_seat_team FOREIGN KEY (team_id) REFERENCES team (id),
  CONSTRAINT fk_seat_club FOREIGN KEY (club_id) REFERENCES club (id)
);
INSERT INTO team (id, name, deleted_at) VALUES (1, 'red', NULL), (2, 'blue', '2026-01-01');
INSERT INTO club (id, name, deleted_at) VALUES (1, 'alpha', NULL), (2, 'beta', '2026-01-01');
INSERT INTO seat VALUES (1, 1, 1), (2, 2, 2), (3, 2, 1);
