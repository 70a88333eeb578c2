#pragma once
// Small shared utilities: the Go keyword test, ASCII lower case, value-to-text, the CR LF file
// writer, the writer that replaces a set of files whole or not at all, path
// tests, the executable's and the working directory, and the
// system language from the environment.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "shared/errors/errors.h"

namespace mg::tools {

// Start-up step of the utilities (makes the unused errNilPtr value).
void Init();

// t equals one of the 25 Go keywords (case-sensitive, whole text).
bool IsKeywords(const std::string& t);

// The ASCII capitals made small; every other byte (of UTF-8 too) as it is.
inline char LowerASCII(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string LowerASCII(std::string s);

// Value to text.
std::string AsString(bool v);
std::string AsString(double v);  // shortest round-trip, never an exponent
std::string AsString(float v);   // widened to double first
std::string AsString(int32_t v);
std::string AsString(int64_t v);
// Unsigned integers of any width: decimal.
std::string AsString(uint32_t v);
std::string AsString(uint64_t v);
std::string AsString(const std::string& v);
std::string AsString(const char* v);
std::string AsString(const std::vector<uint8_t>& v);
// A point in time in its own zone: YYYY-MM-DD hh:mm:ss (tm as given).
std::string AsString(const std::tm& v);
// Anything else: compact JSON ("" when it cannot be encoded).
std::string AsString(const nlohmann::json& v);

// Writes each text followed by CR LF; isClear truncates, else appends.
// Creates the directory first. A file made now gets the permission bits
// newFileMode (less the process's umask); an existing file keeps its own.
// Returns false (and logs an error) when the file cannot be opened.
bool WriteFile(const std::string& fname, const std::vector<std::string>& src, bool isClear,
               unsigned newFileMode = 0666);
// Operating-system error text in the lower-case style of our messages
// ("no such file or directory").
std::string SysError(int err);

// One file of a set that ReplaceFiles writes: where it goes and its whole
// content.
struct NewFile {
  std::string path;
  std::string text;
};

// Why ReplaceFiles stopped: the step that failed ("mkdir", "open", "write",
// "close" or "rename"), the path it names (the folder for "mkdir", else the
// file's path as given), the system's reason in the lower-case style of our
// messages, and how many files of the set had already replaced their old ones
// (more than 0 only when a rename failed part-way).
struct ReplaceFailure {
  std::string step;
  std::string path;
  std::string reason;
  std::size_t replaced = 0;
  // "rename out/shop.go: is a directory"
  std::string Text() const { return step + " " + path + ": " + reason; }
};

// Replaces a set of files so that a failure leaves them as they were. Each
// file is first written in full to a new hidden file (a leading ".") in the
// folder of the file its path leads to (a symbolic link is followed, so the
// link stays a link and its target is replaced), missing folders made first,
// every step checked. Only when every file is complete are they renamed
// over the old ones, in list order: if the process dies at any moment, the
// rename leaves each file all old or all new. The data is not synced to the
// disk first, so this does not hold after a power loss or a system crash:
// a renamed file whose data had not reached the disk can come back empty. A file that is
// replaced keeps its permission bits; a new one gets newFileMode less the
// process's umask. On a failure every hidden file still there is removed and
// nothing is logged: the caller reports it. A stop signal may come at any
// moment of the writes, which may wait on a slow disk: the hidden files not
// yet renamed are named for the stop handlers (stopsignal::SetPending), which
// remove them. SIGTERM, SIGHUP and SIGINT are held back only over the renames,
// which wait for no data, so a stop never leaves some files renamed and
// others not.
std::optional<ReplaceFailure> ReplaceFiles(const std::vector<NewFile>& files, unsigned newFileMode = 0666);
// Writes all of data to fd in as few writes as the system allows (one for a
// console line), retrying short and interrupted writes: 0, or the system's
// reason (errno) of the write that failed. Async-signal-safe.
int WriteAll(int fd, std::string_view data);

// An open file descriptor (or -1), closed when it goes unless Close or Reset
// came first.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes it now, if open; a failure is dropped.
  void Reset();
  // Closes it now: 0, or the system's reason why the close failed (a
  // delayed write error is reported here on some file systems).
  int Close();

 private:
  int fd_;
};
// Creates the directory part (by forward slashes) of absDir.
errors::Error BuildDir(const std::string& absDir);
// False only when the path does not exist (then a debug line is logged).
bool CheckFileIsExist(const std::string& filename);
// Directory of the running executable ("." when unknown).
std::string GetCurrentDirectory();
// The working directory ("" when unknown).
std::string GetModelPath();
// LC_ALL, else LANG; with isSimple only the language part; "zh" when empty.
std::string GetLocalSystemLang(bool isSimple);
std::pair<std::string, std::string> splitLocale(const std::string& locale);

// Slash-separated join that also cleans the result (doubled slashes and "."
// elements removed; backslash is an ordinary character).
std::string JoinPath(const std::string& a, const std::string& b);
// Cleans a slash-separated path the same way.
std::string CleanPath(const std::string& p);

}  // namespace mg::tools
