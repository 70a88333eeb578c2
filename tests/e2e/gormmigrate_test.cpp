// gorm's own migrator over the generated record types, on the very database
// they were read from and into fresh tables (gormmigrate/migrate_test.go):
// TIME columns, keys whose column order differs from the table's, a unique
// key over one column, a binary(n) default; tables with gorm's four columns,
// one made by gorm itself of a record embedding gorm.Model. Also gorm's soft
// delete on the tables that keep the four columns as fields.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/run.h"
#include "gen/support.h"
#include "support/files.h"
#include "support/gotool.h"

namespace mg::e2e {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

const fs::path kFixture = fs::path(MG_SOURCE_DIR) / "tests" / "e2e" / "gormmigrate";

TEST(GormMigrate, TheMigratorLeavesTheDatabaseAsTheRecordTypesWereReadFromIt) {
  const std::string modules = testsupport::RealOrmModules();
  if (modules.empty()) GTEST_SKIP() << "no released ORM modules in this checkout (MG_GOMOD_DIR is empty)";
  testsupport::TempDir scratch("mg-made");
  // Table "made" as gorm's migrator makes it, before the binary reads it.
  const auto made = [&](const testsupport::ServerDatabase& server) {
    const auto [status, out] = GoRunOverServer(fs::path(scratch.path()) / "made", kFixture / "made", modules, server,
                                               server.db, "?parseTime=true");
    ASSERT_EQ(0, status) << out;
  };
  ServerRun run("mg_gormmigrate", testsupport::ReadFile(kFixture / "schema.sql"), "is_table_name: true\n", true, made);
  ASSERT_FALSE(HasFailure());
  const fs::path dir = run.work / "model";
  const std::string model = testsupport::ReadFile(dir / (run.mysql.db + ".go"));
  EXPECT_THAT(model, HasSubstr("type Made struct {\n\tgorm.Model\n"));
  EXPECT_THAT(model, HasSubstr("\tDeletedAt gorm.DeletedAt `gorm:\"column:deleted_at;type:datetime\"`\n"));
  EXPECT_THAT(model, Not(HasSubstr("type:time;")));

  const auto [status, out] = GoTestOverServer(dir, kFixture, modules, run.mysql, run.mysql.db, "?parseTime=true");
  EXPECT_EQ(0, status) << out;
}

}  // namespace
}  // namespace mg::e2e
