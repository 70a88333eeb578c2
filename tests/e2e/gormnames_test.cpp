// gorm's soft delete on tables whose names gorm reads in ways of its own,
// through the real binary and the real gorm (gormnames/): a name with a
// blank, a backquote or a dot; with and without TableName methods; no table
// prefix, a plain one and one that needs quoting; with and without managers.
// Where gorm reads its soft-delete condition on the table, the table keeps
// gorm's base model; elsewhere its four columns are plain fields; every read
// gives the rows it should.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "data/view/model/model.h"
#include "e2e/run.h"
#include "gen/support.h"
#include "support/files.h"
#include "platform/sqldb/sqldb.h"
#include "support/gotool.h"

namespace mg::e2e {
namespace {
namespace fs = std::filesystem;

const fs::path kFixture = fs::path(MG_SOURCE_DIR) / "tests" / "e2e" / "gormnames";

// The four tables as gorm's migrator makes them of a record embedding
// gorm.Model, each with row 1 and row 2, soft-deleted.
std::string Schema() {
  std::string sql;
  for (const std::string table : {"plain", "gm ace", "tick`mark", "gm.dot"}) {
    const std::string quoted = sqldb::QuoteMySQLIdentifier(table);
    sql += "CREATE TABLE " + quoted +
           " (id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, created_at DATETIME(3) NULL,"
           " updated_at DATETIME(3) NULL, deleted_at DATETIME(3) NULL, name TEXT, KEY " +
           sqldb::QuoteMySQLIdentifier(model::GormIndexName(table, "deleted_at")) + " (deleted_at));\n"
           "INSERT INTO " + quoted + " (id, name, deleted_at) VALUES (1, 'live', NULL), (2, 'gone', NOW(3));\n";
  }
  return sql;
}

TEST(GormNames, SoftDeleteWhereverGormReadsTheTableName) {
  const std::string modules = testsupport::RealOrmModules();
  if (modules.empty()) GTEST_SKIP() << "no released ORM modules in this checkout (MG_GOMOD_DIR is empty)";
  testsupport::TempDir tmp("mg-names");
  // The connection's database, and the two that a table prefix names.
  testsupport::ServerDatabase db, plainPrefix, quotedPrefix;
  const std::vector<std::pair<testsupport::ServerDatabase*, std::string>> databases = {
      {&db, "mg_gormnames"}, {&plainPrefix, "mg_gormnames_pre"}, {&quotedPrefix, "mg gormnames pre"}};
  for (const auto& [server, name] : databases) {
    server->env = testsupport::ServerSettings();
    ASSERT_FALSE(server->env.empty()) << "MG_MARIADB_DIR is not set";
    const auto made = server->Create(name, Schema(), tmp.path());
    ASSERT_EQ(0, made.status) << made.err;
  }
  const std::string login = LoginConfig(db, db.db);
  const std::string odd = "plain\ngm ace\ntick`mark";  // the tables gorm reads by TableName
  struct Case {
    bool tableName, managers;
    std::string prefix, soft;
  };
  const std::vector<Case> cases = {
      {false, false, "", "plain"},
      {true, false, "", odd},
      {false, true, "", "plain"},
      {true, true, "", odd},
      {false, true, plainPrefix.db, "plain"},
      {true, true, plainPrefix.db, odd},
      {false, true, quotedPrefix.db, ""},
      {true, true, quotedPrefix.db, odd},
  };
  const auto run = [&](const Case& c, const fs::path& work) {
    fs::create_directories(work);
    RunModelgen(work, login + "is_table_name: " + (c.tableName ? "true" : "false") +
                          "\nis_out_func: " + (c.managers ? "true" : "false") + "\ntable_prefix: \"" + c.prefix +
                          "\"\n");
    return testsupport::ReadFile(work / "model" / (db.db + ".go"));
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("is_table_name " + std::to_string(c.tableName) + ", managers " + std::to_string(c.managers) +
                 ", prefix \"" + c.prefix + "\"");
    const fs::path work = fs::path(tmp.path()) / ("run" + std::to_string(i));
    const std::string model = run(c, work);
    if (!c.managers) {
      // Without managers the prefix is nowhere in the package.
      Case prefixed = c;
      prefixed.prefix = quotedPrefix.db;
      EXPECT_EQ(model, run(prefixed, fs::path(tmp.path()) / ("prefixed" + std::to_string(i))));
    } else {
      fs::copy_file(kFixture / "mgr" / "mgr_test.go", work / "model" / "mgr_test.go");
    }
    ::setenv("MG_TABLE_NAME", c.tableName ? "1" : "0", 1);
    ::setenv("MG_SOFT", c.soft.c_str(), 1);
    const auto [status, out] = GoTestOverServer(work / "model", kFixture, modules, db, db.db, "?parseTime=true");
    EXPECT_EQ(0, status) << out;
  }
  ::unsetenv("MG_TABLE_NAME");
  ::unsetenv("MG_SOFT");
}

}  // namespace
}  // namespace mg::e2e
