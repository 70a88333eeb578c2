// The Run action on a real SQLite file (files written, goimports run or
// missing, progress in the output panel, record types listed), the list
// moves, the coloured preview, the copy to the clipboard through a fake
// xclip (present, absent) and About through a fake xdg-open.
#include <gmock/gmock.h>

#include "buildinfo.h"
#include "data/view/model/gen.h"
#include "data/view/model/gensqlite/gensqlite.h"
#include "dlg/dlg_fixture.h"

namespace mg::dlg::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using widgets::Position;

const char* kShop =
    "CREATE TABLE user (id integer PRIMARY KEY, name varchar(64) NOT NULL);"
    "CREATE TABLE account (id integer PRIMARY KEY, email text);"
    "CREATE TABLE order_item (id integer PRIMARY KEY, qty integer NOT NULL);";

const std::string kBegin = "  开 始 : begin \n\n";
const std::string kDone = " 所 有 已 完 成 :  ALL completed!! \n\n\n";
const std::string kFormatting = " formatting differs from goimport's:\n";

class DialogActions : public DialogTest {
 protected:
  std::string out() { return dir + "/out"; }
  std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (const auto& st : State().gPkg.Structs) names.push_back(st.Name);
    return names;
  }
  // Clicks on the Run button (row 3) and the copy button (row 22).
  void ClickRun() { ASSERT_FALSE(Click(2, 3)); }
  void ClickCopy() { ASSERT_FALSE(Click(25, 22)); }
};

TEST_F(DialogActions, RunWritesFormatsAndListsTheRecordTypes) {
  UseSqlite(kShop);
  config::Raw().IsOutFunc = false;
  Open();
  ASSERT_FALSE(Press(term::KeyEnter));  // Run has the focus

  const std::string model = out() + "/shop.go";
  EXPECT_EQ(Panel(), "run .... ing\n\n" + kBegin + kFormatting + " " + model + "\n\n" + kDone);
  // The begin line in reverse green, after one plain blank.
  EXPECT_EQ(At(21, 4).fg, term::ColorDefault);
  EXPECT_EQ(At(22, 4).fg, term::AttrReverse | term::ColorGreen);

  // goimports rewrote the file: formatted Go, LF line ends.
  const std::string text = ReadFile(model);
  EXPECT_THAT(text, StartsWith("package out\n"));
  EXPECT_THAT(text, HasSubstr("type OrderItem struct {\n"));
  EXPECT_EQ(text.find('\r'), std::string::npos);

  EXPECT_THAT(listed(), ElementsAre("Account", "OrderItem", "User"));
  EXPECT_EQ(Text("list"), "Account\nOrderItem\nUser\n\n");
  EXPECT_EQ(Current(), "run");
}

TEST_F(DialogActions, RunWithoutGoimportsWritesEveryFileAsGenerated) {
  UseSqlite(kShop);
  config::Raw().IsOutFunc = true;
  OnlyOwnPrograms();
  Open();
  ClickRun();

  // Each file holds the generator's text and the writer's CR LF, nothing
  // reformatted; the model file comes first.
  model::GenerateResult generated = model::Generate(gensqlite::SQLiteModel.GenModel().value());
  std::vector<std::string> names;
  std::string want = "run .... ing\n\n" + kBegin;
  for (const auto& f : generated.out) {
    names.push_back(f.FileName);
    want += kFormatting + " \n";
    EXPECT_EQ(ReadFile(out() + "/" + f.FileName), f.FileCtx + "\r\n") << f.FileName;
  }
  EXPECT_THAT(names, ElementsAre("shop.go", "gen.base.go", "shop.gen.account.go", "shop.gen.order_item.go",
                                 "shop.gen.user.go"));
  EXPECT_EQ(Panel(), want + kDone);
  EXPECT_THAT(listed(), ElementsAre("Account", "OrderItem", "User"));
}

TEST_F(DialogActions, UnsupportedKindLogsAndKeepsTheLastList) {
  UseSqlite(kShop);
  config::Raw().IsOutFunc = false;
  OnlyOwnPrograms();
  Open();
  ClickRun();
  ASSERT_EQ(listed().size(), 3U);

  config::Raw().DB.Type = 2;
  ::testing::internal::CaptureStderr();
  ClickRun();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("modeldb not fund : please check db_info.type (0:mysql , 1:sqlite , 2:mssql) "));
  EXPECT_EQ(Panel(), "run .... ing\n\n");
  EXPECT_EQ(Text("list"), "Account\nOrderItem\nUser\n\n");
  EXPECT_EQ(listed().size(), 3U);
}

// A schema that cannot be read (a mistyped path, a file that is not a
// database) writes nothing over the last run's files: the panel says so,
// the list keeps the last record types, and the interface goes on.
TEST_F(DialogActions, FailedReadWritesNothingAndKeepsTheLastList) {
  UseSqlite(kShop);
  config::Raw().IsOutFunc = true;
  OnlyOwnPrograms();
  Open();
  ClickRun();
  ASSERT_EQ(listed().size(), 3U);
  const std::vector<std::string> files = {"shop.go", "gen.base.go", "shop.gen.user.go"};
  for (const auto& f : files) WriteFile(out() + "/" + f, "kept " + f);
  WriteFile(dir + "/notes.db", std::string(4096, 'x'));

  for (const std::string host : {"shop_tset.db", "notes.db"}) {
    SCOPED_TRACE(host);
    config::Raw().DB.Host = dir + "/" + host;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    ClickRun();
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Panel(), "run .... ing\ncould not read the database schema: nothing was written\n\n");
    for (const auto& f : files) EXPECT_EQ(ReadFile(out() + "/" + f), "kept " + f) << f;
    EXPECT_EQ(Text("list"), "Account\nOrderItem\nUser\n\n");
    EXPECT_EQ(listed().size(), 3U);
    EXPECT_EQ(Current(), "run");
  }
  EXPECT_FALSE(fs::exists(dir + "/shop_tset.db"));
}

TEST_F(DialogActions, EmptyOutputDirectoryBecomesModel) {
  UseSqlite(kShop);
  config::Raw().IsOutFunc = false;
  config::Raw().OutDir = "";
  OnlyOwnPrograms();
  Open();
  ClickRun();
  EXPECT_TRUE(fs::exists(dir + "/model/shop.go"));
  EXPECT_EQ(config::Raw().OutDir, "./model");
}

TEST_F(DialogActions, PreviewShowsTheSelectedTypeInColourAndKeepsItsText) {
  UseSqlite(kShop);
  config::Raw().IsOutFunc = false;
  OnlyOwnPrograms();
  Open();
  ClickRun();
  ASSERT_FALSE(Press(term::KeyTab));
  ASSERT_EQ(Current(), "list");
  ASSERT_FALSE(Press(term::KeyArrowDown));
  ASSERT_FALSE(Press(term::KeyEnter));

  // The plain block, cells ended by tabs, no LF after the last line.
  EXPECT_EQ(State().copyInfo,
            "// OrderItem [...]\t\n"
            "type\tOrderItem\tstruct {\t\n"
            "ID\tint64\t`gorm:\"primaryKey;column:id;type:integer\"`\t\t\n"
            "Qty\tint64\t`gorm:\"column:qty;type:integer;not null\"`\t\t\n"
            "}\t");
  // Four empty lines, then the coloured block: comment in bold green, "type" in bold blue.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Line("view", i), "");
  EXPECT_THAT(Line("view", 4), StartsWith(" // OrderItem [...]"));
  EXPECT_EQ(At(22, 6).fg, term::AttrBold | term::ColorGreen);
  EXPECT_THAT(Line("view", 5), HasSubstr("type"));
  EXPECT_EQ(At(22, 7).fg, term::AttrBold | term::ColorBlue);
  EXPECT_THAT(Line("view", 6), HasSubstr("ID"));
  EXPECT_EQ(View("view")->LineCount(), 10);

  // A click on a list line selects it first, then previews it.
  ASSERT_FALSE(Click(3, 7));
  EXPECT_THAT(State().copyInfo, StartsWith("// User [...]\t\ntype\tUser\tstruct"));
  EXPECT_THAT(Line("view", 4), StartsWith(" // User [...]"));
}

TEST_F(DialogActions, PreviewWithoutARecordTypeEmptiesThePanel) {
  Open();
  State().copyInfo = "old";
  ASSERT_FALSE(Press(term::KeyTab));
  ASSERT_FALSE(Press(term::KeyEnter));
  EXPECT_EQ(Panel(), "\n\n\n\n\n");
  EXPECT_EQ(State().copyInfo, "");
}

TEST_F(DialogActions, PreviewAfterALongRunStartsAtItsFirstLine) {
  // 40 tables with data-access files: the run's progress is far longer than
  // the panel, which keeps its last lines in sight.
  std::string sql;
  for (int i = 0; i < 40; ++i) sql += "CREATE TABLE t" + std::to_string(i + 10) + " (id integer PRIMARY KEY);";
  UseSqlite(sql);
  OnlyOwnPrograms();
  Open();
  ClickRun();
  ASSERT_GT(View("view")->LineCount(), 80);
  ASSERT_THAT(Row(18), HasSubstr("ALL completed!!"));
  ASSERT_GT(View("view")->Origin().y, 60);

  ASSERT_FALSE(Press(term::KeyTab));
  ASSERT_FALSE(Press(term::KeyEnter));
  ASSERT_THAT(State().copyInfo, StartsWith("// T10 [...]"));
  EXPECT_EQ(View("view")->Origin().y, 0);
  EXPECT_THAT(Row(5), EndsWith("|" + std::string(58, ' ') + "|"));  // the fourth empty line
  EXPECT_THAT(Row(6), HasSubstr("|| // T10 [...] "));
  EXPECT_THAT(Row(7), HasSubstr("type"));
}

TEST_F(DialogActions, ListMovesScrollAndStopAtBothEnds) {
  std::string sql;
  for (int i = 0; i < 30; ++i) sql += "CREATE TABLE t" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " (id integer PRIMARY KEY);";
  UseSqlite(sql);
  config::Raw().IsOutFunc = false;
  OnlyOwnPrograms();
  Open(80, 25);  // the list shows 18 rows
  ClickRun();
  ASSERT_EQ(listed().size(), 30U);
  ASSERT_FALSE(Press(term::KeyTab));
  term::View* list = View("list");
  ASSERT_EQ(list->Size().y, 18);

  auto where = [&] { return std::pair{list->Origin().y, list->Cursor().y}; };
  Presses(term::KeyArrowDown, 17);
  EXPECT_EQ(where(), (std::pair{0, 17}));
  Presses(term::KeyArrowDown, 1);
  EXPECT_EQ(where(), (std::pair{1, 17}));
  Presses(term::KeyArrowDown, 11);
  EXPECT_EQ(where(), (std::pair{12, 17}));  // the last record type
  Presses(term::KeyArrowDown, 3);
  EXPECT_EQ(where(), (std::pair{12, 17}));
  ASSERT_FALSE(Press(term::KeyEnter));
  EXPECT_THAT(State().copyInfo, StartsWith("// T29 [...]"));
  EXPECT_EQ(Row(23).substr(1, 3), "T29");  // on the list's last visible row

  Presses(term::KeyArrowUp, 17);
  EXPECT_EQ(where(), (std::pair{12, 0}));
  Presses(term::KeyArrowUp, 12);
  EXPECT_EQ(where(), (std::pair{0, 0}));
  Presses(term::KeyArrowUp, 2);
  EXPECT_EQ(where(), (std::pair{0, 0}));
  ASSERT_FALSE(Press(term::KeyEnter));
  EXPECT_THAT(State().copyInfo, StartsWith("// T00 [...]"));
}

TEST_F(DialogActions, SecondRunWithFewerTypesKeepsTheCursor) {
  UseSqlite(kShop);
  config::Raw().IsOutFunc = false;
  OnlyOwnPrograms();
  Open();
  ClickRun();
  ASSERT_FALSE(Press(term::KeyTab));
  Presses(term::KeyArrowDown, 2);
  ASSERT_FALSE(Press(term::KeyEnter));
  ASSERT_THAT(State().copyInfo, StartsWith("// User"));

  UseSqlite("CREATE TABLE only_one (id integer PRIMARY KEY);", "small.db");
  ClickRun();  // a click leaves the focus on the list
  ASSERT_EQ(Current(), "list");
  EXPECT_THAT(listed(), ElementsAre("OnlyOne"));
  EXPECT_EQ(View("list")->Cursor().y, 2);

  ASSERT_FALSE(Press(term::KeyEnter));
  EXPECT_EQ(Panel(), "\n\n\n\n\n");
  EXPECT_EQ(State().copyInfo, "");
  ASSERT_FALSE(Press(term::KeyArrowDown));
  EXPECT_EQ(View("list")->Cursor().y, 2);
  Presses(term::KeyArrowUp, 2);
  ASSERT_FALSE(Press(term::KeyEnter));
  EXPECT_THAT(State().copyInfo, StartsWith("// OnlyOne [...]"));
}

TEST_F(DialogActions, CopyHandsThePreviewToTheClipboardProgram) {
  FakeProgram("xclip", "printf '%s\\n' \"$@\" > '" + dir + "/args'\nexec /bin/cat > '" + dir + "/clip'");
  UseSqlite(kShop);
  config::Raw().IsOutFunc = false;
  Open();
  ClickRun();
  ASSERT_FALSE(Press(term::KeyTab));
  ASSERT_FALSE(Press(term::KeyEnter));  // Account
  ASSERT_THAT(State().copyInfo, StartsWith("// Account"));

  ClickCopy();
  EXPECT_EQ(ReadFile(dir + "/clip"), State().copyInfo);
  EXPECT_EQ(ReadFile(dir + "/args"), "-selection\nclipboard\n");

  // The confirmation box over the output panel, OK focused.
  EXPECT_EQ(Rect("modal"), (Position{25, 10, 55, 17}));
  EXPECT_EQ(Rect("textArea"), (Position{26, 11, 54, 14}));
  EXPECT_EQ(Rect("ok"), (Position{48, 14, 53, 16}));
  EXPECT_EQ(Text("textArea"), "copy success \n 已 复 制 到 剪 切 板 \n");
  EXPECT_EQ(View("textArea")->fgColor, term::ColorRed);
  EXPECT_EQ(View("modal")->bgColor, term::ColorBlue);
  EXPECT_EQ(Current(), "ok");
  EXPECT_EQ(Row(15).substr(49, 4), " OK ");

  ASSERT_FALSE(Press(term::KeyEnter));
  EXPECT_FALSE(Exists("modal"));
  EXPECT_FALSE(Exists("textArea"));
  EXPECT_FALSE(Exists("ok"));
  EXPECT_EQ(gui->KeybindingCount("ok"), 0);
  EXPECT_TRUE(State().boxes.empty());
}

TEST_F(DialogActions, CopyWithoutAClipboardProgramStillConfirms) {
  OnlyOwnPrograms();
  Open();
  State().copyInfo = "text";
  ClickCopy();
  EXPECT_EQ(Text("textArea"), "copy success \n 已 复 制 到 剪 切 板 \n");
  EXPECT_EQ(Current(), "ok");

  // A click on OK closes the box too.
  ASSERT_FALSE(Click(50, 15));
  EXPECT_FALSE(Exists("modal"));
  EXPECT_TRUE(State().boxes.empty());
}

TEST_F(DialogActions, TabOnTheBoxMovesThePanelIndexButKeepsOKFocused) {
  OnlyOwnPrograms();
  Open();
  ClickCopy();
  ASSERT_FALSE(Press(term::KeyTab));
  EXPECT_EQ(State().mainIndex, 1);
  EXPECT_EQ(Current(), "ok");
  EXPECT_TRUE(Highlighted("ok"));
}

TEST_F(DialogActions, AboutOpensTheHomePageWithoutAShell) {
  FakeProgram("xdg-open", "printf '%s\\n' \"$@\" > '" + dir + "/opened.tmp' && mv '" + dir + "/opened.tmp' '" + dir +
                              "/opened'");
  Open();
  ASSERT_FALSE(Click(30, 0));
  EXPECT_EQ(WaitForFile(dir + "/opened"), std::string(build::kHomeURL) + "\n");
  EXPECT_EQ(Current(), "run");

  // The address is one argument, whatever it holds.
  fs::remove(dir + "/opened");
  openURL("https://example.com/?a=1;touch pwned $(touch pwned2)");
  EXPECT_EQ(WaitForFile(dir + "/opened"), "https://example.com/?a=1;touch pwned $(touch pwned2)\n");
  EXPECT_FALSE(fs::exists(dir + "/pwned"));
  EXPECT_FALSE(fs::exists(dir + "/pwned2"));
}

TEST_F(DialogActions, AboutWithoutAHandlerIsIgnored) {
  OnlyOwnPrograms();
  Open();
  EXPECT_FALSE(Click(30, 0));
  EXPECT_EQ(Current(), "run");
}

}  // namespace
}  // namespace mg::dlg::testing
