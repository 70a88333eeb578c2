// The golden-file cases. Every folder under tests/golden/cases/ is one case:
// its inputs are run once and all that the run produced is compared byte for
// byte with the expected files beside them. Adding a case is adding a folder.
// With MG_UPDATE_GOLDEN=1 the expected files are written from the run instead
// of compared (every other check still runs); review them like code.
//
// The inputs tell the kind of a case.
//
// Generator case (schema.json): the schema record the readers would return
// goes straight to the generator in this process (no database, no binary).
//   schema.json   the schema record
//   config.yml    the settings of the run (overlaid on the defaults)
// Each generated file must also parse (real gofmt), and together they must
// build (real Go tool chain, the ORM replaced by the stand-in of its API).
//
// Binary case (no schema.json): the real binary runs once in a fresh folder.
//   args          command-line arguments, one per line
//   config.yml    placed beside the binary (also the working directory)
//   sqlite.sql    run through sqlite3 to create shop.db in the working folder
//   mysql.sql     run in a fresh database on the test server; such cases are
//                 registered apart (Server/...), as they need the server
//   noformatters  present: PATH holds neither goimports nor gofmt
//   secret        a text that must appear in no output and no error file
//   errlog        lines that the "err" error file must hold; without it the
//                 run must not create the "err" folder
// $DB$, $MYSQL_HOST$, $MYSQL_PORT$, $MYSQL_USER$ and $MYSQL_PASSWORD$ are
// filled in args, config.yml and mysql.sql. The run must leave config.yml
// as it was.
//
// Expected results (what the update mode writes):
//   files/        every file the run created, with its exact bytes: the
//                 generator's text of each file (generator case), or each
//                 file as the run left it, the error folder aside (binary case)
//   fatal.txt     generator case: the fatal stop's message (absent: no stop)
//   status, stdout, stderr   binary case: exit status, exact texts
//
// The one normalisation: what changes from run to run is shown as a
// placeholder, in texts, files and file names alike: the date and time in
// front of a log line as "<time> ", the run's working folder as $WORK$, the
// test server's database, port and user as $DB$, $MYSQL_PORT$, $MYSQL_USER$.
// A generator case has none of these. Every other byte is compared as the
// tool wrote it, line ends included (the tool ends lines with CR LF in the
// files it writes and in its error files).
//
// Shared expected files: tests/golden/shared/ holds once a file that many
// cases produce alike (gen.base.go); a case's files/ has a symbolic link to
// it, so the case still names every file it expects. The shared text is the
// generator's, with $PACKAGE$ for the package that the other Go files of
// its folder declare. A run without the formatters leaves it followed by the
// file writer's CR LF; the formatters take that off and change nothing else,
// the text being in their layout already. The update mode keeps the link
// and rewrites the shared file when the text changed, or gives the case its
// own copy when its file cannot be told that way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/config/config.h"
#include "data/view/cnf/cnf.h"
#include "data/view/model/gen.h"
#include "gen/support.h"
#include "shared/errors/fatal.h"
#include "shared/namecase/namecase.h"
#include "support/mariadb.h"
#include "support/files.h"
#include "support/process.h"
#include "support/text.h"

namespace mg::golden {
namespace {
namespace fs = std::filesystem;
using testsupport::ListFiles;
using testsupport::ProcResult;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

const fs::path kRoot = fs::path(MG_SOURCE_DIR) / "tests" / "golden";
const fs::path kCases = kRoot / "cases";
const fs::path kShared = kRoot / "shared";
constexpr const char* kPackage = "$PACKAGE$";
constexpr const char* kWriterLineEnd = "\r\n";

bool UpdateMode() {
  const char* v = std::getenv("MG_UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

bool IsGeneratorCase(const fs::path& dir) { return fs::exists(dir / "schema.json"); }
bool IsServerCase(const fs::path& dir) { return fs::exists(dir / "mysql.sql"); }

std::vector<std::string> CaseNames(bool server) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kCases)) {
    if (e.is_directory() && IsServerCase(e.path()) == server) names.push_back(e.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

using testsupport::ReplaceAll;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// What a case produced.
struct Outcome {
  // Result texts by expected file name; nullopt: the file must not exist.
  std::map<std::string, std::optional<std::string>> texts;
  // Created files by their path below files/.
  std::map<std::string, std::string> files;
  // The files are as the file writer left them: no formatter ran over them.
  bool unformatted = false;
};

// ---- generator cases ----

// Each file must parse, and the files together must build, as the plain run
// would write them.
void CheckGo(const std::map<std::string, std::string>& files) {
  if (files.empty()) return;
  TempDir tmp("mggolden-go");
  for (const auto& [name, text] : files) {
    const std::string path = tmp / name;
    WriteFile(path, text + kWriterLineEnd);
    const auto [status, output] = testsupport::Shell("gofmt -e -l '" + path + "' >/dev/null");
    EXPECT_EQ(0, status) << name << " does not parse:\n" << output;
  }
  const auto [status, output] = gentest::GoCheck(tmp.path());
  EXPECT_EQ(0, status) << "the generated package does not build:\n" << output;
}

Outcome RunGenerator(const fs::path& dir) {
  Outcome o;
  config::ResetForTest();
  namecase::Init();
  cnf::Init();
  const auto err = config::InitFile((dir / "config.yml").string());
  if (!err.empty()) {
    ADD_FAILURE() << "config.yml: " << err.Message();
    return o;
  }
  const auto schema = gentest::SchemaFromJSON(nlohmann::json::parse(ReadFile(dir / "schema.json")));
  o.texts["fatal.txt"] = std::nullopt;
  try {
    for (const auto& f : model::Generate(schema).out) o.files[f.FileName] = f.FileCtx;
  } catch (const fatal::FatalStop& stop) {
    o.texts["fatal.txt"] = std::string(stop.what()) + "\n";
  }
  CheckGo(o.files);
  return o;
}

// ---- binary cases ----

Outcome RunBinary(const fs::path& dir) {
  Outcome o;
  const std::string name = dir.filename();
  TempDir tmp("mggolden-" + name);
  const fs::path root = tmp.path(), work = root / "work", home = root / "home", nobin = root / "nobin";
  for (const auto& d : {work, home, nobin}) fs::create_directories(d);

  // Placeholders of the inputs.
  std::vector<std::pair<std::string, std::string>> vars;
  std::vector<std::string> secrets;
  testsupport::ServerDatabase server;
  if (IsServerCase(dir)) {
    server.env = testsupport::ServerSettings();
    if (server.env.empty()) {
      ADD_FAILURE() << "MG_MARIADB_DIR is not set: run through ctest";
      return o;
    }
    vars = {{"$DB$", "golden_" + ReplaceAll(name, "-", "_") + "_" + std::to_string(getpid())},
            {"$MYSQL_HOST$", server.env.at("MG_MYSQL_HOST")},
            {"$MYSQL_PORT$", server.env.at("MG_MYSQL_PORT")},
            {"$MYSQL_USER$", server.env.at("MG_MYSQL_USER")},
            {"$MYSQL_PASSWORD$", server.env.at("MG_MYSQL_PASSWORD")}};
    secrets.push_back(server.env.at("MG_MYSQL_PASSWORD"));
  }
  auto fill = [&vars](std::string s) {
    for (const auto& [k, v] : vars) s = ReplaceAll(s, k, v);
    return s;
  };
  if (fs::exists(dir / "secret")) secrets.push_back(Lines(ReadFile(dir / "secret")).at(0));

  // The binary is copied in, so that "beside the executable" is this folder.
  const fs::path bin = work / "modelgen";
  fs::copy_file(MG_MODELGEN_BIN, bin);
  std::set<std::string> inputs = {"modelgen"};
  std::string configBefore;
  if (fs::exists(dir / "config.yml")) {
    configBefore = fill(ReadFile(dir / "config.yml"));
    WriteFile(work / "config.yml", configBefore);
    inputs.insert("config.yml");
  }
  const std::string path = std::getenv("PATH");
  if (fs::exists(dir / "sqlite.sql")) {
    const ProcResult r = testsupport::Run({.argv = {"sqlite3", "shop.db"},
                                           .env = std::map<std::string, std::string>{{"PATH", path}},
                                           .cwd = work,
                                           .input = ReadFile(dir / "sqlite.sql")});
    if (r.status != 0) {
      ADD_FAILURE() << "sqlite.sql: " << r.err;
      return o;
    }
    inputs.insert("shop.db");
  }
  if (IsServerCase(dir)) {
    const std::string db = vars.front().second;
    const ProcResult r = server.Create(db, fill(ReadFile(dir / "mysql.sql")), work);
    if (r.status != 0) {
      ADD_FAILURE() << "mysql.sql: " << r.err;
      return o;
    }
  }

  std::vector<std::string> args = {bin.string()};
  if (fs::exists(dir / "args")) {
    for (const auto& a : Lines(ReadFile(dir / "args"))) args.push_back(fill(a));
  }
  // A plain environment: no colours, a fixed language, and either the real
  // PATH or one without the formatters. The Go tools keep their caches here.
  o.unformatted = fs::exists(dir / "noformatters");
  const std::map<std::string, std::string> env = {{"TERM", "dumb"},
                                                  {"LANG", "en_US.UTF-8"},
                                                  {"HOME", home.string()},
                                                  {"GOPATH", (home / "go").string()},
                                                  {"GOCACHE", (home / "cache").string()},
                                                  {"GOFLAGS", "-mod=mod"},
                                                  {"GOPROXY", "off"},
                                                  {"GOTOOLCHAIN", "local"},
                                                  {"PATH", o.unformatted ? nobin.string() : path}};
  const ProcResult r = testsupport::Run({.argv = args, .env = env, .cwd = work});

  // From the values of this run back to the placeholders.
  static const std::regex kStamp(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )", std::regex::multiline);
  auto normalise = [&](std::string s) {
    s = std::regex_replace(s, kStamp, "<time> ");
    s = ReplaceAll(s, work.string(), "$WORK$");
    if (IsServerCase(dir)) {
      s = ReplaceAll(s, server.db, "$DB$");
      s = ReplaceAll(s, "\"Port\": " + server.env.at("MG_MYSQL_PORT"), "\"Port\": $MYSQL_PORT$");
      s = ReplaceAll(s, "\"" + server.env.at("MG_MYSQL_USER") + "\"", "\"$MYSQL_USER$\"");
    }
    return s;
  };
  o.texts = {{"status", std::to_string(r.status) + "\n"}, {"stdout", normalise(r.out)}, {"stderr", normalise(r.err)}};
  for (const auto& f : ListFiles(work)) {
    if (!inputs.count(f) && f.rfind("err/", 0) != 0) o.files[normalise(f)] = normalise(ReadFile(work / f));
  }

  // The error file of category "err": the expected lines, or no folder.
  std::string errFiles;
  for (const auto& f : ListFiles(work / "err")) errFiles += ReadFile(work / "err" / f);
  if (fs::exists(dir / "errlog")) {
    for (const auto& line : Lines(ReadFile(dir / "errlog"))) {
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
  return o;
}

// ---- expected files ----

// The package that the other Go files in the folder of `file` declare.
std::string PackageOf(const std::map<std::string, std::string>& files, const std::string& file) {
  static const std::regex kClause(R"((^|\n)package\s+(\w+))");
  const fs::path folder = fs::path(file).parent_path();
  for (const auto& [other, text] : files) {
    std::smatch m;
    if (other != file && fs::path(other).parent_path() == folder && fs::path(other).extension() == ".go" &&
        std::regex_search(text, m, kClause)) {
      return m[2];
    }
  }
  return "";
}

// A case's file from the shared text, and back.
std::string FromShared(const std::string& shared, const std::string& package, bool unformatted) {
  return ReplaceAll(shared, kPackage, package) + (unformatted ? kWriterLineEnd : "");
}
std::string ToShared(std::string text, const std::string& package, bool unformatted) {
  const std::string end = kWriterLineEnd;
  if (unformatted && text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0) {
    text.resize(text.size() - end.size());
  }
  const std::string clause = "package " + package + "\n";
  if (!package.empty() && text.rfind(clause, 0) == 0)
    text.replace(0, clause.size(), std::string("package ") + kPackage + "\n");
  return text;
}

bool IsSharedLink(const fs::path& p) {
  return fs::is_symlink(p) && fs::canonical(p).parent_path() == fs::canonical(kShared);
}

// The expected files of a case, shared ones filled in for it.
std::map<std::string, std::string> ExpectedFiles(const fs::path& dir, bool unformatted) {
  std::map<std::string, std::string> want;
  std::vector<std::string> shared;
  for (const auto& f : ListFiles(dir / "files")) {
    if (IsSharedLink(dir / "files" / f))
      shared.push_back(f);
    else
      want[f] = ReadFile(dir / "files" / f);
  }
  for (const auto& f : shared) want[f] = FromShared(ReadFile(dir / "files" / f), PackageOf(want, f), unformatted);
  return want;
}

// Fails with a unified diff of the two texts (a CR shows as \r).
void ExpectSame(const std::string& what, const std::string& want, const std::string& got) {
  if (want == got) return;
  TempDir tmp("mggolden-diff");
  WriteFile(tmp / "expected", ReplaceAll(want, "\r", "\\r"));
  WriteFile(tmp / "actual", ReplaceAll(got, "\r", "\\r"));
  const auto [status, diff] = testsupport::Shell("cd '" + tmp.path() + "' && diff -u expected actual");
  ADD_FAILURE() << what << " differs from the expected file (MG_UPDATE_GOLDEN=1 rewrites it):\n" << diff;
}

void Compare(const fs::path& dir, const Outcome& got) {
  for (const auto& [name, text] : got.texts) {
    const bool expected = fs::exists(dir / name);
    if (text && !expected) ADD_FAILURE() << "the run gave " << name << ", the case expects none:\n" << *text;
    if (!text && expected) ADD_FAILURE() << "the case expects " << name << ", the run gave none";
    if (text && expected) ExpectSame(name, ReadFile(dir / name), *text);
  }
  const auto want = ExpectedFiles(dir, got.unformatted);
  for (const auto& [f, text] : want) {
    auto it = got.files.find(f);
    if (it == got.files.end())
      ADD_FAILURE() << "missing output file " << f;
    else
      ExpectSame("files/" + f, text, it->second);
  }
  for (const auto& [f, text] : got.files) {
    if (!want.count(f)) ADD_FAILURE() << "unexpected output file " << f;
  }
}

// Written under another name first: the cases run in parallel processes.
void WriteShared(const fs::path& p, const std::string& text) {
  const fs::path part = p.string() + "." + std::to_string(getpid());
  WriteFile(part, text);
  fs::rename(part, p);
}

void Update(const fs::path& dir, const Outcome& got) {
  for (const auto& [name, text] : got.texts) {
    if (text)
      WriteFile(dir / name, *text);
    else
      fs::remove(dir / name);
  }
  fs::remove_all(dir / "files");
  for (const auto& [f, text] : got.files) {
    const fs::path p = dir / "files" / f;
    const fs::path shared = kShared / p.filename();
    if (fs::exists(shared)) {
      const std::string package = PackageOf(got.files, f);
      const std::string common = ToShared(text, package, got.unformatted);
      if (FromShared(common, package, got.unformatted) == text) {
        if (ReadFile(shared) != common) WriteShared(shared, common);
        fs::create_directories(p.parent_path());
        fs::create_symlink(fs::relative(shared, p.parent_path()), p);
        continue;
      }
    }
    WriteFile(p, text);
  }
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, Case) {
  const fs::path dir = kCases / GetParam();
  const Outcome got = IsGeneratorCase(dir) ? RunGenerator(dir) : RunBinary(dir);
  if (got.texts.empty()) return;  // the case could not run; the failure says why
  if (UpdateMode())
    Update(dir, got);
  else
    Compare(dir, got);
}

auto CaseName = [](const testing::TestParamInfo<std::string>& p) { return ReplaceAll(p.param, "-", "_"); };
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Golden);
INSTANTIATE_TEST_SUITE_P(Local, Golden, testing::ValuesIn(CaseNames(false)), CaseName);
INSTANTIATE_TEST_SUITE_P(Server, Golden, testing::ValuesIn(CaseNames(true)), CaseName);

}  // namespace
}  // namespace mg::golden
