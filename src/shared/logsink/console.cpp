/*
 * Serialises console output behind one mutex and, between Hold and Release, appends text to a
 * buffer instead of writing it. Release writes that buffer to standard error, and the stop-signal
 * handler can write it through WriteHeldAtStop. Visible walks the text rune by rune, copying valid
 * printable runes and escaping every byte of invalid runes and control runes through AppendEscape.
 */
#include "shared/logsink/console.h"

#include <cstdio>
#include <mutex>

#include "shared/errors/stopsignal.h"
#include "shared/tools/tools.h"
#include "shared/tools/utf8.h"

namespace mg::console {
namespace {

std::mutex mu;
bool held = false;
// Changed only with the stop signals blocked: their handler writes it.
std::string kept;

void writeNow(int fd, std::string_view text) {
  // Flushing the matching stdio stream first keeps anything printed earlier through stdio in front
  // of this raw write.
  std::fflush(fd == 1 ? stdout : stderr);
  tools::WriteAll(fd, text);
}

}  // namespace

void AppendEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0xF]);
}

std::string Visible(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const utf8::Rune r = utf8::Decode(text, i);
    const bool control = utf8::IsControl(r.cp) && r.cp != '\n' && r.cp != '\t';
    if (!r.valid || control) {
      // A control rune is escaped byte by byte, so U+0085 (UTF-8 c2 85) becomes "\xc2\x85".
      for (std::size_t k = 0; k < r.len; ++k) AppendEscape(out, static_cast<unsigned char>(text[i + k]));
    } else {
      out.append(text.substr(i, r.len));
    }
    i += r.len;
  }
  return out;
}

void Write(int fd, std::string_view text) {
  std::lock_guard<std::mutex> lock(mu);
  if (held) {
    // Blocking the stop signals while the buffer grows means their handler never writes a
    // half-updated string.
    stopsignal::Blocked blocked;
    kept.append(text);
    return;
  }
  writeNow(fd, text);
}

void Hold() {
  std::lock_guard<std::mutex> lock(mu);
  held = true;
}

void Release() {
  std::lock_guard<std::mutex> lock(mu);
  stopsignal::Blocked blocked;
  held = false;
  writeNow(2, kept);
  kept.clear();
}

void WriteHeldAtStop() { tools::WriteAll(2, kept); }

}  // namespace mg::console
