#pragma once
// The one UTF-8 decoder and encoder of the program. Strict decoding: no
// overlong forms, no surrogates, nothing above U+10FFFF, no cut sequences.
// An invalid sequence is reported one byte at a time, so a caller replaces
// or escapes each bad byte on its own.
#include <cstddef>
#include <string>
#include <string_view>

namespace mg::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Rune {
  char32_t cp;      // the code point; U+FFFD when not valid
  std::size_t len;  // bytes taken: 1 to 4; 1 when not valid
  bool valid;       // false for a byte that starts no valid character
};

// The character that starts at s[i] (i < s.size()).
Rune Decode(std::string_view s, std::size_t i);

// Appends cp as UTF-8; a surrogate or a value past U+10FFFF as U+FFFD.
void Append(std::string& out, char32_t cp);

}  // namespace mg::utf8
