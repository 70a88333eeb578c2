#pragma once
// Small text helpers of the tests.
#include <string>

namespace mg::testsupport {

// Every occurrence of `from` in `s` replaced by `to` (left to right, the
// replaced text not searched again).
inline std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size()) {
    s.replace(pos, from.size(), to);
  }
  return s;
}

}  // namespace mg::testsupport
