// The MySQL dialect over the MariaDB C client.
#include <mysql.h>

#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "platform/sqldb/backend.h"
#include "platform/sqldb/mysqldsn.h"

namespace mg::sqldb {
namespace {

struct MysqlCloser {
  void operator()(MYSQL* m) const { mysql_close(m); }
};
struct ResultFreer {
  void operator()(MYSQL_RES* r) const { mysql_free_result(r); }
};
using MysqlPtr = std::unique_ptr<MYSQL, MysqlCloser>;
using ResultPtr = std::unique_ptr<MYSQL_RES, ResultFreer>;

// Something that accepts the connection and never speaks (another service
// on the port, a firewall that drops packets) must not hold the run forever.
// Connecting, the server's greeting and the log-in included, has 10 seconds;
// after that each single read or write of a statement has 60 seconds, which
// a schema query on a healthy server never comes near.
constexpr unsigned kConnectTimeoutSeconds = 10;
constexpr unsigned kAnswerTimeoutSeconds = 60;

void libraryInit() {
  static std::once_flag once;
  std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

// The client's error with its code, e.g. "Error 1045 (28000): Access denied ...".
errors::Error clientError(MYSQL* m) {
  return errors::New(fmt::format("Error {} ({}): {}", mysql_errno(m), mysql_sqlstate(m), mysql_error(m)));
}

// The character set to ask the server for. MySQL's "utf8" holds only
// three-byte characters, so four-byte ones (emoji, rare CJK) in comments
// would come back as "?": utf8mb4 is asked for in its place.
std::string charsetOf(const MySQLDSN& dsn) {
  auto it = dsn.params.find("charset");
  if (it == dsn.params.end() || it->second.empty()) return "utf8mb4";
  std::string cs = it->second.substr(0, it->second.find(','));
  if (cs == "utf8" || cs == "utf8mb3") return "utf8mb4";
  return cs;
}

class MySQLBackend : public Backend {
 public:
  MySQLBackend(const std::string& dsn, errors::Error& err) {
    libraryInit();
    dsnErr_ = ParseMySQLDSN(dsn, dsn_);
    if (dsnErr_) {
      err = dsnErr_;
      return;
    }
    err = connect();
  }

  errors::Error Exec(std::string_view sql, const std::vector<std::string>& args, Rows& rows, int64_t& count,
                     std::string& shown, Failure& failure) override {
    count = -1;
    if (auto err = ensureConnected()) return err;
    MYSQL* m = conn_.get();
    // Bound values are sent inside the statement text as escaped string
    // literals (escaping follows the connection's character set and the
    // server's NO_BACKSLASH_ESCAPES mode), which saves the round trips of
    // server-side prepared statements.
    if (args.empty()) {
      shown.assign(sql);
    } else {
      const auto pieces = SplitPlaceholders(sql);
      if (pieces.size() != args.size() + 1) {
        return errors::New(fmt::format("sql: expected {} arguments, got {}", pieces.size() - 1, args.size()));
      }
      shown.clear();
      std::string buf;
      for (size_t i = 0; i < args.size(); ++i) {
        shown += pieces[i];
        buf.resize(args[i].size() * 2 + 1);
        const unsigned long len = mysql_real_escape_string(m, buf.data(), args[i].data(), args[i].size());
        shown += '\'';
        shown.append(buf.data(), len);
        shown += '\'';
      }
      shown += pieces.back();
    }
    if (mysql_real_query(m, shown.data(), shown.size()) != 0) {
      return failed(&failure);
    }
    ResultPtr res(mysql_store_result(m));
    if (!res) {
      if (mysql_field_count(m) != 0) return failed(&failure);
      const my_ulonglong affected = mysql_affected_rows(m);
      count = affected == static_cast<my_ulonglong>(-1) ? -1 : static_cast<int64_t>(affected);
      rows = Rows();
      return {};
    }
    const unsigned nfields = mysql_num_fields(res.get());
    MYSQL_FIELD* fields = mysql_fetch_fields(res.get());
    std::vector<std::string> columns;
    columns.reserve(nfields);
    for (unsigned i = 0; i < nfields; ++i) columns.emplace_back(fields[i].name, fields[i].name_length);
    std::vector<std::vector<Cell>> data;
    data.reserve(mysql_num_rows(res.get()));
    while (MYSQL_ROW row = mysql_fetch_row(res.get())) {
      const unsigned long* lengths = mysql_fetch_lengths(res.get());
      std::vector<Cell> cells(nfields);
      for (unsigned i = 0; i < nfields; ++i) {
        if (row[i] != nullptr) cells[i].emplace(row[i], lengths[i]);
      }
      data.push_back(std::move(cells));
    }
    count = static_cast<int64_t>(data.size());
    rows = Rows(std::move(columns), std::move(data));
    return {};
  }

  errors::Error Ping() override {
    if (auto err = ensureConnected()) return err;
    if (mysql_ping(conn_.get()) != 0) return failed();
    return {};
  }

  void Close() override { conn_.reset(); }

 private:
  errors::Error connect() {
    MysqlPtr m(mysql_init(nullptr));
    if (!m) return errors::New("mysql: out of memory");
    const std::string charset = charsetOf(dsn_);
    const unsigned protocol = MYSQL_PROTOCOL_TCP;
    const my_bool off = 0;
    const unsigned connectTimeout = kConnectTimeoutSeconds;
    const unsigned answerTimeout = kAnswerTimeoutSeconds;
    mysql_optionsv(m.get(), MYSQL_SET_CHARSET_NAME, charset.c_str());
    mysql_optionsv(m.get(), MYSQL_OPT_PROTOCOL, &protocol);
    mysql_optionsv(m.get(), MYSQL_OPT_LOCAL_INFILE, &off);
    mysql_optionsv(m.get(), MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_optionsv(m.get(), MYSQL_OPT_READ_TIMEOUT, &answerTimeout);
    mysql_optionsv(m.get(), MYSQL_OPT_WRITE_TIMEOUT, &answerTimeout);
    if (!mysql_real_connect(m.get(), dsn_.host.c_str(), dsn_.user.c_str(), dsn_.password.c_str(),
                            dsn_.database.empty() ? nullptr : dsn_.database.c_str(), dsn_.port, nullptr, 0)) {
      connectErr_ = clientError(m.get());
      return connectErr_;
    }
    conn_ = std::move(m);
    return {};
  }

  // A backend without a live connection connects again before the next
  // statement (after a lost connection). A connection attempt that failed is
  // not made again: each later statement fails at once with its reason, so a
  // server that never answers costs one connect time limit, not one per
  // statement.
  errors::Error ensureConnected() {
    if (dsnErr_) return dsnErr_;
    if (conn_) return {};
    if (connectErr_) return connectErr_;
    return connect();
  }

  // The statement's error; a lost connection is dropped so that the next
  // statement connects afresh. The client's own errors (codes 2000 to 2999:
  // lost connection, server gone, time limits) say the connection failed;
  // every other code is the server's answer to this statement.
  errors::Error failed(Failure* failure = nullptr) {
    MYSQL* m = conn_.get();
    errors::Error err = clientError(m);
    const unsigned code = mysql_errno(m);
    if (failure) *failure = code >= 2000 && code <= 2999 ? Failure::Broken : Failure::Refused;
    if (code == 2006 /* server gone away */ || code == 2013 /* lost connection */) conn_.reset();
    return err;
  }

  MySQLDSN dsn_;
  errors::Error dsnErr_;
  errors::Error connectErr_;  // the failed connection attempt, if one failed
  MysqlPtr conn_;
};

}  // namespace

std::unique_ptr<Backend> NewMySQLBackend(const std::string& dsn, errors::Error& err) {
  return std::make_unique<MySQLBackend>(dsn, err);
}

}  // namespace mg::sqldb
