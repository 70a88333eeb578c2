// Recovering column types as written from an SQLite CREATE TABLE text.
#include <array>

#include "data/view/model/gensqlite/gensqlite.h"

namespace mg::gensqlite {
namespace {

// One lexical unit of the CREATE text: Word for a bare name or keyword, Quoted for a name or
// string with its quotes removed, Punct for a single byte such as "(" or ",".
struct Token {
  enum Kind { Word, Quoted, Punct } kind;
  std::string text;  // a quoted token without its quotes, inner doubles undone
};

// Bytes of 0x80 and above count as word bytes, so a bare name holding UTF-8 letters stays one Word
// token.
bool isWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c >= 0x80;
}

// SQLite's lexical rules, as far as a column list needs them: blanks and
// comments skipped; "..", `..` and '..' with doubled quotes; [..] brackets.
std::vector<Token> tokenize(const std::string& s) {
  std::vector<Token> out;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      while (i < n && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const size_t end = s.find("*/", i + 2);
      // An unterminated block comment swallows the rest of the text.
      i = end == std::string::npos ? n : end + 2;
    } else if (c == '"' || c == '`' || c == '\'' || c == '[') {
      // A bracket closes with "]", and unlike the three quote forms it has no doubling escape.
      const char close = c == '[' ? ']' : static_cast<char>(c);
      std::string text;
      ++i;
      while (i < n) {
        if (s[i] == close) {
          // A doubled closing quote is one literal quote: "a""b" yields the text a"b. An unclosed
          // quote runs to the end of the text.
          if (close != ']' && i + 1 < n && s[i + 1] == close) {
            text += close;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += s[i++];
      }
      out.push_back({Token::Quoted, std::move(text)});
    } else if (isWordByte(c)) {
      const size_t start = i;
      while (i < n && isWordByte(static_cast<unsigned char>(s[i]))) ++i;
      out.push_back({Token::Word, s.substr(start, i - start)});
    } else {
      // Any other byte, such as "(", ")" or ",", becomes a one-byte Punct token.
      out.push_back({Token::Punct, std::string(1, static_cast<char>(c))});
      ++i;
    }
  }
  return out;
}


// Table constraints start with one of these words; a column of that name
// would have to be quoted.
bool startsTableConstraint(const Token& t) {
  static constexpr std::array<const char*, 5> kWords = {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"};
  // Quoted tokens never match, so a quoted "CHECK" is still read as a column name.
  if (t.kind != Token::Word) return false;
  for (const char* w : kWords) {
    if (model::EqualFoldASCII(t.text, w)) return true;
  }
  return false;
}

}  // namespace

std::map<std::string, std::string> DeclaredTypeWords(const std::string& createSQL) {
  std::map<std::string, std::string> out;
  const auto tokens = tokenize(createSQL);
  size_t i = 0;
  while (i < tokens.size() && !(tokens[i].kind == Token::Punct && tokens[i].text == "(")) ++i;
  // No "(" anywhere means there is no column list, so the map stays empty.
  if (i == tokens.size()) return out;  // CREATE TABLE ... AS SELECT
  ++i;
  // Counts parentheses nested inside one definition, so the comma in DECIMAL(10,2) does not split
  // the column.
  int depth = 0;
  std::vector<const Token*> def;
  // Records one definition as name then type word. For example, the tokens price DECIMAL ( 10 , 2
  // ) give price→DECIMAL. A definition with no type word after its name, or one that starts a
  // table constraint, is dropped. On a duplicate name, emplace keeps the first entry.
  auto finish = [&] {
    if (def.size() >= 2 && !startsTableConstraint(*def[0]) && def[1]->kind == Token::Word &&
        (def[0]->kind == Token::Word || def[0]->kind == Token::Quoted)) {
      out.emplace(def[0]->text, def[1]->text);
    }
    def.clear();
  };
  for (; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == Token::Punct && t.text == "(") {
      ++depth;
    } else if (t.kind == Token::Punct && t.text == ")") {
      // A ")" at depth 0 closes the column list, so table options after it are never read.
      if (depth == 0) break;
      --depth;
    } else if (depth == 0 && t.kind == Token::Punct && t.text == ",") {
      finish();
      continue;
    }
    def.push_back(&t);
  }
  // The last definition has no trailing comma, so it is finished here; this also covers a list
  // that never closes.
  finish();
  return out;
}

std::string DeclaredType(const std::string& pragmaType, const std::string& column,
                         const std::map<std::string, std::string>& written) {
  static constexpr std::array<const char*, 6> kStandard = {"INT", "INTEGER", "REAL", "TEXT", "BLOB", "ANY"};
  bool standard = false;
  for (const char* s : kStandard) standard = standard || pragmaType == s;
  if (!standard) return pragmaType;
  auto it = written.find(column);
  // When the exact name is missing, a linear scan takes the first key, in map order, that matches
  // ignoring ASCII case.
  if (it == written.end()) {
    // SQLite compares column names without regard to ASCII case.
    for (auto w = written.begin(); w != written.end(); ++w) {
      if (model::EqualFoldASCII(w->first, column)) {
        it = w;
        break;
      }
    }
  }
  if (it != written.end() && model::EqualFoldASCII(it->second, pragmaType)) return it->second;
  return pragmaType;
}

}  // namespace mg::gensqlite
