/*
 * Builds mariadb client commands from the settings in env and runs them through Run; a
 * ServerDatabase creates its database and drops it on destruction.
 */
#include "support/mariadb.h"

#include <cstdlib>

#include "support/files.h"

namespace mg::testsupport {

// The password reaches the client through MYSQL_PWD rather than its arguments, and env.at throws
// when a setting is missing.
Command ServerDatabase::Client(const std::string& input, const std::filesystem::path& cwd) const {
  // UTF-8 whatever the locale: names and texts reach the server as written.
  return {.argv = {"mariadb", "--no-defaults", "--protocol=tcp", "--default-character-set=utf8mb4", "-h",
                   env.at("MG_MYSQL_HOST"), "-P", env.at("MG_MYSQL_PORT"), "-u", env.at("MG_MYSQL_USER")},
          .env = std::map<std::string, std::string>{{"PATH", std::getenv("PATH")},
                                                    {"MYSQL_PWD", env.at("MG_MYSQL_PASSWORD")}},
          .cwd = cwd,
          .input = input};
}

ProcResult ServerDatabase::Create(const std::string& name, const std::string& schema,
                                  const std::filesystem::path& cwd) {
  // db is set before the run, so even a failed create leads to a DROP DATABASE IF EXISTS at
  // destruction.
  db = name;
  return Run(Client("CREATE DATABASE `" + db + "`;\nUSE `" + db + "`;\n" + schema, cwd));
}

ServerDatabase::~ServerDatabase() {
  if (!db.empty()) Run(Client("DROP DATABASE IF EXISTS `" + db + "`;\n", "/"));
}

std::map<std::string, std::string> ServerSettings() {
  const char* dir = std::getenv("MG_MARIADB_DIR");
  if (!dir) return {};
  return ReadEnvFile(std::filesystem::path(dir) / "mariadb.env");
}

}  // namespace mg::testsupport
