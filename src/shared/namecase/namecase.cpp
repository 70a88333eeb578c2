#include "shared/namecase/namecase.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace mg::namecase {
namespace {

// The common initialisms, in match order: at a given position the earliest
// entry wins, not the longest (HTTP before HTTPS, UI before UID).
constexpr std::array<std::string_view, 38> kCommonInitialisms = {
    "ACL",  "API",  "ASCII", "CPU", "CSS",  "DNS",  "EOF", "GUID", "HTML", "HTTP",
    "HTTPS", "ID",  "IP",    "JSON", "LHS", "QPS",  "RAM", "RHS",  "RPC",  "SLA",
    "SMTP", "SQL",  "SSH",   "TCP", "TLS",  "TTL",  "UDP", "UI",   "UID",  "UUID",
    "URI",  "URL",  "UTF8",  "VM",  "XML",  "XMPP", "XSRF", "XSS",
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Initialism -> title form (HTTP -> Http), and the reverse.
Pairs commonInitialismsReplacer;
Pairs uncommonInitialismsReplacer;

std::string titleForm(std::string_view s) {
  std::string out(s);
  for (size_t i = 1; i < out.size(); ++i) {
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  }
  return out;
}

void buildTables() {
  commonInitialismsReplacer.clear();
  uncommonInitialismsReplacer.clear();
  for (auto ini : kCommonInitialisms) {
    commonInitialismsReplacer.emplace_back(std::string(ini), titleForm(ini));
    uncommonInitialismsReplacer.emplace_back(titleForm(ini), std::string(ini));
  }
}

const Pairs& tableCommon() {
  if (commonInitialismsReplacer.empty()) buildTables();
  return commonInitialismsReplacer;
}
const Pairs& tableUncommon() {
  if (uncommonInitialismsReplacer.empty()) buildTables();
  return uncommonInitialismsReplacer;
}

// Left-to-right replacement: at each position the first pair (in table order)
// whose old text starts there wins; replaced text is not looked at again.
std::string replaceAll(std::string_view s, const Pairs& table) {
  std::string out;
  out.reserve(s.size() + 8);
  size_t i = 0;
  while (i < s.size()) {
    bool matched = false;
    for (const auto& [from, to] : table) {
      if (s.compare(i, from.size(), from) == 0) {
        out += to;
        i += from.size();
        matched = true;
        break;
      }
    }
    if (!matched) out += s[i++];
  }
  return out;
}

bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

constexpr char32_t kRuneError = 0xFFFD;

// Decodes one UTF-8 character of s at i (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF). An invalid byte decodes as U+FFFD
// with width 1.
std::pair<char32_t, size_t> decodeRune(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c0 = b(i);
  if (c0 < 0x80) return {c0, 1};
  size_t left = s.size() - i;
  auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  if (c0 >= 0xC2 && c0 <= 0xDF && left >= 2 && cont(i + 1)) {
    return {static_cast<char32_t>(((c0 & 0x1F) << 6) | (b(i + 1) & 0x3F)), 2};
  }
  if (c0 >= 0xE0 && c0 <= 0xEF && left >= 3 && cont(i + 1) && cont(i + 2)) {
    char32_t r = ((c0 & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
    if (r >= 0x800 && (r < 0xD800 || r > 0xDFFF)) return {r, 3};
  }
  if (c0 >= 0xF0 && c0 <= 0xF4 && left >= 4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
    char32_t r = ((c0 & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) |
                 (b(i + 3) & 0x3F);
    if (r >= 0x10000 && r <= 0x10FFFF) return {r, 4};
  }
  return {kRuneError, 1};
}

void appendRune(std::string& out, char32_t r) {
  if (r < 0x80) {
    out += static_cast<char>(r);
  } else if (r < 0x800) {
    out += static_cast<char>(0xC0 | (r >> 6));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else if (r < 0x10000) {
    out += static_cast<char>(0xE0 | (r >> 12));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (r >> 18));
    out += static_cast<char>(0x80 | ((r >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  }
}

// Byte length of the last character of s when it is one valid multi-byte
// UTF-8 character; 1 otherwise (an ASCII byte or a stray byte).
size_t lastCharWidth(std::string_view s) {
  size_t n = s.size();
  for (size_t w = 2; w <= 4 && w <= n; ++w) {
    auto [r, width] = decodeRune(s, n - w);
    if (r != kRuneError && width == w) return w;
  }
  return 1;
}

}  // namespace

void Init() { buildTables(); }

std::string Marshal(std::string_view name) {
  if (name.empty()) return {};
  std::string joined;
  joined.reserve(name.size());
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('_', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (!part.empty()) {
      char first = part[0];
      if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
      joined += first;
      joined.append(part.substr(1));
    }
    start = end + 1;
  }
  return replaceAll(joined, tableUncommon());
}

std::string UnMarshal(std::string_view name) {
  if (name.empty()) return {};
  const std::string value = replaceAll(name, tableCommon());
  const size_t n = value.size();
  auto byteAt = [&](size_t k) -> unsigned char {
    return k < n ? static_cast<unsigned char>(value[k]) : 0;
  };
  // The characters before the last one are walked; the last one is written
  // unchanged. For a name ending in an ASCII byte this is exactly "all but
  // the last byte"; a name ending in a multi-byte character keeps that
  // character whole so the result stays valid UTF-8.
  const size_t tail = lastCharWidth(value);
  const size_t walkEnd = n - tail;
  const std::string_view walked(value.data(), walkEnd);

  std::string out;
  out.reserve(n + n / 2);
  bool lastCase = false;
  bool currCase = false;
  size_t i = 0;
  while (i < walkEnd) {
    auto [c, width] = decodeRune(walked, i);
    bool nextCase = isUpper(byteAt(i + 1));
    bool nextNumber = isDigit(byteAt(i + 1));
    if (i == 0) {
      appendRune(out, c);
      currCase = true;
    } else if (currCase) {
      if (lastCase && (nextCase || nextNumber)) {
        appendRune(out, c);
      } else {
        if (byteAt(i - 1) != '_' && byteAt(i + 1) != '_') out += '_';
        appendRune(out, c);
      }
    } else {
      appendRune(out, c);
      if (i + 2 == n && nextCase) out += '_';
    }
    lastCase = currCase;
    currCase = nextCase;
    i += width;
  }
  out.append(value, walkEnd, tail);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

std::string UnSmallMarshal(std::string_view name) {
  if (name.empty()) return {};
  std::string out = replaceAll(name, tableCommon());
  if (!out.empty() && isUpper(static_cast<unsigned char>(out[0]))) {
    out[0] = static_cast<char>(out[0] - 'A' + 'a');
  }
  return out;
}

}  // namespace mg::namecase
