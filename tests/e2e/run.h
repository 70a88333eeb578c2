#pragma once
// Runs of the real binary in a folder of a test, and the real go tool's
// verdict on the package that a run writes.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/mariadb.h"

namespace mg::e2e {

// Runs a copy of the binary in `work` with `config` as its config.yml, to
// which the output folder `outDir` and, unless `config` sets it,
// is_out_func are added, and with the
// command-line arguments `args`; the run must succeed. Without `formatters`
// its PATH holds neither goimports nor gofmt, so the files stay as the tool
// wrote them. Returns what the run left in `work`, outside the output
// folder, besides the binary and its configuration; its standard output and
// error go to `output` when given.
std::vector<std::string> RunModelgen(const std::filesystem::path& work, const std::string& config,
                                     const std::string& outDir = "./model", const std::vector<std::string>& args = {},
                                     std::string* output = nullptr, bool formatters = true);

// The files of the output folder match `want` one to one (each a regular
// expression, in sorted order of the names), and the go tool takes them all
// into the package on every platform (go list), builds it and vets it.
void ExpectWholePackage(const std::filesystem::path& dir, const std::vector<std::string>& want);

// Creates the SQLite file by running `sql` through the sqlite3 shell.
void MakeSQLite(const std::filesystem::path& file, const std::string& sql);

// A MySQL database holding `schema` on the test server, read by a run in a
// fresh folder (`work`, output folder ./model) with `config` added to the
// connection settings, the formatters on PATH or not (RunModelgen). A server
// or schema that fails fails the test.
struct ServerRun {
  testsupport::TempDir tmp{"mg-e2e"};
  std::filesystem::path work = std::filesystem::path(tmp.path()) / "work";
  testsupport::ServerDatabase mysql;
  std::vector<std::string> elsewhere;  // what RunModelgen returned

  // `beforeRun`, when given, runs on the database after the schema and
  // before the binary reads it.
  ServerRun(const std::string& db, const std::string& schema, const std::string& config = "",
            bool formatters = true,
            const std::function<void(const testsupport::ServerDatabase&)>& beforeRun = {});
};

// The config.yml lines that have the binary read database `db` of the test
// server `server` over TCP.
std::string LoginConfig(const testsupport::ServerDatabase& server, const std::string& db);

// Runs `go test` on the package in `dir` and the Go test files of `fixture`
// copied into it, built against the released ORM modules in `modules`
// (testsupport::RealOrmModules()), with the test server's connection string
// for database `db` in the environment variable MG_DSN only, never on a
// command line: the password shows in no process list or output. `params`
// is appended to the connection string ("?parseTime=true"). Returns the exit
// status and the go tool's output.
std::pair<int, std::string> GoTestOverServer(const std::filesystem::path& dir, const std::filesystem::path& fixture,
                                             const std::string& modules, const testsupport::ServerDatabase& server,
                                             const std::string& db, const std::string& params = "");

// Runs `go run .` on the main package of the Go files in `program`, copied
// into `dir` (made when missing), as GoTestOverServer runs its tests.
std::pair<int, std::string> GoRunOverServer(const std::filesystem::path& dir, const std::filesystem::path& program,
                                            const std::string& modules, const testsupport::ServerDatabase& server,
                                            const std::string& db, const std::string& params = "");

}  // namespace mg::e2e
