// The generated package against the real ORM and MySQL driver: a schema
// whose keys differ on purpose (gormrows/schema.sql) is read by the real
// binary, and a Go test (gormrows/rows_test.go) reads its rows through the
// generated managers and through gorm's Preload, for every kind of
// relation (a list from a table to itself included), and compares them
// with the data: also keys that hold no value, managers used after a
// chained call, and tables whose names gorm would read as SQL. The loads of
// a manager keep the handle's Unscoped and settings as Preload keeps them
// (gormrows/handle_test.go: soft-deleted parents, a parent's hook).
#include <filesystem>

#include <gtest/gtest.h>

#include "e2e/run.h"
#include "gen/support.h"
#include "support/gotool.h"

namespace mg::e2e {
namespace {
namespace fs = std::filesystem;

const fs::path kFixture = fs::path(MG_SOURCE_DIR) / "tests" / "e2e" / "gormrows";

TEST(GormRows, ManagersAndPreloadReadTheRowsOfEveryRelation) {
  const std::string modules = testsupport::RealOrmModules();
  if (modules.empty()) GTEST_SKIP() << "no released ORM modules in this checkout (MG_GOMOD_DIR is empty)";
  // The database that table `dot.ted` read as database.table would reach.
  testsupport::ServerDatabase dot;
  dot.env = testsupport::ServerSettings();
  ASSERT_FALSE(dot.env.empty()) << "MG_MARIADB_DIR is not set";
  const auto decoy = dot.Create("dot", "CREATE TABLE ted (id INT NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);\n"
                                       "INSERT INTO ted VALUES (1, 'decoy');\n",
                                "/");
  ASSERT_EQ(0, decoy.status) << decoy.err;
  ServerRun run("mg_gormrows", testsupport::ReadFile(kFixture / "schema.sql"), "is_foreign_key: true\n");
  ASSERT_FALSE(HasFailure());
  const fs::path dir = run.work / "model";
  // Builds, vets and checks gorm's reading of every relation.
  const auto [checked, checkOut] = gentest::GoCheck(dir.string());
  ASSERT_EQ(0, checked) << checkOut;

  const auto [status, out] = GoTestOverServer(dir, kFixture, modules, run.mysql, run.mysql.db, "?parseTime=true");
  EXPECT_EQ(0, status) << out;
}

}  // namespace
}  // namespace mg::e2e
