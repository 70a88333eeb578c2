// The Run action on a real SQLite file (files written, goimports run or
// missing, progress in the output panel, record types listed; a schema that
// cannot be read and files that cannot be written on a read-only folder or a
// full file system change nothing and say why; a goimports that fails is
// named), the list
// moves, the coloured preview and its scrolling, the copy to the clipboard
// through a fake xclip (working, failing, absent) and About through a fake
// xdg-open.
#include <gmock/gmock.h>

#include <unistd.h>

#include <functional>

#include "buildinfo.h"
#include "data/view/model/gen.h"
#include "data/view/model/gensqlite/gensqlite.h"
#include "dlg/dlg_fixture.h"
#include "support/cutproxy.h"
#include "support/mariadb.h"
#include "support/mounts.h"

namespace mg::dlg::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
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
  // A Run on the shop schema with the data-access files and no formatter,
  // on a terminal wide enough for long lines: the last run's files and list.
  void FirstRun() {
    UseSqlite(kShop);
    config::Raw().IsOutFunc = true;
    OnlyOwnPrograms();
    Open(200, 24);
    ClickRun();
    ASSERT_EQ(listed().size(), 3U);
  }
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

// The interface writes the names that the plain run writes: the model file
// of a test database and a table named like a test file stay in the package.
TEST_F(DialogActions, RunWritesNamesTheGoToolBuilds) {
  UseSqlite("CREATE TABLE ab_test (id integer PRIMARY KEY);", "shop_test.db");
  config::Raw().IsOutFunc = true;
  OnlyOwnPrograms();
  Open();
  ClickRun();
  EXPECT_THAT(testsupport::ListFiles(out()), ElementsAre("gen.base.go", "shop_test.gen.ab_test_.go", "shop_test_.go"));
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
// database, a wrong password, a host name that the client echoes) writes
// nothing over the last run's files: the panel gives the reason in the
// database layer's words, made visible, then says that nothing was written;
// the list keeps the last record types, and the interface goes on.
TEST_F(DialogActions, FailedReadSaysWhyWritesNothingAndKeepsTheLastList) {
  testsupport::ServerDatabase server;
  server.env = testsupport::ServerSettings();
  ASSERT_FALSE(server.env.empty()) << "MG_MARIADB_DIR is not set";
  ASSERT_NO_FATAL_FAILURE(FirstRun());
  const std::vector<std::string> files = {"shop.go", "gen.base.go", "shop.gen.user.go"};
  for (const auto& f : files) WriteFile(out() + "/" + f, "kept " + f);
  WriteFile(dir + "/notes.db", std::string(4096, 'x'));
  const config::DBInfo sqlite = config::Raw().DB;
  const config::DBInfo mysql{.Host = server.env.at("MG_MYSQL_HOST"),
                             .Port = std::stoll(server.env.at("MG_MYSQL_PORT")),
                             .Username = server.env.at("MG_MYSQL_USER"),
                             .Password = "not-the-password",
                             .Database = "mysql",
                             .Type = 0};

  struct Case {
    std::string name;
    config::DBInfo db;
    std::string reason;  // the panel's line before the failure line begins so
  };
  const std::vector<Case> cases = {
      {"mistyped SQLite path", {.Host = dir + "/shop_tset.db", .Type = 1}, "unable to open database file"},
      {"file that is not a database", {.Host = dir + "/notes.db", .Type = 1}, "file is not a database"},
      {"wrong password", mysql, "Error 1045 (28000): Access denied for user '" + mysql.Username + "'@'"},
      {"host name the client echoes",
       {.Host = "x\x1b[31mred\x07.invalid", .Port = mysql.Port, .Username = "u", .Database = "mysql"},
       "Error 2005 (HY000): Unknown server host 'x\\x1b[31mred\\x07.invalid' "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    config::Raw().DB = c.db;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    ClickRun();
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    const std::string reason = Line("view", 1);
    EXPECT_THAT(reason, StartsWith(c.reason));
    EXPECT_EQ(Panel(), "run .... ing\n" + reason + "\ncould not read the database schema: nothing was written\n\n");
    for (const auto& f : files) EXPECT_EQ(ReadFile(out() + "/" + f), "kept " + f) << f;
    EXPECT_EQ(Text("list"), "Account\nOrderItem\nUser\n\n");
    EXPECT_EQ(listed().size(), 3U);
    EXPECT_EQ(Current(), "run");
  }
  EXPECT_FALSE(fs::exists(dir + "/shop_tset.db"));
  config::Raw().DB = sqlite;
}

// Files that cannot be written (a read-only folder, a full file system)
// change nothing: the panel names the file and the reason, the last run's
// files stay as they were with no hidden file beside them, the list keeps
// the last record types, and the interface goes on.
TEST_F(DialogActions, RunThatCannotWriteSaysWhyAndKeepsTheFilesAndTheList) {
  ASSERT_NO_FATAL_FAILURE(FirstRun());
  const std::vector<std::string> files = testsupport::ListFiles(out());
  ASSERT_EQ(files.size(), 5U);
  for (const auto& f : files) WriteFile(out() + "/" + f, "kept " + f);
  UseSqlite("CREATE TABLE other (id integer PRIMARY KEY);");

  struct Case {
    std::string name;
    std::function<testsupport::ScopedMount()> place;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"read-only folder", [&] { return testsupport::ScopedMount::ReadOnly(out()); },
       "open " + out() + "/shop.go: read-only file system: nothing was written"},
      {"full file system",
       [&] {
         // Room for the last run's files only, a page each.
         auto mounted = testsupport::ScopedMount::Tmpfs(out(), files.size() * 4096);
         for (const auto& f : files) WriteFile(out() + "/" + f, "kept " + f);
         return mounted;
       },
       "write " + out() + "/shop.go: no space left on device: nothing was written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::ScopedMount mounted = c.place();
    ::testing::internal::CaptureStderr();
    ClickRun();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Panel(), "run .... ing\n" + c.line + "\n\n");
    EXPECT_THAT(err, HasSubstr(c.line));  // logged and filed like every error line
    EXPECT_EQ(testsupport::ListFiles(out()), files);
    for (const auto& f : files) EXPECT_EQ(ReadFile(out() + "/" + f), "kept " + f) << f;
    for (const auto& entry : fs::directory_iterator(out())) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
    EXPECT_EQ(Text("list"), "Account\nOrderItem\nUser\n\n");
    EXPECT_THAT(listed(), ElementsAre("Account", "OrderItem", "User"));
    EXPECT_EQ(Current(), "run");
  }
}

// A goimports that fails on the first file (cuts it, says why, exits 2):
// the panel ends with one line that names it, the file and what it said,
// made visible; the line is filed; no later file is formatted and no
// completion line is written; the files are in place, so they are listed.
TEST_F(DialogActions, AFormatterThatFailsIsNamedInThePanel) {
  UseSqlite(kShop);
  config::Raw().IsOutFunc = true;
  OnlyOwnPrograms();
  FakeProgram("goimports", "echo \"$3\" >>\"$0.ran\"\n/usr/bin/truncate -s 10 \"$3\"\n"
                           "printf '%s:1:11: expected \\033[31m;\\n' \"$3\" >&2\nexit 2");
  Open(200, 24);
  ::testing::internal::CaptureStderr();
  ClickRun();
  const std::string err = ::testing::internal::GetCapturedStderr();

  const std::string model = out() + "/shop.go";
  const std::string line = "goimports " + model + ": exited with status 2: " + model + ":1:11: expected \\x1b[31m;";
  EXPECT_EQ(Panel(), "run .... ing\n\n" + kBegin + kFormatting + " \n" + line + "\n\n");
  EXPECT_THAT(err, HasSubstr(line));  // logged and filed like every error line
  EXPECT_EQ(ReadFile(bin + "/goimports.ran"), model + "\n");
  EXPECT_EQ(ReadFile(model).size(), 10U);
  EXPECT_EQ(testsupport::ListFiles(out()).size(), 5U);
  EXPECT_THAT(listed(), ElementsAre("Account", "OrderItem", "User"));
}

// Creates database `db` holding `schema` on the real test server and points
// the configuration at it (no data-access files: the test's PATH keeps the
// client that drops the database).
void UseServer(testsupport::ServerDatabase& server, const std::string& db, const std::string& schema,
               const std::string& dir) {
  server.env = testsupport::ServerSettings();
  ASSERT_FALSE(server.env.empty()) << "MG_MARIADB_DIR is not set";
  const testsupport::ProcResult created = server.Create(db, schema, dir);
  ASSERT_EQ(created.status, 0) << created.err;
  config::Raw().DB = {.Host = server.env.at("MG_MYSQL_HOST"),
                      .Port = std::stoll(server.env.at("MG_MYSQL_PORT")),
                      .Username = server.env.at("MG_MYSQL_USER"),
                      .Password = server.env.at("MG_MYSQL_PASSWORD"),
                      .Database = db,
                      .Type = 0};
  config::Raw().IsOutFunc = false;
}

// A tag setting that the generator leaves out (a default of one backslash,
// read from the real test server) is named in the output panel before the
// run's files, and the run goes on.
TEST_F(DialogActions, TagSettingsLeftOutAreNamedInThePanel) {
  testsupport::ServerDatabase server;
  const std::string db = "mg_dlg_warn_" + std::to_string(getpid());
  UseServer(server, db, "CREATE TABLE note (id int PRIMARY KEY, path varchar(8) NOT NULL DEFAULT '\\\\');", dir);
  Open(120, 40);
  ClickRun();
  const std::string warning =
      "table \"note\" column \"path\": tag setting \"default:\\\" left out, as not every gorm v2 release "
      "reads it as written";
  const std::string panel = Panel();
  const size_t at = panel.find(warning);
  ASSERT_NE(at, std::string::npos) << panel;
  EXPECT_LT(at, panel.find(kBegin)) << panel;
  EXPECT_THAT(panel, HasSubstr("ALL completed!!"));
  EXPECT_THAT(ReadFile(out() + "/" + db + ".go"), HasSubstr("`gorm:\"column:path;type:varchar(8);not null\"`"));
  EXPECT_THAT(listed(), ElementsAre("Note"));
}

// A foreign key over several columns, which gets no relation field, is
// named in the output panel before the run's files.
TEST_F(DialogActions, ForeignKeyOverSeveralColumnsIsNamedInThePanel) {
  testsupport::ServerDatabase server;
  const std::string db = "mg_dlg_fk_" + std::to_string(getpid());
  UseServer(server, db,
            "CREATE TABLE p (t int, id int, PRIMARY KEY (t, id));"
            "CREATE TABLE m (id int PRIMARY KEY, t int, pid int,"
            " CONSTRAINT fk_mp FOREIGN KEY (t, pid) REFERENCES p (t, id));",
            dir);
  config::Raw().IsForeignKey = true;
  Open(160, 40);
  ClickRun();
  const std::string panel = Panel();
  const size_t at = panel.find(
      "table \"m\": foreign key \"fk_mp\" (\"t\", \"pid\") references table \"p\" over several columns: "
      "no relation field made");
  ASSERT_NE(at, std::string::npos) << panel;
  EXPECT_LT(at, panel.find(kBegin)) << panel;
  EXPECT_THAT(panel, HasSubstr("ALL completed!!"));
  EXPECT_THAT(ReadFile(out() + "/" + db + ".go"), Not(HasSubstr("foreignKey")));
  EXPECT_THAT(listed(), ElementsAre("M", "P"));
}

// A table whose keys and columns the server refuses (a view over a dropped
// table) is named in the output panel before the run's files, and the run
// goes on. A read that then fails part-way (the connection cut by a proxy
// at the second table's column listing) writes nothing: the panel gives the
// client's reason, then the failure line, and the list stays.
TEST_F(DialogActions, ARefusedTableIsNamedAndAReadCutPartWaySaysWhy) {
  testsupport::ServerDatabase server;
  const std::string db = "mg_dlg_part_" + std::to_string(getpid());
  UseServer(server, db,
            "CREATE TABLE account (id int PRIMARY KEY); CREATE TABLE invoice (id int PRIMARY KEY);"
            "CREATE TABLE gone (id int); CREATE VIEW stale AS SELECT id FROM gone; DROP TABLE gone;",
            dir);
  Open(200, 40);
  ClickRun();
  const std::string panel = Panel();
  const size_t at = panel.find(
      " table \"stale\": SHOW KEYS and SHOW FULL COLUMNS refused by the database, read without its keys and "
      "columns: Error 1356 (HY000): View '" + db + ".stale' references invalid table(s)");
  EXPECT_NE(at, std::string::npos) << panel;
  EXPECT_LT(at, panel.find(kBegin)) << panel;
  EXPECT_THAT(panel, HasSubstr("ALL completed!!"));
  EXPECT_THAT(listed(), ElementsAre("Account", "Invoice", "Stale"));

  const std::vector<std::string> files = testsupport::ListFiles(out());
  for (const auto& f : files) WriteFile(out() + "/" + f, "kept " + f);
  testsupport::CuttingProxy proxy(static_cast<int>(config::Raw().DB.Port), "SHOW FULL COLUMNS", 2);
  ASSERT_NE(proxy.port(), 0);
  config::Raw().DB.Port = proxy.port();
  ::testing::internal::CaptureStdout();
  ClickRun();
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(proxy.cut());
  const std::string reason = Line("view", 1);
  EXPECT_THAT(reason, StartsWith("Error 2013 (HY000): Lost connection"));
  EXPECT_EQ(Panel(), "run .... ing\n" + reason + "\ncould not read the database schema: nothing was written\n\n");
  for (const auto& f : files) EXPECT_EQ(ReadFile(out() + "/" + f), "kept " + f) << f;
  EXPECT_THAT(listed(), ElementsAre("Account", "Invoice", "Stale"));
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

TEST_F(DialogActions, ALongPreviewIsReadFromItsFirstLineToItsEnd) {
  // 40 tables with data-access files: the run's progress is far longer than
  // the panel, which keeps its last lines in sight. The first record type
  // has 40 columns: its preview is longer than the panel too (in short
  // tags, so that each of its lines takes one row).
  std::string sql = "CREATE TABLE t10 (id integer PRIMARY KEY";
  for (int i = 0; i < 40; ++i) sql += ", c" + std::to_string(i + 10) + " integer";
  sql += ");";
  for (int i = 1; i < 40; ++i) sql += "CREATE TABLE t" + std::to_string(i + 10) + " (id integer PRIMARY KEY);";
  UseSqlite(sql);
  config::Raw().Simple = true;
  OnlyOwnPrograms();
  Open();
  ClickRun();
  ASSERT_GT(View("view")->LineCount(), 80);
  ASSERT_THAT(Row(18), HasSubstr("ALL completed!!"));
  ASSERT_GT(View("view")->Origin().y, 60);

  ASSERT_FALSE(Press(term::KeyTab));
  ASSERT_FALSE(Press(term::KeyEnter));
  ASSERT_THAT(State().copyInfo, StartsWith("// T10 [...]"));
  term::View* panel = View("view");
  ASSERT_GT(panel->LineCount(), 2 * panel->Size().y);
  EXPECT_EQ(panel->Origin().y, 0);
  EXPECT_THAT(Row(5), EndsWith("|" + std::string(58, ' ') + "|"));  // the fourth empty line
  EXPECT_THAT(Row(6), HasSubstr("|| // T10 [...] "));
  EXPECT_THAT(Row(7), HasSubstr("type"));
  EXPECT_THAT(Row(7), HasSubstr("T10"));

  // On the focused panel each Down scrolls the text by a line at once.
  ASSERT_FALSE(Press(term::KeyTab));
  ASSERT_EQ(Current(), "view");
  ASSERT_FALSE(Press(term::KeyArrowDown));
  EXPECT_EQ(panel->Origin().y, 1);
  EXPECT_THAT(Row(6), HasSubstr("type"));
  Presses(term::KeyArrowDown, 4);
  EXPECT_EQ(panel->Origin().y, 5);
  EXPECT_THAT(Row(2), HasSubstr("type"));

  // Page Down goes on by whole pages to the record's closing line and stops
  // there; Up scrolls back a line, Page Up back to the first line.
  Presses(term::KeyPgdn, 3);
  EXPECT_EQ(panel->Origin().y, panel->LineCount() - 19);
  EXPECT_EQ(Row(19).substr(20, 3), "| }");
  Presses(term::KeyArrowDown, 2);
  EXPECT_EQ(panel->Origin().y, panel->LineCount() - 19);
  ASSERT_FALSE(Press(term::KeyArrowUp));
  EXPECT_EQ(panel->Origin().y, panel->LineCount() - 20);
  Presses(term::KeyPgup, 3);
  EXPECT_EQ(panel->Origin().y, 0);
  EXPECT_THAT(Row(6), HasSubstr("// T10 [...]"));

  // Leaving the preview: the help text shows from the top, and the next
  // Run's progress follows its newest line again.
  Presses(term::KeyPgdn, 2);
  ASSERT_FALSE(Press(term::KeyEsc));
  EXPECT_THAT(Row(2), HasSubstr("Enter : run"));
  ClickRun();
  EXPECT_THAT(Row(18), HasSubstr("ALL completed!!"));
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

TEST_F(DialogActions, EachRunShowsItsListFromTheTop) {
  std::string sql;
  for (int i = 0; i < 30; ++i) sql += "CREATE TABLE t" + std::to_string(i + 10) + " (id integer PRIMARY KEY);";
  UseSqlite(sql);
  config::Raw().IsOutFunc = false;
  OnlyOwnPrograms();
  Open(80, 25);  // the list shows 18 rows, from row 6
  ClickRun();
  ASSERT_FALSE(Press(term::KeyTab));
  term::View* list = View("list");
  Presses(term::KeyArrowDown, 25);
  ASSERT_EQ(list->Origin().y + list->Cursor().y, 25);

  // A smaller schema: its three record types show from the top, the first
  // selected, and Enter previews it.
  UseSqlite(kShop, "small.db");
  ClickRun();  // a click leaves the focus on the list
  ASSERT_EQ(Current(), "list");
  ASSERT_THAT(listed(), ElementsAre("Account", "OrderItem", "User"));
  EXPECT_EQ(list->Origin(), (term::Point{0, 0}));
  EXPECT_EQ(list->Cursor(), (term::Point{0, 0}));
  EXPECT_EQ(Row(6).substr(0, 9), "|Account ");
  EXPECT_EQ(At(1, 6).bg, term::ColorGreen);  // the selected line
  ASSERT_FALSE(Press(term::KeyEnter));
  EXPECT_THAT(State().copyInfo, StartsWith("// Account [...]"));
  ASSERT_FALSE(Press(term::KeyArrowDown));
  ASSERT_FALSE(Press(term::KeyEnter));
  EXPECT_THAT(State().copyInfo, StartsWith("// OrderItem [...]"));

  // The same after a Run with more record types than before.
  UseSqlite(sql, "again.db");
  ClickRun();
  EXPECT_EQ(list->Origin(), (term::Point{0, 0}));
  EXPECT_EQ(list->Cursor(), (term::Point{0, 0}));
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

// A copy that fails: the same red box says so and why, its text broken at
// blanks into lines that all show, OK closes it, and the failure is logged
// as an error line.
TEST_F(DialogActions, ACopyThatFailsSaysWhy) {
  struct Case {
    const char* name;
    std::function<void()> programs;
    std::string reason;              // as logged
    std::vector<std::string> lines;  // as shown under "copy failed:"
  };
  const Case cases[] = {
      {"no clipboard program", [this] { OnlyOwnPrograms(); },
       "no clipboard program found: install xclip, xsel or wl-copy",
       {" no clipboard program", "found: install xclip, xsel", "or wl-copy"}},
      {"the program fails",
       [this] { FakeProgram("xclip", "/bin/cat >/dev/null\necho \"Error: Can't open display: (null)\" >&2\nexit 1"); },
       "xclip exited with status 1: Error: Can't open display: (null)",
       {" xclip exited with status", "1: Error: Can't open", "display: (null)"}},
      {"the program is killed", [this] { FakeProgram("xclip", "kill -9 $$"); }, "xclip was ended by signal 9",
       {" xclip was ended by signal", "9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.programs();
    Open();
    State().copyInfo = "text";
    ::testing::internal::CaptureStderr();
    ClickCopy();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("copy to the clipboard failed: " + c.reason));

    std::string shown = "copy failed: \n";
    for (const auto& line : c.lines) shown += line + "\n";
    EXPECT_EQ(Text("textArea"), shown + "\n");
    EXPECT_EQ(View("textArea")->fgColor, term::ColorRed);
    EXPECT_EQ(Row(12).substr(27, 13), "copy failed: ");
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(Row(13 + static_cast<int>(i)).substr(27, c.lines[i].size()), c.lines[i]) << i;
    }
    EXPECT_GT(Rect("ok").Y, 12 + static_cast<std::int64_t>(c.lines.size()));  // below the text
    EXPECT_EQ(Current(), "ok");

    // Enter on OK closes the box.
    ASSERT_FALSE(Press(term::KeyEnter));
    EXPECT_FALSE(Exists("modal"));
    EXPECT_TRUE(State().boxes.empty());
    fs::remove(bin + "/xclip");
  }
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
