/*
 * Implements the helpers that run.h declares. RunModelgen copies the binary into the work folder,
 * writes its config.yml and runs it under a fixed environment: no module proxy, and a Go cache and
 * HOME kept beside the folder. It returns whatever the run left outside the output folder.
 * ServerRun creates a database on the test server and then calls RunModelgen. GoTestOverServer and
 * GoRunOverServer share GoOverServer, which copies a Go fixture into place, writes its go.mod and
 * sets the connection string in the process environment for one shell command only.
 */
#include "e2e/run.h"

#include <re2/re2.h>

#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

#include "gen/support.h"
#include "support/files.h"
#include "support/gotool.h"
#include "support/process.h"

namespace mg::e2e {
namespace fs = std::filesystem;
using testsupport::ListFiles;
using testsupport::ProcResult;

std::vector<std::string> RunModelgen(const fs::path& work, const std::string& config, const std::string& outDir,
                                     const std::vector<std::string>& args, std::string* output, bool formatters) {
  // copy_file with no options throws when work/modelgen already exists, so each work folder takes
  // one run.
  fs::copy_file(MG_MODELGEN_BIN, work / "modelgen");
  std::vector<std::string> argv = {(work / "modelgen").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  // Added only when the config leaves it out: a config holding "is_out_func: false" keeps false.
  const bool outFunc = config.find("is_out_func:") == std::string::npos;
  testsupport::WriteFile(work / "config.yml",
                         config + "out_dir: \"" + outDir + "\"\n" + (outFunc ? "is_out_func: true\n" : ""));
  // Sits beside work, not in it, so the cache is never counted among the files the run left. For
  // work /tmp/x/work it is /tmp/x/work-gocache.
  const fs::path goCache = work.parent_path() / (work.filename().string() + "-gocache");
  std::string path = std::getenv("PATH");
  if (!formatters) {
    // An empty folder as the whole PATH: no formatter to be found.
    const fs::path noBin = work.parent_path() / (work.filename().string() + "-nobin");
    fs::create_directories(noBin);
    path = noBin.string();
  }
  const ProcResult r = testsupport::Run(
      {.argv = argv,
       .env = std::map<std::string, std::string>{{"TERM", "dumb"}, {"LANG", "en_US.UTF-8"},
                                                 {"PATH", path}, {"HOME", goCache.string()},
                                                 {"GOFLAGS", "-mod=mod"}, {"GOPROXY", "off"},
                                                 {"GOCACHE", goCache.string()}},
       .cwd = work,
       .mergeOutput = true});
  // A failed run is a test failure, yet the scan below still runs, so its findings show too.
  EXPECT_EQ(0, r.status) << r.out;
  if (output) *output = r.out;
  // These two phrases fail the test even when the run exits with status 0.
  EXPECT_EQ(std::string::npos, r.out.find("such file")) << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("too long")) << r.out;
  // ListFiles names are relative to work, so "./model" normalizes to the prefix "model/".
  const std::string inOutput = fs::path(outDir).lexically_normal().string() + "/";
  std::vector<std::string> elsewhere;
  for (const std::string& f : ListFiles(work)) {
    if (f != "modelgen" && f != "config.yml" && !f.starts_with(inOutput)) elsewhere.push_back(f);
  }
  return elsewhere;
}

void ExpectWholePackage(const fs::path& dir, const std::vector<std::string>& want) {
  const std::vector<std::string> files = ListFiles(dir);
  // This is fatal so the loop never indexes past `want`. Names pair with patterns in the order
  // ListFiles returns them.
  ASSERT_EQ(want.size(), files.size()) << ::testing::PrintToString(files);
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_TRUE(RE2::FullMatch(files[i], want[i])) << files[i] << " is not " << want[i];
    // The limit applies to the whole relative path, not only the last name.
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
  // uniq -c must print exactly one line, so every platform must agree. Each line counts N package
  // files, no ignored files and no test files, where N is the number of listed files.
  EXPECT_TRUE(RE2::FullMatch(lines, " *[0-9]+ " + std::to_string(files.size()) + " 0 0\n")) << lines;
}

void MakeSQLite(const fs::path& file, const std::string& sql) {
  const ProcResult r = testsupport::Run({.argv = {"sqlite3", file.string()}, .input = sql});
  ASSERT_EQ(0, r.status) << r.err;
}

ServerRun::ServerRun(const std::string& db, const std::string& schema, const std::string& config,
                     bool formatters, const std::function<void(const testsupport::ServerDatabase&)>& beforeRun) {
  mysql.env = testsupport::ServerSettings();
  // The constructor reports and returns early, so no run happens and `elsewhere` stays empty.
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
  if (beforeRun) beforeRun(mysql);
  // The run takes no arguments and its output is not kept; any fault it makes shows through
  // RunModelgen's own checks.
  elsewhere = RunModelgen(work, LoginConfig(mysql, db) + config, "./model", {}, nullptr, formatters);
}

std::string LoginConfig(const testsupport::ServerDatabase& server, const std::string& db) {
  const auto& env = server.env;
  // The password and database are quoted for YAML. Type 0 selects MySQL, as in the tests' configs,
  // which use 1 for SQLite.
  return "db_info:\n  host: " + env.at("MG_MYSQL_HOST") + "\n  port: " + env.at("MG_MYSQL_PORT") +
         "\n  username: " + env.at("MG_MYSQL_USER") + "\n  password: \"" + env.at("MG_MYSQL_PASSWORD") +
         "\"\n  database: \"" + db + "\"\n  type: 0\n";
}

namespace {

// Copies the Go files of `fixture` into `dir`, gives it a go.mod over the
// released ORM modules and runs `command` (a go command) there, with the
// test server's connection string for database `db` in MG_DSN only.
std::pair<int, std::string> GoOverServer(const fs::path& dir, const fs::path& fixture, const std::string& modules,
                                         const testsupport::ServerDatabase& server, const std::string& db,
                                         const std::string& params, const std::string& command) {
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(fixture)) {
    // Only top-level .go files are copied; subfolders and other files of the fixture stay behind.
    if (entry.path().extension() == ".go") fs::copy_file(entry.path(), dir / entry.path().filename());
  }
  testsupport::WriteFile(dir / "go.mod", testsupport::RealOrmGoMod("example.com/generated",
                                                                   {testsupport::kRealGorm, testsupport::kRealDatatypes,
                                                                    testsupport::kRealMysqlDriver},
                                                                   modules));
  const auto& env = server.env;
  ::setenv("MG_DSN",
           (env.at("MG_MYSQL_USER") + ":" + env.at("MG_MYSQL_PASSWORD") + "@tcp(" + env.at("MG_MYSQL_HOST") + ":" +
            env.at("MG_MYSQL_PORT") + ")/" + db + params)
               .c_str(),
           1);
  // The folder is single-quoted for the shell, and 2>&1 puts the go tool's errors into the
  // returned text.
  auto result = testsupport::Shell("cd '" + dir.string() + "' && " + gentest::GoEnv() + command + " 2>&1");
  ::unsetenv("MG_DSN");
  return result;
}

}  // namespace

std::pair<int, std::string> GoTestOverServer(const fs::path& dir, const fs::path& fixture, const std::string& modules,
                                             const testsupport::ServerDatabase& server, const std::string& db,
                                             const std::string& params) {
  return GoOverServer(dir, fixture, modules, server, db, params, "go test -count=1 .");
}

std::pair<int, std::string> GoRunOverServer(const fs::path& dir, const fs::path& program, const std::string& modules,
                                            const testsupport::ServerDatabase& server, const std::string& db,
                                            const std::string& params) {
  return GoOverServer(dir, program, modules, server, db, params, "go run .");
}

}  // namespace mg::e2e
