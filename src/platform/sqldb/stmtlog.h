#pragma once
// The statement log of the SQL access layer: after every statement the
// database object hands the logger where it was sent from, how long it took,
// how many rows it gave and its text, plus the error when it failed. The
// logger decides by its level and slow threshold whether to write an entry,
// and writes it to a writer that the caller supplies.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mg::sqldb {

// Most to least quiet. Error: failed statements only; Warn: also statements
// slower than the threshold; Info: every statement.
enum class LogLevel { Silent = 1, Error = 2, Warn = 3, Info = 4 };

// Receives one finished log entry at a time.
class LogWriter {
 public:
  virtual ~LogWriter() = default;
  virtual void Print(std::string_view entry) = 0;
};

// A line logger in the classic layout: prefix, local date and time
// "YYYY/MM/DD hh:mm:ss", a blank, the message, a line feed (added only when
// the message does not end with one). The whole entry goes to `sink` in one call.
class LineLogWriter : public LogWriter {
 public:
  LineLogWriter(std::string prefix, std::function<void(std::string_view)> sink);
  void Print(std::string_view message) override;

 private:
  std::string prefix_;
  std::function<void(std::string_view)> sink_;
};

struct LoggerConfig {
  std::chrono::nanoseconds slowThreshold{std::chrono::milliseconds(200)};
  bool colorful = false;
  LogLevel level = LogLevel::Warn;
};

class StatementLogger {
 public:
  StatementLogger(std::shared_ptr<LogWriter> writer, LoggerConfig config);

  // The same writer and settings at another level.
  std::shared_ptr<StatementLogger> WithLevel(LogLevel level) const;
  LogLevel Level() const { return config_.level; }

  // A message of the access layer itself (a failed open, say), written at
  // level Error and above: source position, then "[error] " and the message.
  void Error(std::string_view source, std::string_view message) const;

  // One finished statement. rows < 0 means the count is unavailable ("-").
  // Failed:  "<source> <error>\n[<ms>ms] [rows:<n>] <sql>"   (level >= Error)
  // Slow:    "<source> SLOW SQL >= <threshold>\n[...] [rows:<n>] <sql>" (>= Warn)
  // Others:  "<source>\n[...] [rows:<n>] <sql>"              (level Info)
  void Trace(std::string_view source, std::chrono::nanoseconds elapsed, std::string_view sql,
             int64_t rows, const std::string* error) const;

 private:
  std::shared_ptr<LogWriter> writer_;
  LoggerConfig config_;
};

// The default statement log: failed statements and statements slower than
// 200 ms, on standard output, each entry behind "\r\n" and the date.
std::shared_ptr<StatementLogger> DefaultLogger();

// "YYYY/MM/DD hh:mm:ss" of the local clock now.
std::string LocalTimestamp();

}  // namespace mg::sqldb
