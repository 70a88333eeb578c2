#pragma once
// Files and folders in tests: whole files read and written as bytes, the
// files below a folder, KEY=VALUE files, and a temporary folder per test.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mg::testsupport {

// The bytes of a file; throws std::runtime_error when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Writes the bytes, creating the parent folders; throws when it cannot.
void WriteFile(const std::filesystem::path& path, const std::string& text);

// Every regular file under dir, as paths relative to it, sorted; none when
// dir does not exist.
std::vector<std::string> ListFiles(const std::filesystem::path& dir);

// The KEY=VALUE lines of a file.
std::map<std::string, std::string> ReadEnvFile(const std::filesystem::path& path);

// A fresh folder under the system's temporary directory (its canonical
// path), removed with everything in it at the end, unless the environment
// variable MG_KEEP_TEMP is set (to look at what a failed test left).
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "mgtest");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

}  // namespace mg::testsupport
