/*
 * Implements the access layer. DB hands each statement to the dialect backend chosen in Open,
 * times it and passes the result to the statement logger. Open returns a DB even when the backend
 * reported an error, so later statements fail through the backend. SplitPlaceholders finds the "?"
 * markers a backend fills from Raw's args.
 */
#include "platform/sqldb/sqldb.h"

#include <charconv>

#include <fmt/format.h>

#include "platform/sqldb/backend.h"

namespace mg::sqldb {

std::optional<size_t> Rows::ColumnIndex(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i] == name) return i;
  }
  return std::nullopt;
}

bool ParseInt(std::string_view text, int64_t& out) {
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Only a full decimal integer counts: "12" gives 12, while " 12", "+12", "12a" and "" are
  // rejected and out is left as it was.
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return false;
  out = v;
  return true;
}

std::string SourcePosition(const std::source_location& where) {
  // Our own sources are named from "src/" on, without the build machine's folders.
  std::string_view file = where.file_name();
  // E.g. "/build/proj/src/data/x.cpp" becomes "src/data/x.cpp"; rfind takes the last "/src/", and
  // a path without one is kept whole.
  if (const size_t src = file.rfind("/src/"); src != std::string_view::npos) file.remove_prefix(src + 1);
  return fmt::format("{}:{}", file, where.line());
}

std::string QuoteMySQLIdentifier(std::string_view name) {
  std::string out = "`";
  for (char c : name) {
    if (c == '`') out += '`';
    out += c;
  }
  out += '`';
  return out;
}

std::string QuoteSQLString(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

// MySQL's lexical rules: "-- " needs a blank after the dashes, "#" also
// starts a comment.
std::vector<std::string_view> SplitPlaceholders(std::string_view sql) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  size_t i = 0;
  const size_t n = sql.size();
  auto skipQuoted = [&](char quote) {
    // i is at the opening quote; a doubled quote stays inside, and in string
    // literals a backslash takes the next character along.
    ++i;
    while (i < n) {
      if (sql[i] == '\\' && quote != '`' && i + 1 < n) {
        i += 2;
        continue;
      }
      if (sql[i] == quote) {
        // A doubled quote, as in 'it''s', stays inside the text; an unclosed quote runs to the
        // end, so no "?" after it is a placeholder.
        if (i + 1 < n && sql[i + 1] == quote) {
          i += 2;
          continue;
        }
        ++i;
        return;
      }
      ++i;
    }
  };
  while (i < n) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`') {
      skipQuoted(c);
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-' &&
               (i + 2 == n || sql[i + 2] == ' ' || sql[i + 2] == '\t' || sql[i + 2] == '\n')) {
      while (i < n && sql[i] != '\n') ++i;
    } else if (c == '#') {
      while (i < n && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const size_t end = sql.find("*/", i + 2);
      i = end == std::string_view::npos ? n : end + 2;
    } else if (c == '?') {
      // E.g. "a=? AND b=?" gives "a=", " AND b=" and "", three pieces for two placeholders; the
      // push after the loop adds the last piece even when it is empty.
      pieces.push_back(sql.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  pieces.push_back(sql.substr(start));
  return pieces;
}

DB::DB(std::unique_ptr<Backend> backend, std::shared_ptr<StatementLogger> logger)
    : backend_(std::move(backend)), logger_(std::move(logger)) {}

DB::~DB() { Close(); }

Result DB::Raw(std::string_view sql, const std::vector<std::string>& args, std::source_location where) {
  Result res;
  int64_t count = -1;
  std::string shown;
  const auto start = std::chrono::steady_clock::now();
  if (!backend_) {
    res.err = errors::New("sql: database is closed");
  } else {
    res.err = backend_->Exec(sql, args, res.rows, count, shown, res.failure);
  }
  // An error the backend did not class, such as the closed-database one, counts as Broken, so
  // callers end the read instead of passing over one table.
  if (res.err && res.failure == Failure::None) res.failure = Failure::Broken;
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (logger_) {
    // When the backend set no text (closed database, or failure before the statement was built),
    // the log shows the statement with its "?" marks.
    if (shown.empty()) shown = std::string(sql);
    const std::string errText = res.err ? res.err.Message() : std::string();
    logger_->Trace(SourcePosition(where), std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed), shown,
                   count, res.err ? &errText : nullptr);
  }
  return res;
}

errors::Error DB::Ping() {
  if (!backend_) return errors::New("sql: database is closed");
  return backend_->Ping();
}

void DB::SetLogger(std::shared_ptr<StatementLogger> logger) { logger_ = std::move(logger); }

void DB::Close() {
  if (backend_) {
    backend_->Close();
    backend_.reset();
  }
}

OpenResult Open(Dialect dialect, const std::string& dataSource, Options options, std::source_location where) {
  auto logger = options.logger ? options.logger : DefaultLogger();
  errors::Error err;
  std::unique_ptr<Backend> backend = dialect == Dialect::MySQL ? NewMySQLBackend(dataSource, err)
                                                                : NewSQLiteBackend(dataSource, err);
  OpenResult out;
  // The DB is made even when err is set: the backend keeps its error and fails later statements
  // with it.
  out.db = std::make_unique<DB>(std::move(backend), logger);
  if (err) {
    logger->Error(SourcePosition(where), "failed to initialize database, got error " + err.Message());
    out.err = err;
  }
  return out;
}

}  // namespace mg::sqldb
