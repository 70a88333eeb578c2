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
// An exception that nothing handles (memory exhausted while config.yml is
// read) ends with a line that names it, filed in the error files, status 2.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/mariadb.h"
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

// Runs the copy of the binary in `work` there, with a plain terminal and a
// Go tool chain that never looks for modules on the network.
ProcResult RunIn(const fs::path& work, const std::vector<std::string>& args = {}) {
  std::vector<std::string> argv = {(work / "modelgen").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return testsupport::Run(
      {.argv = argv,
       .env = std::map<std::string, std::string>{{"TERM", "dumb"}, {"PATH", std::getenv("PATH")},
                                                 {"HOME", work.string()}, {"GOFLAGS", "-mod=mod"},
                                                 {"GOPROXY", "off"}, {"GOCACHE", (work / "cache").string()}},
       .cwd = work});
}

// A folder with the binary, its config.yml and what the last run left.
fs::path Prepare(const fs::path& work, const std::string& config) {
  fs::create_directories(work);
  fs::copy_file(MG_MODELGEN_BIN, work / "modelgen");
  WriteFile(work / "config.yml", config);
  return work;
}

TEST(FailedRead, WritesNothingAndEndsWithStatusTwo) {
  testsupport::ServerDatabase mysql;
  mysql.env = testsupport::ServerSettings();
  ASSERT_FALSE(mysql.env.empty()) << "MG_MARIADB_DIR is not set";
  TempDir tmp("mg-failed-read");
  const fs::path root = tmp.path();
  const ProcResult created =
      mysql.Create("failed_read_" + std::to_string(getpid()), "CREATE TABLE user (id int PRIMARY KEY);", root);
  ASSERT_EQ(created.status, 0) << created.err;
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
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      return;
    }
    port_ = ntohs(addr.sin_port);
    accepter_ = std::thread([this] {
      for (;;) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
          if (errno == EINTR) continue;
          return;  // shut down
        }
        accepted_.push_back(c);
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

 private:
  int fd_ = -1;
  int port_ = 0;
  std::vector<int> accepted_;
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
  // The 10-second connect limit, once for the whole run, and the start-up.
  EXPECT_LT(seconds, 18) << r.out << r.err;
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

}  // namespace
}  // namespace mg::e2e
