// The generated data access run against the real ORM: rows in two databases
// of the test MariaDB server, the real binary generating the package with a
// table prefix, and the Go tests of tests/e2e/rows calling its managers
// through the released gorm and MySQL driver, comparing what they read with
// the rows.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/run.h"
#include "support/files.h"
#include "support/gotool.h"

namespace mg::e2e {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(Rows, ManagersReadTheRowsOfTheirTablesThroughTheRealOrm) {
  const std::string modules = testsupport::RealOrmModules();
  if (modules.empty()) GTEST_SKIP() << "no released ORM modules (../shared/gomod): nothing to run the package on";
  // Declared first, dropped last: the read database refers to it.
  testsupport::ServerDatabase other;
  testsupport::ServerDatabase read;
  other.env = read.env = testsupport::ServerSettings();
  ASSERT_FALSE(read.env.empty()) << "MG_MARIADB_DIR is not set";
  const std::string pid = std::to_string(::getpid());
  testsupport::TempDir tmp("mg-rows");
  const fs::path work = fs::path(tmp.path()) / "work";
  fs::create_directories(work);

  // The connection's default database: a customer table of its own, and the
  // table a foreign key of the read database refers to.
  const auto made = other.Create("mg_rows_other_" + pid,
                                 "CREATE TABLE customer (id INT NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);\n"
                                 "INSERT INTO customer VALUES (1, 'other1'), (2, 'other2');\n",
                                 work);
  ASSERT_EQ(0, made.status) << made.err;
  const auto schema = read.Create(
      "mg_rows_" + pid,
      "CREATE TABLE customer (id INT NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);\n"
      "INSERT INTO customer VALUES (1, 'local1'), (2, 'local2');\n"
      "CREATE TABLE orders (id INT NOT NULL PRIMARY KEY, cust_id INT NOT NULL,\n"
      "  FOREIGN KEY (cust_id) REFERENCES customer (id));\n"
      "INSERT INTO orders VALUES (10, 1), (11, 2);\n"
      "CREATE TABLE xref (id INT NOT NULL PRIMARY KEY, cust_id INT NOT NULL,\n"
      "  FOREIGN KEY (cust_id) REFERENCES `" + other.db + "`.customer (id));\n"
      "INSERT INTO xref VALUES (20, 2);\n"
      "CREATE TABLE tagged (id INT NOT NULL PRIMARY KEY, tag VARBINARY(8) NOT NULL, body BLOB NOT NULL);\n"
      "INSERT INTO tagged VALUES (1, 'ab', 'ab'), (2, '97', '97'), (3, 'a', 'a');\n"
      "CREATE TABLE modes (id INT NOT NULL PRIMARY KEY, mode TINYINT(1) NOT NULL DEFAULT 2);\n"
      "INSERT INTO modes VALUES (1, 1), (2, 0);\n"
      // Names gorm would read as SQL, beside the table such a reading reaches
      // (sp), and a table that refers to one of them. The manager of a name
      // holding a dot reads the connection's database under a prefix.
      "CREATE TABLE sp (id INT NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);\n"
      "INSERT INTO sp VALUES (1, 'decoy'), (2, 'decoy2'), (3, 'decoy3');\n"
      "CREATE TABLE `sp ace` (id INT NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);\n"
      "INSERT INTO `sp ace` VALUES (1, 'spaced'), (2, 'spaced2');\n"
      "CREATE TABLE `tick``mark` (id INT NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);\n"
      "INSERT INTO `tick``mark` VALUES (1, 'ticked');\n"
      "CREATE TABLE child (id INT NOT NULL PRIMARY KEY, sp_id INT NOT NULL,\n"
      "  FOREIGN KEY (sp_id) REFERENCES `sp ace` (id));\n"
      "INSERT INTO child VALUES (5, 2);\n"
      "CREATE TABLE `dot.ted` (id INT NOT NULL PRIMARY KEY);\n"
      // The base model's four columns in a table whose name gorm cannot
      // read, and a table that refers to it.
      "CREATE TABLE `gm ace` (id BIGINT UNSIGNED NOT NULL PRIMARY KEY, created_at DATETIME(3) NULL,\n"
      "  updated_at DATETIME(3) NULL, deleted_at DATETIME(3) NULL, name VARCHAR(20) NOT NULL);\n"
      "INSERT INTO `gm ace` (id, name) VALUES (1, 'one'), (2, 'two');\n"
      "CREATE TABLE refgm (id INT NOT NULL PRIMARY KEY, gm_id BIGINT UNSIGNED NOT NULL,\n"
      "  FOREIGN KEY (gm_id) REFERENCES `gm ace` (id));\n"
      "INSERT INTO refgm VALUES (1, 2), (2, 1);\n",
      work);
  ASSERT_EQ(0, schema.status) << schema.err;

  std::string log;
  RunModelgen(work, LoginConfig(read, read.db) + "is_foreign_key: true\nis_table_name: true\n", "./model",
              {"-t", read.db}, &log);
  EXPECT_THAT(log, HasSubstr("table \"modes\" column \"mode\": tag setting \"default:2\" left out, as gorm cannot "
                             "parse it as a default for the field type bool\n"));
  EXPECT_THAT(log, HasSubstr("table \"dot.ted\": its name holds a dot, so gorm reads it as its TableName says, and "
                             "its manager reads the connection's database, not \"" + read.db + "\"\n"));
  EXPECT_THAT(log, HasSubstr("table \"xref\": foreign key on column \"cust_id\" references table \"" + other.db +
                             ".customer\" of another database: no relation field made\n"));

  // Connected with the other database as the default one.
  const auto [status, out] = GoTestOverServer(work / "model", fs::path(MG_SOURCE_DIR) / "tests/e2e/rows", modules,
                                              read, other.db);
  EXPECT_EQ(0, status) << out;
}

}  // namespace
}  // namespace mg::e2e
