/*
 * Implements the shared helpers: value-to-text conversion, a POSIX write loop and descriptor
 * closing, CR LF file writing after directory creation, path cleaning and joining, and the locale
 * read from the environment. Paths are handled as plain slash-separated text.
 */
#include "shared/tools/tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "shared/logsink/jsontext.h"
#include "shared/logsink/logsink.h"

namespace mg::tools {
namespace {

// IsKeywords compares against these by exact, case-sensitive equality in a linear scan.
constexpr std::array<std::string_view, 25> kKeywords = {
    "var",    "const",  "package",   "import", "func",  "return",      "defer",
    "go",     "select", "interface", "struct", "break", "case",        "continue",
    "for",    "fallthrough", "else", "if",     "switch", "goto",       "default",
    "chan",   "type",   "map",       "range",
};

// Made at start-up and kept for callers that want a ready "nil pointer" error.
errors::Error errNilPtr;

}  // namespace

std::string SysError(int err) {
  std::string s = std::strerror(err);
  // Only the first byte is lowered, and only when it is an ASCII capital, so "No such file or
  // directory" becomes "no such file or directory".
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      // A signal came before any byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    // After a short write the loop sends the rest: 10 bytes with n = 4 leave 6 for the next write.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

void Fd::Reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int Fd::Close() {
  // fd_ is cleared before close, so the destructor's Reset never closes the same number again,
  // even when close fails.
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0 ? 0 : errno;
}

void Init() { errNilPtr = errors::New("destination pointer is nil"); }

bool IsKeywords(const std::string& t) {
  for (auto k : kKeywords) {
    if (t == k) return true;
  }
  return false;
}

std::string LowerASCII(std::string s) {
  for (char& c : s) c = LowerASCII(c);
  return s;
}

std::string AsString(bool v) { return v ? "true" : "false"; }

std::string AsString(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  // Fixed notation with the fewest digits that read back as the same value.
  char buf[400];
  // to_chars with a format but no precision gives the fewest digits that round-trip. The 400 bytes
  // hold the longest fixed form, such as 1e308 written out as 309 digits.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

std::string AsString(float v) { return AsString(static_cast<double>(v)); }
std::string AsString(int32_t v) { return std::to_string(v); }
std::string AsString(int64_t v) { return std::to_string(v); }
std::string AsString(uint32_t v) { return std::to_string(v); }
std::string AsString(uint64_t v) { return std::to_string(v); }
std::string AsString(const std::string& v) { return v; }
std::string AsString(const char* v) { return v ? std::string(v) : std::string(); }
std::string AsString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string AsString(const std::tm& v) {
  char buf[64];
  // strftime returns 0 when the text does not fit in 64 bytes, which gives an empty string.
  size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &v);
  return std::string(buf, n);
}

std::string AsString(const nlohmann::json& v) { return logsink::EncodeJSON(v, -1); }

bool WriteFile(const std::string& fname, const std::vector<std::string>& src, bool isClear, unsigned newFileMode) {
  (void)BuildDir(fname);
  // O_APPEND sends every write to the current end of the file, while isClear empties the file
  // first.
  int flags = isClear ? (O_WRONLY | O_CREAT | O_TRUNC) : (O_RDWR | O_CREAT | O_APPEND);
  int fd = ::open(fname.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(newFileMode));
  if (fd < 0) {
    logsink::Error(errors::New("open " + fname + ": " + SysError(errno)));
    return false;
  }
  for (const auto& s : src) {
    WriteAll(fd, s);
    WriteAll(fd, "\r\n");
  }
  ::close(fd);
  return true;
}

errors::Error BuildDir(const std::string& absDir) {
  auto slash = absDir.rfind('/');
  // Only the part before the last slash is created: "a/b/c.txt" makes "a/b", and a name with no
  // slash makes ".".
  std::string dir = slash == std::string::npos ? "." : CleanPath(absDir.substr(0, slash + 1));
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return errors::New("mkdir " + dir + ": " + SysError(ec.value()));
  return {};
}

bool CheckFileIsExist(const std::string& filename) {
  struct stat st;
  // Any stat failure other than ENOENT, such as EACCES, counts as the file existing.
  if (::stat(filename.c_str(), &st) != 0 && errno == ENOENT) {
    logsink::Debug(filename + " not exist");
    return false;
  }
  return true;
}

std::string GetCurrentDirectory() {
  std::error_code ec;
  // This reads the Linux /proc link to the running executable; if it cannot be read, the result is
  // ".".
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  std::string p = exe.string();
  const std::string deleted = " (deleted)";
  // The kernel adds " (deleted)" to this link when the executable file was removed while running,
  // so the suffix is cut off to get the path.
  if (p.size() > deleted.size() && p.compare(p.size() - deleted.size(), deleted.size(), deleted) == 0) {
    p.resize(p.size() - deleted.size());
  }
  auto slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return CleanPath(p.substr(0, slash + 1));
}

std::string GetModelPath() {
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  if (ec) return {};
  return cwd.string();
}

std::pair<std::string, std::string> splitLocale(const std::string& locale) {
  // The encoding after '.' is dropped and '-' counts as '_': "en-US.UTF-8" gives {"en", "US"}, and
  // "zh_Hans_CN" gives {"zh", "Hans"}.
  std::string s = locale.substr(0, locale.find('.'));
  for (char& c : s) {
    if (c == '-') c = '_';
  }
  auto us = s.find('_');
  if (us == std::string::npos) return {s, ""};
  std::string language = s.substr(0, us);
  std::string rest = s.substr(us + 1);
  return {language, rest.substr(0, rest.find('_'))};
}

std::string GetLocalSystemLang(bool isSimple) {
  const char* v = std::getenv("LC_ALL");
  std::string locale = v ? v : "";
  if (locale.empty()) {
    v = std::getenv("LANG");
    locale = v ? v : "";
  }
  if (isSimple) locale = splitLocale(locale).first;
  // An empty result falls back to "zh". It comes from unset variables or, with isSimple, from a
  // locale such as ".UTF-8".
  if (locale.empty()) locale = "zh";
  return locale;
}

std::string CleanPath(const std::string& p) {
  if (p.empty()) return ".";
  const bool rooted = p[0] == '/';
  std::vector<std::string> parts;
  size_t i = 0;
  // The <= makes the loop also handle the piece after the final slash, which is empty when the
  // path ends with a slash.
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string elem = p.substr(i, j - i);
    if (elem.empty() || elem == ".") {
      // dropped
    } else if (elem == "..") {
      // ".." removes the element before it. With nothing to remove, a relative path keeps it
      // ("a/../../b" gives "../b") and a rooted path drops it ("/../a" gives "/a").
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!rooted) {
        parts.push_back(elem);
      }
    } else {
      parts.push_back(elem);
    }
    i = j + 1;
  }
  std::string out = rooted ? "/" : "";
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '/';
    out += parts[k];
  }
  // When every element cancels out, as in "a/..", the result is ".".
  if (out.empty()) return ".";
  return out;
}

std::string JoinPath(const std::string& a, const std::string& b) {
  // Both parts empty is the only case that returns "" rather than ".".
  if (a.empty() && b.empty()) return "";
  if (a.empty()) return CleanPath(b);
  if (b.empty()) return CleanPath(a);
  return CleanPath(a + "/" + b);
}

}  // namespace mg::tools
