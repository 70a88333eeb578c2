/*
 * Implements the log facade: Get lazily creates one stdLog, which turns each call into a single
 * timestamped, coloured, control-escaped line on standard error through console::Write. Error
 * texts are also appended to hourly files under ErrorDir by errDeal, which resolves and creates
 * that directory once on first use; panics go to a file per day and process. Arg converts each
 * argument to text when it is built, and GetStr joins several of them in brackets. Colour support
 * is decided from TERM, ConEmuANSI and ANSICON and cached in g_color.
 */
#include "shared/logsink/logsink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>

#include "data/config/dev.h"
#include "shared/errors/fatal.h"
#include "shared/logsink/console.h"
#include "shared/logsink/jsontext.h"
#include "shared/tools/tools.h"

namespace mg::logsink {
namespace {

using tools::WriteAll;

std::tm localNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // localtime_r fills the caller's tm instead of a shared static buffer.
  localtime_r(&t, &tm);
  return tm;
}

std::string formatTime(const std::tm& tm, const char* pattern) {
  char buf[64];
  // strftime returns 0 when the result would not fit in 64 bytes, which gives an empty string.
  size_t n = std::strftime(buf, sizeof buf, pattern, &tm);
  return std::string(buf, n);
}

// Go's %v form of a float: the shortest digits that read back as the same
// value, in exponent form when the exponent is below -4 or at least 21.
std::string formatFloat(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  char buf[64];
  // Without a precision, to_chars gives the shortest digits that read back exactly; the exponent
  // read after 'e' picks the form. 1234.5 gives "1.2345e+03", exponent 3, so the fixed form
  // "1234.5" is returned; 0.00001 gives exponent -5 and stays "1e-05".
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  auto e = sci.find('e');
  int exp = std::atoi(sci.c_str() + e + 1);
  if (exp < -4 || exp >= 21) {
    std::string mant = sci.substr(0, e);
    std::string digits = std::to_string(exp < 0 ? -exp : exp);
    // The exponent has at least two digits: 21 becomes "e+21", -5 becomes "e-05".
    if (digits.size() < 2) digits = "0" + digits;
    return mant + "e" + (exp < 0 ? "-" : "+") + digits;
  }
  res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

// Empty until InitColor or the first ColorSupported call decides it.
std::optional<bool> g_color;

bool decideColor() {
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  std::string term = env("TERM");
  // Any TERM containing "xterm" counts, such as "xterm-256color".
  if (term.find("xterm") != std::string::npos) return true;
  if (term == "screen-256color" || term == "tmux-256color" || term == "rxvt-unicode-256color") {
    return true;
  }
  if (env("ConEmuANSI") == "ON") return true;
  // ANSICON set to any non-empty value turns colour on.
  return !env("ANSICON").empty();
}

// The console logger; owns the error files through errDeal.
class errDeal {
 public:
  void SaveError(const std::string& errstring, const std::string& flag) {
    initPath();
    std::tm now = localNow();
    // One file per flag and hour: flag "err" during hour 14 appends to err_<date>_14.log, and
    // O_APPEND keeps successive records whole at the end.
    std::string name = _path + "/" + flag + "_" + formatTime(now, "%Y-%m-%d_%H") + ".log";
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    // When the file cannot be opened the record is dropped; callers such as Errorf have already
    // written the console line.
    if (fd < 0) return;
    WriteAll(fd, headLine(now));
    WriteAll(fd, errstring + "\r\n");
    WriteAll(fd, errors::CurrentStackText(1) + "\r\n");
    WriteAll(fd, std::string(kEndLine) + "\r\n");
    ::close(fd);
  }

  void Panic(const std::string& text) {
    initPath();
    std::tm now = localNow();
    char pid[32];
    // The process id in lower-case hex makes the panic file unique per day and process.
    std::snprintf(pid, sizeof pid, "%x", static_cast<unsigned>(::getpid()));
    std::string name = _path + "/panic_" + formatTime(now, "%Y-%m-%d") + "-" + pid + ".log";
    // The operands "panic to file " and the file name, joined by one blank.
    console::Write(1, console::Visible("panic to file  " + name + "\n"));
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return;
    WriteAll(fd, headLine(now));
    WriteAll(fd, text);
    WriteAll(fd, kEndLine);
    ::close(fd);
  }

 private:
  static constexpr const char* kEndLine =
      "=========================end=========================";

  // Twenty-five '=' on each side of the local time, then a blank and CR LF.
  static std::string headLine(const std::tm& now) {
    const std::string bar(25, '=');
    return bar + formatTime(now, "%Y-%m-%d %H:%M:%S") + " " + bar + " \r\n";
  }

  void initPath() {
    // call_once makes concurrent first callers resolve and create the directory once; a creation
    // failure surfaces only later, when open fails and the record is dropped.
    std::call_once(once, [this] {
      _path = ErrorDir();
      std::error_code ec;
      std::filesystem::create_directories(_path, ec);
    });
  }

  std::once_flag once;
  std::string _path;
};

class stdLog final : public LogSink {
 public:
  void Close() override {}

  void Debug(const std::vector<Arg>& a) override {
    // Debug lines appear only when dev::IsDev is true.
    if (dev::IsDev()) line(GetStr(a), kDebugColor, true);
  }
  void Debugf(const std::string& text) override {
    if (dev::IsDev()) line(text, kDebugColor, true);
  }
  // The error line, then the same text filed under "err".
  void Error(const std::vector<Arg>& a) override { Errorf(GetStr(a)); }
  // Console only and never filed; a line feed is added only when the text lacks one.
  void ErrorString(const std::vector<Arg>& a) override { line(GetStr(a), kErrorColor, false); }
  void Errorf(const std::string& text) override {
    line(text, kErrorColor, true);
    // The file gets the Visible form without colour, so no raw control byte reaches it.
    deal_.SaveError(console::Visible(text), "err");
  }
  [[noreturn]] void Fatal(const std::vector<Arg>& a) override { fatal(GetStr(a)); }
  [[noreturn]] void Fatalf(const std::string& text) override { fatal(text); }
  void Info(const std::vector<Arg>& a) override { line(GetStr(a), kInfoColor, true); }
  void Infof(const std::string& text) override { line(text, kInfoColor, true); }
  void JSON(const std::vector<nlohmann::ordered_json>& a) override {
    for (const auto& v : a) line(IndentJSON(v), kInfoColor, true);
  }
  void Panic(const std::vector<Arg>& a) override { deal_.Panic(GetStr(a)); }
  void SaveError(const std::string& errstring, const std::string& flag) override {
    deal_.SaveError(errstring, flag);
  }
  errors::Error TraceError(const errors::Error& err) override {
    // The console shows only the cause, while the file gets the full %v form of err; the caller
    // gets err with a stack attached.
    line(GetStr({Arg(errors::Cause(err))}), kErrorColor, true);
    deal_.SaveError(console::Visible(GetStr({Arg(err)})), "err");
    return errors::WithStack(err);
  }

 private:
  // One console line: date and time, the coloured text, LF; one write.
  static void line(const std::string& text, const char* code, bool alwaysLF) {
    std::string out = formatTime(localNow(), "%Y/%m/%d %H:%M:%S") + " " + Colorize(text, code);
    // With alwaysLF false, "done\n" keeps its single line feed; coloured text ends in the reset
    // code "m", so it always gets one.
    if (alwaysLF || out.empty() || out.back() != '\n') out += '\n';
    console::Write(2, out);
  }

  // The error line (its line feed only when the text has none), then exit 1.
  // The terminal interface, when open, is restored first, so the line and
  // the lines it held back reach a usable terminal.
  [[noreturn]] static void fatal(const std::string& text) {
    fatal::RunClosers();
    line(text, kErrorColor, false);
    std::fflush(nullptr);
    std::exit(1);
  }

  errDeal deal_;
};

// Created by Init, or lazily by Get.
std::unique_ptr<LogSink> g_log;

}  // namespace

// A null pointer becomes the text "<nil>".
Arg::Arg(const char* s) : text(s ? s : "<nil>"), detailed(text) {}
Arg::Arg(std::string s) : text(std::move(s)), detailed(text) {}
Arg::Arg(std::string_view s) : text(s), detailed(text) {}
Arg::Arg(const errors::Error& e) : text(errors::Format(e, 'v')), detailed(text) {}
Arg::Arg(bool b) : text(b ? "true" : "false"), detailed(text) {}
Arg::Arg(int v) : text(std::to_string(v)), detailed(text) {}
Arg::Arg(long v) : text(std::to_string(v)), detailed(text) {}
Arg::Arg(long long v) : text(std::to_string(v)), detailed(text) {}
Arg::Arg(unsigned v) : text(std::to_string(v)), detailed(text) {}
Arg::Arg(unsigned long v) : text(std::to_string(v)), detailed(text) {}
Arg::Arg(unsigned long long v) : text(std::to_string(v)), detailed(text) {}
Arg::Arg(double v) : text(formatFloat(v)), detailed(text) {}

std::string GetStr(const std::vector<Arg>& a) {
  if (a.empty()) return {};
  if (a.size() == 1) return a[0].text;
  std::string out;
  // Every constructor here sets detailed to text and leaves plain true, so both branches give the
  // same string: "a" and 3 give "[a][3]".
  for (const auto& arg : a) out += "[" + (arg.plain ? arg.text : arg.detailed) + "]";
  return out;
}

void InitColor() { g_color = decideColor(); }

void Init() { g_log = std::make_unique<stdLog>(); }

bool ColorSupported() {
  // Decided lazily when InitColor was never called.
  if (!g_color) g_color = decideColor();
  return *g_color;
}

void SetColorSupportedForTest(bool on) { g_color = on; }

std::string StripColor(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      size_t j = i + 2;
      while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ';' || text[j] == '?')) ++j;
      // At least one parameter character is required, so ESC "[m" and an unterminated ESC "[31"
      // are kept as they are; "\x1b[0;36mhi\x1b[0m" becomes "hi".
      if (j > i + 2 && j < text.size() && text[j] == 'm') {
        i = j + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::string Colorize(const std::string& text, const char* code) {
  // With colour, ESC bytes inside the text become visible escapes and only the wrapper codes reach
  // the terminal; without colour, colour codes in the text are stripped first so they vanish
  // instead of showing as "\x1b".
  if (ColorSupported()) return std::string("\x1b[") + code + "m" + console::Visible(text) + "\x1b[0m";
  return console::Visible(StripColor(text));
}

std::string ErrorDir() { return tools::GetCurrentDirectory() + "/err"; }

LogSink& Get() {
  // Callers that skip Init still get the console logger.
  if (!g_log) Init();
  return *g_log;
}

void Info(const Arg& a) { Get().Info({a}); }
void Error(const Arg& a) { Get().Error({a}); }
void ErrorString(const Arg& a) { Get().ErrorString({a}); }
void Debug(const Arg& a) { Get().Debug({a}); }
void Fatal(const Arg& a) {
  Get().Fatal({a});
  std::abort();  // not reached: the logger's Fatal ends the process
}
void SaveError(const std::string& errstring, const std::string& flag) {
  Get().SaveError(errstring, flag);
}
void JSON(const nlohmann::ordered_json& value) { Get().JSON({value}); }

// Five blanks per level.
std::string IndentJSON(const nlohmann::ordered_json& value) { return EncodeJSON(value, 5); }

}  // namespace mg::logsink
