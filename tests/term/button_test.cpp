// The push button on the in-memory terminal.
#include "shared/widgets/button.h"

#include <gtest/gtest.h>

#include "shared/errors/fatal.h"
#include "term_fixture.h"

namespace mg::widgets {
namespace {

using term::testing::MemoryTerm;

// Every case expects y1 = y + 2 and x1 = x + width + 2. When the label is at least as long as the
// given width, the width becomes the caption's character count plus 1. For example, "ok" with
// width 2 gets 3, so x1 = 3 + 3 + 2 = 8, while "b" keeps its 6 and gets 3 + 6 + 2 = 11.
TEST(NewButton, WidthAndRectangle) {
  MemoryTerm t;
  struct Case {
    const char* label;
    const char* name;
    std::int64_t x, y, width;
    Position want;
  };
  const Case cases[] = {
      {"ok", "OK", 3, 4, 2, {3, 4, 8, 6}},             // id as long as the width: caption chars + 1
      {"b", "whatever", 3, 4, 6, {3, 4, 11, 6}},       // id shorter: the width stays
      {"abcd", "Hi", 0, 0, 4, {0, 0, 5, 2}},
      {"run", "Run ⏯ ", 0, 2, 2, {0, 2, 9, 4}},        // characters, not bytes, of the caption
      {"clipboardBtn", "Copy to clipboard", 22, 21, 3, {22, 21, 42, 23}},
      {"x", "", 1, 1, 0, {1, 1, 4, 3}},
  };
  for (const Case& c : cases) {
    auto b = NewButton(*t.gui, c.label, c.name, c.x, c.y, c.width);
    EXPECT_EQ(b->GetPosition(), c.want) << c.label;
    EXPECT_EQ(b->GetLabel(), c.label);
    EXPECT_EQ(b->GetType(), TypeButton);
    // The first pair is the caption's text colours and the second its highlight colours, as the
    // Draw and Focus tests read them back.
    EXPECT_EQ(*b->attributes, (Attributes{0x208, 5, 0x205, 3}));
    EXPECT_TRUE(b->handlers.empty());
    // NewButton makes no view: GetView fails until Draw creates one named by the label.
    EXPECT_TRUE(t.gui->GetView(c.label).second.Is(term::ErrorCode::UnknownView)) << "no view before Draw";
  }
}

TEST(ButtonDraw, ShowsTheCaptionWithABlankOnEachSide) {
  MemoryTerm t(20, 8);
  auto b = NewButton(*t.gui, "ok", "OK", 3, 4, 2);
  b->Draw();
  auto [v, err] = t.gui->GetView("ok");
  ASSERT_FALSE(err);
  // Without a frame the edge cells stay blank, so with {3, 4, 8, 6} only columns 4 to 7 of row 5
  // hold the caption and its colours.
  EXPECT_FALSE(v->frame);
  EXPECT_EQ(v->Buffer(), " OK \n");
  EXPECT_EQ(t.Row(5), "     OK             ");
  for (int x = 4; x <= 7; ++x) {
    EXPECT_EQ(t.At(x, 5).fg, 0x208) << x;
    EXPECT_EQ(t.At(x, 5).bg, 5) << x;
  }
  EXPECT_EQ(t.At(3, 5).bg, 0);  // the edges stay outside
  EXPECT_EQ(t.At(8, 5).bg, 0);
  EXPECT_EQ(t.Row(4), std::string(20, ' '));
  EXPECT_EQ(t.Row(6), std::string(20, ' '));
}

TEST(ButtonDraw, LaterDrawMovesButKeepsTextAndColours) {
  MemoryTerm t(20, 8);
  auto b = NewButton(*t.gui, "b", "Go", 0, 0, 4);
  b->Draw();
  b->SetTextColor(0x802, 8).SetHilightColor(1, 8);
  // GetPosition hands out the rectangle itself, so assigning to it moves the view on the next
  // Draw.
  b->GetPosition() = {2, 3, 8, 5};  // the button's own record
  b->Draw();
  auto [v, err] = t.gui->GetView("b");
  ASSERT_FALSE(err);
  EXPECT_EQ(v->X0(), 2);
  EXPECT_EQ(v->Y1(), 5);
  // A Draw on an existing view only moves it and rewrites the caption, so Close and a new Draw are
  // needed before the new colours show.
  EXPECT_EQ(v->fgColor, 0x208);  // colours reach only a new view
  EXPECT_EQ(v->Buffer(), " Go \n");

  b->Close();
  b->Draw();
  std::tie(v, err) = t.gui->GetView("b");
  ASSERT_FALSE(err);
  EXPECT_EQ(v->fgColor, 0x802);
  EXPECT_EQ(v->bgColor, 8);
  EXPECT_EQ(v->selFgColor, 1);
}

TEST(ButtonHandlers, DrawCloseDrawGivesOneBindingPerKey) {
  MemoryTerm t;
  auto b = NewButton(*t.gui, "ok", "OK", 0, 0, 2);
  int enter = 0, click = 0;
  b->AddHandler(term::KeyEnter, [&](term::Gui&, term::View*) {
     ++enter;
     return term::Error();
   }).AddHandler(term::KeyMouseLeft, [&](term::Gui&, term::View*) {
    ++click;
    return term::Error();
  });
  b->Draw();
  b->Close();
  // Close removes both the view and its bindings, so the next Draw starts from none and binds each
  // of the two handlers once.
  EXPECT_EQ(t.gui->KeybindingCount("ok"), 0);
  EXPECT_EQ(t.gui->Views().size(), 0u);
  b->Draw();
  EXPECT_EQ(t.gui->KeybindingCount("ok"), 2);
  EXPECT_EQ(t.gui->Views().size(), 1u);

  b->Focus();
  t.gui->HandleEvent(term::Event::Code(term::KeyEnter));
  // The rectangle is {0, 0, 5, 2}, so cell (2, 1) lies inside the view, on the caption row.
  t.gui->HandleEvent(term::Event::Click(2, 1));
  EXPECT_EQ(enter, 1);
  EXPECT_EQ(click, 1);

  // A second Draw without a Close binds every handler again.
  b->Draw();
  // Both Enter bindings match and dispatch runs every match, so one Enter counts twice.
  EXPECT_EQ(t.gui->KeybindingCount("ok"), 4);
  t.gui->HandleEvent(term::Event::Code(term::KeyEnter));
  EXPECT_EQ(enter, 3);
}

TEST(ButtonHandlers, AddingForABoundKeyReplacesTheHandler) {
  MemoryTerm t;
  auto b = NewButton(*t.gui, "ok", "OK", 0, 0, 2);
  std::string ran;
  b->AddHandlerOnly(term::KeyEnter, [&](term::Gui&, term::View*) {
    ran += "old";
    return term::Error();
  });
  b->AddHandlerOnly(term::KeyEnter, [&](term::Gui&, term::View*) {
    ran += "new";
    return term::Error();
  });
  b->AddHandlerOnly(term::Key::Char(U'\r'), [&](term::Gui&, term::View*) {
    ran += "char";
    return term::Error();
  });
  // AddHandlerOnly replaces the handler of an equal key instead of adding one; Key::Char of a
  // carriage return differs from the KeyEnter code, so it adds a second entry that the Enter event
  // does not run.
  EXPECT_EQ(b->handlers.size(), 2u);  // a character is not the key code
  b->Draw();
  b->Focus();
  t.gui->HandleEvent(term::Event::Code(term::KeyEnter));
  EXPECT_EQ(ran, "new");
}

TEST(ButtonClose, NeverDrawnOrTwiceIsQuiet) {
  MemoryTerm t;
  auto b = NewButton(*t.gui, "ok", "OK", 0, 0, 2);
  // Close without a view, and Close repeated, must neither throw nor leave a view behind.
  EXPECT_NO_THROW(b->Close());
  b->Draw();
  EXPECT_NO_THROW(b->Close());
  EXPECT_NO_THROW(b->Close());
  EXPECT_TRUE(t.gui->GetView("ok").second.Is(term::ErrorCode::UnknownView));
}

TEST(ButtonFocus, HighlightsAndLeavesTheCursorHidden) {
  MemoryTerm t(20, 4);
  auto b = NewButton(*t.gui, "ok", "OK", 0, 0, 2);
  b->Draw();
  t.gui->cursor = true;
  b->Focus();
  EXPECT_FALSE(t.gui->cursor);
  ASSERT_NE(t.gui->CurrentView(), nullptr);
  EXPECT_EQ(t.gui->CurrentView()->Name(), "ok");
  EXPECT_TRUE(t.gui->CurrentView()->highlight);
  t.gui->Flush();
  // The highlight colours cover the whole inside, the blank at x = 1 as well as the caption.
  EXPECT_EQ(t.At(1, 1).fg, 0x205);  // the caption in the highlight colours
  EXPECT_EQ(t.At(2, 1).bg, 3);

  b->UnFocus();
  // UnFocus drops the highlight but keeps the view current, and the cursor stays off.
  EXPECT_FALSE(t.gui->CurrentView()->highlight);
  EXPECT_FALSE(t.gui->cursor);
  t.gui->Flush();
  EXPECT_EQ(t.At(2, 1).fg, 0x208);
  EXPECT_FALSE(t.term->ShownCursor());

  // Never drawn: Focus and UnFocus change nothing but the cursor flag.
  auto other = NewButton(*t.gui, "none", "None", 5, 0, 2);
  other->Focus();
  other->UnFocus();
  EXPECT_EQ(t.gui->CurrentView()->Name(), "ok");
}

TEST(ButtonFailure, InvalidRectangleStopsWithTheToolkitError) {
  MemoryTerm t;
  auto b = NewButton(*t.gui, "ok", "OK", 4, 0, 2);
  // With x = 4 and W = 4 the rectangle has no width, which the toolkit rejects when Draw makes the
  // view.
  b->GetPosition().W = 4;
  try {
    b->Draw();
    FAIL() << "Draw of an empty rectangle went on";
  } catch (const fatal::FatalStop& stop) {
    EXPECT_STREQ(stop.what(), "invalid dimensions");
  }
  // Draw with an empty label stops fatally as well.
  auto empty = NewButton(*t.gui, "", "Nameless", 0, 0, 2);
  EXPECT_THROW(empty->Draw(), fatal::FatalStop);
}

}  // namespace
}  // namespace mg::widgets
