#pragma once
// An in-memory terminal: a grid of settable size that keeps what the toolkit
// last showed, and a queue of input events. For tests and tools that run the
// toolkit without a terminal.
#include <deque>

#include "platform/term/backend.h"

namespace mg::term {

class MemoryBackend : public Backend {
 public:
  MemoryBackend(int width, int height) : size_{width, height} {}

  void SetSize(int width, int height) { size_ = {width, height}; }
  // Queues an input event; PollEvent hands them out in order and reports
  // the end of input (Event::Type::Closed) once the queue is empty.
  void Push(const Event& event) { events_.push_back(event); }
  void PushKey(std::uint16_t code) { Push(Event::Code(code)); }
  void PushChar(char32_t ch) { Push(Event::Char(ch)); }
  void PushClick(int x, int y) { Push(Event::Click(x, y)); }

  Point Size() const override { return size_; }
  Event PollEvent() override;
  void Present(const CellGrid& grid, std::optional<Point> cursor) override;
  void SetMouse(bool on) override { mouse_ = on; }
  void Close() override { closed_ = true; }

  // What was shown last, and where the cursor was (empty when hidden).
  const CellGrid& Shown() const { return shown_; }
  std::optional<Point> ShownCursor() const { return cursor_; }
  int PresentCount() const { return presents_; }
  bool MouseOn() const { return mouse_; }
  bool Closed() const { return closed_; }

 private:
  Point size_;
  std::deque<Event> events_;
  CellGrid shown_;
  std::optional<Point> cursor_;
  int presents_ = 0;
  bool mouse_ = false;
  bool closed_ = false;
};

}  // namespace mg::term
