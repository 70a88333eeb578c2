#pragma once
// UTF-8 and cell-width helpers of the terminal toolkit.
#include <string>
#include <string_view>

#include "shared/tools/utf8.h"

namespace mg::term {

// Code points of a UTF-8 text; each malformed byte becomes U+FFFD.
std::u32string Utf8Decode(std::string_view text);

// UTF-8 text of code points (invalid code points become U+FFFD).
std::string Utf8Encode(std::u32string_view text);
void Utf8Append(std::string& out, char32_t ch);

// Number of terminal cells a character takes: 2 for wide (East Asian wide
// and full-width, most emoji), 0 for combining and zero-width characters,
// 1 otherwise. Control characters count 1: they are shown as a stand-in.
int CellWidth(char32_t ch);

// Characters that must never reach the terminal raw (C0 controls, DEL and
// the C1 controls) are told by utf8::IsControl.
using utf8::IsControl;

// What the screen shows for a control character.
inline constexpr char32_t kControlStandIn = U'?';

}  // namespace mg::term
