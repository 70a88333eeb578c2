/*
 * Opens, keeps and closes one SQL connection for each OrmHandle. OnGetDBOrm opens the connection
 * lazily through sqldb::Open and attaches a statement logger on every call, and OnDestoryDB closes
 * it. The move assignment closes its own connection before taking over the other's. Outside
 * development mode the logger comes from GetDBlog, which sends error entries through DbLog into
 * logsink's "sql" files.
 */
#include "shared/ormhandle/ormhandle.h"

#include "data/config/dev.h"
#include "platform/sqldb/mysqldsn.h"
#include "shared/errors/errors.h"
#include "shared/logsink/logsink.h"

namespace mg::ormhandle {

size_t DbLog::Write(std::string_view text) {
  logsink::SaveError(std::string(text), "sql");
  return text.size();
}

OrmHandle& OrmHandle::operator=(OrmHandle&& other) noexcept {
  if (this != &other) {
    // Closes the connection held now through Close before db_ is overwritten, so it is not just
    // dropped by the unique_ptr assignment.
    OnDestoryDB();
    db_ = std::move(other.db_);
    openErr_ = std::move(other.openErr_);
  }
  return *this;
}

sqldb::DB* OrmHandle::OnGetDBOrm(const std::string& dataSourceName) {
  if (!db_) {
    auto opened = sqldb::Open(sqldb::Dialect::MySQL, dataSourceName);
    db_ = std::move(opened.db);
    if (opened.err) {
      openErr_ = errors::Wrap(opened.err, "Got error when connect database:" + sqldb::MaskMySQLDSN(dataSourceName));
      logsink::Error(openErr_);
      return nullptr;
    }
  }
  // This runs on every call, not only after an open, so each call sets the logger for the current
  // mode again.
  if (dev::IsDev()) {
    db_->SetLogger(sqldb::DefaultLogger()->WithLevel(sqldb::LogLevel::Info));
  } else {
    db_->SetLogger(GetDBlog());
  }
  return db_.get();
}

void OrmHandle::OnDestoryDB() {
  if (db_) {
    db_->Close();
    db_.reset();
  }
}

OrmHandle OnInitDBOrm(const std::string& dataSourceName) {
  OrmHandle handle;
  handle.OnGetDBOrm(dataSourceName);
  return handle;
}

std::shared_ptr<sqldb::StatementLogger> GetDBlog() {
  auto writer = std::make_shared<sqldb::LineLogWriter>(
      "\r\n", [log = std::make_shared<DbLog>()](std::string_view entry) { log->Write(entry); });
  sqldb::LoggerConfig config;
  config.slowThreshold = std::chrono::seconds(1);
  config.colorful = false;
  config.level = sqldb::LogLevel::Error;
  return std::make_shared<sqldb::StatementLogger>(writer, config);
}

}  // namespace mg::ormhandle
