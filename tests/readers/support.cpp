/*
 * Gives the reader tests their process-wide start-up, a lazily read test-server description, a
 * throwaway MySQL database per test case, and lookups that turn schema records into comparable
 * texts. A global gtest environment runs the initializers once before any test. TestDatabase
 * connects through a silent admin connection built from ConStr and TestServer, creates and selects
 * its uniquely named database, and drops it when destroyed. ErrorRecords splits the shared error
 * files into records, and GenerateAndCheckGo runs the generator and the go tool over its output.
 */
#include "readers/support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/config/config.h"
#include "data/config/dev.h"
#include "data/view/cnf/cnf.h"
#include "data/view/model/gen.h"
#include "data/view/model/genmysql/genmysql.h"
#include "gen/support.h"
#include "shared/namecase/namecase.h"
#include "support/gotool.h"
#include "support/process.h"
#include "shared/logsink/logsink.h"

namespace mg::readerstest {
namespace {

// The start-up the readers rely on: the logger (no colours, so texts compare
// plainly), the comment-tag patterns, a default configuration.
class ReadersEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    logsink::InitColor();
    logsink::SetColorSupportedForTest(false);
    logsink::Init();
    genmysql::Init();
    namecase::Init();
    cnf::Init();
    config::ResetForTest();
    dev::OnSetDev(false);
  }
};
// Registering during static initialization hands the environment to gtest, which runs its SetUp
// once before the first test; the pointer is kept only to force the call.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ReadersEnvironment);

// Lowercases ASCII letters, keeps digits and '_', turns every other byte into '_' and keeps at
// most 30 characters: "Shop-Items" becomes "shop_items".
std::string sanitize(const std::string& hint) {
  std::string out;
  for (char c : hint) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (c >= 'A' && c <= 'Z') out += static_cast<char>(c + 32);
    else out += ok ? c : '_';
  }
  return out.substr(0, 30);
}

}  // namespace

std::vector<std::string> ErrorRecords(const std::string& category, const std::string& marker) {
  static const std::string kEnd = "=========================end=========================\r\n";
  std::vector<std::string> out;
  std::error_code ec;
  // With an error code, a missing error folder yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(logsink::ErrorDir(), ec)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(category + "_", 0) != 0) continue;
    const std::string text = ReadFile(entry.path().string());
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find(kEnd, pos);
      // A record runs through its end banner, and text after the last banner forms a final record:
      // "A<end>B" gives "A<end>" and "B".
      end = end == std::string::npos ? text.size() : end + kEnd.size();
      std::string record = text.substr(pos, end - pos);
      if (record.find(marker) != std::string::npos) out.push_back(record);
      pos = end;
    }
  }
  return out;
}

const Server& TestServer() {
  // Read once on first use; if the variable is missing, the exception leaves the static unset so a
  // later call tries again, and a non-numeric port makes stoi throw.
  static const Server server = [] {
    const char* dir = std::getenv("MG_MARIADB_DIR");
    if (!dir) throw std::runtime_error("MG_MARIADB_DIR is not set: run through ctest");
    auto kv = testsupport::ReadEnvFile(std::string(dir) + "/mariadb.env");
    Server s;
    s.host = kv["MG_MYSQL_HOST"];
    s.port = std::stoi(kv["MG_MYSQL_PORT"]);
    s.user = kv["MG_MYSQL_USER"];
    s.password = kv["MG_MYSQL_PASSWORD"];
    s.socket = kv["MG_MYSQL_SOCKET"];
    return s;
  }();
  return server;
}

std::string ConStr(const std::string& database, const std::string& password) {
  const Server& s = TestServer();
  // The same form the parser tests use; an empty database gives "/?charset=..." after the address,
  // which connects without selecting one.
  return fmt::format("{}:{}@tcp({}:{})/{}?charset=utf8&parseTime=True&loc=Local&interpolateParams=True", s.user,
                     password, s.host, s.port, database);
}

TestDatabase::TestDatabase(const std::string& hint) {
  static int counter = 0;
  // The process id and a per-process counter keep names distinct across parallel test processes
  // and within one, whatever the hint.
  name_ = fmt::format("mgr_{}_{}_{}", sanitize(hint), ::getpid(), ++counter);
  sqldb::Options quiet;
  // The admin connection logs nothing, so setup statements stay out of captured output.
  quiet.logger = sqldb::DefaultLogger()->WithLevel(sqldb::LogLevel::Silent);
  // Connects without a database because this one does not exist yet; CREATE and then USE make
  // later Exec calls run inside it.
  auto opened = sqldb::Open(sqldb::Dialect::MySQL, ConStr("", TestServer().password), quiet);
  if (opened.err) throw std::runtime_error("test server: " + opened.err.Message());
  admin_ = std::move(opened.db);
  Exec("CREATE DATABASE " + sqldb::QuoteMySQLIdentifier(name_) + " CHARACTER SET utf8mb4");
  Exec("USE " + sqldb::QuoteMySQLIdentifier(name_));
}

TestDatabase::~TestDatabase() {
  // The drop's result goes unchecked, so cleanup never fails a test.
  if (admin_) admin_->Raw("DROP DATABASE IF EXISTS " + sqldb::QuoteMySQLIdentifier(name_));
}

void TestDatabase::Exec(const std::string& sql) {
  auto res = admin_->Raw(sql);
  // The exception carries the failed statement so the setup step at fault shows in the message.
  if (!res.ok()) throw std::runtime_error("setup statement failed: " + res.err.Message() + "\n" + sql);
}

void TestDatabase::Configure() const {
  const Server& s = TestServer();
  config::DBInfo db;
  db.Host = s.host;
  db.Port = s.port;
  db.Username = s.user;
  db.Password = s.password;
  db.Database = name_;
  db.Type = 0;
  config::SetDBInfo(db);
}

// Returns a pointer into info, valid only while info lives; the first table with that name wins.
const model::TabInfo* FindTable(const model::DBInfo& info, const std::string& name) {
  for (const auto& t : info.TabList) {
    if (t.Name == name) return &t;
  }
  return nullptr;
}

std::vector<std::string> TableNames(const model::DBInfo& info) {
  std::vector<std::string> out;
  for (const auto& t : info.TabList) out.push_back(t.Name);
  return out;
}

std::vector<std::string> ColumnNames(const model::TabInfo& tab) {
  std::vector<std::string> out;
  for (const auto& c : tab.Em) out.push_back(c.Name);
  return out;
}

const model::ColumnsInfo* FindColumn(const model::TabInfo& tab, const std::string& name) {
  for (const auto& c : tab.Em) {
    if (c.Name == name) return &c;
  }
  return nullptr;
}

std::vector<std::string> Memberships(const model::ColumnsInfo& col) {
  std::vector<std::string> out;
  for (const auto& k : col.Index) {
    // The key kind prints as its number, e.g. "1/multi//" for a column of a composite key with no
    // name or type.
    out.push_back(fmt::format("{}/{}/{}/{}", static_cast<int>(k.Key), k.Multi ? "multi" : "single", k.KeyName,
                              k.KeyType));
  }
  return out;
}

std::vector<std::string> ForeignKeys(const model::ColumnsInfo& col) {
  std::vector<std::string> out;
  for (const auto& f : col.ForeignKeyList) out.push_back(f.TableName + "." + f.ColumnName);
  return out;
}

void ExpectFolds(const model::DBInfo& info, const std::vector<FoldCase>& cases) {
  for (const FoldCase& c : cases) {
    const auto* tab = FindTable(info, c.table);
    // ASSERT_NE returns from this helper only, so a missing table also skips every case after it.
    ASSERT_NE(tab, nullptr) << c.table;
    const auto names = ColumnNames(*tab);
    if (c.fit == kFold) {
      // A folded table is exactly the unnamed pseudo column followed by name.
      EXPECT_THAT(names, ::testing::ElementsAre("", "name")) << c.table;
      EXPECT_TRUE(model::IsBaseModel(tab->Em[0])) << c.table;
      continue;
    }
    EXPECT_THAT(names, ::testing::IsSupersetOf({"id", "created_at", "updated_at", "deleted_at"})) << c.table;
    EXPECT_FALSE(model::IsBaseModel(tab->Em[0])) << c.table;
    for (const model::ColumnsInfo& col : tab->Em) {
      // SoftDelete must be set on deleted_at alone, and only in kSoftDelete cases.
      EXPECT_EQ(col.SoftDelete, c.fit == kSoftDelete && col.Name == "deleted_at") << c.table << "." << col.Name;
    }
  }
}

Generated GenerateAndCheckGo(const model::DBInfo& info) {
  const model::GenerateResult result = model::Generate(info);
  // The warnings come from the generator's model record, in its order.
  Generated out{{}, result.m.Warnings()};
  TempDir dir("mgreaders-go");
  for (const model::GenOutInfo& f : result.out) {
    out.files[f.FileName] = f.FileCtx;
    testsupport::WriteFile(dir / f.FileName, f.FileCtx + "\r\n");
  }
  const auto [status, output] = gentest::GoCheck(dir.path());
  EXPECT_EQ(0, status) << "the generated package does not build or vet:\n" << output;
  // go list runs through the shell with standard error merged, so its messages show in the
  // failure.
  const auto [listed, listOutput] = testsupport::Shell(testsupport::GoShell(dir.path()) + "go list ./... 2>&1");
  EXPECT_EQ(0, listed) << listOutput;
  return out;
}

}  // namespace mg::readerstest
