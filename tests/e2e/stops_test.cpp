// How runs of the real binary end when they cannot go on.
//
// A schema that cannot be read (a wrong password, an unknown database, a
// mistyped SQLite path, a file that is not a database) writes nothing: the
// files of the last run stay as they were, no database file is created, the
// reader's own lines are followed by one error line, and the status is 2. A
// database that opens and holds no tables has been read: it gets its empty
// model. Something on the port that accepts the connection and never speaks
// ends the run the same way, once the connect time limit has passed.
//
// Files that cannot be written (a full file system, a read-only folder, an
// output folder that is a file or a link to nowhere) change nothing: the
// last run's files stay byte for byte, no hidden file is left, no formatter
// runs, one error line names the path and the system's reason, status 2.
//
// A stop signal ends the run with 128 + its number: at once when the writes
// wait on a slow disk (no hidden file is left, the last run's files stay);
// while a formatter rewrites its file, once that file is whole again. A
// signal ignored at the start stays ignored, and a parent that ignores
// SIGCHLD changes nothing. A formatter that fails ends the run with a line
// and status 2.
//
// An exception that nothing handles (memory exhausted while config.yml is
// read) ends with a line that names it, filed in the error files, status 2.
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/cutproxy.h"
#include "support/files.h"
#include "support/formatter.h"
#include "support/mariadb.h"
#include "support/mounts.h"
#include "support/process.h"
#include "support/text.h"

namespace mg::e2e {
namespace {
namespace fs = std::filesystem;
using testsupport::ListFiles;
using testsupport::ProcResult;
using testsupport::ReadFile;
using testsupport::ReplaceAll;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kReadFailed = "could not read the database schema: nothing was written";

// The wall-clock bounds of these tests are generous: each guards against a
// wait far longer than itself (a minute or more: a hidden file's creation
// on the slow disk, a formatter that hangs, a second connect limit), not
// against a slow start on a machine that runs the whole suite in parallel
// under the sanitizers. A passing run ends long before them.
//
// From a stop signal to the program's end when it must not wait out the
// slow disk or a hanging formatter (a passing run: at once, or after the
// formatter's second). Below Wait's own limit, so a program that waits is
// seen as too slow rather than only killed.
constexpr double kStopEnds = 20.0;
// How long a formatter and its helper may outlive the run: guards against
// a group that was not killed (the helper sleeps for ten minutes).
constexpr double kFormatterGone = 20.0;

// The files of the folder itself (names) and of its "model" folder (names
// and bytes): what a run may write or create.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().filename()] = "";
  }
  for (const auto& f : ListFiles(dir / "model")) files["model/" + f] = ReadFile(dir / "model" / f);
  return files;
}

// The processes a CuttingFormatter noted in `pids` (it and its helper) are
// gone soon after the run's end (kFormatterGone); one that is not is killed.
void ExpectFormatterGone(const fs::path& pids) {
  for (const pid_t formatter : testsupport::FormatterProcesses(pids)) {
    EXPECT_TRUE(testsupport::GoneWithin(formatter, kFormatterGone)) << formatter;
    if (testsupport::Running(formatter)) kill(formatter, SIGKILL);
  }
}

// Everything a run filed in the error files of `work`.
std::string Filed(const fs::path& work) {
  std::string filed;
  for (const auto& f : ListFiles(work / "err")) filed += ReadFile(work / "err" / f);
  return filed;
}

// Runs the copy of the binary in `work` there, with a plain terminal and a
// Go tool chain that never looks for modules on the network; `path` in place
// of the PATH leaves out the formatters.
// `extra` adds to the environment.
ProcResult RunIn(const fs::path& work, const std::vector<std::string>& args = {}, const fs::path& path = {},
                 const std::map<std::string, std::string>& extra = {}) {
  std::vector<std::string> argv = {(work / "modelgen").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::map<std::string, std::string> env{{"TERM", "dumb"},
                                         {"PATH", path.empty() ? std::getenv("PATH") : path.string()},
                                         {"HOME", work.string()}, {"GOFLAGS", "-mod=mod"},
                                         {"GOPROXY", "off"}, {"GOCACHE", (work / "cache").string()}};
  env.insert(extra.begin(), extra.end());
  return testsupport::Run({.argv = argv, .env = env, .cwd = work});
}

// Lets a binary built with the address sanitizer run with a library of the
// tests preloaded before the sanitizer's runtime; the library replaces no
// function the sanitizer watches. Ignored by other builds.
constexpr const char* kPreloadAfterAsan = "verify_asan_link_order=0";

// A folder with the binary, its config.yml and what the last run left.
fs::path Prepare(const fs::path& work, const std::string& config) {
  fs::create_directories(work);
  fs::copy_file(MG_MODELGEN_BIN, work / "modelgen");
  WriteFile(work / "config.yml", config);
  return work;
}

// Creates the database `prefix` and the process id on the test server,
// holding `schema`.
void CreateOnServer(testsupport::ServerDatabase& mysql, const std::string& prefix, const std::string& schema,
                    const fs::path& cwd) {
  mysql.env = testsupport::ServerSettings();
  ASSERT_FALSE(mysql.env.empty()) << "MG_MARIADB_DIR is not set";
  const ProcResult created = mysql.Create(prefix + std::to_string(getpid()), schema, cwd);
  ASSERT_EQ(created.status, 0) << created.err;
}

TEST(FailedRead, WritesNothingAndEndsWithStatusTwo) {
  testsupport::ServerDatabase mysql;
  TempDir tmp("mg-failed-read");
  const fs::path root = tmp.path();
  ASSERT_NO_FATAL_FAILURE(CreateOnServer(mysql, "failed_read_", "CREATE TABLE user (id int PRIMARY KEY);", root));
  const std::string mysqlConfig = "db_info:\n  host: " + mysql.env.at("MG_MYSQL_HOST") +
                                  "\n  port: " + mysql.env.at("MG_MYSQL_PORT") + "\n  username: " +
                                  mysql.env.at("MG_MYSQL_USER") + "\n  type: 0\nis_out_func: true\n";

  struct Case {
    std::string name;
    std::string config;
    std::vector<std::string> args;
    std::string readerLine;  // what the reader printed before
  };
  const std::vector<Case> cases = {
      {"wrong password", mysqlConfig, {"-d", mysql.db, "-p", "not-the-password"}, "Access denied for user"},
      {"unknown database", mysqlConfig,
       {"-d", "missing_" + mysql.db, "-p", mysql.env.at("MG_MYSQL_PASSWORD")},
       "Unknown database 'missing_" + mysql.db + "'"},
      {"mistyped SQLite path", "db_info:\n  host: shop_tset.db\n  type: 1\nis_out_func: true\n", {},
       "unable to open database file"},
      {"file that is not a database", "db_info:\n  host: notes.db\n  type: 1\nis_out_func: true\n", {},
       "file is not a database"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path work = Prepare(root / std::to_string(n++), c.config);
    WriteFile(work / "shop.db", "");  // the real database beside the mistyped name
    WriteFile(work / "notes.db", std::string(4096, 'x'));
    for (const std::string& f : std::vector<std::string>{"shop_tset.go", "notes.go", mysql.db + ".go", "gen.base.go"}) {
      WriteFile(work / "model" / f, "// the last run's " + f + "\n");
    }
    const auto before = Snapshot(work);

    const ProcResult r = RunIn(work, c.args);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_EQ(Snapshot(work), before);
    EXPECT_NE((r.out + r.err).find(c.readerLine), std::string::npos) << r.out << r.err;
    // The error line comes last, after the reader's lines on standard error.
    ASSERT_GE(r.err.size(), kReadFailed.size() + 1) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - kReadFailed.size() - 1), kReadFailed + "\n") << r.err;
    EXPECT_EQ(r.err.find(kReadFailed), r.err.size() - kReadFailed.size() - 1) << r.err;
  }
}

// A listener on a free loopback port that accepts every connection and never
// writes a byte (another service on the port, a peer behind a firewall that
// drops the answers). The connections stay open until it goes.
class SilentListener {
 public:
  SilentListener() {
    fd_ = testsupport::ListenLoopback(port_);
    if (fd_ < 0) return;
    accepter_ = std::thread([this] {
      for (;;) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
          if (errno == EINTR) continue;
          return;  // shut down
        }
        accepted_.push_back(c);
        ++connections_;
      }
    });
  }
  ~SilentListener() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);  // wakes the accept
    if (accepter_.joinable()) accepter_.join();
    for (int c : accepted_) ::close(c);
    if (fd_ >= 0) ::close(fd_);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  int port() const { return port_; }
  // The connections accepted so far.
  int connections() const { return connections_.load(); }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::vector<int> accepted_;
  std::atomic<int> connections_{0};
  std::thread accepter_;
};

TEST(FailedRead, AServerThatNeverAnswersEndsTheRunWithinTheConnectLimit) {
  SilentListener silent;
  ASSERT_NE(silent.port(), 0) << std::strerror(errno);
  TempDir tmp("mg-silent-server");
  const fs::path work = Prepare(tmp.path(), "db_info:\n  host: 127.0.0.1\n  port: " + std::to_string(silent.port()) +
                                                "\n  username: mgtest\n  database: shop\n  type: 0\n"
                                                "is_out_func: true\n");
  WriteFile(work / "model" / "shop.go", "// the last run's model\n");
  const auto before = Snapshot(work);

  const auto start = std::chrono::steady_clock::now();
  const ProcResult r = testsupport::Run(
      {.argv = {(work / "modelgen").string(), "-p", "never-checked"},
       .env = std::map<std::string, std::string>{{"TERM", "dumb"}, {"PATH", std::getenv("PATH")}},
       .cwd = work,
       .timeoutSeconds = 60});
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_EQ(r.status, 2) << r.out << r.err;
  // The 10-second connect limit, once for the whole run, and the start-up:
  // one connection, and over well before the 60 seconds a statement's read
  // may take (the run is killed at 60), so a greeting awaited under that
  // limit instead fails. The margin is for a loaded machine.
  EXPECT_EQ(silent.connections(), 1);
  EXPECT_LT(seconds, 40) << r.out << r.err;
  EXPECT_EQ(Snapshot(work), before);
  EXPECT_NE((r.out + r.err).find("reading initial communication packet"), std::string::npos) << r.out << r.err;
  ASSERT_GE(r.err.size(), kReadFailed.size() + 1) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - kReadFailed.size() - 1), kReadFailed + "\n") << r.err;
  EXPECT_EQ(r.err.find("never-checked"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("never-checked"), std::string::npos) << r.out;
}

TEST(FailedRead, ADatabaseWithoutTablesStillGetsItsEmptyModel) {
  TempDir tmp("mg-empty-db");
  const fs::path work = Prepare(tmp.path(), "db_info:\n  host: empty.db\n  type: 1\nis_out_func: false\n");
  WriteFile(work / "empty.db", "");
  WriteFile(work / "model" / "empty.go", "// the last run's model\n");
  const ProcResult r = RunIn(work);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find(kReadFailed), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(work / "model" / "empty.go"), "package model\n");
}

void MakeSQLite(const fs::path& file, const std::string& sql);

// A read that fails part-way, after the table list, writes nothing either:
// the last run's files stay byte for byte and the status is 2, with the
// reason in the database layer's words before the failure line. The
// connection to the server is cut at each kind of statement; the SQLite
// file is locked by another connection while the binary is held just before
// the second table's column listing.
TEST(FailedRead, AReadThatFailsPartWayWritesNothing) {
  testsupport::ServerDatabase mysql;
  TempDir tmp("mg-part-read");
  const fs::path root = tmp.path();
  const std::string tables = "CREATE TABLE account (id int PRIMARY KEY, email varchar(64));"
                             "CREATE TABLE invoice (id int PRIMARY KEY, total int NOT NULL);"
                             "CREATE TABLE user (id int PRIMARY KEY, name varchar(64));";
  ASSERT_NO_FATAL_FAILURE(CreateOnServer(mysql, "part_read_", tables, root));

  // MySQL: the last run straight to the server, then runs through a proxy
  // that cuts the connection at each kind of catalogue statement: the table
  // comments (sent once) and the second table's statements.
  const auto mysqlConfig = [&](const std::string& port) {
    return "db_info:\n  host: 127.0.0.1\n  port: " + port + "\n  username: " + mysql.env.at("MG_MYSQL_USER") +
           "\n  database: " + mysql.db +
           "\n  type: 0\nis_out_func: true\nis_out_sql: true\nis_foreign_key: true\n";
  };
  const std::vector<std::string> password = {"-p", mysql.env.at("MG_MYSQL_PASSWORD")};
  const fs::path server = Prepare(root / "mysql", mysqlConfig(mysql.env.at("MG_MYSQL_PORT")));
  const ProcResult last = RunIn(server, password);
  ASSERT_EQ(last.status, 0) << last.out << last.err;
  ASSERT_NE(ReadFile(server / "model" / (mysql.db + ".go")).find("Total"), std::string::npos);
  auto before = Snapshot(server);
  before.erase("config.yml");
  const std::vector<std::pair<std::string, int>> cuts = {
      {"information_schema.TABLES", 1}, {"SHOW CREATE TABLE", 2}, {"SHOW KEYS", 2},
      {"SHOW FULL COLUMNS", 2},         {"KEY_COLUMN_USAGE", 2},
  };
  for (const auto& [statement, nth] : cuts) {
    SCOPED_TRACE(statement);
    testsupport::CuttingProxy proxy(std::stoi(mysql.env.at("MG_MYSQL_PORT")), statement, nth);
    ASSERT_NE(proxy.port(), 0) << std::strerror(errno);
    WriteFile(server / "config.yml", mysqlConfig(std::to_string(proxy.port())));
    const ProcResult cut = RunIn(server, password);
    EXPECT_TRUE(proxy.cut());
    EXPECT_EQ(cut.status, 2) << cut.out << cut.err;
    auto after = Snapshot(server);
    EXPECT_EQ(after.erase("config.yml"), 1U);
    EXPECT_EQ(after, before);
    // The client's error on standard output, as for a failed table list.
    EXPECT_NE(cut.out.find("Error 2013 (HY000): Lost connection"), std::string::npos) << cut.out;
    ASSERT_GE(cut.err.size(), kReadFailed.size() + 1) << cut.err;
    EXPECT_EQ(cut.err.substr(cut.err.size() - kReadFailed.size() - 1), kReadFailed + "\n") << cut.err;
  }

  // SQLite: another connection takes the file's exclusive lock while the
  // binary waits before its second column listing; SQLite gives up after
  // its busy timeout.
  const fs::path file = Prepare(root / "sqlite", "db_info:\n  host: shop.db\n  type: 1\nis_out_func: true\n");
  MakeSQLite(file / "shop.db", ReplaceAll(tables, " int ", " integer "));
  const ProcResult lastFile = RunIn(file);
  ASSERT_EQ(lastFile.status, 0) << lastFile.out << lastFile.err;
  const auto beforeFile = Snapshot(file);
  const fs::path pause = root / "pause";
  fs::create_directories(pause);
  ProcResult locked;
  std::thread run([&] {
    locked = RunIn(file, {}, {},
                   {{"LD_PRELOAD", MG_PAUSE_PRELOAD}, {"ASAN_OPTIONS", kPreloadAfterAsan},
                    {"MG_PAUSE_PREFIX", "PRAGMA table_info"},
                    {"MG_PAUSE_AT", "2"}, {"MG_PAUSE_DIR", pause.string()}});
  });
  for (int i = 0; i < 3000 && !fs::exists(pause / "paused"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(pause / "paused"));
  sqlite3* holder = nullptr;
  EXPECT_EQ(sqlite3_open((file / "shop.db").c_str(), &holder), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(holder);
  WriteFile(pause / "go", "");
  run.join();
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(locked.status, 2) << locked.out << locked.err;
  EXPECT_EQ(Snapshot(file), beforeFile);
  EXPECT_NE(locked.out.find("database is locked"), std::string::npos) << locked.out;
  ASSERT_GE(locked.err.size(), kReadFailed.size() + 1) << locked.err;
  EXPECT_EQ(locked.err.substr(locked.err.size() - kReadFailed.size() - 1), kReadFailed + "\n") << locked.err;
}

// A statement that the database refuses for one table (a view over a
// dropped table, a view whose definition the user may not see, a virtual
// table whose module this SQLite lacks) gives one warning line for that
// table, naming the statements and the database's message; the other
// tables are read and written and the status is 0.
TEST(RefusedStatement, OneWarningForTheTableAndTheRunGoesOn) {
  testsupport::ServerDatabase mysql;
  TempDir tmp("mg-refused");
  const fs::path root = tmp.path();
  const std::string user = "limited_" + std::to_string(getpid());
  const std::string db = "refused_" + std::to_string(getpid());
  const std::string account = "'" + user + "'@'127.0.0.1'";
  ASSERT_NO_FATAL_FAILURE(CreateOnServer(
      mysql, "refused_",
      "CREATE TABLE account (id int PRIMARY KEY);"
      "CREATE TABLE hidden (id int PRIMARY KEY);"
      "CREATE TABLE gone (id int); CREATE VIEW stale AS SELECT id FROM gone; DROP TABLE gone;"
      "CREATE VIEW summary AS SELECT id AS n FROM account;"
      "CREATE TABLE lost (id int); CREATE VIEW orphan AS SELECT id FROM lost; DROP TABLE lost;"
      "DROP USER IF EXISTS " + account + "; CREATE USER " + account + " IDENTIFIED BY 'pw';"
      "GRANT SELECT ON `" + db + "`.account TO " + account + ";"
      "GRANT SELECT, SHOW VIEW ON `" + db + "`.stale TO " + account + ";"
      "GRANT SELECT ON `" + db + "`.summary TO " + account + ";"
      "GRANT SELECT ON `" + db + "`.orphan TO " + account + ";",
      root));
  struct DropUser {
    const testsupport::ServerDatabase& server;
    std::string account;
    ~DropUser() { testsupport::Run(server.Client("DROP USER IF EXISTS " + account + ";", "/")); }
  } dropUser{mysql, account};

  struct Case {
    std::string name;
    std::string config;
    std::string sql;                    // the SQLite file's schema, for an SQLite case
    std::vector<std::string> warnings;  // the lines, each from its start up to the end or a varying part
    std::vector<std::string> types;     // in the model file
  };
  const std::vector<Case> cases = {
      {"MySQL",
       "db_info:\n  host: 127.0.0.1\n  port: " + mysql.env.at("MG_MYSQL_PORT") + "\n  username: " + user +
           "\n  password: pw\n  database: " + db + "\n  type: 0\nis_out_sql: true\nis_out_func: true\n",
       "",
       {"table \"orphan\": SHOW CREATE TABLE refused by the database, read without its CREATE text: Error 1142 "
        "(42000): SHOW VIEW command denied to user '" + user + "'@'127.0.0.1' for table `" + db + "`.`orphan`; "
        "SHOW KEYS and SHOW FULL COLUMNS refused by the database, read without its keys and columns: Error 1356 "
        "(HY000): View '" + db + ".orphan' references invalid table(s) or column(s) or function(s) or definer/invoker "
        "of view lack rights to use them\n",
        "table \"stale\": SHOW KEYS and SHOW FULL COLUMNS refused by the database, read without its keys and "
        "columns: Error 1356 (HY000): View '" + db + ".stale' references invalid table(s) or column(s)",
        "table \"summary\": SHOW CREATE TABLE refused by the database, read without its CREATE text: Error 1142 "
        "(42000): SHOW VIEW command denied to user '" + user + "'@'127.0.0.1' for table `" + db + "`.`summary`\n"},
       {"type Account struct {\n\tID int", "type Orphan struct {\n}", "type Stale struct {\n}", "type Summary struct {\n\tN int"}},
      {"SQLite",
       "db_info:\n  host: shop.db\n  type: 1\nis_out_func: true\n",
       "CREATE TABLE user (id integer PRIMARY KEY, name text);"
       "CREATE VIRTUAL TABLE archive USING zipfile('archive.zip');",
       {"table \"archive\": PRAGMA table_info refused by the database, read without its columns: "
        "no such module: zipfile\n"},
       {"type Archive struct {\n}", "type User struct {\n\tID"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path work = Prepare(root / c.name, c.config);
    // The sqlite3 shell has the zipfile module built in; the library does not.
    if (!c.sql.empty()) MakeSQLite(work / "shop.db", c.sql);
    const ProcResult r = RunIn(work);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const auto& w : c.warnings) EXPECT_NE(r.err.find(w), std::string::npos) << w << "\n" << r.err;
    size_t lines = 0;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) {
      if (line.find(" refused by the database") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, c.warnings.size()) << r.err;
    const std::string model = ReadFile(work / "model" / (c.name == "MySQL" ? db + ".go" : "shop.go"));
    for (const auto& t : c.types) EXPECT_NE(model.find(t), std::string::npos) << t << "\n" << model;
    EXPECT_EQ(model.find("Hidden"), std::string::npos);
  }
}

// Memory exhausted: under a data limit (ulimit -d) that lets an ordinary run
// through, a config.yml far larger than the limit cannot be read into memory.
TEST(UnexpectedError, EndsWithALineFiledInTheErrorFilesAndStatusTwo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own reservations do not fit under a data limit";
#else
  TempDir tmp("mg-unexpected");
  const fs::path work = Prepare(tmp.path(), "db_info:\n  host: x\n  type: 2\n");
  auto limited = [&] {
    return testsupport::Run({.argv = {"/bin/sh", "-c", "ulimit -d 65536 && exec ./modelgen"},
                             .env = std::map<std::string, std::string>{{"TERM", "dumb"},
                                                                       {"PATH", std::getenv("PATH")}},
                             .cwd = work});
  };
  const ProcResult ordinary = limited();
  ASSERT_EQ(ordinary.status, 0) << ordinary.out << ordinary.err;
  fs::remove_all(work / "err");

  fs::resize_file(work / "config.yml", 256 << 20);  // sparse: no disk taken
  const ProcResult r = limited();
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  const std::string line = "stopped by an unexpected error: std::bad_alloc\n";
  ASSERT_GE(r.err.size(), line.size()) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - line.size()), line) << r.err;
  std::string filed;
  for (const auto& f : ListFiles(work / "err")) filed += ReadFile(work / "err" / f);
  EXPECT_NE(filed.find("stopped by an unexpected error: std::bad_alloc\r\n"), std::string::npos) << filed;
#endif
}

// ---- files that cannot be written ---------------------------------------------

// Creates the SQLite file by running `sql` through the sqlite3 shell.
void MakeSQLite(const fs::path& file, const std::string& sql) {
  const ProcResult r = testsupport::Run({.argv = {"sqlite3", file.string()}, .input = sql});
  ASSERT_EQ(r.status, 0) << r.err;
}

// A schema of `tables` small tables and one of `wide` columns: its model
// file takes many pages, every table adds a data-access file.
std::string Schema(int tables, int wide) {
  std::string sql = "CREATE TABLE wide (id integer PRIMARY KEY";
  for (int i = 0; i < wide; ++i) sql += ", column_" + std::to_string(i) + " varchar(64) NOT NULL";
  sql += ");";
  for (int i = 0; i < tables; ++i) {
    sql += "CREATE TABLE table_" + std::to_string(i) + " (id integer PRIMARY KEY, name text NOT NULL);";
  }
  return sql;
}

const std::string kSQLiteConfig = "db_info:\n  host: shop.db\n  type: 1\nis_out_func: true\n";

// The names in a folder that begin with "." (hidden files left behind).
std::vector<std::string> Hidden(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename();
    if (name[0] == '.') names.push_back(name);
  }
  return names;
}

// The files a run writes, with the bytes it writes (no formatter on the
// PATH), from a run in a folder of their own.
std::map<std::string, std::string> WrittenFiles(const fs::path& work, const std::string& sql) {
  Prepare(work, kSQLiteConfig);
  MakeSQLite(work / "shop.db", sql);
  fs::create_directories(work / "bin");
  const ProcResult r = RunIn(work, {}, work / "bin");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::map<std::string, std::string> files;
  for (const auto& f : ListFiles(work / "model")) files[f] = ReadFile(work / "model" / f);
  return files;
}

// The last run's files in the output folder: a short text under each name.
void LastRun(const fs::path& out, const std::map<std::string, std::string>& files) {
  for (const auto& [name, text] : files) WriteFile(out / name, "// the last run's " + name + "\n");
}

// The last line of the standard error, without the date and time in front.
std::string LastLine(const std::string& err) {
  std::string text = err;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const size_t start = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
  std::string line = text.substr(start);
  const size_t blank = line.find(' ', line.find(' ') + 1);  // "2026/12/14 20:47:24 "
  return blank == std::string::npos ? line : line.substr(blank + 1);
}

TEST(FailedWrite, ChangesNothingAndSaysWhy) {
  TempDir tmp("mg-failed-write");
  const fs::path root = tmp.path();
  const std::string sql = Schema(3, 300);
  const auto written = WrittenFiles(root / "probe", sql);
  ASSERT_GT(written.size(), 4U);
  ASSERT_GT(written.at("shop.go").size(), 16384U);

  // Room for the last run's files, the new model file and one page more:
  // the model file is complete before a later file finds the disk full.
  const size_t page = 4096;
  auto pages = [&](size_t bytes) { return (bytes + page - 1) / page * page; };
  const size_t room = written.size() * page + pages(written.at("shop.go").size()) + page;

  struct Case {
    std::string name;
    std::string outDir;  // the out_dir setting
    std::function<std::optional<testsupport::ScopedMount>(const fs::path& work)> place;
    std::string start, end;  // the error line begins and ends with these
  };
  const std::vector<Case> cases = {
      {"full file system", "./model",
       [&](const fs::path& work) {
         fs::create_directories(work / "model");
         auto mounted = testsupport::ScopedMount::Tmpfs(work / "model", room);
         LastRun(work / "model", written);
         return std::optional(std::move(mounted));
       },
       "write ./model/", ": no space left on device: nothing was written"},
      {"read-only folder", "./model",
       [&](const fs::path& work) {
         LastRun(work / "model", written);
         return std::optional(testsupport::ScopedMount::ReadOnly(work / "model"));
       },
       "open ./model/shop.go: read-only file system: nothing was written", ""},
      {"output folder that is a file", "./out",
       [](const fs::path& work) {
         WriteFile(work / "out", "not a folder\n");
         return std::optional<testsupport::ScopedMount>();
       },
       "mkdir ./out: not a directory: nothing was written", ""},
      {"output folder that is a link to nowhere", "./out",
       [](const fs::path& work) {
         fs::create_symlink("gone/model", work / "out");
         return std::optional<testsupport::ScopedMount>();
       },
       "mkdir ./out: file exists: nothing was written", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path work = Prepare(root / std::to_string(n++), kSQLiteConfig + "out_dir: " + c.outDir + "\n");
    MakeSQLite(work / "shop.db", sql);
    const auto mounted = c.place(work);
    // The output folder setting's own entry: a link and where it leads, or
    // a file and its bytes.
    auto outEntry = [&] {
      const fs::path out = work / c.outDir;
      if (fs::is_symlink(out)) return "link to " + fs::read_symlink(out).string();
      return fs::is_regular_file(out) ? "file " + ReadFile(out) : std::string("folder");
    };
    const auto before = Snapshot(work);
    const std::string entry = outEntry();

    const ProcResult r = RunIn(work);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_EQ(Snapshot(work), before);
    EXPECT_EQ(outEntry(), entry);
    EXPECT_FALSE(fs::exists(work / "gone"));
    EXPECT_TRUE(Hidden(work / "model").empty());
    EXPECT_TRUE(Hidden(work).empty());
    EXPECT_EQ(r.err.find("formatting differs"), std::string::npos) << r.err;

    // One error line, the last one, naming the file or folder and the reason.
    const std::string line = LastLine(r.err);
    EXPECT_EQ(line.substr(0, c.start.size()), c.start) << r.err;
    ASSERT_GE(line.size(), c.end.size()) << r.err;
    EXPECT_EQ(line.substr(line.size() - c.end.size()), c.end) << r.err;
    EXPECT_EQ(r.err.find(line), r.err.rfind(line)) << r.err;
    if (c.name == "full file system") {
      // A later file than the model file found the disk full.
      const std::string file = line.substr(c.start.size(), line.size() - c.start.size() - c.end.size());
      EXPECT_TRUE(written.count(file)) << line;
      EXPECT_NE(file, "shop.go") << line;
    }
    const std::string filed = Filed(work);
    EXPECT_NE(filed.find(line + "\r\n"), std::string::npos) << filed;
  }
}

// A rename that fails part-way (a file of the set is a mount point, which
// the system does not replace): the files before it are complete new files,
// it and the rest are the last run's, no hidden file is left, no formatter
// runs, and the line says which files were written.
TEST(FailedWrite, ARenameThatFailsPartWaySaysSo) {
  TempDir tmp("mg-failed-rename");
  const fs::path root = tmp.path();
  const std::string sql = Schema(2, 1);
  const auto written = WrittenFiles(root / "probe", sql);
  const fs::path work = Prepare(root / "work", kSQLiteConfig);
  MakeSQLite(work / "shop.db", sql);
  LastRun(work / "model", written);
  const auto mounted = testsupport::ScopedMount::ReadOnly(work / "model" / "gen.base.go");

  const ProcResult r = RunIn(work);
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_EQ(LastLine(r.err),
            "rename ./model/gen.base.go: device or resource busy: only the files before it were written")
      << r.err;
  EXPECT_EQ(r.err.find("formatting differs"), std::string::npos) << r.err;
  EXPECT_TRUE(Hidden(work / "model").empty());
  for (const auto& [name, text] : written) {
    EXPECT_EQ(ReadFile(work / "model" / name), name == "shop.go" ? text : "// the last run's " + name + "\n")
        << name;
  }
}

// A file that is replaced keeps its permission bits; a new one gets 0666
// less the umask, as the system gives it.
TEST(Write, AReplacedFileKeepsItsModeAndANewOneGetsTheUsual) {
  TempDir tmp("mg-write-mode");
  const fs::path work = Prepare(tmp.path(), kSQLiteConfig);
  MakeSQLite(work / "shop.db", Schema(1, 1));
  WriteFile(work / "model" / "shop.go", "// the last run's model\n");
  fs::create_directories(work / "bin");
  auto mode = [&](const std::string& name) {
    struct stat st {};
    EXPECT_EQ(stat((work / "model" / name).c_str(), &st), 0) << name;
    return st.st_mode & 07777;
  };
  auto run = [&] {
    const mode_t old = umask(027);
    const ProcResult r = RunIn(work, {}, work / "bin");
    umask(old);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(Hidden(work / "model").empty());
  };
  ASSERT_EQ(chmod((work / "model" / "shop.go").c_str(), 0604), 0);
  run();
  EXPECT_NE(ReadFile(work / "model" / "shop.go"), "// the last run's model\n");
  EXPECT_EQ(mode("shop.go"), 0604U);
  EXPECT_EQ(mode("gen.base.go"), 0640U);  // 0666 less the umask 027
  EXPECT_EQ(mode("shop.gen.table_0.go"), 0640U);
  ASSERT_EQ(chmod((work / "model" / "gen.base.go").c_str(), 0600), 0);
  run();
  EXPECT_EQ(mode("shop.go"), 0604U);
  EXPECT_EQ(mode("gen.base.go"), 0600U);
}

// ---- stop signals -----------------------------------------------------------

// A stand-in program in `bin`: a shell script, with the system's programs
// on its own PATH.
void Script(const fs::path& bin, const std::string& name, const std::string& body) {
  fs::create_directories(bin);
  WriteFile(bin / name, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body);
  ASSERT_EQ(chmod((bin / name).c_str(), 0755), 0);
}

// How Start starts the binary.
struct Launch {
  std::vector<std::string> env{};  // added to TERM and PATH
  bool ownGroup = false;           // leads a process group of its own, as a shell's job
  std::vector<int> ignored{};      // signals it starts with ignored (nohup, a background job)
};

// The copy of the binary in `work` started there, with the PATH `bin`, not
// waited for; what it prints goes to bin/output.txt.
pid_t Start(const fs::path& work, const fs::path& bin, const Launch& how = {}) {
  const std::string binary = (work / "modelgen").string();
  const std::string output = (bin / "output.txt").string();
  std::vector<std::string> vars = {"TERM=dumb", "PATH=" + bin.string()};
  vars.insert(vars.end(), how.env.begin(), how.env.end());
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
  // Between fork and exec only async-signal-safe calls: the tests may run
  // threads.
  const pid_t pid = fork();
  if (pid == 0) {
    if (how.ownGroup) setpgid(0, 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (const int signal : how.ignored) sigaction(signal, &ignore, nullptr);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 || chdir(work.c_str()) != 0) _exit(127);
    execve(binary.c_str(), argv, envp.data());
    _exit(127);
  }
  EXPECT_GT(pid, 0) << std::strerror(errno);
  if (pid > 0 && how.ownGroup) setpgid(pid, pid);
  return pid;
}

// Waits for the program: its wait status and the seconds it took from
// `since` on. One still running 30 seconds after `since` (past kStopEnds)
// is killed: a program that hangs fails the test instead of holding it.
std::pair<int, double> Wait(pid_t pid, std::chrono::steady_clock::time_point since) {
  static_assert(kStopEnds < 30.0, "a hang must show as over the bound");
  const auto limit = since + std::chrono::seconds(30);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limit) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {status, std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count()};
}

// Sends the signal to the program and waits for it: its wait status and
// the seconds it took to end.
std::pair<int, double> StopAndWait(pid_t pid, int signal) {
  const auto sent = std::chrono::steady_clock::now();
  EXPECT_EQ(kill(pid, signal), 0);
  return Wait(pid, sent);
}

// Waits until the path exists; false after 30 seconds (or more on a
// loaded machine): guards against a formatter that is never started.
bool Appears(const fs::path& path) {
  for (int i = 0; i < 3000; ++i) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A stop signal while the files are being written on a slow disk (each
// hidden file takes a minute to make, a preloaded library of the tests):
// the run ends at once with 128 + the signal's number, the hidden
// files it made are gone, the last run's files stay byte for byte and no
// formatter runs.
TEST(Stop, DuringTheWritesOnASlowDiskEndsAtOnceAndLeavesNothing) {
  TempDir tmp("mg-write-stop");
  const fs::path root = tmp.path();
  const std::string sql = Schema(3, 1);
  const auto written = WrittenFiles(root / "probe", sql);

  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    const fs::path work = Prepare(root / std::to_string(signal), kSQLiteConfig);
    MakeSQLite(work / "shop.db", sql);
    LastRun(work / "model", written);
    const auto before = Snapshot(work);
    const fs::path bin = work / "bin";
    Script(bin, "gofmt", "touch \"$0.ran\"\n");

    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (work / "model").c_str(), IN_CREATE), 0);
    const pid_t pid = Start(work, bin, {.env = {std::string("LD_PRELOAD=") + MG_SLOWCREATE,
                                                std::string("ASAN_OPTIONS=") + kPreloadAfterAsan}});
    ASSERT_GT(pid, 0);

    // The signal goes as soon as the first hidden file has been made.
    bool made = false;
    alignas(inotify_event) char buffer[4096];
    for (int waited = 0; !made && waited < 300; ++waited) {
      pollfd p{watch, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      const ssize_t got = read(watch, buffer, sizeof buffer);
      for (ssize_t at = 0; got > 0 && at < got && !made;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        made = event->len > 0 && event->name[0] == '.';
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    close(watch);
    if (!made) kill(pid, SIGKILL);
    ASSERT_TRUE(made) << "no hidden file was made";
    const auto [status, seconds] = StopAndWait(pid, signal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
    // At once: not after the minute the hidden file's creation takes.
    EXPECT_LT(seconds, kStopEnds);
    EXPECT_TRUE(Hidden(work / "model").empty());
    fs::remove_all(work / "err");
    EXPECT_EQ(Snapshot(work), before);
    EXPECT_FALSE(fs::exists(bin / "gofmt.ran"));
  }
}

// A stop signal while a formatter rewrites its file in place (a stand-in
// goimports that cuts the file to nothing, as os.WriteFile does, then writes
// it back when told): SIGTERM or SIGHUP to the program, or SIGINT to its whole
// process group as a terminal's Ctrl-C sends it. The formatter gets up to a
// second: one that finishes leaves its file formatted; one that hangs is
// killed with everything it started and its file is written again as the
// program wrote it. Either way no file is cut (gofmt parses every one), the
// files after it stay as written, no other formatter starts, no hidden file
// is left, no formatter process outlives the run and the status is 128 +
// the signal's number.
TEST(Stop, WhileAFormatterRewritesItsFileLeavesEveryFileWhole) {
  TempDir tmp("mg-formatter-stop");
  const fs::path root = tmp.path();
  const std::string sql = Schema(1, 1);
  const auto written = WrittenFiles(root / "probe", sql);
  struct Case {
    std::string name;
    int signal;
    bool group;  // sent to the program's process group
    bool hangs;  // the formatter never finishes
  };
  const std::vector<Case> cases = {
      {"SIGTERM while the file is cut", SIGTERM, false, false},
      {"Ctrl-C while the file is cut", SIGINT, true, false},
      {"SIGHUP to a formatter that hangs", SIGHUP, false, true},
      {"Ctrl-C to a formatter that hangs", SIGINT, true, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path work = Prepare(root / std::to_string(n++), kSQLiteConfig);
    MakeSQLite(work / "shop.db", sql);
    const fs::path bin = work / "bin";
    Script(bin, "goimports", testsupport::CuttingFormatter(c.hangs));
    Script(bin, "gofmt", "echo \"$3\" >>\"$0.ran\"\n");
    const pid_t pid = Start(work, bin, {.ownGroup = c.group});
    ASSERT_GT(pid, 0);
    if (!Appears(bin / "goimports.pids")) kill(pid, SIGKILL);
    ASSERT_TRUE(fs::exists(bin / "goimports.pids"));
    ASSERT_EQ(ReadFile(work / "model" / "shop.go"), "");

    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(c.group ? -pid : pid, c.signal), 0);
    if (!c.hangs) WriteFile(bin / "goimports.go", "");
    const auto [status, seconds] = Wait(pid, sent);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal)
        << status << "\n" << ReadFile(bin / "output.txt");
    if (c.hangs) {
      // Its second (the grace was given), then no more waiting: not until
      // the formatter, which never ends, is done.
      EXPECT_GE(seconds, 0.95);
      EXPECT_LT(seconds, kStopEnds);
    }
    for (const auto& [name, text] : written) {
      const bool formatted = name == "shop.go" && !c.hangs;
      EXPECT_EQ(ReadFile(work / "model" / name), formatted ? text + testsupport::kFormattedMark : text) << name;
    }
    const ProcResult parsed = testsupport::Run({.argv = {"gofmt", "-e", "-l", (work / "model").string()}});
    EXPECT_EQ(parsed.status, 0) << parsed.out << parsed.err;
    EXPECT_TRUE(Hidden(work / "model").empty());
    EXPECT_FALSE(fs::exists(bin / "gofmt.ran"));
    ExpectFormatterGone(bin / "goimports.pids");
  }
}

// A signal the program was started with ignored stays ignored: nohup's
// SIGHUP, and the SIGINT of a shell's background job, sent (to the program,
// or to its process group as Ctrl-C would) while a slow formatter runs. And
// a parent that ignores SIGCHLD does not keep the program from reading its
// formatters' statuses. Each run goes to its end with status 0, every
// formatter over every file, and tells no failure.
TEST(Stop, ASignalIgnoredAtTheStartStaysIgnored) {
  TempDir tmp("mg-ignored");
  const fs::path root = tmp.path();
  struct Case {
    std::string name;
    int ignored;
    int sent;    // 0: none
    bool group;  // sent to the program's process group
  };
  const std::vector<Case> cases = {
      {"nohup", SIGHUP, SIGHUP, false},
      {"background job", SIGINT, SIGINT, true},
      {"SIGCHLD ignored by the parent", SIGCHLD, 0, false},
  };
  const std::string files =
      "./model/shop.go\n./model/gen.base.go\n./model/shop.gen.table_0.go\n./model/shop.gen.wide.go\n";
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path work = Prepare(root / std::to_string(n++), kSQLiteConfig);
    MakeSQLite(work / "shop.db", Schema(1, 1));
    const fs::path bin = work / "bin";
    // goimports is at work once its name is noted, and goes on when told.
    const std::string note = "echo \"$3\" >>\"$0.ran\"\n";
    Script(bin, "goimports", note + "while [ ! -e \"$0.go\" ]; do sleep 0.01; done\n");
    Script(bin, "gofmt", note);
    const pid_t pid = Start(work, bin, {.ownGroup = c.group, .ignored = {c.ignored}});
    ASSERT_GT(pid, 0);
    if (c.sent != 0) {
      if (!Appears(bin / "goimports.ran")) kill(pid, SIGKILL);
      ASSERT_TRUE(fs::exists(bin / "goimports.ran"));
      EXPECT_EQ(kill(c.group ? -pid : pid, c.sent), 0);
    }
    WriteFile(bin / "goimports.go", "");
    const int status = Wait(pid, std::chrono::steady_clock::now()).first;
    const std::string output = ReadFile(bin / "output.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << output;
    EXPECT_EQ(output.find("could not be waited for"), std::string::npos) << output;
    for (const char* ran : {"goimports.ran", "gofmt.ran"}) {
      EXPECT_EQ(fs::exists(bin / ran) ? ReadFile(bin / ran) : "", files) << ran;
    }
  }
}

// A stop while a formatter that hangs has cut its file, when the file then
// cannot be written again (its folder full, made read-only, or replaced by a
// file): the run still ends with 128 + the signal's number after the
// formatter's second, and its last line, also filed in the error files,
// names the file and the reason.
TEST(Stop, AFileThatCannotBeWrittenAgainIsNamed) {
  TempDir tmp("mg-rewrite-fails");
  const fs::path root = tmp.path();
  // A program started after this sees the mounts made below.
  testsupport::OwnMountNamespace();
  using Mount = std::optional<testsupport::ScopedMount>;
  struct Case {
    std::string name;
    int signal;
    std::function<Mount(const fs::path& model)> before;  // before the run
    std::function<Mount(const fs::path& model)> spoil;   // once the formatter has cut the file
    std::string failure;                                 // the step, the path and the reason
  };
  const auto nothing = [](const fs::path&) { return Mount(); };
  const std::vector<Case> cases = {
      {"full file system", SIGINT,
       [](const fs::path& model) {
         fs::create_directories(model);
         return Mount(testsupport::ScopedMount::Tmpfs(model, 1 << 20));
       },
       [](const fs::path& model) {
         // Filled up to the last byte.
         std::ofstream filler(model / "filler", std::ios::binary);
         const std::string block(4096, 'x');
         while (filler.write(block.data(), block.size())) {
         }
         return Mount();
       },
       "write ./model/shop.go: no space left on device"},
      {"read-only folder", SIGTERM, nothing,
       [](const fs::path& model) { return Mount(testsupport::ScopedMount::ReadOnly(model)); },
       "open ./model/shop.go: read-only file system"},
      {"folder replaced by a file", SIGHUP, nothing,
       [](const fs::path& model) {
         fs::rename(model, model.string() + ".gone");
         WriteFile(model, "not a folder\n");
         return Mount();
       },
       "mkdir ./model: not a directory"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path work = Prepare(root / std::to_string(n++), kSQLiteConfig);
    MakeSQLite(work / "shop.db", Schema(1, 1));
    const fs::path bin = work / "bin";
    Script(bin, "goimports", testsupport::CuttingFormatter(true));
    Script(bin, "gofmt", "echo \"$3\" >>\"$0.ran\"\n");
    const Mount mounted = c.before(work / "model");
    const pid_t pid = Start(work, bin);
    ASSERT_GT(pid, 0);
    if (!Appears(bin / "goimports.pids")) kill(pid, SIGKILL);
    ASSERT_TRUE(fs::exists(bin / "goimports.pids"));
    const Mount spoilt = c.spoil(work / "model");

    const auto [status, seconds] = StopAndWait(pid, c.signal);
    const std::string output = ReadFile(bin / "output.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal) << status << "\n" << output;
    // After the formatter's second (the grace was given), not when the
    // formatter, which never ends, is done.
    EXPECT_GE(seconds, 0.95);
    EXPECT_LT(seconds, kStopEnds);
    const std::string line = "goimports ./model/shop.go: stopped while it rewrote the file, which could not be "
                             "written again and may be cut short: " + c.failure;
    EXPECT_EQ(LastLine(output), line) << output;
    EXPECT_EQ(output.find(line), output.rfind(line)) << output;
    const std::string filed = Filed(work);
    EXPECT_NE(filed.find(line + "\r\n"), std::string::npos) << filed;
    EXPECT_FALSE(fs::exists(bin / "gofmt.ran"));
    ExpectFormatterGone(bin / "goimports.pids");
  }
}

// The processor time the process has used so far, in seconds (from
// /proc; it must not have been reaped yet).
double ProcessorSeconds(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
  // utime and stime, the 14th and 15th fields; the state is the 3rd.
  return f.size() > 12 ? (std::stod(f[11]) + std::stod(f[12])) / double(sysconf(_SC_CLK_TCK)) : -1.0;
}

// A formatter that exits while a program it started still holds its output
// open (3 seconds here): the run waits for the output's end without
// spinning, its processor time over that wait stays near nothing, and it
// ends with status 0 after every formatter ran over every file.
TEST(Formatters, AnOutputHeldOpenAfterTheFormatterExitsIsAwaitedWithoutSpinning) {
  TempDir tmp("mg-held-output");
  const fs::path work = Prepare(fs::path(tmp.path()) / "work", kSQLiteConfig);
  MakeSQLite(work / "shop.db", Schema(1, 1));
  const fs::path bin = work / "bin";
  const std::string note = "echo \"$3\" >>\"$0.ran\"\n";
  // Over shop.go it leaves a helper that holds the output for 3 seconds and
  // notes their end ("released"), and notes its own end ("held").
  Script(bin, "goimports", note + "case \"$3\" in */shop.go) { sleep 3; : >\"$0.released\"; } &\n"
                                  "  : >\"$0.held\" ;; esac\nexit 0\n");
  Script(bin, "gofmt", note);
  const auto since = std::chrono::steady_clock::now();
  const pid_t pid = Start(work, bin);
  ASSERT_GT(pid, 0);
  // The processor time over the hold alone: the start-up, the reading and
  // the writing (far more under the sanitizers and on a loaded machine) are
  // not in it.
  const bool held = Appears(bin / "goimports.held");
  const double atHold = ProcessorSeconds(pid);
  const bool released = Appears(bin / "goimports.released");
  const double overHold = ProcessorSeconds(pid) - atHold;
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  ASSERT_TRUE(held && released && atHold >= 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << ReadFile(bin / "output.txt");
  // The hold was waited for.
  EXPECT_GE(seconds, 3.0);
  // Guards against a loop that spins on the ended formatter's descriptor
  // through the hold (close to a processor-second per second held, half
  // that on a loaded machine); a run that waits uses next to none.
  EXPECT_LT(overHold, 0.5) << "processor seconds over the hold";
  const std::string files =
      "./model/shop.go\n./model/gen.base.go\n./model/shop.gen.table_0.go\n./model/shop.gen.wide.go\n";
  for (const char* ran : {"goimports.ran", "gofmt.ran"}) EXPECT_EQ(ReadFile(bin / ran), files) << ran;
}

// ---- formatters that fail ------------------------------------------------------

// A formatter that starts and then fails (a non-zero status, or ended by a
// signal) ends the run with one error line that names it and the file and
// gives the first line of its standard error, filed in the error files,
// status 2; no formatter runs after it, and its file stays as it left it.
// One that is not installed is not a failure.
TEST(FailedFormat, EndsTheRunWithALineAndStatusTwo) {
  TempDir tmp("mg-failed-format");
  const fs::path root = tmp.path();
  const std::string sql = Schema(2, 1);
  const auto written = WrittenFiles(root / "probe", sql);
  // Each stand-in notes the file it was given.
  const std::string note = "echo \"$3\" >>\"$0.ran\"\n";

  struct Case {
    std::string name;
    std::string goimports;  // its script, or empty: not installed
    std::string line;       // the last line, or empty: no error line
  };
  const std::vector<Case> cases = {
      {"cuts its file and exits 2",
       note + "truncate -s 100 \"$3\"\necho \"$3:7:1: expected ';', found 'EOF'\" >&2\necho more >&2\nexit 2\n",
       "goimports ./model/shop.go: exited with status 2: ./model/shop.go:7:1: expected ';', found 'EOF'"},
      {"ended by a signal", note + "truncate -s 100 \"$3\"\nkill -9 $$\n",
       "goimports ./model/shop.go: was ended by signal 9"},
      {"not installed", "", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path work = Prepare(root / std::to_string(n++), kSQLiteConfig);
    MakeSQLite(work / "shop.db", sql);
    const fs::path bin = work / "bin";
    Script(bin, "gofmt", note);
    if (!c.goimports.empty()) Script(bin, "goimports", c.goimports);

    const ProcResult r = RunIn(work, {}, bin);
    const std::string filed = Filed(work);
    if (c.line.empty()) {
      EXPECT_EQ(r.status, 0) << r.out << r.err;
      EXPECT_EQ(filed, "");
      EXPECT_EQ(ReadFile(bin / "gofmt.ran"), "./model/shop.go\n./model/gen.base.go\n./model/shop.gen.table_0.go\n"
                                             "./model/shop.gen.table_1.go\n./model/shop.gen.wide.go\n")
          << "gofmt over every file";
      continue;
    }
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_EQ(LastLine(r.err), c.line) << r.err;
    EXPECT_EQ(r.err.find(c.line), r.err.rfind(c.line)) << r.err;
    EXPECT_NE(filed.find(c.line + "\r\n"), std::string::npos) << filed;
    EXPECT_EQ(ReadFile(bin / "goimports.ran"), "./model/shop.go\n") << "the first file only";
    EXPECT_FALSE(fs::exists(bin / "gofmt.ran"));
    // Every file is in place; the formatter's own is as it left it.
    for (const auto& [name, text] : written) {
      EXPECT_EQ(ReadFile(work / "model" / name), name == "shop.go" ? text.substr(0, 100) : text) << name;
    }
  }
}

}  // namespace
}  // namespace mg::e2e
