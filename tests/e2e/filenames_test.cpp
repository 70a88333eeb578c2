// The generated package stays whole whatever the database and its tables are
// called: over real runs of the binary against real SQLite files and the test
// MariaDB server, every file lands in the output folder under its own name,
// and the real go tool takes each of them into the package on every system
// and architecture it knows, then builds and vets the package.
#include <re2/re2.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gen/support.h"
#include "support/files.h"
#include "support/gotool.h"
#include "support/mariadb.h"
#include "support/process.h"

namespace mg::e2e {
namespace {
namespace fs = std::filesystem;
using testsupport::ListFiles;
using testsupport::ProcResult;
using testsupport::TempDir;
using testsupport::WriteFile;

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Runs a copy of the binary in `work` with `config` as its config.yml; the
// output folder is ./model. Returns what the run left in `work`, outside
// the output folder, besides the binary and its configuration.
std::vector<std::string> RunModelgen(const fs::path& work, const std::string& config) {
  fs::copy_file(MG_MODELGEN_BIN, work / "modelgen");
  WriteFile(work / "config.yml", config + "out_dir: ./model\nis_out_func: true\n");
  const fs::path goCache = work.parent_path() / (work.filename().string() + "-gocache");
  const ProcResult r = testsupport::Run(
      {.argv = {(work / "modelgen").string()},
       .env = std::map<std::string, std::string>{{"TERM", "dumb"}, {"LANG", "en_US.UTF-8"},
                                                 {"PATH", std::getenv("PATH")}, {"HOME", goCache.string()},
                                                 {"GOFLAGS", "-mod=mod"}, {"GOPROXY", "off"},
                                                 {"GOCACHE", goCache.string()}},
       .cwd = work,
       .mergeOutput = true});
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("such file")) << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("too long")) << r.out;
  std::vector<std::string> elsewhere;
  for (const std::string& f : ListFiles(work)) {
    if (f != "modelgen" && f != "config.yml" && !f.starts_with("model/")) elsewhere.push_back(f);
  }
  return elsewhere;
}

// The files of the output folder match `want` one to one (each a regular
// expression, in sorted order of the names), and the go tool takes them all
// into the package on every platform, builds it and vets it.
void ExpectWholePackage(const fs::path& dir, const std::vector<std::string>& want) {
  const std::vector<std::string> files = ListFiles(dir);
  ASSERT_EQ(want.size(), files.size()) << ::testing::PrintToString(files);
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_TRUE(RE2::FullMatch(files[i], want[i])) << files[i] << " is not " << want[i];
    EXPECT_LE(files[i].size(), 255u) << files[i];
  }
  const auto [built, buildOut] = gentest::GoCheck(dir.string());
  EXPECT_EQ(0, built) << buildOut;
  // Per platform: files in the package, left out, and tests.
  const auto [listed, lines] = testsupport::Shell(
      testsupport::GoShell(dir.string()) +
      testsupport::GoListEveryPlatform("{{len .GoFiles}} {{len .IgnoredGoFiles}} {{len .TestGoFiles}}") +
      " | sort | uniq -c");
  ASSERT_EQ(0, listed) << lines;
  EXPECT_TRUE(RE2::FullMatch(lines, " *[0-9]+ " + std::to_string(files.size()) + " 0 0\n")) << lines;
}

// Creates the SQLite file by running `sql` through the sqlite3 shell.
void MakeSQLite(const fs::path& file, const std::string& sql) {
  const ProcResult r = testsupport::Run({.argv = {"sqlite3", file.string()}, .input = sql});
  ASSERT_EQ(0, r.status) << r.err;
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

// A MySQL database holding `schema`, read by a run in a fresh folder.
struct ServerRun {
  TempDir tmp{"mg-filenames"};
  fs::path work = fs::path(tmp.path()) / "work";
  testsupport::ServerDatabase mysql;
  std::vector<std::string> elsewhere;

  ServerRun(const std::string& db, const std::string& schema) {
    mysql.env = testsupport::ServerSettings();
    if (mysql.env.empty()) {
      ADD_FAILURE() << "MG_MARIADB_DIR is not set";
      return;
    }
    fs::create_directories(work);
    const ProcResult created = mysql.Create(db, schema, work);
    if (created.status != 0) {
      ADD_FAILURE() << created.err;
      return;
    }
    elsewhere = RunModelgen(work, "db_info:\n  host: " + mysql.env.at("MG_MYSQL_HOST") + "\n  port: " +
                                      mysql.env.at("MG_MYSQL_PORT") + "\n  username: " +
                                      mysql.env.at("MG_MYSQL_USER") + "\n  password: \"" +
                                      mysql.env.at("MG_MYSQL_PASSWORD") + "\"\n  database: \"" + db +
                                      "\"\n  type: 0\n");
  }
};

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
