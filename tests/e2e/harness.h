#pragma once
// Helpers of the end-to-end runner: running a program with a given
// environment, working directory and standard input, and small file tools.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mg::e2e {

struct ProcResult {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out;
  std::string err;
};

// Runs argv[0] (looked up through PATH when it holds no "/") with exactly the
// given environment, in `cwd`, with `input` on its standard input.
ProcResult RunProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                      const std::filesystem::path& cwd, const std::string& input = "");

std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& text);

// Every regular file under dir, as paths relative to it, sorted.
std::vector<std::string> ListFiles(const std::filesystem::path& dir);

// Replaces every occurrence of `from` in `s` by `to`.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to);

// Replaces the "YYYY/MM/DD hh:mm:ss " prefix at the start of every line by
// "<time> ".
std::string MaskTimes(const std::string& s);

// KEY=VALUE lines of a file.
std::map<std::string, std::string> ReadEnvFile(const std::filesystem::path& p);

// The settings of the test server (from $MG_MARIADB_DIR/mariadb.env), and a
// database on it that lives as long as this value: create() makes it, the
// destructor drops it.
struct MySQL {
  std::map<std::string, std::string> env;
  std::string db;

  std::map<std::string, std::string> clientEnv() const;
  std::vector<std::string> client() const;
  // Creates the database `db` and runs `schema` in it (a test failure when
  // the client fails).
  void create(const std::string& schema, const std::filesystem::path& cwd);
  ~MySQL();
};

}  // namespace mg::e2e
