-- The demo database: a small shop with a product catalogue, customers and
-- their orders. Declared types are written in lower case, the way the type
-- mapping knows them (integer, int, varchar(n), decimal(p,s), tinyint(1),
-- text, datetime, double).

CREATE TABLE category (
  id integer PRIMARY KEY AUTOINCREMENT,
  name varchar(64) NOT NULL,
  parent_id integer REFERENCES category(id)
);

CREATE TABLE product (
  id integer PRIMARY KEY AUTOINCREMENT,
  category_id integer NOT NULL REFERENCES category(id),
  sku varchar(32) NOT NULL UNIQUE,
  title varchar(255) NOT NULL,
  price decimal(10,2) NOT NULL,
  in_stock tinyint(1) NOT NULL DEFAULT 1,
  description text
);

CREATE TABLE customer (
  id integer PRIMARY KEY AUTOINCREMENT,
  email varchar(255) NOT NULL UNIQUE,
  full_name varchar(128) NOT NULL,
  created_at datetime NOT NULL
);

CREATE TABLE orders (
  id integer PRIMARY KEY AUTOINCREMENT,
  customer_id integer NOT NULL REFERENCES customer(id),
  placed_at datetime NOT NULL,
  total double NOT NULL,
  note text
);

-- One line of an order: the key is the pair (order, product).
CREATE TABLE order_item (
  order_id integer NOT NULL REFERENCES orders(id),
  product_id integer NOT NULL REFERENCES product(id),
  quantity int NOT NULL,
  unit_price decimal(10,2) NOT NULL,
  PRIMARY KEY (order_id, product_id)
);

-- id, created_at, updated_at and deleted_at together become the embedded
-- gorm.Model of the generated record.
CREATE TABLE review (
  id integer PRIMARY KEY AUTOINCREMENT,
  created_at datetime,
  updated_at datetime,
  deleted_at datetime,
  product_id integer NOT NULL REFERENCES product(id),
  rating int NOT NULL,
  body text
);
