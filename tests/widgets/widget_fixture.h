#pragma once
// Helpers for driving widgets on the in-memory terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/term/text.h"
#include "shared/widgets/component.h"
#include "term/term_fixture.h"

namespace mg::widgets::testing {

struct WidgetTerm : term::testing::MemoryTerm {
  using MemoryTerm::MemoryTerm;

  // Dispatches a key code, or each character of a UTF-8 text, to the
  // current view as the main loop would.
  void Press(std::uint16_t code, term::Mod mod = term::Mod::None) {
    EXPECT_FALSE(gui->HandleEvent(term::Event::Code(code, mod)));
  }
  void Type(const std::string& text) {
    for (char32_t ch : term::Utf8Decode(text)) EXPECT_FALSE(gui->HandleEvent(term::Event::Char(ch)));
  }

  // The named view, or nullptr.
  term::View* View(const std::string& name) { return gui->GetView(name).first; }
  bool Exists(const std::string& name) { return View(name) != nullptr; }
  std::string Current() { return gui->CurrentView() ? gui->CurrentView()->Name() : std::string(); }

  // The view's frame edges as a Position.
  Position Rect(const std::string& name) {
    term::View* v = View(name);
    if (!v) return {-1, -1, -1, -1};
    return {v->X0(), v->Y0(), v->X1(), v->Y1()};
  }

  // `n` cells of row y from column x, as text.
  std::string Cells(int x, int y, int n) {
    gui->Flush();
    std::u32string out;
    for (int i = 0; i < n; ++i) out += gui->Screen().at(x + i, y).ch;
    return term::Utf8Encode(out);
  }
};

}  // namespace mg::widgets::testing
