/*
 * Decodes the character at one position of UTF-8 text and encodes a code point back. Both rely on
 * SequenceLength's lead-byte classes. Any bad sequence decodes as U+FFFD with length 1, so the
 * caller moves on one byte and deals with each bad byte alone.
 */
#include "shared/tools/utf8.h"

namespace mg::utf8 {

std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

Rune Decode(std::string_view s, std::size_t i) {
  // byte(k) reads s[i + k] without a check; the length test below runs before any k > 0 is read.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char lead = byte(0);
  const std::size_t n = SequenceLength(lead);
  if (n == 1) return {lead, 1, true};
  // The payload bits of the lead byte and the smallest value that needs n bytes.
  static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // This catches a cut sequence, such as a 3-byte lead with two bytes left. The test cannot wrap
  // because i < s.size().
  if (n == 0 || n > s.size() - i) return {kReplacement, 1, false};
  char32_t cp = lead & kLeadBits[n];
  for (std::size_t k = 1; k < n; ++k) {
    if (!IsContinuation(byte(k))) return {kReplacement, 1, false};
    cp = (cp << 6) | (byte(k) & 0x3F);
  }
  const char32_t min = kMin[n];
  // Overlong forms fail the minimum test: C0 80 decodes to 0, below 0x80. ED A0 80 decodes to
  // U+D800, a surrogate, and is rejected too.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kReplacement, 1, false};
  return {cp, n, true};
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // Below 0x800, cp >> 6 fits in five bits, so the lead byte is C0 to DF: U+00E9 gives C3 A9.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace mg::utf8
