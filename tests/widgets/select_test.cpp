// The select and its drop-down option list on the in-memory terminal.
#include "shared/widgets/select.h"

#include <gtest/gtest.h>

#include "widget_fixture.h"

namespace mg::widgets {
namespace {

using testing::WidgetTerm;

const std::vector<std::string> kDbTypes = {"mysql", "sqlite", "mssql"};

// A select "db_type" whose field spans columns 7 to 17, rows 0 to 2.
std::shared_ptr<Select> DbType(WidgetTerm& t) {
  auto s = NewSelect(*t.gui, "db_type", "type:", 0, 0, 6, 10);
  s->AddOptions(kDbTypes);
  return s;
}

TEST(NewSelect, AnInputFieldThatTakesNoTypedText) {
  WidgetTerm t;
  auto s = NewSelect(*t.gui, "s", "cap", 0, 0, 6, 10);
  EXPECT_EQ(s->GetType(), TypeSelect);
  EXPECT_FALSE(s->field->editable);
  EXPECT_EQ(s->GetPosition(), (Position{7, 0, 17, 2}));
  EXPECT_EQ(s->GetSelected(), "") << "no options";
  EXPECT_EQ(*s->listColor, (Attributes{1, 8, 1, 3}));
  EXPECT_EQ(s->field->handlers.count(term::KeyEnter), 1u);
  for (Key k : {Key::Char(U'j'), Key::Char(U'k'), Key(term::KeyArrowDown), Key(term::KeyArrowUp), Key(term::KeyEnter)})
    EXPECT_EQ(s->listHandlers.count(k), 1u);
  EXPECT_EQ(s->listHandlers.size(), 5u);

  s->AddOption("a").AddOptions({"b", "c"});
  EXPECT_EQ(s->options, (std::vector<std::string>{"a", "b", "c"}));
  s->AddAttribute(2, 3, 4, 5);
  EXPECT_EQ(*s->listColor, (Attributes{2, 3, 4, 5}));
}

TEST(SelectSetSelected, IgnoresLetterCase) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> picks;  // applied in order
    std::string want;
  };
  const Case cases[] = {
      {kDbTypes, {"SQLite"}, "sqlite"},
      {kDbTypes, {"mssql"}, "mssql"},
      {kDbTypes, {"oracle"}, "mysql"},              // no match: the first stays
      {kDbTypes, {"sqlite", "nomatch"}, "sqlite"},  // no match: the choice stays
      {kDbTypes, {"sqlite", ""}, "sqlite"},
      {{"true", "false"}, {"FALSE"}, "false"},
      {{"Yes", "yes"}, {"yes"}, "Yes"},     // equal ignoring case: the first
      {{"straße", "ÉTÉ"}, {"été"}, "ÉTÉ"},  // beyond ASCII
      {{"ok", "k"}, {"\u212A"}, "k"},       // KELVIN SIGN folds to k
      {{"English", "中 文"}, {"中 文"}, "中 文"},
  };
  for (const Case& c : cases) {
    WidgetTerm t;
    auto s = NewSelect(*t.gui, "s", "cap", 0, 0, 6, 10);
    s->AddOptions(c.options);
    for (const std::string& p : c.picks) s->SetSelected(p);
    EXPECT_EQ(s->GetSelected(), c.want) << c.picks.back();
  }
}

TEST(SelectDraw, TheFieldShowsTheChosenOption) {
  WidgetTerm t(30, 8);
  auto s = DbType(t);
  s->SetSelected("SQLITE");
  s->Draw();
  EXPECT_EQ(s->GetFieldText(), "sqlite");
  EXPECT_EQ(t.Cells(8, 1, 9), "sqlite   ");
  EXPECT_FALSE(t.View("db_type")->editable);
  EXPECT_EQ(t.Current(), "db_type");

  t.Type("x");
  t.Press(term::KeyBackspace);
  EXPECT_EQ(t.Cells(8, 1, 9), "sqlite   ") << "typed keys do not edit a select";
}

TEST(SelectList, EnterOpensTheListUnderTheField) {
  WidgetTerm t(30, 8);
  auto s = DbType(t);
  s->SetSelected("sqlite");
  s->Draw();
  t.Press(term::KeyEnter);
  EXPECT_TRUE(s->isExpanded);
  EXPECT_FALSE(t.gui->cursor);
  for (std::size_t i = 0; i < kDbTypes.size(); ++i) {
    const std::string& o = kDbTypes[i];
    const int row = static_cast<int>(i) + 2;
    EXPECT_EQ(t.Rect(o), (Position{7, row - 1, 17, row + 1})) << o;
    EXPECT_FALSE(t.View(o)->frame);
    EXPECT_EQ(t.Cells(8, row, 9), o + std::string(9 - o.size(), ' '));
    EXPECT_EQ(t.gui->KeybindingCount(o), 5) << o;
  }
  EXPECT_EQ(t.Current(), "sqlite");
  EXPECT_TRUE(t.View("sqlite")->highlight);
  EXPECT_FALSE(t.View("mysql")->highlight);
  // The chosen option black on white, the others black on green.
  EXPECT_EQ(t.At(8, 3).fg, 1);
  EXPECT_EQ(t.At(8, 3).bg, 8);
  EXPECT_EQ(t.At(8, 2).bg, 3);
  EXPECT_EQ(t.At(8, 4).bg, 3);
}

TEST(SelectList, MovesStopAtTheEnds) {
  struct Case {
    std::size_t start;
    std::vector<term::Event> keys;
    std::size_t want;
  };
  const term::Event j = term::Event::Char(U'j'), k = term::Event::Char(U'k');
  const term::Event down = term::Event::Code(term::KeyArrowDown), up = term::Event::Code(term::KeyArrowUp);
  const Case cases[] = {
      {0, {j}, 1},          {0, {down, down}, 2}, {2, {j}, 2},  // on the last option
      {2, {down, down}, 2},                                     //
      {0, {k}, 0},                                              // on the first option
      {0, {up}, 0},         {2, {up, k}, 0},      {1, {j, k, k, down}, 1},
  };
  for (const Case& c : cases) {
    WidgetTerm t(30, 8);
    auto s = DbType(t);
    s->SetSelected(kDbTypes[c.start]);
    s->Draw();
    t.Press(term::KeyEnter);
    for (const term::Event& e : c.keys) EXPECT_FALSE(t.gui->HandleEvent(e));
    EXPECT_EQ(s->currentOpt, c.want) << c.start;
    EXPECT_EQ(t.Current(), kDbTypes[c.want]);
    for (std::size_t i = 0; i < kDbTypes.size(); ++i)
      EXPECT_EQ(t.View(kDbTypes[i])->highlight, i == c.want) << "only the chosen option is highlighted";
  }
}

TEST(SelectList, EnterOnAnOptionChoosesIt) {
  WidgetTerm t(30, 8);
  auto s = DbType(t);
  s->Draw();
  t.Press(term::KeyEnter);
  t.Press(term::KeyArrowDown);
  t.Press(term::KeyEnter);
  EXPECT_FALSE(s->isExpanded);
  EXPECT_TRUE(t.gui->cursor);
  for (const std::string& o : kDbTypes) {
    EXPECT_FALSE(t.Exists(o)) << o;
    EXPECT_EQ(t.gui->KeybindingCount(o), 0) << o;
  }
  EXPECT_EQ(t.Current(), "db_type");
  EXPECT_EQ(t.Cells(8, 1, 9), "sqlite   ");
  EXPECT_EQ(s->GetSelected(), "sqlite");
  EXPECT_EQ(s->GetFieldText(), "mysql") << "the stored text is the one drawn first";

  // Opening again starts on the chosen option.
  t.Press(term::KeyEnter);
  EXPECT_EQ(t.Current(), "sqlite");
  EXPECT_TRUE(t.View("sqlite")->highlight);
}

TEST(SelectList, ChoiceSetAfterDrawShowsOnlyAfterOpenAndClose) {
  WidgetTerm t(30, 8);
  auto s = DbType(t);
  s->Draw();
  s->SetSelected("mssql");
  EXPECT_EQ(s->GetSelected(), "mssql");
  EXPECT_EQ(t.Cells(8, 1, 5), "mysql");
  t.Press(term::KeyEnter);
  EXPECT_EQ(t.Current(), "mssql");
  t.Press(term::KeyEnter);
  EXPECT_EQ(t.Cells(8, 1, 5), "mssql");
}

TEST(SelectList, WithoutOptionsEnterOpensNothing) {
  for (bool cursor : {true, false}) {
    WidgetTerm t(30, 8);
    auto s = NewSelect(*t.gui, "s", "cap", 0, 0, 6, 10);
    s->Draw();
    t.gui->cursor = cursor;
    t.Press(term::KeyEnter);
    EXPECT_FALSE(s->isExpanded);
    EXPECT_EQ(t.gui->cursor, cursor);
    EXPECT_EQ(t.gui->Views().size(), 2u) << "caption and field only";
    EXPECT_EQ(t.Current(), "s");
  }
}

TEST(SelectList, ListHandlersAndColoursReachOptionViewsMadeLater) {
  WidgetTerm t(30, 8);
  auto s = DbType(t);
  int x = 0;
  s->AddListHandler(Key::Char(U'x'), [&](term::Gui&, term::View*) {
     ++x;
     return term::Error();
   }).AddAttribute(2, 4, 6, 7);
  s->Draw();
  t.Press(term::KeyEnter);
  t.Type("x");
  EXPECT_EQ(x, 1);
  term::View* v = t.View("mysql");
  EXPECT_EQ(v->selFgColor, 2);
  EXPECT_EQ(v->selBgColor, 4);
  EXPECT_EQ(v->fgColor, 6);
  EXPECT_EQ(v->bgColor, 7);
}

TEST(SelectClose, AnOpenListGoesWithTheSelect) {
  WidgetTerm t(30, 8);
  auto s = DbType(t);
  s->AddValidate("never shown", [](const std::string&) { return false; });
  s->Draw();
  s->Validate();
  ASSERT_TRUE(t.Exists("db_typevalidator"));
  t.Press(term::KeyEnter);
  ASSERT_TRUE(t.Exists("mssql"));
  s->Close();
  EXPECT_TRUE(t.gui->Views().empty());
  for (const char* name : {"db_type", "mysql", "sqlite", "mssql"}) EXPECT_EQ(t.gui->KeybindingCount(name), 0) << name;
  EXPECT_NO_THROW(s->Close());
}

}  // namespace
}  // namespace mg::widgets
