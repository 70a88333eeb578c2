// The input field, its line editor, mask and validator on the in-memory
// terminal.
#include "shared/widgets/inputfield.h"

#include <gtest/gtest.h>

#include <vector>

#include "shared/errors/fatal.h"
#include "widget_fixture.h"

namespace mg::widgets {
namespace {

using testing::WidgetTerm;

// Rule shared by several tests: it fails only on an empty text, so backspacing the last character
// brings up its message.
bool NonEmpty(const std::string& s) { return !s.empty(); }

TEST(InputFieldDraw, GeometryTextsAndColours) {
  WidgetTerm t(80, 8);
  t.gui->cursor = false;
  // The label from column 23 with width 14 ends at 23 + 14 + 1 = 38, where the field starts and
  // runs 28 columns to 66; both span rows 3 to 5, and the message row is the field's rectangle one
  // row lower, rows 4 to 6.
  auto in = NewInputField(*t.gui, "db_host", "db host:", 23, 3, 14, 28);
  EXPECT_TRUE(t.gui->cursor) << "construction turns the cursor on";
  EXPECT_EQ(*in->label->position, (Position{23, 3, 38, 5}));
  EXPECT_EQ(in->GetPosition(), (Position{38, 3, 66, 5}));
  EXPECT_EQ(*in->field->validator->position, (Position{38, 4, 66, 6}));
  EXPECT_EQ(in->field->validator->name, "db_hostvalidator");
  EXPECT_EQ(in->GetLabel(), "db_host");
  EXPECT_EQ(in->GetType(), TypeInputField);
  EXPECT_TRUE(t.gui->Views().empty()) << "no view before Draw";

  in->SetText("localhost");
  // The cursor is cleared again so the later check shows that Draw, and not only construction,
  // turns it back on.
  t.gui->cursor = false;
  in->Draw();
  EXPECT_EQ(t.Rect("labeldb_host"), (Position{23, 3, 38, 5}));
  EXPECT_EQ(t.Rect("db_host"), (Position{38, 3, 66, 5}));
  EXPECT_FALSE(t.Exists("db_hostvalidator")) << "the message row exists only while a rule fails";

  term::View* lv = t.View("labeldb_host");
  term::View* fv = t.View("db_host");
  EXPECT_FALSE(lv->frame);
  EXPECT_FALSE(fv->frame);
  EXPECT_EQ(lv->fgColor, 0x204) << "yellow with the bold bit";
  EXPECT_EQ(lv->bgColor, 0);
  EXPECT_EQ(fv->fgColor, 1);
  EXPECT_EQ(fv->bgColor, 7);
  EXPECT_TRUE(fv->editable);
  EXPECT_EQ(fv->editor.get(), in.get()) << "the field's line editor is the input field";
  EXPECT_EQ(fv->mask, 0u);
  EXPECT_EQ(t.Current(), "db_host");
  EXPECT_TRUE(t.gui->cursor);

  // Content starts one cell inside each frame edge: label text at column 24 of row 4, field text
  // at column 39, each padded with spaces to its content width.
  EXPECT_EQ(t.Cells(24, 4, 14), "db host:      ");
  EXPECT_EQ(t.Cells(39, 4, 27), "localhost                  ");
  EXPECT_EQ(t.At(24, 4).fg, 0x204);
  EXPECT_EQ(t.At(39, 4).fg, 1);
  EXPECT_EQ(t.At(65, 4).bg, 7) << "the field's last content column";
  EXPECT_EQ(t.At(38, 4).bg, 0) << "the shared edge column belongs to neither content";
  EXPECT_EQ(t.At(66, 4).bg, 0);
  // Rows 3 and 5 are frame rows; with no frame drawn they stay blank.
  EXPECT_EQ(t.Row(3), std::string(80, ' '));
  EXPECT_EQ(t.Row(5), std::string(80, ' '));
}

TEST(InputFieldDraw, BordersColoursAndMarginsApplyWhenTheViewsAreMade) {
  WidgetTerm t(40, 10);
  auto in = NewInputField(*t.gui, "f", "cap", 1, 1, 5, 10);
  std::shared_ptr<Attributes> before = in->field->attributes;
  in->AddFieldAttribute(2, 3, 4, 5).AddLabelAttribute(6, 8).SetLabelBorder().SetFieldBorder();
  // Margins add up. Top 1 + 1 = 2 and left 2 shift the drawn label from {1,1,7,3} to {3,3,9,5} and
  // the field to {9,3,19,5}, while GetPosition keeps the unshifted rectangle.
  in->AddMarginTop(1).AddMarginLeft(2).AddMarginTop(1);
  EXPECT_EQ(*before, (Attributes{1, 7, 0, 0})) << "a new record, the old one untouched";
  EXPECT_EQ(*in->field->attributes, (Attributes{2, 3, 4, 5}));
  // Two values fill the label's first two slots and leave the other two zero.
  EXPECT_EQ(*in->label->attributes, (Attributes{6, 8, 0, 0}));
  in->AddValidate("req", NonEmpty);
  in->Draw();

  EXPECT_EQ(in->GetPosition(), (Position{7, 1, 17, 3})) << "without margin";
  EXPECT_EQ(t.Rect("labelf"), (Position{3, 3, 9, 5}));
  EXPECT_EQ(t.Rect("f"), (Position{9, 3, 19, 5}));
  EXPECT_TRUE(t.View("labelf")->frame);
  EXPECT_TRUE(t.View("f")->frame);
  // The label's view adds 0x200 to the foreground it was given, so 6 becomes 0x206, as 4 became
  // 0x204.
  EXPECT_EQ(t.View("labelf")->fgColor, 0x206);
  EXPECT_EQ(t.View("labelf")->bgColor, 8);
  EXPECT_EQ(t.View("f")->fgColor, 2);
  EXPECT_EQ(t.View("f")->bgColor, 3);

  // The text is empty, so NonEmpty fails and the message view is made from the field's unshifted
  // rectangle one row down.
  in->Validate();
  EXPECT_EQ(t.Rect("fvalidator"), (Position{7, 2, 17, 4})) << "margins never move the message row";
}

TEST(InputFieldDraw, LaterDrawsMoveButKeepTextAndBindOnEveryCall) {
  WidgetTerm t(40, 10);
  auto in = NewInputField(*t.gui, "f", "cap", 0, 0, 4, 10);
  int enter = 0;
  in->AddHandler(term::KeyEnter, [&](term::Gui&, term::View*) {
    ++enter;
    return term::Error();
  });
  in->SetText("one");
  // The first Draw makes the view with "one" and binds the Enter handler once.
  in->Draw();
  in->SetText("two").SetFieldBorder();
  EXPECT_EQ(in->GetFieldText(), "two");
  in->AddMarginTop(2);
  // The second Draw moves the existing view by the new margin but leaves its text and frame as the
  // first Draw made them.
  in->Draw();
  EXPECT_EQ(t.Rect("f"), (Position{5, 2, 15, 4}));
  EXPECT_EQ(t.View("f")->Buffer(), "one\n") << "the screen keeps the text of the first Draw";
  EXPECT_FALSE(t.View("f")->frame);
  EXPECT_EQ(t.gui->KeybindingCount("f"), 2) << "the second Draw binds the handler again";

  // Both bindings of Enter run, so the counter reaches 2.
  t.Press(term::KeyEnter);
  EXPECT_EQ(enter, 2);
  EXPECT_EQ(in->GetFieldText(), "two") << "a bound key never reaches the editor";
  t.Press(term::KeyArrowRight);
  EXPECT_EQ(in->GetFieldText(), "one") << "the next edited key takes the view's text again";
}

// One key event for the tables below.
term::Event K(std::uint16_t code, term::Mod mod = term::Mod::None) { return term::Event::Code(code, mod); }
// Builds a character event; with a modifier set the editor changes nothing, as the Alt case shows.
term::Event C(char32_t ch, term::Mod mod = term::Mod::None) { return term::Event::Char(ch, mod); }

TEST(InputFieldEdit, KeysAndTheStoredText) {
  struct Case {
    const char* name;
    std::vector<term::Event> keys;
    std::string want;
  };
  const Case cases[] = {
      {"insert at the cursor", {C('a'), C('b'), K(term::KeyArrowLeft), C('c')}, "acb"},
      {"backspace on an empty field", {K(term::KeyBackspace)}, ""},
      {"backspace deletes before the cursor",
       {C('a'), C('b'), C('c'), K(term::KeyArrowLeft), K(term::KeyArrowLeft), K(term::KeyBackspace)},
       "bc"},
      {"backspace2", {C('a'), C('b'), K(term::KeyBackspace2)}, "a"},
      {"space", {C('a'), K(term::KeySpace), C('b')}, "a b"},
      {"right arrow",
       {C('a'), C('b'), K(term::KeyArrowLeft), K(term::KeyArrowLeft), K(term::KeyArrowRight), C('x')},
       "axb"},
      {"left arrow stops at the start", {C('a'), K(term::KeyArrowLeft), K(term::KeyArrowLeft), C('x')}, "xa"},
      {"enter edits nothing", {C('a'), K(term::KeyEnter), C('b')}, "ab"},
      {"delete, home and end edit nothing",
       {C('a'), C('b'), K(term::KeyArrowLeft), K(term::KeyDelete), K(term::KeyHome), K(term::KeyEnd)},
       "ab"},
      {"a character with a modifier edits nothing", {C('a'), C('b', term::Mod::Alt)}, "a"},
      {"wide characters", {C(U'中'), C(U'文'), K(term::KeyArrowLeft), C('x')}, "中x文"},
  };
  // Each case gets its own terminal and field, so text and cursor start empty.
  for (const Case& c : cases) {
    WidgetTerm t(40, 6);
    auto in = NewInputField(*t.gui, "f", "cap", 0, 0, 4, 20);
    int validated = 0;
    // Keys that change nothing, such as Enter or an arrow at the start, still run this rule once.
    in->AddValidate("never", [&](const std::string&) {
      ++validated;
      return true;
    });
    in->Draw();
    for (const term::Event& e : c.keys) EXPECT_FALSE(t.gui->HandleEvent(e));
    EXPECT_EQ(in->GetFieldText(), c.want) << c.name;
    EXPECT_EQ(validated, static_cast<int>(c.keys.size())) << c.name << ": every key is validated";
    // The field's x is 0 + 4 + 1 = 5, so its text starts at column 6 of row 1; substr counts bytes
    // of the row, and the extra byte checks the space after the text.
    EXPECT_EQ(t.Row(1).substr(6, c.want.size() + 1), c.want + " ") << c.name << ": the screen";
  }
}

TEST(InputFieldValidation, MessageAppearsAndClearsWhileTyping) {
  WidgetTerm t(40, 6);
  auto in = NewInputField(*t.gui, "host", "host:", 0, 0, 6, 20);
  in->AddValidate("required input", NonEmpty);
  in->Draw();
  EXPECT_TRUE(in->IsValid());

  t.Type("a");
  EXPECT_FALSE(t.Exists("hostvalidator"));
  EXPECT_TRUE(in->IsValid());

  t.Press(term::KeyBackspace);
  ASSERT_TRUE(t.Exists("hostvalidator"));
  EXPECT_FALSE(in->IsValid());
  // The field spans {7,0,27,2}; the message row is that rectangle one row lower, with its text
  // starting at column 8 of row 2.
  EXPECT_EQ(t.Rect("hostvalidator"), (Position{7, 1, 27, 3}));
  EXPECT_FALSE(t.View("hostvalidator")->frame);
  EXPECT_EQ(t.Cells(8, 2, 16), "required input  ") << "directly under the field's text";
  EXPECT_EQ(t.At(8, 2).fg, 2);
  EXPECT_EQ(t.At(8, 2).bg, 0);
  EXPECT_EQ(t.Current(), "host") << "the message never takes the focus";

  // A non-empty text again removes the message view and blanks its cells.
  t.Type("b");
  EXPECT_FALSE(t.Exists("hostvalidator"));
  EXPECT_TRUE(in->IsValid());
  EXPECT_EQ(t.Cells(8, 2, 16), std::string(16, ' '));
}

TEST(InputFieldValidation, RulesRunInOrderUpToTheFirstFailure) {
  WidgetTerm t(40, 6);
  auto in = NewInputField(*t.gui, "f", "cap", 0, 0, 4, 20);
  std::string ran;
  // Rules run in the order added, and the second only runs when the first passed, so "a1" records
  // just "1" and shows "too short" even though it also holds a digit.
  in->AddValidate("too short", [&](const std::string& s) {
      ran += "1";
      return s.size() >= 3;
    }).AddValidate("no digits", [&](const std::string& s) {
    ran += "2";
    return s.find_first_of("0123456789") == std::string::npos;
  });
  in->Draw();

  struct Case {
    const char* text;
    const char* ran;
    const char* shown;  // nullptr: no message view
  };
  const Case cases[] = {
      {"abc1", "12", "no digits"},
      {"ab", "1", "too short"},  // replaces the text of the existing view
      {"abcd", "12", nullptr},
      {"a1", "1", "too short"},
  };
  for (const Case& c : cases) {
    ran.clear();
    in->SetText(c.text);
    // Validate is true only when no rule fails; a failing rule's message goes both into errMsg and
    // into the message view's text.
    EXPECT_EQ(in->Validate(), c.shown == nullptr) << c.text;
    EXPECT_EQ(ran, c.ran) << c.text;
    if (c.shown) {
      ASSERT_TRUE(t.Exists("fvalidator")) << c.text;
      EXPECT_EQ(t.View("fvalidator")->Buffer(), std::string(c.shown) + "\n") << c.text;
      EXPECT_EQ(in->field->validator->errMsg, c.shown);
    } else {
      EXPECT_FALSE(t.Exists("fvalidator")) << c.text;
    }
  }
}

TEST(InputFieldValidation, NoRulesIsValidAndShowsNothing) {
  WidgetTerm t(40, 6);
  auto in = NewInputField(*t.gui, "f", "cap", 0, 0, 4, 20);
  in->Draw();
  EXPECT_TRUE(in->Validate());
  // With no rules, even a key on an empty field keeps the field valid and makes no message view.
  t.Press(term::KeyBackspace);
  EXPECT_TRUE(in->IsValid());
  EXPECT_FALSE(t.Exists("fvalidator"));
}

TEST(Validator, AMessageTooLongForTheRowWidensItByItsLength) {
  struct Case {
    std::vector<std::string> msgs;
    std::int64_t wantW;
  };
  const Case cases[] = {
      {{"required input"}, 34},  // 10 + 14 > 20: 20 + 14
      {{"short"}, 20},
      {{"short", "required input"}, 34},
      {{"required input", "x"}, 34},
      {{"required input", std::string(30, 'm')}, 64},  // 10 + 30 > 34: 34 + 30
  };
  // Each AddValidate checks the current right edge and moves it right by the message length when
  // x0 plus that length passes it. "short" gives 10 + 5 = 15, within 20, so the width stays 20.
  // After "required input" has reached 34, "x" gives 11 and changes nothing.
  for (const Case& c : cases) {
    WidgetTerm t;
    auto in = NewInputField(*t.gui, "f", "cap", 0, 0, 9, 10);
    // A caption width of 9 puts the field at 0 + 9 + 1 = 10, ending at 20.
    ASSERT_EQ(in->GetPosition(), (Position{10, 0, 20, 2}));
    for (const std::string& m : c.msgs) in->AddValidate(m, NonEmpty);
    EXPECT_EQ(*in->field->validator->position, (Position{10, 1, c.wantW, 3})) << c.msgs.back();
    EXPECT_EQ(in->GetPosition(), (Position{10, 0, 20, 2})) << "the field keeps its width";
  }
}

TEST(InputFieldMask, ShowsStarsStoresTheTextAndToggles) {
  WidgetTerm t(40, 6);
  auto pw = NewInputField(*t.gui, "db_pwd", "pwd:", 0, 0, 4, 20);
  // SetMask makes the view draw '*' per character, and SetMaskKeybinding binds Ctrl+A on the field
  // to flip the view's mask.
  pw->SetMask().SetMaskKeybinding(term::KeyCtrlA);
  pw->Draw();
  EXPECT_EQ(t.View("db_pwd")->mask, U'*');
  t.Type("s3cr");
  EXPECT_EQ(pw->GetFieldText(), "s3cr");
  // Field content starts at column 6 of row 1; the stored text stays readable while four stars are
  // drawn.
  EXPECT_EQ(t.Cells(6, 1, 6), "****  ");

  // Only the view's mask flips, so the next press masks again, now over five characters.
  t.Press(term::KeyCtrlA);
  EXPECT_EQ(t.Cells(6, 1, 6), "s3cr  ");
  EXPECT_EQ(pw->GetFieldText(), "s3cr") << "the toggle is bound, so it never edits";
  EXPECT_TRUE(pw->field->mask) << "the stored flag stays";
  t.Type("t");
  EXPECT_EQ(pw->GetFieldText(), "s3crt");
  t.Press(term::KeyCtrlA);
  EXPECT_EQ(t.Cells(6, 1, 6), "***** ");

  // On a field without a mask the toggle starts by masking.
  auto plain = NewInputField(*t.gui, "name", "name:", 0, 2, 4, 20);
  plain->SetText("bob").SetMaskKeybinding(term::KeyCtrlA);
  // This field starts at row 2, so its text is on row 3.
  plain->Draw();
  EXPECT_EQ(t.Cells(6, 3, 3), "bob");
  t.Press(term::KeyCtrlA);
  EXPECT_EQ(t.Cells(6, 3, 3), "***");
  EXPECT_EQ(t.Cells(6, 1, 6), "***** ") << "only the view the key arrived on";
}

TEST(InputFieldFocus, CursorFlagAndCurrentView) {
  WidgetTerm t(40, 6);
  auto a = NewInputField(*t.gui, "a", "a", 0, 0, 2, 8);
  auto b = NewInputField(*t.gui, "b", "b", 0, 2, 2, 8);
  a->Draw();
  b->Draw();
  EXPECT_EQ(t.Current(), "b") << "a new field view becomes current";
  a->Focus();
  EXPECT_EQ(t.Current(), "a");
  EXPECT_TRUE(t.gui->cursor);
  // UnFocus clears the cursor flag but leaves the current view as it was; SetCursor(true) brings
  // the drawn cursor back on the next Flush.
  a->UnFocus();
  EXPECT_FALSE(t.gui->cursor);
  EXPECT_EQ(t.Current(), "a");
  t.gui->Flush();
  EXPECT_FALSE(t.term->ShownCursor().has_value());
  a->SetCursor(true);
  t.gui->Flush();
  // The field's x is 0 + 2 + 1 = 3, so its first content cell is column 4 of row 1.
  EXPECT_EQ(t.term->ShownCursor(), (term::Point{4, 1})) << "the cursor in the field's first content cell";
}

TEST(InputFieldClose, RemovesViewsBindingsAndMessageAndCanRepeat) {
  WidgetTerm t(40, 6);
  auto in = NewInputField(*t.gui, "f", "cap", 0, 0, 4, 20);
  EXPECT_NO_THROW(in->Close()) << "never drawn";
  in->AddValidate("required input", NonEmpty);
  in->AddHandler(term::KeyEnter, [](term::Gui&, term::View*) { return term::Error(); });
  in->Draw();
  // The toggle is bound after Draw, so together with the Enter handler the field has two bindings.
  in->SetMaskKeybinding(term::KeyCtrlA);
  in->Validate();
  ASSERT_TRUE(t.Exists("fvalidator"));
  ASSERT_EQ(t.gui->KeybindingCount("f"), 2);

  in->Close();
  EXPECT_TRUE(t.gui->Views().empty());
  EXPECT_EQ(t.gui->KeybindingCount("f"), 0) << "the mask toggle goes too";
  EXPECT_NO_THROW(in->Close());

  // Drawing after Close binds the Enter handler again but not the mask toggle, which only
  // SetMaskKeybinding adds.
  in->SetText("again");
  in->Draw();
  EXPECT_EQ(t.View("f")->Buffer(), "again\n") << "a closed field draws fresh views";
  EXPECT_EQ(t.gui->KeybindingCount("f"), 1);
}

TEST(InputFieldFailures, RefusedViewAndUnknownPartStop) {
  WidgetTerm t;
  // Draw throws FatalStop instead of returning, so ADD_FAILURE is reached only if nothing stops.
  auto in = NewInputField(*t.gui, "f", "cap", 0, 0, 4, 0);  // a field with no width
  try {
    in->Draw();
    ADD_FAILURE() << "no fatal stop";
  } catch (const fatal::FatalStop& stop) {
    EXPECT_STREQ(stop.what(), "invalid dimensions");
  }
  try {
    // A part value that DrawPosition has no case for also ends in a FatalStop.
    in->DrawPosition(static_cast<DrawPart>(7));
    ADD_FAILURE() << "no fatal stop";
  } catch (const fatal::FatalStop& stop) {
    EXPECT_STREQ(stop.what(), "Unkown type");
  }
}

}  // namespace
}  // namespace mg::widgets
