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

// True for a continuation byte (10xxxxxx), which starts no character.
inline bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence that a lead byte announces: 1 for ASCII, 2 to 4
// for the lead of a multi-byte sequence; 0 for a continuation byte and for
// a byte that starts no sequence (F8 to FF). The announced length only:
// Decode still rejects overlong forms and values past U+10FFFF.
std::size_t SequenceLength(unsigned char lead);

// The character that starts at s[i] (i < s.size()).
Rune Decode(std::string_view s, std::size_t i);

// True for the characters a terminal acts on rather than shows: the C0
// controls (U+0000 to U+001F), DEL and the C1 controls (U+0080 to U+009F).
inline bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// True for the bidirectional formatting controls, which make a terminal or
// an editor show the text around them in another order than it is stored:
// the embeddings, overrides and isolates (U+202A to U+202E, U+2066 to
// U+2069) and the marks U+200E, U+200F and U+061C.
inline bool IsBidiControl(char32_t cp) {
  return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F ||
         cp == 0x061C;
}

// Appends cp as UTF-8; a surrogate or a value past U+10FFFF as U+FFFD.
void Append(std::string& out, char32_t cp);

}  // namespace mg::utf8
