/*
 * Turns each finished statement into at most one log entry. StatementLogger::Trace chooses between
 * an error, a slow or a plain entry by level and slow threshold. It makes control bytes in the
 * source, text and error visible, then lays the entry out with or without colour escapes and hands
 * the text to a LogWriter. LineLogWriter puts its prefix and the local timestamp in front, ends
 * the entry with a line feed and passes it to its sink in one call; DefaultLogger wires the two to
 * standard output.
 */
#include "platform/sqldb/stmtlog.h"

#include <ctime>

#include <fmt/format.h>

#include "shared/logsink/console.h"

namespace mg::sqldb {
namespace {

// Colours of the entries when the logger is colourful.
constexpr const char* kReset = "\033[0m";
constexpr const char* kRed = "\033[31m";
constexpr const char* kGreen = "\033[32m";
constexpr const char* kYellow = "\033[33m";
constexpr const char* kMagentaBold = "\033[35;1m";
constexpr const char* kRedBold = "\033[31;1m";
constexpr const char* kBlueBold = "\033[34;1m";

// Shows the threshold in the largest unit that divides it exactly: 200ms is not whole seconds but
// is whole milliseconds, giving "200ms"; 2s gives "2s"; 1.5ms gives "1500000ns".
std::string durationText(std::chrono::nanoseconds d) {
  using namespace std::chrono;
  if (d % seconds(1) == nanoseconds(0)) return fmt::format("{}s", duration_cast<seconds>(d).count());
  if (d % milliseconds(1) == nanoseconds(0)) return fmt::format("{}ms", duration_cast<milliseconds>(d).count());
  return fmt::format("{}ns", d.count());
}

// A negative count means the count is unknown and prints as "-", so -1 becomes "[rows:-]".
std::string rowsText(int64_t rows) { return rows < 0 ? std::string("-") : std::to_string(rows); }

}  // namespace

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
  return buf;
}

LineLogWriter::LineLogWriter(std::string prefix, std::function<void(std::string_view)> sink)
    : prefix_(std::move(prefix)), sink_(std::move(sink)) {}

void LineLogWriter::Print(std::string_view message) {
  std::string entry = prefix_;
  entry += LocalTimestamp();
  entry += ' ';
  entry += message;
  // The line feed is added only when the message lacks one, so a message already ending in '\n' is
  // not followed by an empty line.
  if (entry.empty() || entry.back() != '\n') entry += '\n';
  sink_(entry);
}

StatementLogger::StatementLogger(std::shared_ptr<LogWriter> writer, LoggerConfig config)
    : writer_(std::move(writer)), config_(config) {}

std::shared_ptr<StatementLogger> StatementLogger::WithLevel(LogLevel level) const {
  LoggerConfig c = config_;
  c.level = level;
  // The copy shares the same writer, so entries from both loggers reach the same sink.
  return std::make_shared<StatementLogger>(writer_, c);
}

void StatementLogger::Error(std::string_view rawSource, std::string_view rawMessage) const {
  // Only Silent drops these messages; Error, Warn and Info all write them.
  if (config_.level < LogLevel::Error || !writer_) return;
  const std::string source = console::Visible(rawSource);
  const std::string message = console::Visible(rawMessage);
  if (config_.colorful) {
    writer_->Print(fmt::format("{}{}\n{}[error] {}{}", kMagentaBold, source, kReset + std::string(kRed),
                               message, kReset));
  } else {
    writer_->Print(fmt::format("{}\n[error] {}", source, message));
  }
}

void StatementLogger::Trace(std::string_view rawSource, std::chrono::nanoseconds elapsed,
                            std::string_view rawSQL, int64_t rows, const std::string* rawError) const {
  if (config_.level <= LogLevel::Silent || !writer_) return;
  // Statements and errors quote names from the catalogue: their control
  // bytes are made visible before the entry gets its own layout and colours.
  const std::string source = console::Visible(rawSource);
  const std::string sql = console::Visible(rawSQL);
  const std::string errorText = rawError ? console::Visible(*rawError) : std::string();
  const std::string* error = rawError ? &errorText : nullptr;
  // Nanoseconds become milliseconds shown with three decimals: 1234567ns prints as 1.235ms.
  const double ms = static_cast<double>(elapsed.count()) / 1e6;
  const std::string n = rowsText(rows);
  if (error != nullptr) {
    // Failures are written at every level but Silent, which returned above, and a failed statement
    // is never also reported as slow.
    if (config_.level < LogLevel::Error) return;
    if (config_.colorful) {
      writer_->Print(fmt::format("{}{} {}{}\n{}[{:.3f}ms] {}[rows:{}]{} {}", kGreen, source, kMagentaBold,
                                 *error, kReset + std::string(kYellow), ms, kBlueBold, n, kReset, sql));
    } else {
      writer_->Print(fmt::format("{} {}\n[{:.3f}ms] [rows:{}] {}", source, *error, ms, n, sql));
    }
    return;
  }
  // A zero threshold turns slow reporting off. At Info a slow statement gets only this slow entry,
  // not a second plain one; at Warn, statements under the threshold write nothing.
  if (elapsed > config_.slowThreshold && config_.slowThreshold.count() != 0 &&
      config_.level >= LogLevel::Warn) {
    const std::string slow = "SLOW SQL >= " + durationText(config_.slowThreshold);
    if (config_.colorful) {
      writer_->Print(fmt::format("{}{} {}{}\n{}[{:.3f}ms] {}[rows:{}]{} {}", kGreen, source, kYellow, slow,
                                 kRedBold, ms, kYellow, n, kReset, sql));
    } else {
      writer_->Print(fmt::format("{} {}\n[{:.3f}ms] [rows:{}] {}", source, slow, ms, n, sql));
    }
    return;
  }
  // Only Info writes statements that neither failed nor ran slow.
  if (config_.level >= LogLevel::Info) {
    if (config_.colorful) {
      writer_->Print(fmt::format("{}{}\n{}[{:.3f}ms] {}[rows:{}]{} {}", kGreen, source, kYellow, ms, kBlueBold,
                                 n, kReset, sql));
    } else {
      writer_->Print(fmt::format("{}\n[{:.3f}ms] [rows:{}] {}", source, ms, n, sql));
    }
  }
}

std::shared_ptr<StatementLogger> DefaultLogger() {
  // Entries go to file descriptor 1 behind "\r\n". The config keeps its defaults: level Warn, a
  // 200ms threshold and no colour.
  auto writer = std::make_shared<LineLogWriter>("\r\n", [](std::string_view entry) { console::Write(1, entry); });
  return std::make_shared<StatementLogger>(writer, LoggerConfig{});
}

}  // namespace mg::sqldb
