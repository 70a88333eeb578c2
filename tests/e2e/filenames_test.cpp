// The generated package stays whole whatever the database and its tables are
// called: over real runs of the binary against real SQLite files and the test
// MariaDB server, every file lands in the output folder under its own name,
// and the real go tool takes each of them into the package on every system
// and architecture it knows, then builds and vets the package; names that a
// module cannot hold are also proved gone by the go command fetching the
// package as a module.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/run.h"
#include "support/files.h"
#include "support/gotool.h"
#include "support/process.h"

namespace mg::e2e {
namespace {
namespace fs = std::filesystem;
using testsupport::TempDir;

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::string SQLiteTable(const std::string& name) {
  return "CREATE TABLE \"" + name + "\" (id integer PRIMARY KEY, name text NOT NULL);";
}

// A test database's file, tables named like test files, a port or each other
// (once cleaned), and one longer than a file name may be.
TEST(FileNames, SQLiteTestDatabaseBuildsWhole) {
  TempDir tmp("mg-filenames");
  const fs::path work = fs::path(tmp.path()) / "work";
  fs::create_directories(work);
  const std::string longName = Repeat("t", 300);
  MakeSQLite(work / "shop_test.db", SQLiteTable("user") + SQLiteTable("ab_test") + SQLiteTable("push_android") +
                                        SQLiteTable("a/b") + SQLiteTable("a\\b") + SQLiteTable("a_b") +
                                        SQLiteTable(longName));
  EXPECT_EQ(std::vector<std::string>{"shop_test.db"},
            RunModelgen(work, "db_info:\n  host: ./shop_test.db\n  type: 1\n"));
  ExpectWholePackage(work / "model", {"gen\\.base\\.go", "shop_test\\.gen\\.a_b\\.go", "shop_test\\.gen\\.a_b_\\.go",
                                      "shop_test\\.gen\\.a_b__\\.go", "shop_test\\.gen\\.ab_test_\\.go",
                                      "shop_test\\.gen\\.push_android\\.go", "shop_test\\.gen\\.t+_[0-9a-f]{8}\\.go",
                                      "shop_test\\.gen\\.user\\.go", "shop_test_\\.go"});
}

TEST(FileNames, SQLiteDatabaseNamedForOneSystemBuildsEverywhere) {
  TempDir tmp("mg-filenames");
  const fs::path work = fs::path(tmp.path()) / "work";
  fs::create_directories(work);
  MakeSQLite(work / "app_windows.db", SQLiteTable("user"));
  EXPECT_EQ(std::vector<std::string>{"app_windows.db"},
            RunModelgen(work, "db_info:\n  host: ./app_windows.db\n  type: 1\n"));
  ExpectWholePackage(work / "model", {"app_windows_\\.gen\\.user\\.go", "app_windows_\\.go", "gen\\.base\\.go"});
}

// Tables named with characters that the go command refuses in the files of a
// module (shell and Windows specials, a combining mark, bytes that are no
// UTF-8) in a database named like a Windows device: the package builds, and
// the go command fetches it as a module, checking every file name.
TEST(FileNames, SQLiteOddNamesMakeAModuleTheGoCommandFetches) {
  TempDir tmp("mg-filenames");
  const fs::path work = fs::path(tmp.path()) / "work";
  fs::create_directories(work);
  std::string sql;
  for (const std::string t : {"it's", "star*x", "q\"\"uote", "semi;colon", "back`tick", "pipe|x", "lt<gt>", "qm?",
                              "colon:x", "Cafe\u0301", "bad\xff\xfe", "员工"}) {
    sql += SQLiteTable(t);
  }
  MakeSQLite(work / "aux.db", sql);
  EXPECT_EQ(std::vector<std::string>{"aux.db"}, RunModelgen(work, "db_info:\n  host: ./aux.db\n  type: 1\n"));
  ExpectWholePackage(work / "model",
                     {"aux_\\.gen\\.Cafe_\\.go", "aux_\\.gen\\.back_tick\\.go", "aux_\\.gen\\.bad__\\.go",
                      "aux_\\.gen\\.colon_x\\.go", "aux_\\.gen\\.it_s\\.go", "aux_\\.gen\\.lt_gt_\\.go",
                      "aux_\\.gen\\.pipe_x\\.go", "aux_\\.gen\\.q_uote\\.go", "aux_\\.gen\\.qm_\\.go",
                      "aux_\\.gen\\.semi_colon\\.go", "aux_\\.gen\\.star_x\\.go", "aux_\\.gen\\.员工\\.go",
                      "aux_\\.go", "gen\\.base\\.go"});
  const auto [fetched, out] = testsupport::GoFetchAsModule((work / "model").string(), tmp.path() + "/module");
  EXPECT_EQ(0, fetched) << out;
}

// A database name that climbs out of the output folder, and two tables
// whose names differ in case only.
TEST(FileNames, MySQLDatabaseNameStaysInTheOutputFolder) {
  const std::string db = "../esc_" + std::to_string(getpid());
  const ServerRun run(db, "CREATE TABLE Node (id int PRIMARY KEY, name varchar(20));\n"
                          "CREATE TABLE node (id int PRIMARY KEY, name varchar(20));\n");
  EXPECT_EQ(std::vector<std::string>{}, run.elsewhere);
  const std::string stem = "X\\.\\._esc_" + std::to_string(getpid());
  ExpectWholePackage(run.work / "model",
                     {stem + "\\.gen\\.Node\\.go", stem + "\\.gen\\.node_\\.go", stem + "\\.go", "gen\\.base\\.go"});
}

// Names that MySQL allows and that join into a file name past 255 bytes.
TEST(FileNames, MySQLLongChineseNamesAreWritten) {
  const std::string db = Repeat("数据库名称", 8);    // 40 characters
  const std::string table = Repeat("员工信息表", 9);  // 45 characters
  const ServerRun run(db, "CREATE TABLE `" + table + "` (id int PRIMARY KEY, name varchar(20));\n");
  EXPECT_EQ(std::vector<std::string>{}, run.elsewhere);
  ExpectWholePackage(run.work / "model",
                     {"gen\\.base\\.go", db + "\\.gen\\.(员工信息表)+[员工信息表]*_[0-9a-f]{8}\\.go", db + "\\.go"});
}

}  // namespace
}  // namespace mg::e2e
