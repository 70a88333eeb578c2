#pragma once
// The throwaway test server seen from its command-line client: the settings
// the suite's start script wrote ($MG_MARIADB_DIR/mariadb.env) and one
// database of a test, dropped when this value ends.
#include <filesystem>
#include <map>
#include <string>

#include "support/process.h"

namespace mg::testsupport {

struct ServerDatabase {
  std::map<std::string, std::string> env;  // MG_MYSQL_HOST, _PORT, _USER, _PASSWORD
  std::string db;                          // dropped at the end when not empty

  // The mariadb client for the server, `input` on its standard input.
  Command Client(const std::string& input, const std::filesystem::path& cwd) const;
  // Creates `name` (which becomes `db`) and runs `schema` in it.
  ProcResult Create(const std::string& name, const std::string& schema, const std::filesystem::path& cwd);
  ~ServerDatabase();
};

// The settings of the test server; empty when MG_MARIADB_DIR is not set
// (the test does not run under ctest's server fixture).
std::map<std::string, std::string> ServerSettings();

}  // namespace mg::testsupport
