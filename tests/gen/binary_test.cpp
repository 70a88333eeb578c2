// The real binary over a real SQLite file: a column type that no mapping
// matches ends the run with the message on standard error, exit status 2 and
// nothing written; a mappable schema writes the model file.
#include <gtest/gtest.h>

#include <filesystem>

#include "buildinfo.h"
#include "gen/support.h"
#include "support/process.h"

namespace fs = std::filesystem;
using mg::testsupport::Shell;
using mg::gentest::TempDir;
using mg::gentest::WriteFile;

namespace {

// Runs modelgen in `dir` (config.yml there) and returns status and stderr.
std::pair<int, std::string> RunModelgen(const std::string& dir) {
  return Shell("cd '" + dir + "' && '" MG_MODELGEN_BIN "' 2>stderr.txt >/dev/null; s=$?; cat stderr.txt; exit $s");
}

void MakeShopDB(const std::string& dir, const std::string& createSQL) {
  const auto [status, out] = Shell("sqlite3 '" + dir + "/shop.db' \"" + createSQL + "\"");
  ASSERT_EQ(0, status) << out;
  WriteFile(dir + "/config.yml",
            "db_info:\n  host: ./shop.db\n  type: 1\nout_dir: ./out\nis_out_func: false\nis_table_name: true\n");
}

TEST(Binary, UnmatchedTypeStopsWithStatusTwoAndWritesNothing) {
  const std::string dir = TempDir("binary-fatal");
  MakeShopDB(dir, "CREATE TABLE a (id integer PRIMARY KEY, ok text); CREATE TABLE b (born year, n real);");
  const auto [status, err] = RunModelgen(dir);
  EXPECT_EQ(2, status) << err;
  const std::string want =
      std::string("type (year) not match in any way.maybe need to add on (") + mg::build::kTypeTableURL + ")\n";
  ASSERT_GE(err.size(), want.size()) << err;
  EXPECT_EQ(want, err.substr(err.size() - want.size()));
  EXPECT_FALSE(fs::exists(dir + "/out/shop.go"));
}

TEST(Binary, WritesTheModelFile) {
  const std::string dir = TempDir("binary-ok");
  MakeShopDB(dir, "CREATE TABLE user (id integer PRIMARY KEY, name text NOT NULL);");
  const auto [status, err] = RunModelgen(dir);
  ASSERT_EQ(0, status) << err;
  // The formatters have rewritten the file by now.
  EXPECT_EQ(
      "package out\n\n// User [...]\ntype User struct {\n"
      "\tID   int64  `gorm:\"primaryKey;column:id;type:integer\"`\n"
      "\tName string `gorm:\"column:name;type:text;not null\"`\n}\n\n"
      "// TableName get sql table name.获取数据库表名\nfunc (m *User) TableName() string {\n\treturn \"user\"\n}\n\n"
      "// UserColumns get sql column name.获取数据库列名\nvar UserColumns = struct {\n\tID   string\n\tName string\n}{\n"
      "\tID:   \"id\",\n\tName: \"name\",\n}\n",
      mg::gentest::ReadFile(dir + "/out/shop.go"));
}

}  // namespace
