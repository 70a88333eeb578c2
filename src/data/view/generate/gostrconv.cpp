// Go's strconv parsers, read step by step from their published behaviour: the
// same forms, the same underscore rule, the same ranges. Only the verdict is
// kept (accepted or not); the value itself is not needed.
#include "data/view/generate/gostrconv.h"

#include <locale.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "shared/tools/tools.h"

namespace mg::generate {
namespace {

// Go's lower(): sets the bit that makes an ASCII capital small; the callers
// then test for a letter range, so other bytes never pass as letters.
unsigned char Lower(unsigned char c) { return c | ('x' - 'X'); }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Whether the underscores of a number stand only between digits (a base
// prefix counting as a digit), as Go's number literals have them.
bool UnderscoreOK(std::string_view s) {
  char saw = '^';  // ^ start, 0 digit or prefix, _ underscore, ! other
  size_t i = 0;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  bool hex = false;
  if (s.size() >= 2 && s[0] == '0' &&
      (Lower(s[1]) == 'b' || Lower(s[1]) == 'o' || Lower(s[1]) == 'x')) {
    i = 2;
    saw = '0';
    hex = Lower(s[1]) == 'x';
  }
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (IsDigit(c) || (hex && Lower(c) >= 'a' && Lower(c) <= 'f')) {
      saw = '0';
      continue;
    }
    if (c == '_') {
      if (saw != '0') return false;
      saw = '_';
      continue;
    }
    if (saw == '_') return false;
    saw = '!';
  }
  return saw != '_';
}

// strconv.ParseUint(s, 0, 64): the value, or nothing on an error.
std::optional<uint64_t> ParseUint64(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const std::string_view s0 = s;
  uint64_t base = 10;
  if (s[0] == '0') {
    const unsigned char second = s.size() >= 3 ? Lower(s[1]) : 0;
    if (second == 'b') {
      base = 2;
      s.remove_prefix(2);
    } else if (second == 'o') {
      base = 8;
      s.remove_prefix(2);
    } else if (second == 'x') {
      base = 16;
      s.remove_prefix(2);
    } else {
      base = 8;
      s.remove_prefix(1);
    }
  }
  const uint64_t cutoff = UINT64_MAX / base + 1;
  bool underscores = false;
  uint64_t n = 0;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    uint64_t d = 0;
    if (c == '_') {
      underscores = true;
      continue;
    }
    if (IsDigit(c)) {
      d = c - '0';
    } else if (Lower(c) >= 'a' && Lower(c) <= 'z') {
      d = Lower(c) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    if (d >= base || n >= cutoff) return std::nullopt;
    n *= base;
    const uint64_t n1 = n + d;
    if (n1 < n) return std::nullopt;
    n = n1;
  }
  if (underscores && !UnderscoreOK(s0)) return std::nullopt;
  return n;
}

// The length of the common prefix of `s` and the lower-case `prefix`, ASCII
// capitals of `s` taken as small letters.
size_t CommonPrefixLenIgnoreCase(std::string_view s, std::string_view prefix) {
  const size_t n = std::min(s.size(), prefix.size());
  for (size_t i = 0; i < n; ++i) {
    if (tools::LowerASCII(s[i]) != prefix[i]) return i;
  }
  return n;
}

// The special values: the length of inf, infinity (each with an optional
// sign) or nan at the start of `s`, in any letter case; 0 when there is none.
size_t SpecialLen(std::string_view s) {
  if (s.empty()) return 0;
  size_t sign = 0;
  if (s[0] == '+' || s[0] == '-') {
    sign = 1;
    s.remove_prefix(1);
  } else if (s[0] == 'n' || s[0] == 'N') {
    return CommonPrefixLenIgnoreCase(s, "nan") == 3 ? 3 : 0;
  } else if (s[0] != 'i' && s[0] != 'I') {
    return 0;
  }
  size_t n = CommonPrefixLenIgnoreCase(s, "infinity");
  if (n > 3 && n < 8) n = 3;
  return n == 3 || n == 8 ? sign + n : 0;
}

// The length of the floating-point number at the start of `s` in Go's
// syntax (decimal, or hexadecimal with its exponent), underscores checked;
// nothing when there is none.
std::optional<size_t> FloatLen(std::string_view s) {
  size_t i = 0;
  bool underscores = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool hex = false;
  if (i + 2 < s.size() && s[i] == '0' && Lower(s[i + 1]) == 'x') {
    hex = true;
    i += 2;
  }
  bool sawDot = false, sawDigits = false;
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '_') {
      underscores = true;
    } else if (c == '.') {
      if (sawDot) break;
      sawDot = true;
    } else if (IsDigit(c) || (hex && Lower(c) >= 'a' && Lower(c) <= 'f')) {
      sawDigits = true;
    } else {
      break;
    }
  }
  if (!sawDigits) return std::nullopt;
  if (i < s.size() && Lower(s[i]) == (hex ? 'p' : 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i >= s.size() || !IsDigit(s[i])) return std::nullopt;
    for (; i < s.size() && (IsDigit(s[i]) || s[i] == '_'); ++i) {
      if (s[i] == '_') underscores = true;
    }
  } else if (hex) {
    return std::nullopt;  // a hexadecimal mantissa needs its exponent
  }
  if (underscores && !UnderscoreOK(s.substr(0, i))) return std::nullopt;
  return i;
}

// The number's value, rounded to the nearest float64 as Go rounds it,
// whatever the process locale says about decimal points.
double ToDouble(std::string_view number) {
  std::string digits;
  for (char c : number) {
    if (c != '_') digits.push_back(c);
  }
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(digits.c_str(), nullptr, cLocale);
}

}  // namespace

bool GoParsesBool(std::string_view s) {
  for (std::string_view ok : {"1", "t", "T", "true", "TRUE", "True", "0", "f", "F", "false", "FALSE", "False"}) {
    if (s == ok) return true;
  }
  return false;
}

bool GoParsesInt(std::string_view s) {
  if (s.empty()) return false;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  const std::optional<uint64_t> un = ParseUint64(s);
  constexpr uint64_t kCutoff = uint64_t{1} << 63;
  return un && (neg ? *un <= kCutoff : *un < kCutoff);
}

bool GoParsesUint(std::string_view s) { return ParseUint64(s).has_value(); }

bool GoParsesFloat(std::string_view s) {
  if (const size_t special = SpecialLen(s); special != 0) return special == s.size();
  const std::optional<size_t> len = FloatLen(s);
  if (!len || *len != s.size()) return false;
  // Go reports a value beyond the largest float64 as out of range; one too
  // small for the smallest becomes zero without an error.
  return !std::isinf(ToDouble(s));
}

}  // namespace mg::generate
