#include "data/view/generate/gosafe.h"

#include <re2/re2.h>

#include <cstdint>

#include "data/view/generate/gostrconv.h"
#include "shared/logsink/console.h"
#include "shared/tools/tools.h"
#include "shared/tools/utf8.h"

namespace mg::generate {
namespace {

constexpr char32_t kBOM = 0xFEFF;
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 character at s[i]. Returns the code point and sets `len`;
// an invalid sequence (overlong, surrogate, out of range, cut) gives kInvalid
// with len 1, so each bad byte is handled on its own.
char32_t Decode(std::string_view s, size_t i, size_t& len) {
  const utf8::Rune r = utf8::Decode(s, i);
  len = r.len;
  return r.valid ? r.cp : kInvalid;
}

// "\u" and four lower-case hex digits: how a comment or a string literal
// shows a character of the Basic Multilingual Plane that it must not hold raw
// (in a string literal Go reads it back as that character).
void AppendCodePoint(std::string& out, char32_t cp) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(cp >> shift) & 0xF]);
}

// Whether a character is in the Unicode class matched by `re`. RE2 carries
// the Unicode tables, so non-ASCII characters are classified through it
// (names are short and the ASCII fast paths below cover nearly all); an
// invalid character is encoded as U+FFFD, which is in none of these classes.
bool InClass(char32_t cp, const RE2& re) {
  std::string ch;
  utf8::Append(ch, cp);
  return RE2::FullMatch(ch, re);
}

// Go's letters are Unicode category L and "_"; digits are category Nd.
bool IsLetter(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || cp == '_';
  static const RE2 re("\\p{L}");
  return InClass(cp, re);
}

bool IsDigit(char32_t cp) {
  if (cp < 0x80) return cp >= '0' && cp <= '9';
  static const RE2 re("\\p{Nd}");
  return InClass(cp, re);
}

// Go's exported names begin with a character of Unicode category Lu.
bool IsUpper(char32_t cp) {
  if (cp < 0x80) return cp >= 'A' && cp <= 'Z';
  static const RE2 re("\\p{Lu}");
  return InClass(cp, re);
}

// Unicode white space, as Go's strings.TrimSpace takes it off.
bool IsSpace(char32_t cp) {
  switch (cp) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

// The punctuation that encoding/json takes in a tag name besides letters and
// digits.
constexpr std::string_view kWebNamePunct = "!#$%&()*+-./:;<=>?@[]^_{|}~ ";

// The ASCII punctuation that the go command takes in the file names of a
// module besides letters and digits. It refuses the rest: the path
// separators "/", "\" and ":", the characters that a shell or Windows treats
// specially (" ' * < > ? ` | ;) and the controls.
constexpr std::string_view kFileNamePunct = "!#$%&()+,-.=@[]^_{}~ ";

}  // namespace

bool IsGoIdent(std::string_view name) {
  if (name.empty()) return false;
  size_t len = 0;
  for (size_t i = 0; i < name.size(); i += len) {
    char32_t cp = Decode(name, i, len);
    if (cp == kInvalid) return false;
    if (!IsLetter(cp) && (i == 0 || !IsDigit(cp))) return false;
  }
  return !tools::IsKeywords(std::string(name));
}

std::string GoIdent(std::string_view name) {
  if (IsGoIdent(name)) return std::string(name);
  if (name.empty()) return "X";
  std::string out;
  out.reserve(name.size() + 1);
  size_t len = 0;
  for (size_t i = 0; i < name.size(); i += len) {
    char32_t cp = Decode(name, i, len);
    if (cp != kInvalid && (IsLetter(cp) || IsDigit(cp))) {
      out.append(name.substr(i, len));
    } else {
      out.push_back('_');
    }
  }
  // A rewritten name that does not begin with a letter (a digit, or a "_"
  // from a replaced character) gets "X" in front: the field stays exported,
  // so the ORM and the encoders still see it.
  size_t first = 0;
  char32_t cp = Decode(out, 0, first);
  if (cp == '_' || !IsLetter(cp)) out = "X" + out;
  if (tools::IsKeywords(out)) out.push_back('_');
  return out;
}

std::string GoPackageName(std::string_view name) {
  if (name == "_") return "X_";
  return GoIdent(name);
}

std::string GoExportedIdent(std::string_view name) {
  std::string out = GoIdent(name);
  size_t len = 0;
  if (!IsUpper(Decode(out, 0, len))) out = "X" + out;
  return out;
}

std::string WebTagName(std::string_view name) {
  if (name == "-") return "-,";
  if (name.empty()) return "_";
  std::string out;
  out.reserve(name.size());
  size_t len = 0;
  for (size_t i = 0; i < name.size(); i += len) {
    const char32_t cp = Decode(name, i, len);
    const bool punct = cp < 0x80 && kWebNamePunct.find(static_cast<char>(cp)) != std::string_view::npos;
    if (cp != kInvalid && (punct || IsLetter(cp) || IsDigit(cp))) {
      out.append(name.substr(i, len));
    } else {
      out.push_back('_');
    }
  }
  return out;
}

std::string GoQuote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.push_back('"');
  size_t len = 0;
  for (size_t i = 0; i < s.size(); i += len) {
    char32_t cp = Decode(s, i, len);
    if (cp == kInvalid) {
      // The console's visible form of a byte, "\xNN", is also a Go escape.
      console::AppendEscape(out, static_cast<unsigned char>(s[i]));
      continue;
    }
    switch (cp) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case kBOM: out += "\\ufeff"; break;
      default:
        if (cp < 0x20 || cp == 0x7F) {
          console::AppendEscape(out, static_cast<unsigned char>(cp));
        } else if (utf8::IsControl(cp) || utf8::IsBidiControl(cp)) {
          // A C1 control or a bidirectional control, as strconv.Quote
          // writes it ("\u009b", "\u202e"): raw, it would drive the terminal
          // that prints the file or reorder an editor's view of the code.
          // Not "\x9b", which in a Go string is one raw byte, another value.
          AppendCodePoint(out, cp);
        } else {
          out.append(s.substr(i, len));
        }
    }
  }
  out.push_back('"');
  return out;
}

bool RawStringSafe(std::string_view s) {
  size_t len = 0;
  for (size_t i = 0; i < s.size(); i += len) {
    char32_t cp = Decode(s, i, len);
    if (cp == kInvalid || cp == kBOM || cp == '`' || utf8::IsBidiControl(cp)) return false;
    if (utf8::IsControl(cp) && cp != '\t') return false;
  }
  return true;
}

std::string GoTagLiteral(std::string_view tag) {
  if (!RawStringSafe(tag)) return GoQuote(tag);
  std::string out;
  out.reserve(tag.size() + 2);
  out.push_back('`');
  out.append(tag);
  out.push_back('`');
  return out;
}

std::string FirstFree(std::string name, const std::function<bool(const std::string&)>& taken) {
  while (taken(name)) name.push_back('_');
  return name;
}

std::string OrmTagValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == ';') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

bool OrmTagCarries(std::string_view setting) { return setting.empty() || setting.back() != '\\'; }

bool OrmIndexNameCarried(std::string_view name, bool withOptions) {
  if (name.find_first_of(";,") != std::string_view::npos) return false;
  return !withOptions || name.empty() || name.back() != '\\';
}

bool OrmKeyNameCarried(std::string_view name) {
  if (name.find(',') != std::string_view::npos) return false;
  if (name.empty()) return true;
  // The first character, and the last one (the start of the last valid
  // UTF-8 sequence that reaches the end).
  size_t len = 0;
  if (IsSpace(Decode(name, 0, len))) return false;
  for (size_t back = 1; back <= 4 && back <= name.size(); ++back) {
    const size_t i = name.size() - back;
    const char32_t cp = Decode(name, i, len);
    if (cp != kInvalid && i + len == name.size()) return !IsSpace(cp);
  }
  return true;
}

bool OrmDefaultParses(std::string_view value, std::string_view goType) {
  while (!goType.empty() && goType.front() == '*') goType.remove_prefix(1);
  bool (*parses)(std::string_view) = nullptr;
  if (goType == "bool") {
    parses = GoParsesBool;
  } else if (goType == "int" || goType == "int8" || goType == "int16" || goType == "int32" || goType == "int64" ||
             goType == "rune") {
    parses = GoParsesInt;
  } else if (goType == "uint" || goType == "uint8" || goType == "uint16" || goType == "uint32" ||
             goType == "uint64" || goType == "byte") {
    parses = GoParsesUint;
  } else if (goType == "float32" || goType == "float64") {
    parses = GoParsesFloat;
  } else {
    return true;
  }
  // The value as gorm reads it from the tag.
  std::string read;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == ';' || value[i + 1] == '"')) ++i;
    read.push_back(value[i]);
  }
  // strings.TrimSpace: Unicode white space off both ends.
  size_t begin = 0, end = read.size(), len = 0;
  for (size_t i = 0; i < read.size(); i += len) {
    const char32_t cp = Decode(read, i, len);
    const bool space = cp != kInvalid && IsSpace(cp);
    if (space && begin == i) begin = i + len;
    if (!space) end = i + len;
  }
  const std::string trimmed = begin < end ? read.substr(begin, end - begin) : "";
  // Not parsed: what gorm takes for a function call, NULL or no default.
  // Only ASCII letters lower-case to the letters of "null".
  const bool call = trimmed.find('(') != std::string::npos && trimmed.find(')') != std::string::npos;
  if (call || trimmed.empty() || tools::LowerASCII(trimmed) == "null") return true;
  return parses(trimmed);
}

namespace {

// Whether the ORM's index reader reads `key` (the text of a tag piece before
// its first ":") as INDEX or UNIQUEINDEX: Go's strings.ToUpper, then
// strings.TrimSpace. The only letters outside ASCII that ToUpper makes ASCII
// are the dotless i (to "I") and the long s (to "S"); invalid UTF-8 becomes
// U+FFFD.
bool IsIndexKey(std::string_view key) {
  std::u32string upper;
  size_t len = 0;
  for (size_t i = 0; i < key.size(); i += len) {
    char32_t cp = Decode(key, i, len);
    if (cp >= 'a' && cp <= 'z') cp = cp - 'a' + 'A';
    if (cp == 0x131) cp = 'I';
    if (cp == 0x17F) cp = 'S';
    upper.push_back(cp);
  }
  size_t from = 0, to = upper.size();
  while (from < to && IsSpace(upper[from])) ++from;
  while (to > from && IsSpace(upper[to - 1])) --to;
  const std::u32string_view word(upper.data() + from, to - from);
  return word == U"INDEX" || word == U"UNIQUEINDEX";
}

}  // namespace

bool OrmTagMakesIndex(std::string_view setting) {
  for (size_t at = setting.find(';'); at != std::string_view::npos;) {
    const size_t next = setting.find(';', at + 1);
    const std::string_view piece = setting.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    if (IsIndexKey(piece.substr(0, piece.find(':')))) return true;
    at = next;
  }
  return false;
}

std::string FileNamePart(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  size_t len = 0;
  for (size_t i = 0; i < name.size(); i += len) {
    const char32_t cp = Decode(name, i, len);
    const bool kept =
        cp < 0x80 ? IsLetter(cp) || IsDigit(cp) || kFileNamePunct.find(static_cast<char>(cp)) != std::string_view::npos
                  : cp != kInvalid && IsLetter(cp);
    if (kept) {
      out.append(name.substr(i, len));
    } else {
      out.push_back('_');
    }
  }
  return out;
}

std::string GoCommentText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t len = 0;
  for (size_t i = 0; i < s.size(); i += len) {
    char32_t cp = Decode(s, i, len);
    if (cp == kInvalid) {
      out += "\xEF\xBF\xBD";  // U+FFFD
    } else if (cp == kBOM) {
      continue;
    } else if (cp == '\r') {
      // A CR that ends a line (CR LF) stays; a lone one would move the
      // cursor back over the text before it, so it is written visibly.
      if (i + 1 < s.size() && s[i + 1] == '\n') {
        out.push_back('\r');
      } else {
        out += "\\r";
      }
    } else if (utf8::IsControl(cp) && cp != '\t' && cp != '\n') {
      // Shown as the console shows it, each byte of the character escaped: a
      // raw one would drive the terminal that prints the file.
      for (size_t k = 0; k < len; ++k) console::AppendEscape(out, static_cast<unsigned char>(s[i + k]));
    } else if (utf8::IsBidiControl(cp)) {
      // Raw, it would make an editor show the code around it in another order.
      AppendCodePoint(out, cp);
    } else {
      out.append(s.substr(i, len));
    }
  }
  return out;
}

std::string GoBlockCommentText(std::string_view s) {
  std::string clean = GoCommentText(s);
  std::string out;
  out.reserve(clean.size());
  for (size_t i = 0; i < clean.size(); ++i) {
    out.push_back(clean[i]);
    if (clean[i] == '*' && i + 1 < clean.size() && clean[i + 1] == '/') out.push_back(' ');
  }
  return out;
}

}  // namespace mg::generate
