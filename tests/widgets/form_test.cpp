// The form: layout, drawing, focus moves, data maps, validation and close,
// on the in-memory terminal.
#include "shared/widgets/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "widget_fixture.h"

namespace mg::widgets {
namespace {

using testing::WidgetTerm;

// A button handler that does nothing and reports no error.
term::Error Nothing(term::Gui&, term::View*) { return term::Error(); }
// A validator that passes any text except the empty string.
bool NonEmpty(const std::string& s) { return !s.empty(); }

// With no items, the drawn view spans one column and one row beyond the form's corner: {3, 4} to
// {4, 5}. Nothing becomes current, and isButtonLastView is false because no button was added.
TEST(FormDraw, AnEmptyFormIsATitledViewAndFocusesNothing) {
  WidgetTerm t(20, 10);
  auto f = NewForm(*t.gui, "set_ui", "Sign Up", 3, 4, 0, 0);
  f->Draw();
  EXPECT_EQ(t.Rect("set_ui"), (Position{3, 4, 4, 5}));
  EXPECT_EQ(t.View("set_ui")->title, "Sign Up");
  EXPECT_TRUE(t.View("set_ui")->frame);
  EXPECT_EQ(t.gui->CurrentView(), nullptr);
  EXPECT_FALSE(f->isButtonLastView());
}

// The settings form of the dialog on an 80-column terminal: six text inputs,
// eleven selects and three buttons, from a form at (22, 2) with no size.
TEST(FormLayout, TheSettingsForm) {
  WidgetTerm t(80, 42);
  const std::int64_t X0 = 22;
  auto f = NewForm(*t.gui, "set_ui", "Sign Up", X0, 2, 0, 0);
  const char* inputs[] = {"out_dir", "db_host", "db_port", "db_usename", "db_pwd", "db_name"};
  const char* selects[] = {"db_type", "is_dev",        "is_simple", "is_out_sql", "is_out_func", "is_foreign_key",
                           "is_gui",  "is_table_name", "url_tag",   "db_tag",     "language"};
  // Each input has a 14-column label and a 28-column field, and must not be left empty.
  for (const char* id : inputs) f->AddInputField(id, id, 14, 28)->AddValidate("required input", NonEmpty);
  for (const char* id : selects)
    f->AddSelect(id, id, 14, 10)->AddOptions({std::string(id) + "1", std::string(id) + "2"});
  EXPECT_FALSE(f->isButtonLastView());
  auto save = f->AddButton("save", "Save", Nothing);
  EXPECT_TRUE(f->isButtonLastView());
  auto cancel = f->AddButton("cancel", "Cancel", Nothing);
  auto about = f->AddButton("about", "About", Nothing);

  // Rows advance by 2 per item from y = 3. Each label runs from X0 + 1 to X0 + 1 + 14 + 1 = X0 +
  // 16, where the field starts and runs 28 columns to X0 + 44. The validator message sits one row
  // lower in the same columns. For item 0, the label is {23, 3, 38, 5} and the field is {38, 3,
  // 66, 5}.
  for (std::size_t k = 0; k < 6; ++k) {
    const std::int64_t y = 3 + 2 * static_cast<std::int64_t>(k);
    EXPECT_EQ(*f->GetInputs()[k]->label->position, (Position{X0 + 1, y, X0 + 16, y + 2})) << k;
    EXPECT_EQ(f->GetInputs()[k]->GetPosition(), (Position{X0 + 16, y, X0 + 44, y + 2})) << k;
    EXPECT_EQ(*f->GetInputs()[k]->field->validator->position, (Position{X0 + 16, y + 1, X0 + 44, y + 3}))
        << "the 14-byte message fits: no widening";
  }
  // Selects continue the same stride after the inputs. Index 6 starts on row 15, and the last
  // select, "language" at index 16, sits on rows 35..37.
  for (std::size_t k = 6; k < 17; ++k) {
    const std::int64_t y = 3 + 2 * static_cast<std::int64_t>(k);
    EXPECT_EQ(f->GetSelects()[k - 6]->GetPosition(), (Position{X0 + 16, y, X0 + 26, y + 2})) << k;
  }
  // The buttons start one row below the last select's bottom edge, at row 38. Each is caption
  // length + 3 wide, for example Save is 4 + 3 = 7. Each next button starts one column after the
  // previous one's right edge.
  EXPECT_EQ(save->GetPosition(), (Position{X0 + 1, 38, X0 + 8, 40}));
  EXPECT_EQ(cancel->GetPosition(), (Position{X0 + 9, 38, X0 + 18, 40}));
  EXPECT_EQ(about->GetPosition(), (Position{X0 + 19, 38, X0 + 27, 40}));
  // 6 inputs + 11 selects + 3 buttons = 20 items, of which 3 are buttons.
  EXPECT_EQ(f->GetItems().size(), 20u);
  EXPECT_EQ(f->GetButtons().size(), 3u);

  // Draw sets the form's position to the furthest right and bottom edges of its items. The frame
  // view extends one beyond that, to X0 + 45 and row 41.
  f->Draw();
  EXPECT_EQ(f->GetPosition(), (Position{X0, 2, X0 + 44, 40}));
  EXPECT_EQ(t.Rect("set_ui"), (Position{X0, 2, X0 + 45, 41})) << "one beyond the furthest item";
  EXPECT_EQ(t.Rect("labelout_dir"), (Position{X0 + 1, 3, X0 + 16, 5}));
  EXPECT_EQ(t.Rect("language"), (Position{X0 + 16, 35, X0 + 26, 37}));
  EXPECT_EQ(t.Rect("about"), (Position{X0 + 19, 38, X0 + 27, 40}));
  EXPECT_EQ(t.Current(), "out_dir") << "the first item has the focus";
  EXPECT_EQ(f->GetCurrentItem(), 0u);

  // The frame, its title and the items on screen.
  EXPECT_EQ(t.Cells(X0, 2, 10), "+-Sign Up-");
  EXPECT_EQ(t.Cells(X0 + 45, 20, 1), "|");
  EXPECT_EQ(t.Cells(X0, 41, 3), "+--");
  // The label views are frameless, so "out_dir" starts one column inside its view at X0 + 2, on
  // the row below the view's top.
  EXPECT_EQ(t.Cells(X0 + 2, 4, 8), "out_dir ");
  // A select shows its first option until another is chosen.
  EXPECT_EQ(t.Cells(X0 + 17, 16, 9), "db_type1 ");
  EXPECT_EQ(t.Cells(X0 + 2, 39, 26), " Save    Cancel    About  ");
  EXPECT_EQ(t.gui->KeybindingCount("out_dir"), 3) << "Tab, ArrowDown, ArrowUp";
  EXPECT_EQ(t.gui->KeybindingCount("db_type"), 4) << "and Enter to open";
  EXPECT_EQ(t.gui->KeybindingCount("save"), 4) << "and Enter for its handler";
}

// The form is at (1, 2). Input fields and buttons start one row below the form's top, while
// selects and check boxes start on the top row. Each starts one column in, except that the input
// and select positions given are those of their fields after the 4-column label. For example, the
// input field spans 1 + 1 + 4 + 1 = 7 to 7 + 6 = 13.
TEST(FormLayout, FirstItemsAndButtonPlacement) {
  struct Case {
    const char* name;
    std::function<Component&(Form&)> add;
    Position want;
  };
  const Case cases[] = {
      {"input field first", [](Form& f) -> Component& { return *f.AddInputField("a", "A", 4, 6); }, {7, 3, 13, 5}},
      {"select first", [](Form& f) -> Component& { return *f.AddSelect("s", "S", 4, 6); }, {7, 2, 13, 4}},
      {"check box first", [](Form& f) -> Component& { return *f.AddCheckBox("c", 3); }, {6, 2, 8, 4}},
      {"button first", [](Form& f) -> Component& { return *f.AddButton("b", "Go", Nothing); }, {2, 3, 7, 5}},
  };
  for (const Case& c : cases) {
    WidgetTerm t;
    auto f = NewForm(*t.gui, "f", "F", 1, 2, 0, 0);
    EXPECT_EQ(c.add(*f).GetPosition(), c.want) << c.name;
  }

  // After a select with its bottom edge on row 37, three buttons of 4, 6 and
  // 5 characters share rows 38 to 40 and the form reaches row 41.
  WidgetTerm t(60, 42);
  auto f = NewForm(*t.gui, "f", "F", 10, 35, 0, 0);
  auto s = f->AddSelect("s", "S", 4, 6);
  ASSERT_EQ(s->GetPosition().H, 37);
  auto b1 = f->AddButton("b1", "Save", Nothing);
  auto b2 = f->AddButton("b2", "Cancel", Nothing);
  auto b3 = f->AddButton("b3", "About", Nothing);
  EXPECT_EQ(b1->GetPosition(), (Position{11, 38, 18, 40}));
  EXPECT_EQ(b2->GetPosition(), (Position{19, 38, 28, 40}));
  EXPECT_EQ(b3->GetPosition(), (Position{29, 38, 37, 40}));
  // The check box's label "agree" (5 bytes) is wider than 3, so the label spans 11..17 and the box
  // spans 17..19. The box's top is the buttons' bottom row, 40.
  auto c = f->AddCheckBox("agree", 3);
  EXPECT_EQ(c->GetPosition(), (Position{17, 40, 19, 42})) << "a stacked item goes under the buttons";
  // The frame ends one beyond the furthest edges, 37 and 42.
  f->Draw();
  EXPECT_EQ(t.Rect("f"), (Position{10, 35, 38, 43}));
}

// A form with one item of each kind: input "a", select "s", check box "c"
// and button "ok".
struct Mixed {
  // The OK handler captures this, so a Mixed must stay where it was built while its form can still
  // run the handler.
  explicit Mixed(WidgetTerm& t) : form(NewForm(*t.gui, "f", "F", 0, 0, 0, 0)) {
    a = form->AddInputField("a", "A", 4, 10);
    s = form->AddSelect("s", "S", 4, 10);
    s->AddOptions({"one", "two", "three"});
    // The check box's label is "c", so its box view is named "cbox".
    c = form->AddCheckBox("c", 4);
    ok = form->AddButton("ok", "OK", [this](term::Gui&, term::View*) {
      ++okPressed;
      return term::Error();
    });
  }
  std::shared_ptr<Form> form;
  std::shared_ptr<InputField> a;
  std::shared_ptr<Select> s;
  std::shared_ptr<CheckBox> c;
  std::shared_ptr<Button> ok;
  int okPressed = 0;
};

// Tab and ArrowDown step forward and ArrowUp steps back, and each wraps past both ends. The button
// is highlighted and the cursor hidden only while the button holds the focus.
TEST(FormFocus, TabAndArrowsCycleBothWays) {
  struct Case {
    std::uint16_t key;
    std::vector<const char*> visits;
  };
  const Case cases[] = {
      {term::KeyTab, {"s", "cbox", "ok", "a", "s"}},
      {term::KeyArrowDown, {"s", "cbox", "ok", "a"}},
      {term::KeyArrowUp, {"ok", "cbox", "s", "a", "ok"}},
  };
  for (const Case& c : cases) {
    WidgetTerm t(40, 12);
    Mixed m(t);
    m.form->Draw();
    ASSERT_EQ(t.Current(), "a");
    for (const char* want : c.visits) {
      t.Press(c.key);
      EXPECT_EQ(t.Current(), want) << c.key;
      const bool onButton = std::string(want) == "ok";
      EXPECT_EQ(t.View("ok")->highlight, onButton) << "the button is highlighted only while focused";
      EXPECT_EQ(t.gui->cursor, !onButton) << want;
    }
  }
}

TEST(FormFocus, CurrentItemAndAnOpenSelect) {
  WidgetTerm t(40, 12);
  Mixed m(t);
  m.form->Draw();
  t.Press(term::KeyTab);
  EXPECT_EQ(m.form->GetCurrentItem(), 1u);
  // Enter on a select opens its option list and makes the first option view current. Tab is not
  // bound on the option views, so it does nothing there. ArrowDown then Enter picks an option and
  // returns the focus to the field.
  t.Press(term::KeyEnter);  // open the list: the current view is an option
  ASSERT_EQ(t.Current(), "one");
  t.Press(term::KeyTab);
  EXPECT_EQ(t.Current(), "one") << "the form's keys are on the field, not on the options";
  EXPECT_EQ(m.form->GetCurrentItem(), 1u);
  t.Press(term::KeyArrowDown);
  t.Press(term::KeyEnter);
  EXPECT_EQ(t.Current(), "s");
  t.Press(term::KeyArrowDown);
  EXPECT_EQ(t.Current(), "cbox");

  // SetCurrentItem focuses by index without unfocusing the previous item, so the button keeps its
  // highlight afterwards. An index beyond the four items changes nothing.
  m.form->SetCurrentItem(3);
  EXPECT_EQ(t.Current(), "ok");
  t.Press(term::KeyEnter);
  EXPECT_EQ(m.okPressed, 1) << "Enter runs the button's handler once";
  m.form->SetCurrentItem(0);
  EXPECT_EQ(t.Current(), "a");
  EXPECT_EQ(m.form->GetCurrentItem(), 0u);
  EXPECT_TRUE(t.View("ok")->highlight) << "the item focused before is not unfocused";
  m.form->SetCurrentItem(9);
  EXPECT_EQ(m.form->GetCurrentItem(), 0u) << "an index outside the items is ignored";
  EXPECT_EQ(t.Current(), "a");
}

TEST(FormData, MapsByItemId) {
  WidgetTerm t(40, 12);
  Mixed m(t);
  // The input "b" comes after the button in item order and keeps its preset text because it is
  // never typed into.
  auto b = m.form->AddInputField("b", "B", 4, 10);
  b->SetText("preset");
  m.form->Draw();
  t.Type("hi");  // into "a"
  t.Press(term::KeyTab);
  // Enter opens the list on "one", each "j" moves one option down to "three", and the second Enter
  // picks it.
  t.Press(term::KeyEnter);
  t.Type("jj");
  t.Press(term::KeyEnter);  // "three"
  t.Press(term::KeyTab);
  t.Press(term::KeySpace);  // tick "c"

  // Each map holds only items of its kind, keyed by id. A lookup of an unknown id or of the wrong
  // kind yields an empty string or false.
  EXPECT_EQ(m.form->GetFieldTexts(), (std::map<std::string, std::string>{{"a", "hi"}, {"b", "preset"}}));
  EXPECT_EQ(m.form->GetFieldText("a"), "hi");
  EXPECT_EQ(m.form->GetFieldText("nope"), "");
  EXPECT_EQ(m.form->GetSelectedOpts(), (std::map<std::string, std::string>{{"s", "three"}}));
  EXPECT_EQ(m.form->GetSelectedOpt("s"), "three");
  EXPECT_EQ(m.form->GetSelectedOpt("a"), "") << "an input field is not a select";
  EXPECT_EQ(m.form->GetSelectedRadio("s"), "three");
  EXPECT_EQ(m.form->GetCheckBoxStates(), (std::map<std::string, bool>{{"c", true}}));
  EXPECT_TRUE(m.form->GetCheckBoxState("c"));
  EXPECT_FALSE(m.form->GetCheckBoxState("nope"));

  // GetFormData gathers the same three maps; the radio map stays empty because the form has no
  // radio items.
  FormData d = m.form->GetFormData();
  EXPECT_EQ(d.inputs, m.form->GetFieldTexts());
  EXPECT_EQ(d.selects, m.form->GetSelectedOpts());
  EXPECT_EQ(d.checkBoxs, m.form->GetCheckBoxStates());
  EXPECT_TRUE(d.radio.empty());
}

// Validate checks every input field even after one fails, so both message views appear. Selects
// are skipped, so the validator that always fails on "s" never shows. A message view, named after
// the id plus "validator", disappears once that field passes. Validate returns true only when all
// pass.
TEST(FormValidate, EveryInputFieldShowsItsMessage) {
  WidgetTerm t(40, 12);
  auto f = NewForm(*t.gui, "f", "F", 0, 0, 0, 0);
  auto a = f->AddInputField("a", "A", 4, 16);
  auto s = f->AddSelect("s", "S", 4, 10);
  s->AddValidate("not for selects", [](const std::string&) { return false; });
  auto b = f->AddInputField("b", "B", 4, 16);
  a->AddValidate("required input", NonEmpty);
  b->AddValidate("required input", NonEmpty);
  f->Draw();
  EXPECT_FALSE(f->Validate());
  EXPECT_TRUE(t.Exists("avalidator"));
  EXPECT_TRUE(t.Exists("bvalidator"));
  EXPECT_FALSE(t.Exists("svalidator")) << "selects are not validated";

  a->SetText("x");
  EXPECT_FALSE(f->Validate());
  EXPECT_FALSE(t.Exists("avalidator"));
  b->SetText("y");
  EXPECT_TRUE(f->Validate());
  EXPECT_FALSE(t.Exists("bvalidator"));
}

// Close first removes every item's views and bindings, including the open option list and the
// validator message, and only then runs the close functions in the order they were added. An error
// from a close function does not change Close's result.
TEST(FormClose, ClosesItemsThenCallsTheCloseFunctionsInOrder) {
  WidgetTerm t(40, 12);
  Mixed m(t);
  std::string calls;
  m.form->AddCloseFunc([&] {
    calls += t.gui->Views().empty() ? "1" : "1(views left)";
    return term::Error();
  });
  m.form->AddCloseFunc([&] {
    calls += "2";
    return term::Error::Failed("ignored");
  });
  m.a->AddValidate("required input", NonEmpty);
  m.form->Draw();
  m.form->Validate();
  t.Press(term::KeyTab);
  t.Press(term::KeyEnter);  // leave the select's list open
  ASSERT_TRUE(t.Exists("two"));

  EXPECT_FALSE(m.form->Close(*t.gui, nullptr));
  EXPECT_EQ(calls, "12");
  EXPECT_TRUE(t.gui->Views().empty());
  for (const char* name : {"a", "s", "one", "two", "three", "cbox", "ok"})
    EXPECT_EQ(t.gui->KeybindingCount(name), 0) << name;
  // After Close the select still reports "one", the option shown before the list was opened.
  EXPECT_EQ(m.form->GetSelectedOpt("s"), "one") << "the records stay readable";
  EXPECT_FALSE(m.form->Close(*t.gui, nullptr)) << "closing again is quiet";
}

TEST(FormClose, CanBeBoundToAKey) {
  WidgetTerm t(40, 12);
  Mixed m(t);
  m.form->Draw();
  // A weak_ptr keeps the Esc handler from owning the form it closes.
  std::weak_ptr<Form> w = m.form;
  m.a->AddHandler(term::KeyEsc, [w](term::Gui& g, term::View* v) { return w.lock()->Close(g, v); });
  m.a->Draw();  // binds the new key (and the others once more)
  t.Press(term::KeyEsc);
  EXPECT_TRUE(t.gui->Views().empty());
}

}  // namespace
}  // namespace mg::widgets
