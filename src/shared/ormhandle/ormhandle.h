#pragma once
// The MySQL reader's grip on the SQL access layer: opens the connection from
// a connection string, chooses the statement log (every statement traced on
// standard output in development mode, otherwise failed statements filed in
// the "sql" error files) and closes the connection again.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sqldb/sqldb.h"
#include "shared/errors/errors.h"

namespace mg::ormhandle {

// Turns each entry of the statement log into one record of the "sql" error
// file of the current hour.
class DbLog : public sqldb::LogWriter {
 public:
  // Files the text; returns the number of bytes given. Never fails.
  size_t Write(std::string_view text);
  void Print(std::string_view entry) override { Write(entry); }
};

class OrmHandle {
 public:
  OrmHandle() = default;
  ~OrmHandle() { OnDestoryDB(); }
  OrmHandle(OrmHandle&&) noexcept = default;
  OrmHandle& operator=(OrmHandle&& other) noexcept;
  OrmHandle(const OrmHandle&) = delete;
  OrmHandle& operator=(const OrmHandle&) = delete;

  // Opens the connection once (a second call keeps the first object) and
  // returns it, or nullptr when the open failed. A failed open is logged as
  // one error line with the password left out of the connection string; the
  // object is kept all the same, and its statements then fail one by one.
  sqldb::DB* OnGetDBOrm(const std::string& dataSourceName);
  // Closes the connection and empties the handle; an empty handle is left alone.
  void OnDestoryDB();
  // The held object, or nullptr when the handle is empty.
  sqldb::DB* DB() const { return db_.get(); }
  // The error of the open, as it was logged; empty when it succeeded.
  const errors::Error& OpenError() const { return openErr_; }

 private:
  std::unique_ptr<sqldb::DB> db_;
  errors::Error openErr_;
};

// A new handle, opened with the given connection string.
OrmHandle OnInitDBOrm(const std::string& dataSourceName);

// The statement log used outside development mode: errors only, slow
// threshold 1 s, no colours, each entry "\r\n" + date and time + " " +
// message + "\n", filed through DbLog.
std::shared_ptr<sqldb::StatementLogger> GetDBlog();

}  // namespace mg::ormhandle
