#pragma once
// Turns what a terminal sends into key events and tells the Esc key from an
// escape byte that begins a key sequence. Shared by the real terminal and
// the in-memory one, so both read pasted text and Alt+key alike.
#include <functional>
#include <optional>

#include "platform/term/types.h"

namespace mg::term {

// The key event of one character as a terminal sends it: the C0 controls,
// Space and DEL are key codes (Ctrl+A is 1, Enter 13, ...), everything else
// is a character.
Event KeyOf(char32_t ch);

// Reads events through a source and decides what an escape byte means.
// An escape byte is the Esc key only when nothing follows it within the
// terminal's escape delay. Otherwise it begins a key sequence:
// - ESC and a key is that key with Alt (Alt+x, Alt+Enter; ESC ESC is Alt+Esc),
//   which matches no binding made without a modifier and edits nothing;
// - ESC [ and ESC O begin a control sequence that the terminal layer did not
//   recognise (as found in pasted text); it is dropped up to and including
//   its final byte, and the characters after it are read as usual.
// So a paste that holds escape bytes never closes anything, and no raw
// control byte reaches a line editor.
class KeyReader {
 public:
  // `next(wait)`: the terminal's next event, decoded as far as the terminal
  // layer can (keys it knows, mouse, resize; Closed when input has ended).
  // With wait false it gives only an event that is already at hand, one that
  // arrived within the escape delay of the one before, and nothing otherwise.
  using Source = std::function<std::optional<Event>(bool wait)>;

  explicit KeyReader(Source next) : next_(std::move(next)) {}

  // The next event for the toolkit.
  Event Read();

 private:
  std::optional<Event> Take(bool wait);
  // Drops the rest of a control sequence after ESC [ (parameter and
  // intermediate bytes, then one final byte).
  void DropSequence();

  Source next_;
  std::optional<Event> pending_;  // read ahead, delivered next
};

}  // namespace mg::term
