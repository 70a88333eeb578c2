/*
 * Reads and writes whole files in binary mode, lists a folder's regular files, parses KEY=VALUE
 * lines and owns a temporary folder for the length of a test. ReadEnvFile goes through ReadFile,
 * so an unreadable file throws there.
 */
#include "support/files.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mg::testsupport {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> ListFiles(const fs::path& dir) {
  std::vector<std::string> out;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // Relative paths with '/' separators, sorted afterwards, give a stable order whatever order
    // the directory is iterated in.
    if (e.is_regular_file()) out.push_back(e.path().lexically_relative(dir).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::map<std::string, std::string> ReadEnvFile(const fs::path& path) {
  std::map<std::string, std::string> out;
  std::istringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    // Splits at the first '=', so "A=b=c" gives key A and value "b=c"; lines without '=' are
    // skipped, and a repeated key keeps its last value.
    if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}

TempDir::TempDir(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + ".XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  // The canonical path resolves a temporary directory reached through a symlink.
  path_ = fs::canonical(pattern).string();
}

TempDir::~TempDir() {
  if (std::getenv("MG_KEEP_TEMP")) return;
  // A test may have taken the rights away to provoke a failure.
  std::error_code ec;
  // Errors go to ec so that the destructor never throws; the rights are added to the top folder
  // itself only.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

}  // namespace mg::testsupport
