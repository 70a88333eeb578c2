// End-to-end cases: each folder under cases/ runs the real binary once and
// compares what it did with the expected files beside the inputs.
//
// Inputs of a case folder:
//   args        command-line arguments, one per line
//   config.yml  placed beside the binary (also the working directory)
//   sqlite.sql  run through sqlite3 to create shop.db in the working directory
//   mysql.sql   run in a fresh database on the test server (MySQL cases)
//   noformatters  present: PATH holds neither goimports nor gofmt
//   secret      a text that must appear in no output and no error file
// Expected results:
//   status      exit status
//   stdout, stderr  exact texts; the date and time in front of log lines is
//               shown as "<time> ", the case's folder as $WORK$, the MySQL
//               settings as $DB$, $MYSQL_PORT$, $MYSQL_USER$
//   files/      every file the run created, with its exact bytes
//   errlog      lines that the "err" error file must hold; without it the
//               run must not create the "err" folder
// Placeholders $DB$, $MYSQL_HOST$, $MYSQL_PORT$, $MYSQL_USER$ and
// $MYSQL_PASSWORD$ are filled in args, config.yml and mysql.sql.
// MG_E2E_UPDATE=1 rewrites status, stdout, stderr and files/ from the run.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace mg::e2e {
namespace {
namespace fs = std::filesystem;

const fs::path kCases = fs::path(MG_SOURCE_DIR) / "tests/e2e/cases";

bool isMySQLCase(const fs::path& dir) { return fs::exists(dir / "mysql.sql"); }

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kCases)) {
    if (e.is_directory() && isMySQLCase(e.path()) == bool(MG_E2E_MYSQL)) names.push_back(e.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string readOr(const fs::path& p, const std::string& fallback) {
  return fs::exists(p) ? ReadFile(p) : fallback;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// A fresh folder per case, removed afterwards unless MG_E2E_KEEP is set.
struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / ("mg-e2e-" + name + "-XXXXXX")).string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    if (!std::getenv("MG_E2E_KEEP")) fs::remove_all(path);
  }
};

class E2E : public ::testing::TestWithParam<std::string> {};

TEST_P(E2E, Run) {
  const std::string name = GetParam();
  const fs::path dir = kCases / name;
  const bool update = std::getenv("MG_E2E_UPDATE") != nullptr;
  TempDir tmp(name);
  const fs::path work = tmp.path / "work";
  fs::create_directories(work);

  // Placeholders of the inputs.
  std::vector<std::pair<std::string, std::string>> vars;
  MySQL mysql;
  std::vector<std::string> secrets;
  if (isMySQLCase(dir)) {
    const char* mdir = std::getenv("MG_MARIADB_DIR");
    ASSERT_NE(mdir, nullptr) << "MG_MARIADB_DIR is not set";
    mysql.env = ReadEnvFile(fs::path(mdir) / "mariadb.env");
    mysql.db = "e2e_" + ReplaceAll(name, "-", "_") + "_" + std::to_string(getpid());
    vars = {{"$DB$", mysql.db},
            {"$MYSQL_HOST$", mysql.env.at("MG_MYSQL_HOST")},
            {"$MYSQL_PORT$", mysql.env.at("MG_MYSQL_PORT")},
            {"$MYSQL_USER$", mysql.env.at("MG_MYSQL_USER")},
            {"$MYSQL_PASSWORD$", mysql.env.at("MG_MYSQL_PASSWORD")}};
    secrets.push_back(mysql.env.at("MG_MYSQL_PASSWORD"));
  }
  auto fill = [&vars](std::string s) {
    for (const auto& [k, v] : vars) s = ReplaceAll(s, k, v);
    return s;
  };
  if (fs::exists(dir / "secret")) secrets.push_back(lines(ReadFile(dir / "secret")).at(0));

  // The binary is copied in, so that "beside the executable" is this folder.
  const fs::path bin = work / "modelgen";
  fs::copy_file(MG_MODELGEN_BIN, bin);
  std::string configBefore;
  if (fs::exists(dir / "config.yml")) {
    configBefore = fill(ReadFile(dir / "config.yml"));
    WriteFile(work / "config.yml", configBefore);
  }
  std::set<std::string> inputs = {"modelgen", "config.yml"};
  if (fs::exists(dir / "sqlite.sql")) {
    ProcResult r = RunProcess({"sqlite3", "shop.db"}, {{"PATH", std::getenv("PATH")}}, work,
                              ReadFile(dir / "sqlite.sql"));
    ASSERT_EQ(r.status, 0) << r.err;
    inputs.insert("shop.db");
  }
  if (isMySQLCase(dir)) {
    mysql.create(fill(ReadFile(dir / "mysql.sql")), work);
    if (HasFatalFailure()) return;
  }

  std::vector<std::string> args = {bin.string()};
  for (const auto& a : lines(readOr(dir / "args", ""))) args.push_back(fill(a));

  // A plain environment: no colours, a fixed language, and either the real
  // PATH or one without the formatters. The Go tools keep their caches here.
  const fs::path home = tmp.path / "home";
  fs::create_directories(home);
  std::map<std::string, std::string> env = {
      {"TERM", "dumb"},       {"LANG", "en_US.UTF-8"},          {"HOME", home.string()},
      {"GOPATH", (home / "go").string()}, {"GOCACHE", (home / "cache").string()}, {"GOFLAGS", "-mod=mod"},
      {"GOPROXY", "off"},     {"GOTOOLCHAIN", "local"},
      {"PATH", fs::exists(dir / "noformatters") ? (tmp.path / "nobin").string() : std::getenv("PATH")}};
  fs::create_directories(tmp.path / "nobin");

  ProcResult r = RunProcess(args, env, work);

  // Back from actual values to the placeholders of the expected texts.
  auto normalise = [&](std::string s) {
    s = MaskTimes(s);
    s = ReplaceAll(s, work.string(), "$WORK$");
    if (isMySQLCase(dir)) {
      s = ReplaceAll(s, mysql.db, "$DB$");
      s = ReplaceAll(s, "\"Port\": " + mysql.env.at("MG_MYSQL_PORT"), "\"Port\": $MYSQL_PORT$");
      s = ReplaceAll(s, "\"" + mysql.env.at("MG_MYSQL_USER") + "\"", "\"$MYSQL_USER$\"");
    }
    return s;
  };
  const std::string out = normalise(r.out), err = normalise(r.err);

  // Files the run created (inputs and the error folder aside), by their
  // names and texts with the placeholders put back.
  std::map<std::string, std::string> created;
  for (const auto& f : ListFiles(work)) {
    if (!inputs.count(f) && f.rfind("err/", 0) != 0) created[normalise(f)] = normalise(ReadFile(work / f));
  }

  if (update) {
    WriteFile(dir / "status", std::to_string(r.status) + "\n");
    WriteFile(dir / "stdout", out);
    WriteFile(dir / "stderr", err);
    fs::remove_all(dir / "files");
    for (const auto& [f, text] : created) WriteFile(dir / "files" / f, text);
    return;
  }

  EXPECT_EQ(std::to_string(r.status) + "\n", readOr(dir / "status", "0\n"));
  EXPECT_EQ(out, readOr(dir / "stdout", ""));
  EXPECT_EQ(err, readOr(dir / "stderr", ""));
  std::map<std::string, std::string> expected;
  for (const auto& f : ListFiles(dir / "files")) expected[f] = ReadFile(dir / "files" / f);
  EXPECT_EQ(created.size(), expected.size());
  for (const auto& [f, text] : expected) {
    auto it = created.find(f);
    if (it == created.end()) {
      ADD_FAILURE() << "missing output file " << f;
    } else {
      EXPECT_EQ(it->second, text) << f;
    }
  }
  for (const auto& [f, text] : created) {
    if (!expected.count(f)) ADD_FAILURE() << "unexpected output file " << f;
  }

  // The error file of category "err": the expected lines, or no folder.
  std::string errFiles;
  for (const auto& f : ListFiles(work / "err")) errFiles += ReadFile(work / "err" / f);
  if (fs::exists(dir / "errlog")) {
    for (const auto& line : lines(ReadFile(dir / "errlog"))) {
      EXPECT_NE(errFiles.find(line + "\r\n"), std::string::npos) << "error file lacks: " << line << "\n" << errFiles;
    }
    for (const auto& f : ListFiles(work / "err")) EXPECT_EQ(f.rfind("err_", 0), 0u) << f;
  } else {
    EXPECT_FALSE(fs::exists(work / "err")) << errFiles;
  }

  // The password never shows, and config.yml is never written by a run.
  for (const auto& s : secrets) {
    EXPECT_EQ(r.out.find(s), std::string::npos) << "secret on stdout";
    EXPECT_EQ(r.err.find(s), std::string::npos) << "secret on stderr";
    EXPECT_EQ(errFiles.find(s), std::string::npos) << "secret in the error file";
  }
  if (!configBefore.empty()) {
    EXPECT_EQ(ReadFile(work / "config.yml"), configBefore);
  }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(E2E);
INSTANTIATE_TEST_SUITE_P(Cases, E2E, ::testing::ValuesIn(caseNames()),
                         [](const auto& info) { return ReplaceAll(info.param, "-", "_"); });

}  // namespace
}  // namespace mg::e2e
