#pragma once
// The log facade: one line per call on standard error with the local date and
// time in front, coloured by kind when the console supports colours; errors
// are also filed, framed, in hourly error files in "err" beside the executable.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "shared/errors/errors.h"

namespace mg::logsink {

// One argument of a log call, already turned into its text forms: the plain
// form (%v) and whether it is one of the plain kinds (text, error, bool,
// integer, float) which decides "[%v]" versus "[%#v]" with several arguments.
struct Arg {
  std::string text;       // %v form
  std::string detailed;   // %#v form
  bool plain = true;
  Arg(const char* s);
  Arg(std::string s);
  Arg(std::string_view s);
  Arg(const errors::Error& e);
  Arg(bool b);
  Arg(int v);
  Arg(long v);
  Arg(long long v);
  Arg(unsigned v);
  Arg(unsigned long v);
  Arg(unsigned long long v);
  Arg(double v);
};

// The arguments text of a list of arguments (one: as it is; several: each in
// square brackets; none: empty).
std::string GetStr(const std::vector<Arg>& a);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Close() = 0;
  virtual void Debug(const std::vector<Arg>& a) = 0;
  virtual void Debugf(const std::string& text) = 0;  // already formatted
  virtual void Error(const std::vector<Arg>& a) = 0;
  virtual void ErrorString(const std::vector<Arg>& a) = 0;
  virtual void Errorf(const std::string& text) = 0;   // already formatted
  [[noreturn]] virtual void Fatal(const std::vector<Arg>& a) = 0;
  [[noreturn]] virtual void Fatalf(const std::string& text) = 0;  // already formatted
  virtual void Info(const std::vector<Arg>& a) = 0;
  virtual void Infof(const std::string& text) = 0;    // already formatted
  virtual void JSON(const std::vector<nlohmann::ordered_json>& a) = 0;
  virtual void Panic(const std::vector<Arg>& a) = 0;
  virtual void SaveError(const std::string& errstring, const std::string& flag) = 0;
  virtual errors::Error TraceError(const errors::Error& err) = 0;
};

// Start-up, in this order: decide colour support from the environment, then
// create the process-wide logger.
void InitColor();
void Init();
bool ColorSupported();
// For tests: force the colour decision.
void SetColorSupportedForTest(bool on);

// Colour codes by kind.
inline constexpr const char* kInfoColor = "32";
inline constexpr const char* kErrorColor = "97;41";
inline constexpr const char* kDebugColor = "0;36";

// The text as it goes to the console: its control bytes made visible
// (console::Visible) and wrapped in the colour when supported; otherwise with
// every colour sequence removed first, then the rest made visible.
std::string Colorize(const std::string& text, const char* code);
// Removes every ESC '[' [0-9;?]+ 'm' sequence.
std::string StripColor(const std::string& text);

// The error folder: directory of the running executable + "/err".
std::string ErrorDir();

LogSink& Get();

// Package-level forwards to the process-wide logger.
void Info(const Arg& a);
void Error(const Arg& a);
void ErrorString(const Arg& a);
void Debug(const Arg& a);
// An error line, then the process ends at once with status 1; nothing is filed.
[[noreturn]] void Fatal(const Arg& a);
void SaveError(const std::string& errstring, const std::string& flag);
// One information line: the value's indented JSON (five blanks, <>& escaped).
void JSON(const nlohmann::ordered_json& value);

template <typename... T>
void Infof(fmt::format_string<T...> f, T&&... args) {
  Get().Infof(fmt::format(f, std::forward<T>(args)...));
}

// The formatted text as an error line, then the process ends at once with
// status 1; nothing is filed.
template <typename... T>
[[noreturn]] void Fatalf(fmt::format_string<T...> f, T&&... args) {
  Get().Fatalf(fmt::format(f, std::forward<T>(args)...));
  std::abort();  // not reached: the logger's Fatalf ends the process
}

// JSON text with five blanks of indentation per level and <, > and & inside
// texts written as \u003c, \u003e, \u0026.
std::string IndentJSON(const nlohmann::ordered_json& value);

}  // namespace mg::logsink
