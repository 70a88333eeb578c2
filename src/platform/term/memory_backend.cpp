#include "platform/term/memory_backend.h"

namespace mg::term {

Event MemoryBackend::PollEvent() {
  if (events_.empty()) return Event::Closed();
  Event e = events_.front();
  events_.pop_front();
  return e;
}

void MemoryBackend::Present(const CellGrid& grid, std::optional<Point> cursor) {
  shown_ = grid;
  cursor_ = cursor;
  ++presents_;
}

}  // namespace mg::term
