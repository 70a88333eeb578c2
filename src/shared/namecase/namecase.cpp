#include "shared/namecase/namecase.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "shared/tools/utf8.h"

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

// Byte length of the last character of s when it is one valid multi-byte
// UTF-8 character; 1 otherwise (an ASCII byte or a stray byte).
size_t lastCharWidth(std::string_view s) {
  size_t n = s.size();
  for (size_t w = 2; w <= 4 && w <= n; ++w) {
    const utf8::Rune r = utf8::Decode(s, n - w);
    if (r.valid && r.len == w) return w;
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
    const utf8::Rune rune = utf8::Decode(walked, i);  // a stray byte gives U+FFFD
    const char32_t c = rune.cp;
    bool nextCase = isUpper(byteAt(i + 1));
    bool nextNumber = isDigit(byteAt(i + 1));
    if (i == 0) {
      utf8::Append(out, c);
      currCase = true;
    } else if (currCase) {
      if (lastCase && (nextCase || nextNumber)) {
        utf8::Append(out, c);
      } else {
        if (byteAt(i - 1) != '_' && byteAt(i + 1) != '_') out += '_';
        utf8::Append(out, c);
      }
    } else {
      utf8::Append(out, c);
      if (i + 2 == n && nextCase) out += '_';
    }
    lastCase = currCase;
    currCase = nextCase;
    i += rune.len;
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
