#pragma once
// The per-dialect part of the access layer (internal to platform/sqldb).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqldb/sqldb.h"

namespace mg::sqldb {

class Backend {
 public:
  virtual ~Backend() = default;
  // Runs one statement with its bound values. `shown` receives the statement
  // text for the log (values filled in); `count` the rows returned, or the
  // rows changed for a statement without a result, or -1 when unknown.
  // A failure is classed in `failure`; one the database did not answer
  // with counts as Broken.
  virtual errors::Error Exec(std::string_view sql, const std::vector<std::string>& args, Rows& rows,
                             int64_t& count, std::string& shown, Failure& failure) = 0;
  // Tests the connection, connecting first when there is none.
  virtual errors::Error Ping() = 0;
  virtual void Close() = 0;
};

// The connection is tried at once; its error (or the connection string's) is
// returned through `err`, and the backend then retries on every statement.
std::unique_ptr<Backend> NewMySQLBackend(const std::string& dsn, errors::Error& err);
// Opens the existing file read-write; on failure the backend fails every
// statement with the open error.
std::unique_ptr<Backend> NewSQLiteBackend(const std::string& path, errors::Error& err);

// Splits `sql` at its "?" placeholders outside quotes and comments: pieces
// has one more element than there are placeholders.
std::vector<std::string_view> SplitPlaceholders(std::string_view sql);

}  // namespace mg::sqldb
