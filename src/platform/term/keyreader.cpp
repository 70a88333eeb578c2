#include "platform/term/keyreader.h"

#include <utility>

namespace mg::term {

namespace {

// The character a plain key event stands for (the byte a terminal sent for
// it), or nothing for mouse, resize, named keys and modified keys.
std::optional<char32_t> CharOf(const Event& e) {
  if (e.type != Event::Type::Key || e.mod != Mod::None) return std::nullopt;
  if (e.ch != 0) return e.ch;
  if (e.key <= KeySpace || e.key == KeyBackspace2) return static_cast<char32_t>(e.key);
  return std::nullopt;
}

bool IsEscKey(const Event& e) {
  return e.type == Event::Type::Key && e.ch == 0 && e.key == KeyEsc && e.mod == Mod::None;
}

// Bytes of a control sequence (ECMA-48): parameters and intermediates, then
// the final byte that ends it.
bool IsSequenceMiddle(char32_t c) { return c >= 0x20 && c <= 0x3F; }
bool IsSequenceFinal(char32_t c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

Event KeyOf(char32_t ch) {
  if (ch < 0x20 || ch == 0x20 || ch == 0x7F) return Event::Code(static_cast<std::uint16_t>(ch));
  return Event::Char(ch);
}

std::optional<Event> KeyReader::Take(bool wait) {
  if (pending_) return std::exchange(pending_, std::nullopt);
  return next_(wait);
}

void KeyReader::DropSequence() {
  while (std::optional<Event> e = Take(false)) {
    std::optional<char32_t> c = CharOf(*e);
    if (c && IsSequenceMiddle(*c)) continue;
    if (!c || !IsSequenceFinal(*c)) pending_ = e;  // not part of it: read as usual
    return;
  }
}

Event KeyReader::Read() {
  for (;;) {
    std::optional<Event> first = Take(true);
    if (!first) return Event::Closed();
    if (!IsEscKey(*first)) return *first;

    std::optional<Event> after = Take(false);
    if (!after) return *first;  // nothing within the delay: the Esc key
    if (after->type != Event::Type::Key || after->mod != Mod::None) {
      pending_ = after;  // a click or a resize right after it: still the Esc key
      return *first;
    }
    std::optional<char32_t> c = CharOf(*after);
    if (c == U'[') {
      DropSequence();
      continue;
    }
    if (c == U'O') {
      std::optional<Event> final = Take(false);
      std::optional<char32_t> f = final ? CharOf(*final) : std::nullopt;
      if (f && IsSequenceFinal(*f)) continue;  // ESC O and one final byte
      pending_ = final;
    }
    after->mod = Mod::Alt;
    return *after;
  }
}

}  // namespace mg::term
