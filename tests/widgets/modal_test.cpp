// The message box on the in-memory terminal.
#include "shared/widgets/modal.h"

#include <gtest/gtest.h>

#include "widget_fixture.h"

namespace mg::widgets {
namespace {

using testing::WidgetTerm;

// Handler that does nothing and returns an empty Error, for buttons whose key only needs to be
// bound.
term::Error Nothing(term::Gui&, term::View*) { return term::Error(); }

TEST(NewModal, BoxAndTextArea) {
  WidgetTerm t;
  // The box from x 5 to 35, starting at y 10, is three rows high, ending at 13; the text area sits
  // one cell inside on every side, {6,11,34,12}.
  auto m = NewModal(*t.gui, 5, 10, 35);
  EXPECT_EQ(m->GetPosition(), (Position{5, 10, 35, 13}));
  EXPECT_EQ(*m->textArea->position, (Position{6, 11, 34, 12}));
  EXPECT_EQ(m->name, "modal");
  EXPECT_EQ(m->textArea->name, "textArea");
  EXPECT_EQ(*m->attributes, (Attributes{8, 5, 0, 0}));
  EXPECT_EQ(*m->textArea->attributes, (Attributes{8, 5, 0, 0}));
  EXPECT_NE(m->attributes, m->textArea->attributes) << "each has its own record";
  // The colour setters change only the text area's record; the box keeps fg 8 on bg 5.
  m->SetTextColor(2).SetBgColor(4);
  EXPECT_EQ(*m->textArea->attributes, (Attributes{2, 4, 0, 0}));
  EXPECT_EQ(*m->attributes, (Attributes{8, 5, 0, 0}));
}

TEST(RoundUp, StepsUpEvenWholeNumbers) {
  struct Case {
    double num;
    int places;
    double want;
  };
  // roundUp always steps past a whole number, away from zero: 2 gives 3, 0 gives 1, -2 gives -3,
  // and -0.0 keeps its sign and gives -1; with one place, 1.25 gives 1.3.
  const Case cases[] = {
      {2, 0, 3}, {0, 0, 1}, {-0.0, 0, -1}, {1.7, 0, 2}, {-1.7, 0, -2}, {-2, 0, -3}, {1.25, 1, 1.3}, {-1.25, 1, -1.3},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(roundUp(c.num, c.places), c.want) << c.num << " " << c.places;
}

TEST(ModalSetText, GrowsByTheRowsOfTheText) {
  struct Case {
    std::string text;
    std::int64_t rows;
  };
  // Rows come from the text length over the box width, 35 - 5 = 30, passed through roundUp: 30
  // bytes give 1, which steps to 2; 29 give 0.97, so 1; an empty text gives 0, so 1.
  const Case cases[] = {
      {std::string(30, 'a'), 2},  // one full width: still one more row
      {std::string(29, 'a'), 1},
      {"a\nb\nc\nd\nef", 4},                                    // 10 bytes, 4 line feeds
      {std::string(21, 'a') + "\n" + std::string(21, 'b'), 2},  // 43 bytes, one line feed
      {"port error", 1},
      {"", 1},
  };
  for (const Case& c : cases) {
    WidgetTerm t;
    auto m = NewModal(*t.gui, 5, 10, 35);
    m->SetText(c.text);
    // The box and the text area grow by the same number of rows, from 13 and 12.
    EXPECT_EQ(m->GetPosition().H, 13 + c.rows) << c.text;
    EXPECT_EQ(m->textArea->position->H, 12 + c.rows) << c.text;
    EXPECT_EQ(m->textArea->text, c.text);
  }
}

TEST(ModalSetText, ABoxWithoutWidthCountsAsOneColumn) {
  WidgetTerm t;
  // x0 and x1 are both 5, so the width 0 is taken as 1. "abc" gives 3 / 1 = 3, roundUp steps it to
  // 4, and the height goes from 13 to 17.
  auto m = NewModal(*t.gui, 5, 10, 5);
  m->SetText("abc");
  EXPECT_EQ(m->GetPosition().H, 17);
}

TEST(ModalAddButton, FirstAtTheBottomRightLaterOnesToTheLeft) {
  WidgetTerm t;
  auto m = NewModal(*t.gui, 5, 10, 35);
  m->SetText(std::string(21, 'a') + "\n" + std::string(21, 'b'));
  // The two-row text makes the height 15. The first button goes on row 14, ending two columns left
  // of the box's edge, and the box grows by 2 to 17.
  auto ok = m->AddButton("ok", "OK", term::KeyEnter, Nothing);
  EXPECT_EQ(ok->GetPosition(), (Position{28, 14, 33, 16}));
  EXPECT_EQ(m->GetPosition().H, 17);
  EXPECT_EQ(*ok->attributes, (Attributes{8, 1, 1, 8}));

  // The next button ends at 25, three columns left of the first button's 28.
  auto no = m->AddButton("n", "No", term::KeyEnter, Nothing);  // id shorter than the caption: width 2
  EXPECT_EQ(no->GetPosition(), (Position{21, 14, 25, 16}));
  EXPECT_EQ(m->GetPosition().H, 17) << "only the first button grows the box";

  auto wide = NewModal(*t.gui, 5, 10, 35);
  wide->SetText("x");
  auto cancel = wide->AddButton("c", "Cancel", term::KeyEnter, Nothing);
  EXPECT_EQ(cancel->GetPosition(), (Position{24, 13, 32, 15})) << "3 columns left of the box's edge";
}

TEST(ModalDraw, ViewsTextsColoursAndTheFocusedLastButton) {
  WidgetTerm t(40, 20);
  auto m = NewModal(*t.gui, 5, 10, 35);
  m->SetTextColor(term::ColorRed);
  m->SetText("port error");
  m->AddButton("ok", "OK", term::KeyEnter, Nothing);
  // The cursor is turned on first so that Draw can be seen turning it off when it focuses the
  // button.
  t.gui->cursor = true;
  m->Draw();
  // One text row makes the height 14 and the button adds 2, giving rows 10 to 16, with the button
  // starting on row 13.
  EXPECT_EQ(t.Rect("modal"), (Position{5, 10, 35, 16}));
  EXPECT_EQ(t.Rect("textArea"), (Position{6, 11, 34, 13}));
  EXPECT_EQ(t.Rect("ok"), (Position{28, 13, 33, 15}));
  EXPECT_FALSE(t.View("modal")->frame);
  EXPECT_FALSE(t.View("textArea")->frame);
  EXPECT_TRUE(t.View("textArea")->wrap);

  EXPECT_EQ(t.Cells(6, 11, 29), "                             ") << "the box's first row is blank";
  EXPECT_EQ(t.Cells(7, 12, 12), "port error  ");
  EXPECT_EQ(t.At(7, 12).fg, 2);
  EXPECT_EQ(t.At(7, 12).bg, 5);
  EXPECT_EQ(t.At(6, 15).bg, 5) << "the box's own colour";
  EXPECT_EQ(t.Cells(29, 14, 4), " OK ");
  EXPECT_EQ(t.At(30, 14).fg, 1) << "the focused button in its highlight colours";
  EXPECT_EQ(t.At(30, 14).bg, 8);
  EXPECT_EQ(t.Current(), "ok");
  EXPECT_FALSE(t.gui->cursor);
}

TEST(ModalDraw, TextWrapsInsideTheArea) {
  WidgetTerm t(40, 20);
  auto m = NewModal(*t.gui, 0, 0, 10);
  // 12 bytes over width 10 give 1.2, rounded up to 2 rows, so the area spans rows 1 to 4; its
  // seven content columns, 2 to 8, wrap the text after "g".
  m->SetText("abcdefghijkl");
  m->Draw();
  ASSERT_EQ(t.Rect("textArea"), (Position{1, 1, 9, 4}));
  EXPECT_EQ(t.Cells(2, 2, 7), "abcdefg");
  EXPECT_EQ(t.Cells(2, 3, 7), "hijkl  ");
}

TEST(ModalDraw, AnEmptyTextMakesNoTextView) {
  WidgetTerm t(40, 20);
  auto m = NewModal(*t.gui, 5, 10, 35);
  // No text is set, so Draw makes only the box view.
  m->Draw();
  EXPECT_TRUE(t.Exists("modal"));
  EXPECT_FALSE(t.Exists("textArea"));
  EXPECT_EQ(t.gui->Views().size(), 1u);
}

TEST(ModalButtons, TabMovesTheFocusAroundAndKeysRunTheirHandlers) {
  WidgetTerm t(40, 20);
  auto m = NewModal(*t.gui, 5, 10, 35);
  m->SetText("save?");
  std::string ran;
  m->AddButton("yes", "Yes", term::KeyEnter, [&](term::Gui&, term::View*) {
    ran += "yes ";
    return term::Error();
  });
  m->AddButton("no", "No", term::KeyEnter, [&](term::Gui&, term::View*) {
    ran += "no ";
    return term::Error();
  });
  m->Draw();
  // After Draw the last button added is both active and current.
  EXPECT_EQ(m->activeButton, 1u);
  EXPECT_EQ(t.Current(), "no");
  // Tab moves the focus and the highlight to the other button, wrapping from the last to the
  // first.
  t.Press(term::KeyTab);
  EXPECT_EQ(t.Current(), "yes");
  EXPECT_TRUE(t.View("yes")->highlight);
  EXPECT_FALSE(t.View("no")->highlight);
  // Enter runs only the current button's handler.
  t.Press(term::KeyEnter);
  t.Press(term::KeyTab);
  EXPECT_EQ(t.Current(), "no");
  EXPECT_FALSE(t.View("yes")->highlight);
  t.Press(term::KeyEnter);
  EXPECT_EQ(ran, "yes no ");
}

TEST(ModalButtons, AHandlerForTabReplacesTheFocusMove) {
  WidgetTerm t(40, 20);
  auto m = NewModal(*t.gui, 5, 10, 35);
  int tabs = 0;
  auto a = m->AddButton("a", "A", term::KeyEnter, Nothing);
  m->AddButton("b", "B", term::KeyTab, [&](term::Gui&, term::View*) {
    ++tabs;
    return term::Error();
  });
  EXPECT_EQ(a->handlers.size(), 2u);
  m->Draw();
  // Tab on b runs b's own handler instead of moving the focus, so b stays current.
  t.Press(term::KeyTab);
  EXPECT_EQ(tabs, 1);
  EXPECT_EQ(t.Current(), "b");
}

TEST(ModalClose, RemovesEveryViewAndButtonBinding) {
  WidgetTerm t(40, 20);
  auto m = NewModal(*t.gui, 5, 10, 35);
  m->SetText("save success");
  auto ok = m->AddButton("ok", "OK", term::KeyEnter, [&m](term::Gui&, term::View*) {
    m->Close();  // as the dialog does: the box closes from its own button
    return term::Error();
  });
  // A binding added to the button after AddButton must also go on Close.
  ok->AddHandler(term::KeyMouseLeft, Nothing);
  m->Draw();
  t.Press(term::KeyEnter);
  EXPECT_TRUE(t.gui->Views().empty());
  EXPECT_EQ(t.gui->KeybindingCount("ok"), 0);
  // Closing a box that is already closed is allowed.
  EXPECT_NO_THROW(m->Close());
}

}  // namespace
}  // namespace mg::widgets
