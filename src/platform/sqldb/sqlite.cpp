// The SQLite dialect over the SQLite C API.
#include <sqlite3.h>

#include <memory>

#include <fmt/format.h>

#include "platform/sqldb/backend.h"

namespace mg::sqldb {
namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
struct SqliteFree {
  void operator()(char* p) const { sqlite3_free(p); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

errors::Error sqliteError(sqlite3* db) { return errors::New(sqlite3_errmsg(db)); }

// The statement's error, classed: SQLITE_ERROR is SQLite's answer about the
// statement itself (no such table, no such module); every other result
// (busy, locked, I/O error, corrupt, not a database, out of memory) says
// the file could not be read.
errors::Error statementError(sqlite3* db, Failure& failure) {
  failure = (sqlite3_extended_errcode(db) & 0xff) == SQLITE_ERROR ? Failure::Refused : Failure::Broken;
  return sqliteError(db);
}

class SQLiteBackend : public Backend {
 public:
  SQLiteBackend(const std::string& path, errors::Error& err) {
    sqlite3* raw = nullptr;
    // Read-write, so that SQLite can roll back a hot journal left by a
    // crashed writer; never created: a mistyped path is a failed open, not
    // a new empty database beside the real one.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
      openErr_ = db ? sqliteError(db.get()) : errors::New(sqlite3_errstr(rc));
      err = openErr_;
      return;
    }
    sqlite3_busy_timeout(db.get(), 5000);
    db_ = std::move(db);
  }

  errors::Error Exec(std::string_view sql, const std::vector<std::string>& args, Rows& rows, int64_t& count,
                     std::string& shown, Failure& failure) override {
    count = -1;
    if (!db_) return openErr_ ? openErr_ : errors::New("sql: database is closed");
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
      return statementError(db_.get(), failure);
    }
    StmtPtr stmt(raw);
    if (!stmt) {  // only blanks or comments
      rows = Rows();
      count = 0;
      return {};
    }
    const int want = sqlite3_bind_parameter_count(stmt.get());
    if (want != static_cast<int>(args.size())) {
      return errors::New(fmt::format("sql: expected {} arguments, got {}", want, args.size()));
    }
    for (size_t i = 0; i < args.size(); ++i) {
      if (sqlite3_bind_text(stmt.get(), static_cast<int>(i + 1), args[i].data(), static_cast<int>(args[i].size()),
                            SQLITE_TRANSIENT) != SQLITE_OK) {
        return sqliteError(db_.get());
      }
    }
    if (std::unique_ptr<char, SqliteFree> expanded(sqlite3_expanded_sql(stmt.get())); expanded) {
      shown = expanded.get();
    }
    const int ncols = sqlite3_column_count(stmt.get());
    std::vector<std::string> columns;
    columns.reserve(ncols);
    for (int i = 0; i < ncols; ++i) {
      const char* name = sqlite3_column_name(stmt.get(), i);
      columns.emplace_back(name ? name : "");
    }
    std::vector<std::vector<Cell>> data;
    for (;;) {
      const int rc = sqlite3_step(stmt.get());
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) return statementError(db_.get(), failure);
      std::vector<Cell> cells(ncols);
      for (int i = 0; i < ncols; ++i) {
        if (sqlite3_column_type(stmt.get(), i) == SQLITE_NULL) continue;
        const void* blob = sqlite3_column_blob(stmt.get(), i);
        const int len = sqlite3_column_bytes(stmt.get(), i);
        cells[i].emplace(blob ? static_cast<const char*>(blob) : "", static_cast<size_t>(len));
      }
      data.push_back(std::move(cells));
    }
    count = ncols > 0 ? static_cast<int64_t>(data.size()) : static_cast<int64_t>(sqlite3_changes(db_.get()));
    rows = Rows(std::move(columns), std::move(data));
    return {};
  }

  // The file is opened by sqlite3_open_v2 itself; its content
  // is first read by a statement, so a file that is not a database shows up
  // as a failed statement, not as a failed open.
  errors::Error Ping() override {
    if (!db_) return openErr_ ? openErr_ : errors::New("sql: database is closed");
    return {};
  }

  void Close() override { db_.reset(); }

 private:
  DbPtr db_;
  errors::Error openErr_;
};

}  // namespace

std::unique_ptr<Backend> NewSQLiteBackend(const std::string& path, errors::Error& err) {
  return std::make_unique<SQLiteBackend>(path, err);
}

}  // namespace mg::sqldb
