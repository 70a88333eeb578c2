#pragma once
// A toolkit on an in-memory terminal, for the toolkit and widget tests.
#include <memory>
#include <string>

#include "platform/term/gui.h"
#include "platform/term/memory_backend.h"

namespace mg::term::testing {

struct MemoryTerm {
  explicit MemoryTerm(int width = 40, int height = 12) {
    auto backend = std::make_unique<MemoryBackend>(width, height);
    term = backend.get();
    gui = std::make_unique<Gui>(std::move(backend));
    gui->asciiFrame = true;
  }

  // Paints and returns row y as text.
  std::string Row(int y) {
    gui->Flush();
    return gui->Screen().RowText(y);
  }
  const Cell& At(int x, int y) { return gui->Screen().at(x, y); }

  // A new view; fails the test if it was not created now.
  View* Make(const std::string& name, int x0, int y0, int x1, int y1) {
    auto [v, err] = gui->SetView(name, x0, y0, x1, y1);
    if (!err.Is(ErrorCode::NewView)) return nullptr;
    return v;
  }

  MemoryBackend* term;
  std::unique_ptr<Gui> gui;
};

}  // namespace mg::term::testing
