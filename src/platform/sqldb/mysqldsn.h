#pragma once
// The MySQL connection string the configuration builds,
//   user:password@tcp(host:port)/database?param=value&...
// parsed back into its parts, and its masked form for log lines.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "shared/errors/errors.h"

namespace mg::sqldb {

struct MySQLDSN {
  std::string user;
  std::string password;
  std::string net = "tcp";
  std::string host;
  unsigned port = 3306;
  std::string database;
  std::map<std::string, std::string> params;  // after "?", split at "&" and "="
};

// Splits a connection string. The password is everything between the first
// ":" and the last "@" that starts the address ("@tcp("), so it may itself
// hold ":" and "@". The parameters start at the last "?".
// An error names the part that is wrong; it never contains the password.
errors::Error ParseMySQLDSN(std::string_view dsn, MySQLDSN& out);

// The connection string with its password left out: the text between the
// first ":" and the last "@" before the address is dropped, so it reads
// user ":" "@" address and the rest. Without an "@tcp(" address the last "@"
// marks the end of the password; a text with no ":" before that "@" holds no
// password and comes back unchanged.
std::string MaskMySQLDSN(std::string_view dsn);

}  // namespace mg::sqldb
