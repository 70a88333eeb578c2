// The check box on the in-memory terminal.
#include "shared/widgets/checkbox.h"

#include <gtest/gtest.h>

#include "shared/errors/fatal.h"
#include "widget_fixture.h"

namespace mg::widgets {
namespace {

using testing::WidgetTerm;

// Each label spans from x to x + max(labelWidth, label byte length) + 1 and is two rows tall, and
// the two-column box starts at that right edge. For example, "remember me" is 11 bytes against a
// width of 4, so 0 + 11 + 1 = 12. "中文" is 6 bytes in UTF-8, so 0 + 6 + 1 = 7.
TEST(NewCheckBox, LabelAndBoxRectangles) {
  struct Case {
    const char* label;
    std::int64_t x, y, labelWidth;
    Position wantLabel, wantBox;
  };
  const Case cases[] = {
      {"agree", 2, 3, 10, {2, 3, 13, 5}, {13, 3, 15, 5}},       // the given width
      {"remember me", 0, 0, 4, {0, 0, 12, 2}, {12, 0, 14, 2}},  // the label's 11 bytes
      {"中文", 0, 0, 2, {0, 0, 7, 2}, {7, 0, 9, 2}},            // bytes, not characters
  };
  for (const Case& c : cases) {
    WidgetTerm t;
    auto cb = NewCheckBox(*t.gui, c.label, c.x, c.y, c.labelWidth);
    EXPECT_EQ(*cb->position, c.wantLabel) << c.label;
    // GetPosition gives the box's rectangle, not the label's, so a form lines items up by the box.
    EXPECT_EQ(cb->GetPosition(), c.wantBox) << c.label << ": a form places by the box";
    EXPECT_EQ(cb->box->name, std::string(c.label) + "box");
    EXPECT_EQ(cb->GetLabel(), c.label);
    EXPECT_EQ(cb->GetType(), TypeCheckBox);
    EXPECT_FALSE(cb->IsChecked());
    EXPECT_EQ(*cb->attributes, (Attributes{0x204, 0, 0, 0}));
    EXPECT_EQ(*cb->box->attributes, (Attributes{1, 7, 0, 0}));
  }
}

// With the label at x 2 and width 6, the label view spans 2..9 and the box spans 9..11. Both views
// are frameless, so the label text starts at column 3 and the box has a single content cell,
// column 10.
TEST(CheckBoxDraw, ShowsTheLabelAndAnEmptyCurrentBox) {
  WidgetTerm t(20, 4);
  auto cb = NewCheckBox(*t.gui, "agree", 2, 0, 6);
  // The label's content cells take foreground 3 and background 5, which the At(3, 1) checks read
  // back.
  cb->AddAttribute(3, 5);
  cb->Draw();
  EXPECT_EQ(t.Rect("agree"), (Position{2, 0, 9, 2}));
  EXPECT_EQ(t.Rect("agreebox"), (Position{9, 0, 11, 2}));
  EXPECT_FALSE(t.View("agree")->frame);
  EXPECT_FALSE(t.View("agreebox")->frame);
  EXPECT_EQ(t.Row(1), "   agree            ");
  EXPECT_EQ(t.At(3, 1).fg, 3);
  EXPECT_EQ(t.At(3, 1).bg, 5);
  EXPECT_EQ(t.At(10, 1).bg, 7) << "the one box cell";
  EXPECT_EQ(t.At(11, 1).bg, 0);
  EXPECT_EQ(t.Current(), "agreebox");
  // Drawing binds exactly Enter and Space on the box view and makes the box the current view.
  EXPECT_EQ(t.gui->KeybindingCount("agreebox"), 2);
}

// With label width 5 the box spans 6..8, so its one visible cell is column 7. Each Enter or Space
// flips the state and shows "X" or a blank there.
TEST(CheckBoxCheck, EnterAndSpaceTickAndClear) {
  WidgetTerm t(20, 4);
  auto cb = NewCheckBox(*t.gui, "agree", 0, 0, 5);
  cb->Draw();
  const std::uint16_t keys[] = {term::KeyEnter, term::KeySpace, term::KeySpace, term::KeyEnter};
  bool want = false;
  for (std::uint16_t k : keys) {
    t.Press(k);
    want = !want;
    EXPECT_EQ(cb->IsChecked(), want) << k;
    EXPECT_EQ(t.Cells(7, 1, 1), want ? "X" : " ") << k;
  }
  // A key other than Enter or Space is not bound, so the state and the box buffer stay as they
  // were.
  t.Type("y");
  EXPECT_FALSE(cb->IsChecked()) << "other keys change nothing";
  EXPECT_EQ(t.View("agreebox")->Buffer(), "");
}

// A toggle reads the box's text rather than a separate flag, so a box holding "X" written directly
// is treated as ticked and cleared.
TEST(CheckBoxCheck, TheStateFollowsTheBoxText) {
  WidgetTerm t(20, 4);
  auto cb = NewCheckBox(*t.gui, "agree", 0, 0, 5);
  cb->Draw();
  t.View("agreebox")->Write("X");
  t.Press(term::KeyEnter);
  EXPECT_FALSE(cb->IsChecked()) << "a box that shows text is cleared";
  EXPECT_EQ(t.View("agreebox")->Buffer(), "");
}

// A second Draw moves the box view to the new rectangle and replaces the bindings rather than
// adding to them. Space after the redraw therefore unticks the box that the first Space ticked.
TEST(CheckBoxDraw, SecondDrawMovesAndKeepsOneBindingPerKey) {
  WidgetTerm t(20, 6);
  auto cb = NewCheckBox(*t.gui, "agree", 0, 0, 5);
  cb->Draw();
  t.Press(term::KeySpace);
  // GetPosition returns a reference, so assigning to it moves the box for the next Draw.
  cb->GetPosition() = {7, 2, 9, 4};
  cb->Draw();
  EXPECT_EQ(t.Rect("agreebox"), (Position{7, 2, 9, 4}));
  EXPECT_EQ(t.gui->KeybindingCount("agreebox"), 2);
  t.Press(term::KeySpace);
  EXPECT_FALSE(cb->IsChecked()) << "one toggle per key";
}

// Focus turns the terminal cursor flag on and makes the box current; UnFocus turns the flag off
// again.
TEST(CheckBoxFocus, CursorFlagAndCurrentView) {
  WidgetTerm t(20, 6);
  auto a = NewCheckBox(*t.gui, "a", 0, 0, 3);
  auto b = NewCheckBox(*t.gui, "b", 0, 2, 3);
  a->Draw();
  b->Draw();
  a->Focus();
  EXPECT_TRUE(t.gui->cursor);
  EXPECT_EQ(t.Current(), "abox");
  a->UnFocus();
  EXPECT_FALSE(t.gui->cursor);
}

// Close is harmless before any Draw and when repeated. After Close no views or bindings remain,
// and a later Draw binds the two keys afresh.
TEST(CheckBoxClose, RemovesViewsAndBindings) {
  WidgetTerm t(20, 6);
  auto cb = NewCheckBox(*t.gui, "agree", 0, 0, 5);
  EXPECT_NO_THROW(cb->Close());
  cb->Draw();
  cb->Close();
  EXPECT_TRUE(t.gui->Views().empty());
  EXPECT_EQ(t.gui->KeybindingCount("agreebox"), 0);
  EXPECT_NO_THROW(cb->Close());
  cb->Draw();
  EXPECT_EQ(t.gui->KeybindingCount("agreebox"), 2) << "drawn again after Close";
}

// With an empty label, Draw throws fatal::FatalStop instead of returning an error.
TEST(CheckBoxDraw, EmptyLabelIsAFatalStop) {
  WidgetTerm t;
  auto cb = NewCheckBox(*t.gui, "", 0, 0, 3);
  EXPECT_THROW(cb->Draw(), fatal::FatalStop);
}

}  // namespace
}  // namespace mg::widgets
