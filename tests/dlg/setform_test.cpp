// The settings form: opening with the current values, its geometry, Save
// (setters applied, config.yml replaced whole: its link and mode kept, a
// failed Save changing nothing), the port check, Cancel and Esc, the
// password mask, and the small conversion functions.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "buildinfo.h"
#include "dlg/dlg_fixture.h"
#include "support/mounts.h"

namespace mg::dlg::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using widgets::Position;

class DialogSettingsForm : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // config.yml in the working directory, found and loaded by the start-up.
    WriteFile(dir + "/config.yml", "db_info:\n  host: loaded.example\nlanguage: English\n");
    config::Init();
    ASSERT_EQ(config::ConfigPath(), dir + "/config.yml");
    ASSERT_EQ(config::Raw().DB.Host, "loaded.example");
    original = ReadFile(dir + "/config.yml");
  }

  // Opens the form with Enter on the Set button (terminal tall enough for it).
  void OpenForm() {
    Open(80, 45);
    ASSERT_FALSE(Press(term::KeyArrowDown));
    ASSERT_FALSE(Press(term::KeyEnter));
    ASSERT_TRUE(State().form);
  }
  std::map<std::string, std::string> texts() { return State().form->GetFieldTexts(); }
  std::map<std::string, std::string> choices() { return State().form->GetSelectedOpts(); }
  // Moves the form's focus on by n items (Tab runs the window's Tab first).
  void Next(int n) { Presses(term::KeyTab, n); }
  void ClickSave() { ASSERT_FALSE(Click(25, 39)); }
  void ClickCancel() { ASSERT_FALSE(Click(33, 39)); }

  std::string original;
};

TEST_F(DialogSettingsForm, OpensWithTheCurrentValues) {
  config::Config& c = config::Raw();
  c.OutDir = "";
  c.DB = {"db.example", 3307, "alice", "s3cret", "shop", 1};
  c.Base.IsDev = true;
  c.Simple = true;
  c.IsOutSQL = false;
  c.IsOutFunc = true;
  c.IsForeignKey = false;
  c.IsGUI = true;
  c.IsTableName = true;
  c.URLTag = "xml";
  c.DbTag = "db";
  c.Language = config::kLanguageChinese;
  OpenForm();

  EXPECT_EQ(texts(), (std::map<std::string, std::string>{{"out_dir", "./model"},
                                                         {"db_host", "db.example"},
                                                         {"db_port", "3307"},
                                                         {"db_usename", "alice"},
                                                         {"db_pwd", "s3cret"},
                                                         {"db_name", "shop"}}));
  EXPECT_EQ(choices(), (std::map<std::string, std::string>{{"db_type", "sqlite"},
                                                           {"is_dev", "true"},
                                                           {"is_simple", "true"},
                                                           {"is_out_sql", "false"},
                                                           {"is_out_func", "true"},
                                                           {"is_foreign_key", "false"},
                                                           {"is_gui", "true"},
                                                           {"is_table_name", "true"},
                                                           {"url_tag", "json"},
                                                           {"db_tag", "db"},
                                                           {"language", "中 文"}}));
  // The getters' normalisation reached the record; nothing was written.
  EXPECT_EQ(c.OutDir, "./model");
  EXPECT_EQ(c.URLTag, "json");
  EXPECT_EQ(ReadFile(dir + "/config.yml"), original);

  // On screen: captions, values, the password masked; the output panel cleared.
  EXPECT_EQ(Row(4).substr(24, 8), "out dir:");
  EXPECT_EQ(Row(4).substr(39, 7), "./model");
  EXPECT_EQ(Row(6).substr(39, 10), "db.example");
  EXPECT_EQ(View("db_pwd")->mask, U'*');
  EXPECT_EQ(Row(12).substr(39, 7), "****** ");
  EXPECT_EQ(Row(16).substr(24, 9), " db type:");
  EXPECT_EQ(Row(16).substr(39, 6), "sqlite");
  EXPECT_EQ(Panel(), "\n\n");
  EXPECT_EQ(Current(), "out_dir");
}

TEST_F(DialogSettingsForm, GeometryAt80Columns) {
  OpenForm();
  EXPECT_EQ(Rect("set_ui"), (Position{22, 2, 67, 41}));
  EXPECT_EQ(View("set_ui")->title, "Sign Up");
  EXPECT_EQ(Rect("labelout_dir"), (Position{23, 3, 38, 5}));
  EXPECT_EQ(Rect("out_dir"), (Position{38, 3, 66, 5}));
  EXPECT_EQ(Rect("db_name"), (Position{38, 13, 66, 15}));
  EXPECT_EQ(Rect("db_type"), (Position{38, 15, 48, 17}));
  EXPECT_EQ(Rect("language"), (Position{38, 35, 48, 37}));
  EXPECT_EQ(Rect("save"), (Position{23, 38, 30, 40}));
  EXPECT_EQ(Rect("cancel"), (Position{31, 38, 40, 40}));
  EXPECT_EQ(Rect("about"), (Position{41, 38, 49, 40}));
  EXPECT_EQ(State().form->GetItems().size(), 20U);
  // A caption longer than its 14 columns is cut.
  EXPECT_EQ(Row(26).substr(24, 15), "is foreign key ");
}

TEST_F(DialogSettingsForm, SaveStoresTheEntriesAndWritesConfig) {
  config::Raw().DB.Password = "old-pw";
  config::Raw().TablePrefix = "tp_";  // not on the form, saved as it stands
  OpenForm();
  Next(1);
  ASSERT_EQ(Current(), "db_host");
  Type("new.");
  Next(3);
  ASSERT_EQ(Current(), "db_pwd");
  Type("x");
  Next(2);
  ASSERT_EQ(Current(), "db_type");
  ASSERT_FALSE(Press(term::KeyEnter));  // open the options
  ASSERT_FALSE(Press(term::KeyArrowDown));
  ASSERT_FALSE(Press(term::KeyEnter));  // "sqlite"
  Next(1);
  ASSERT_EQ(Current(), "is_dev");
  ASSERT_FALSE(Press(term::KeyEnter));
  ASSERT_FALSE(Press(term::KeyArrowUp));
  ASSERT_FALSE(Press(term::KeyEnter));  // "false" -> "true"
  ::testing::internal::CaptureStderr();
  ClickSave();
  const std::string err = ::testing::internal::GetCapturedStderr();

  const config::Config& c = config::Raw();
  EXPECT_EQ(c.DB.Host, "new.loaded.example");
  EXPECT_EQ(c.DB.Port, 3306);
  EXPECT_EQ(c.DB.Password, "xold-pw");
  EXPECT_EQ(c.DB.Type, 1);
  EXPECT_TRUE(c.Base.IsDev);
  EXPECT_EQ(c.TablePrefix, "tp_");
  EXPECT_EQ(c.Language, "English");
  EXPECT_EQ(ReadFile(dir + "/config.yml"), config::ToYAML(c) + "\r\n");
  EXPECT_THAT(ReadFile(dir + "/config.yml"), HasSubstr("host: new.loaded.example"));

  // The success box over the open form; the password went nowhere visible.
  EXPECT_EQ(Text("textArea"), "save success\n");
  EXPECT_EQ(View("textArea")->fgColor, term::ColorWhite);
  EXPECT_EQ(Rect("modal"), (Position{25, 10, 55, 16}));
  EXPECT_EQ(Rect("ok"), (Position{48, 13, 53, 15}));
  EXPECT_EQ(Current(), "ok");
  EXPECT_TRUE(Exists("set_ui"));
  EXPECT_THAT(Panel(), Not(HasSubstr("old-pw")));
  EXPECT_THAT(err, Not(HasSubstr("old-pw")));

  // OK closes the box and the form and hands the focus to the menu.
  ASSERT_FALSE(Press(term::KeyEnter));
  EXPECT_FALSE(Exists("modal"));
  EXPECT_FALSE(Exists("set_ui"));
  EXPECT_FALSE(Exists("out_dir"));
  EXPECT_FALSE(State().form);
  EXPECT_EQ(Current(), "set");
  EXPECT_EQ(Panel(), logsink::StripColor(msgcat::Get("log_set")) + "\n\n");
}

TEST_F(DialogSettingsForm, SaveStoresEveryChoice) {
  OpenForm();
  // Every yes/no select to its other option, then the tags and the language.
  const std::vector<std::string> flags = {"is_dev", "is_simple", "is_out_sql", "is_out_func",
                                          "is_foreign_key", "is_gui", "is_table_name"};
  for (const auto& s : State().form->GetSelects()) {
    if (s->GetLabel() == "db_type") s->SetSelected("mssql");
    if (std::find(flags.begin(), flags.end(), s->GetLabel()) != flags.end())
      s->SetSelected(s->GetSelected() == "true" ? "false" : "true");
    if (s->GetLabel() == "url_tag") s->SetSelected("url");
    if (s->GetLabel() == "db_tag") s->SetSelected("db");
    if (s->GetLabel() == "language") s->SetSelected("中 文");
  }
  ClickSave();
  const config::Config& c = config::Raw();
  EXPECT_EQ(c.DB.Type, 2);
  EXPECT_TRUE(c.Base.IsDev);
  EXPECT_TRUE(c.Simple);
  EXPECT_TRUE(c.IsOutSQL);
  EXPECT_FALSE(c.IsOutFunc);
  EXPECT_FALSE(c.IsForeignKey);
  EXPECT_TRUE(c.IsGUI);
  EXPECT_TRUE(c.IsTableName);
  EXPECT_EQ(c.URLTag, "url");
  EXPECT_EQ(c.DbTag, "db");
  EXPECT_EQ(c.Language, config::kLanguageChinese);
  EXPECT_EQ(ReadFile(dir + "/config.yml"), config::ToYAML(c) + "\r\n");
  // The screen stays English.
  EXPECT_EQ(View("menu")->title, "Menu");
}

TEST_F(DialogSettingsForm, PortErrorKeepsTheFormOpenAndChangesNothing) {
  MakeSqlite(dir + "/shop.db", "CREATE TABLE user (id integer PRIMARY KEY);");
  config::Raw().DB.Type = 1;
  config::Raw().DB.Host = "shop.db";
  config::Raw().IsOutFunc = false;
  config::Raw().OutDir = "./before";
  const config::Config before = config::Raw();
  OnlyOwnPrograms();
  OpenForm();
  // out_dir: prepend "x"; db_host: prepend "y"; db_port: prepend "a".
  Type("x");
  Next(1);
  Type("y");
  Next(1);
  ASSERT_EQ(Current(), "db_port");
  Type("a");
  Next(3);  // leave the form's active item on db_name
  ClickSave();

  EXPECT_EQ(Text("textArea"), "port error\n");
  EXPECT_EQ(View("textArea")->fgColor, term::ColorRed);
  EXPECT_EQ(config::ToYAML(config::Raw()), config::ToYAML(before));
  EXPECT_EQ(ReadFile(dir + "/config.yml"), original);

  ASSERT_FALSE(Press(term::KeyEnter));
  EXPECT_FALSE(Exists("modal"));
  EXPECT_TRUE(State().form);
  EXPECT_EQ(Current(), "db_name");
  EXPECT_EQ(texts()["out_dir"], "x./before");  // the entries stay in the form

  // Cancel afterwards: the record and the file are as before, and the next
  // Run reads the old source and writes into the old folder.
  ClickCancel();
  EXPECT_FALSE(State().form);
  EXPECT_EQ(config::ToYAML(config::Raw()), config::ToYAML(before));
  EXPECT_EQ(ReadFile(dir + "/config.yml"), original);
  ASSERT_FALSE(Click(2, 3));  // Run
  EXPECT_TRUE(fs::exists(dir + "/before/shop.go"));
  EXPECT_FALSE(fs::exists(dir + "/x./before"));
}

// A config.yml that cannot be replaced (a read-only folder, a full file
// system, a folder in its place): the box says so, the file stays byte for
// byte with no hidden file beside it, the log names the file and the reason,
// and the record and the form keep what they had.
TEST_F(DialogSettingsForm, SaveThatCannotWriteSaysSoAndChangesNothing) {
  const std::string path = dir + "/config.yml";
  struct Case {
    std::string name;
    std::function<std::optional<testsupport::ScopedMount>()> place;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"read-only folder", [&] { return std::optional(testsupport::ScopedMount::ReadOnly(dir)); },
       "open " + path + ": read-only file system"},
      {"full file system",
       [&] {
         // Room for config.yml as it is, one page.
         auto mounted = testsupport::ScopedMount::Tmpfs(dir, 4096);
         WriteFile(path, original);
         return std::optional(std::move(mounted));
       },
       "write " + path + ": no space left on device"},
      {"folder in its place",
       [&] {
         fs::remove(path);
         fs::create_directory(path);
         return std::optional<testsupport::ScopedMount>();
       },
       "open " + path + ": is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto mounted = c.place();
    auto entries = [&] {
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> before = entries();
    const std::string text = fs::is_regular_file(path) ? ReadFile(path) : "";
    const config::Config record = config::Raw();
    OpenForm();
    Next(1);
    Type("new.");
    ::testing::internal::CaptureStderr();
    ClickSave();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(Text("textArea"), "save " + path + " failed\n");
    EXPECT_EQ(View("textArea")->fgColor, term::ColorRed);
    EXPECT_THAT(err, HasSubstr(c.line));
    EXPECT_EQ(config::ToYAML(config::Raw()), config::ToYAML(record));
    EXPECT_EQ(entries(), before);
    if (fs::is_regular_file(path)) {
      EXPECT_EQ(ReadFile(path), text);
    }
    ASSERT_FALSE(Press(term::KeyEnter));
    EXPECT_FALSE(Exists("modal"));
    ASSERT_TRUE(State().form);
    EXPECT_EQ(texts()["db_host"], "new.loaded.example");  // the entries stay in the form
    ClickCancel();
    State() = DialogState{};
    gui.reset();
  }
}

// A Save replaces config.yml whole: a file keeps the mode its owner gave it,
// a link stays a link and its target gets the new text (and keeps its
// mode), a new file is for its owner only.
TEST_F(DialogSettingsForm, SaveKeepsTheLinkAndTheModeOfConfig) {
  const std::string path = dir + "/config.yml";
  auto mode = [](const std::string& file) {
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
  };
  struct Case {
    std::string name;
    std::function<void()> place;
    std::string written;  // the file that gets the new text
    unsigned mode;        // its mode afterwards
  };
  const std::vector<Case> cases = {
      {"file", [&] { ASSERT_EQ(chmod(path.c_str(), 0640), 0); }, path, 0640},
      {"link",
       [&] {
         WriteFile(dir + "/settings/modelgen.yml", original);
         ASSERT_EQ(chmod((dir + "/settings/modelgen.yml").c_str(), 0604), 0);
         fs::remove(path);
         fs::create_symlink("settings/modelgen.yml", path);
       },
       dir + "/settings/modelgen.yml", 0604},
      {"new file", [&] { fs::remove(path); }, path, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.place();
    const bool link = fs::is_symlink(path);
    OpenForm();
    Next(1);
    Type("new.");
    ClickSave();
    EXPECT_EQ(Text("textArea"), "save success\n");
    EXPECT_EQ(ReadFile(c.written), config::ToYAML(config::Raw()) + "\r\n");
    EXPECT_THAT(ReadFile(c.written), HasSubstr("host: new.loaded.example"));
    EXPECT_EQ(mode(c.written), c.mode);
    EXPECT_EQ(fs::is_symlink(path), link);
    if (link) {
      EXPECT_EQ(fs::read_symlink(path), "settings/modelgen.yml");
    }
    for (const std::string& folder : {dir, dir + "/settings"}) {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(folder, ec)) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
      }
    }
    ASSERT_FALSE(Press(term::KeyEnter));
    State() = DialogState{};
    gui.reset();
    config::Raw().DB.Host = "loaded.example";
  }
}

TEST_F(DialogSettingsForm, EscClosesTheFormButNotTheBox) {
  OpenForm();
  Next(2);
  Type("z");
  ClickSave();  // port error box
  ASSERT_TRUE(Exists("modal"));
  ASSERT_FALSE(Press(term::KeyEsc));
  EXPECT_FALSE(State().form);
  EXPECT_FALSE(Exists("set_ui"));
  EXPECT_TRUE(Exists("modal"));
  EXPECT_EQ(Current(), "set");
  // OK then only closes the box.
  ASSERT_FALSE(Click(50, 14));
  EXPECT_FALSE(Exists("modal"));
  EXPECT_EQ(Current(), "set");
}

TEST_F(DialogSettingsForm, PastedEscapesNeitherCloseTheFormNorReachTheField) {
  OpenForm();
  Next(1);
  Type("kept.");
  Next(4);
  ASSERT_EQ(Current(), "db_name");
  // A paste holding a colour sequence, an escape before a letter (read as
  // Alt+x) and the marks of a bracketed paste, all arriving at once.
  term->PushText("\x1b[200~my\x1b[31m_\x1bxdb\x1b[201~");
  ASSERT_TRUE(gui->MainLoop().Is(term::ErrorCode::InputClosed));
  ASSERT_TRUE(State().form);
  EXPECT_EQ(State().form->GetFieldText("db_host"), "kept.loaded.example");
  EXPECT_EQ(State().form->GetFieldText("db_name"), "my_dbtest");
  EXPECT_EQ(Current(), "db_name");

  // The Esc key alone still closes the form.
  term->PushKey(term::KeyEsc);
  ASSERT_TRUE(gui->MainLoop().Is(term::ErrorCode::InputClosed));
  EXPECT_FALSE(State().form);
  EXPECT_EQ(Current(), "set");
}

TEST_F(DialogSettingsForm, BackspaceAfterAClickOnAWideCharacterTakesAWholeCharacter) {
  config::Raw().OutDir = "中文/out";
  OpenForm();
  ASSERT_EQ(Current(), "out_dir");
  ASSERT_FALSE(Click(42, 4));  // 中 in columns 39-40, 文 in 41-42: its right half
  ASSERT_FALSE(Press(term::KeyBackspace2));
  EXPECT_EQ(State().form->GetFieldText("out_dir"), "文/out");
  EXPECT_EQ(Row(4).substr(39, 8), "文/out ");
  Type("x");
  EXPECT_EQ(State().form->GetFieldText("out_dir"), "x文/out");
}

TEST_F(DialogSettingsForm, CancelAndCtrlQCloseWithoutStoring) {
  for (bool viaKey : {false, true}) {
    SCOPED_TRACE(viaKey ? "Ctrl+Q" : "Cancel");
    OpenForm();
    Type("changed");
    if (viaKey) {
      ASSERT_FALSE(Press(term::KeyCtrlQ));
    } else {
      ClickCancel();
    }
    EXPECT_FALSE(State().form);
    for (const char* name : {"set_ui", "out_dir", "labelout_dir", "db_pwd", "save", "cancel", "about"})
      EXPECT_FALSE(Exists(name)) << name;
    EXPECT_EQ(gui->KeybindingCount("out_dir"), 0);
    EXPECT_EQ(gui->KeybindingCount("save"), 0);
    EXPECT_EQ(Current(), "set");
    EXPECT_EQ(config::Raw().OutDir, dir + "/out");
    EXPECT_EQ(ReadFile(dir + "/config.yml"), original);
  }
}

TEST_F(DialogSettingsForm, SecondOpenReturnsToTheOpenForm) {
  OpenForm();
  Next(1);
  Type("kept.");
  ASSERT_FALSE(Click(2, 5));  // a click on Set while the form is open
  EXPECT_EQ(Current(), "db_host");
  EXPECT_EQ(State().form->GetFieldText("db_host"), "kept.loaded.example");
  EXPECT_EQ(gui->KeybindingCount("db_host"), 3);  // Tab and the arrows, bound once
}

TEST_F(DialogSettingsForm, CtrlATogglesThePasswordMask) {
  config::Raw().DB.Password = "pw";
  OpenForm();
  Next(4);
  ASSERT_EQ(Current(), "db_pwd");
  EXPECT_EQ(View("db_pwd")->mask, U'*');
  ASSERT_FALSE(Press(term::KeyCtrlA));
  EXPECT_EQ(View("db_pwd")->mask, 0U);
  EXPECT_EQ(Row(12).substr(39, 2), "pw");
  ASSERT_FALSE(Press(term::KeyCtrlA));
  EXPECT_EQ(View("db_pwd")->mask, U'*');
  EXPECT_EQ(State().form->GetFieldText("db_pwd"), "pw");
}

TEST_F(DialogSettingsForm, AboutButtonOpensTheHomePage) {
  FakeProgram("xdg-open", "printf '%s\\n' \"$@\" > '" + dir + "/opened.tmp' && mv '" + dir + "/opened.tmp' '" + dir +
                              "/opened'");
  OpenForm();
  ASSERT_FALSE(Click(44, 39));
  EXPECT_EQ(WaitForFile(dir + "/opened"), std::string(build::kHomeURL) + "\n");
  EXPECT_TRUE(State().form);
}

TEST(DialogFormHelpers, PortTexts) {
  struct Case {
    const char* text;
    bool ok;
    std::int64_t port;
  };
  const Case cases[] = {
      {"3306", true, 3306},   {"+3306", true, 3306}, {"0033", true, 33},
      {"-5", true, -5},       {"70000", true, 70000}, {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"", false, 0},         {" 3306", false, 0},  {"3306 ", false, 0},
      {"33a", false, 0},      {"+", false, 0},      {"-", false, 0},
      {"+-5", false, 0},      {"++5", false, 0},    {"9223372036854775808", false, 0},
      {"0x10", false, 0},     {"3 306", false, 0},
  };
  for (const Case& c : cases) {
    std::int64_t port = -1;
    EXPECT_EQ(parsePort(c.text, &port), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(port, c.port) << c.text;
    }
  }
}

TEST(DialogFormHelpers, OptionTexts) {
  EXPECT_EQ(getDBTypeList(), (std::vector<std::string>{"mysql", "sqlite", "mssql"}));
  for (auto [type, text] : {std::pair{0, "mysql"}, {1, "sqlite"}, {2, "mssql"}, {3, "mysql"}, {-1, "mysql"}})
    EXPECT_EQ(GetDBTypeStr(type), text) << type;
  for (auto [text, type] : {std::pair{"mysql", 0}, {"sqlite", 1}, {"mssql", 2}, {"SQLite", 0}, {"", 0}})
    EXPECT_EQ(GetDBTypeID(text), type) << text;
  for (auto [text, want] : {std::pair{"true", true}, {" 是", true}, {"false", false}, {" 否", false},
                            {"True", false}, {"是", false}, {"", false}})
    EXPECT_EQ(getBool(text), want) << text;
  EXPECT_TRUE(requireValidator(" "));
  EXPECT_FALSE(requireValidator(""));
}

}  // namespace
}  // namespace mg::dlg::testing
