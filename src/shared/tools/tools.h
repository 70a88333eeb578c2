#pragma once
// Small shared utilities: the Go keyword test, value-to-text, the CR LF file
// writer, path tests, the executable's and the working directory, and the
// system language from the environment.
#include <chrono>
#include <cstdint>
#include <ctime>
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
// Writes all of data to fd in as few writes as the system allows (one for a
// console line), retrying short writes; failures are dropped.
void WriteAll(int fd, std::string_view data);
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
