#pragma once
// A thin SQL access layer over the MariaDB C client and the SQLite C API:
// open a database from its data-source text (testing the connection at once),
// run a raw statement with bound values, read the rows as texts by exact
// result-column name, close. Every statement goes through the statement log.
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sqldb/stmtlog.h"
#include "shared/errors/errors.h"

namespace mg::sqldb {

enum class Dialect {
  MySQL,   // data source: user:password@tcp(host:port)/database?params
  SQLite,  // data source: the path of an existing database file
};

// One result cell: absent for SQL NULL.
using Cell = std::optional<std::string>;

// The rows of one statement, all values as text.
class Rows {
 public:
  Rows() = default;
  Rows(std::vector<std::string> columns, std::vector<std::vector<Cell>> rows)
      : columns_(std::move(columns)), rows_(std::move(rows)) {}

  const std::vector<std::string>& Columns() const { return columns_; }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const std::vector<Cell>& operator[](size_t row) const { return rows_[row]; }
  // Index of the first result column with exactly this name (case-sensitive).
  std::optional<size_t> ColumnIndex(std::string_view name) const;

 private:
  std::vector<std::string> columns_;
  std::vector<std::vector<Cell>> rows_;
};

// How a statement failed.
enum class Failure {
  None,
  // The database answered and refused this one statement (a view over a
  // dropped table, a missing privilege, a virtual table whose module is not
  // loaded): the connection or file is sound and other statements may work.
  Refused,
  // The connection or the file failed under it (lost connection, server
  // gone, a time limit, a reconnect refused; busy, locked, I/O error,
  // corrupt, not a database, out of memory): what the database holds can no
  // longer be read whole.
  Broken,
};

struct Result {
  Rows rows;
  errors::Error err;  // empty on success
  Failure failure = Failure::None;
  bool ok() const { return err.empty(); }
  bool broken() const { return failure == Failure::Broken; }
};

// Opening settings. Without a logger the default one (failed and slow
// statements on standard output) is used.
struct Options {
  std::shared_ptr<StatementLogger> logger;
};

class Backend;  // one per dialect, in the .cpp files

class DB {
 public:
  explicit DB(std::unique_ptr<Backend> backend, std::shared_ptr<StatementLogger> logger);
  ~DB();
  DB(const DB&) = delete;
  DB& operator=(const DB&) = delete;

  // Runs one statement. Each "?" outside quotes and comments is a bound
  // value, taken from `args` in order. Failures come back in the result and
  // go to the statement log, with the caller's source position.
  Result Raw(std::string_view sql, const std::vector<std::string>& args = {},
             std::source_location where = std::source_location::current());

  // Checks that the connection answers (reconnecting when it was lost).
  errors::Error Ping();

  void SetLogger(std::shared_ptr<StatementLogger> logger);
  const std::shared_ptr<StatementLogger>& Logger() const { return logger_; }

  // Closes the connection; later statements fail. Safe to call twice.
  void Close();

 private:
  std::unique_ptr<Backend> backend_;
  std::shared_ptr<StatementLogger> logger_;
};

struct OpenResult {
  std::unique_ptr<DB> db;  // always set: after a failed open every statement fails
  errors::Error err;       // empty when the connection test passed
};

// Opens the database and tests the connection. A failed open is also
// reported to the statement log ("failed to initialize database, got error ...").
OpenResult Open(Dialect dialect, const std::string& dataSource, Options options = {},
                std::source_location where = std::source_location::current());

// "file:line" of a source position, as the statement log shows it (files
// under the source tree named from "src/" on).
std::string SourcePosition(const std::source_location& where);

// Filling records from rows by exact result-column name: result columns
// without a field are skipped, a field without a result column and a NULL
// cell leave the field as it was.
template <typename T>
struct Field {
  std::string column;
  std::variant<std::string T::*, std::optional<std::string> T::*, int64_t T::*> member;
  Field(std::string c, std::string T::*m) : column(std::move(c)), member(m) {}
  Field(std::string c, std::optional<std::string> T::*m) : column(std::move(c)), member(m) {}
  Field(std::string c, int64_t T::*m) : column(std::move(c)), member(m) {}
};

// Integer text to int64_t; false when it is not a whole decimal number.
bool ParseInt(std::string_view text, int64_t& out);

template <typename T>
std::vector<T> Scan(const Rows& rows, std::initializer_list<Field<T>> fields) {
  std::vector<std::pair<size_t, const Field<T>*>> bound;
  for (const auto& f : fields) {
    if (auto idx = rows.ColumnIndex(f.column)) bound.emplace_back(*idx, &f);
  }
  std::vector<T> out(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    for (const auto& [idx, f] : bound) {
      const Cell& cell = rows[r][idx];
      if (!cell) continue;
      if (auto m = std::get_if<std::string T::*>(&f->member)) {
        out[r].*(*m) = *cell;
      } else if (auto m = std::get_if<std::optional<std::string> T::*>(&f->member)) {
        out[r].*(*m) = *cell;
      } else if (auto m = std::get_if<int64_t T::*>(&f->member)) {
        int64_t v = 0;
        if (ParseInt(*cell, v)) out[r].*(*m) = v;
      }
    }
  }
  return out;
}

// The identifier in backticks, each backtick inside doubled.
std::string QuoteMySQLIdentifier(std::string_view name);
// The text as an SQL string literal: in single quotes, each one inside doubled.
std::string QuoteSQLString(std::string_view text);

}  // namespace mg::sqldb
