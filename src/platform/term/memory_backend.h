#pragma once
// An in-memory terminal: a grid of settable size that keeps what the toolkit
// last showed, and a queue of input events. For tests and tools that run the
// toolkit without a terminal.
#include <deque>
#include <string_view>

#include "platform/term/backend.h"
#include "platform/term/keyreader.h"

namespace mg::term {

class MemoryBackend : public Backend {
 public:
  MemoryBackend(int width, int height);
  MemoryBackend(const MemoryBackend&) = delete;  // its key reader refers to it
  MemoryBackend& operator=(const MemoryBackend&) = delete;

  void SetSize(int width, int height) { size_ = {width, height}; }
  // Queues an input event; PollEvent hands them out in order and reports
  // the end of input (Event::Type::Closed) once the queue is empty. Each
  // event pushed alone arrives after the terminal's escape delay, so an Esc
  // pushed alone is the Esc key.
  void Push(const Event& event) { events_.push_back({event, false}); }
  void PushKey(std::uint16_t code) { Push(Event::Code(code)); }
  void PushChar(char32_t ch) { Push(Event::Char(ch)); }
  void PushClick(int x, int y) { Push(Event::Click(x, y)); }
  // Queues UTF-8 text as a terminal sends a paste or a key sequence: every
  // character as its key (KeyOf), all arriving at once, within the escape
  // delay of each other. An escape byte in it is read as the terminal
  // layer reads one (KeyReader): the start of Alt+key or of a sequence.
  void PushText(std::string_view bytes);

  Point Size() const override { return size_; }
  Event PollEvent() override { return reader_.Read(); }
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
  struct Queued {
    Event event;
    bool withPrevious;  // arrived within the escape delay of the one before
  };
  std::optional<Event> Next(bool wait);

  Point size_;
  std::deque<Queued> events_;
  KeyReader reader_;
  CellGrid shown_;
  std::optional<Point> cursor_;
  int presents_ = 0;
  bool mouse_ = false;
  bool closed_ = false;
};

}  // namespace mg::term
