/*
 * Plays queued events through the shared KeyReader and records each presented grid and cursor
 * instead of drawing them.
 */
#include "platform/term/memory_backend.h"

#include "platform/term/text.h"

namespace mg::term {

MemoryBackend::MemoryBackend(int width, int height)
    : size_{width, height}, reader_([this](bool wait) { return Next(wait); }) {}

void MemoryBackend::PushText(std::string_view bytes) {
  bool first = true;
  for (char32_t ch : Utf8Decode(bytes)) {
    // Characters after the first of one push count as arriving with the one before, so an escape
    // byte pushed together with "[A" reads as a sequence, while one pushed alone reads as the Esc
    // key.
    events_.push_back({KeyOf(ch), !first});
    first = false;
  }
}

std::optional<Event> MemoryBackend::Next(bool wait) {
  // An empty queue reads as closed input when waiting, and otherwise as nothing yet.
  if (events_.empty()) return wait ? std::optional<Event>(Event::Closed()) : std::nullopt;
  if (!wait && !events_.front().withPrevious) return std::nullopt;
  Event e = events_.front().event;
  events_.pop_front();
  return e;
}

void MemoryBackend::Present(const CellGrid& grid, std::optional<Point> cursor) {
  shown_ = grid;
  cursor_ = cursor;
  ++presents_;
}

}  // namespace mg::term
