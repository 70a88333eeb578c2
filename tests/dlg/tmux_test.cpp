// The interface on a real terminal: the program, with is_gui on in the
// config.yml beside it, runs in a detached tmux session of fixed size on a
// private socket; the test sees the menu, runs a generation from an SQLite
// file, quits with Ctrl+C and checks the exit status and that the terminal
// was restored (no alternate screen, no mouse mode); and log lines of a Run
// wait until then.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using mg::testtmux::kModes;
using mg::testtmux::Tmux;

class DialogOnTerminal : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    fs::create_directories(root_ + "/bin");
    fs::create_directories(root_ + "/work");
  }
  // Copies the program into bin/ with a config.yml beside it (the built-in
  // language, Chinese, stays: the interface shows English anyway) and makes
  // the schema in work/; the command that runs it there and prints its
  // exit status.
  std::string Prepare(const char* binary) {
    const std::string program = root_ + "/bin/modelgen";
    fs::copy_file(binary, program);
    std::ofstream(root_ + "/bin/config.yml") << "db_info:\n  host: shop.db\n  type: 1\nis_gui: true\n"
                                                "is_out_func: false\n";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((root_ + "/work/shop.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE user (id integer PRIMARY KEY, name text);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    return "cd '" + root_ + "/work' && env TERM=xterm-256color LC_ALL=C.UTF-8 '" + program +
           "'; echo \"EXIT=$?\"; sleep 600";
  }

  mg::testsupport::TempDir tmp_{"mgdlg-tmux"};
  const std::string root_ = tmp_.path();
};

TEST_P(DialogOnTerminal, ShowsTheMenuRunsAndQuitsWithCtrlC) {
  Tmux t(80, 40, Prepare(GetParam()));
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.WaitFor("Copy to clipboard")) << t.Screen();
  const std::string screen = t.Screen();
  EXPECT_NE(screen.find("Menu"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Run"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Enter to execute"), std::string::npos) << screen;
  const std::string modes = t.Format(kModes);
  EXPECT_EQ(modes.substr(0, 2), "1:");  // alternate screen on
  EXPECT_NE(modes.substr(2), "000");    // mouse reporting on

  // Enter on Run: the files are written and the record type is listed.
  t.Keys({"Enter"});
  ASSERT_TRUE(t.WaitFor("ALL completed!!")) << t.Screen();
  EXPECT_TRUE(t.WaitFor("|User")) << t.Screen();
  EXPECT_TRUE(fs::exists(root_ + "/work/model/shop.go"));

  t.Keys({"C-c"});
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
  EXPECT_EQ(t.Format(kModes), "0:000");
}

// Lines logged while the interface is open (an unsupported database kind,
// files that cannot be written, here below a folder name that would switch
// the alternate screen off) do not reach the terminal: the screen stays as
// it is, and the lines come out on standard error, their control bytes
// visible, once Ctrl+C has restored the terminal. Standard error passes
// through tee into a file, so the test also sees when each line came.
TEST_P(DialogOnTerminal, LinesWaitUntilTheTerminalIsRestored) {
  struct Case {
    std::string name;
    std::string config;
    std::string done;  // on the screen when the Run action has ended
    std::string line;  // the line on standard error
  };
  const std::vector<Case> cases = {
      {"unsupported kind", "db_info:\n  host: shop.db\n  type: 2\nis_gui: true\n", "run .... ing",
       "modeldb not fund : please check db_info.type (0:mysql , 1:sqlite , 2:mssql) \n"},
      {"writes fail",
       "db_info:\n  host: shop.db\n  type: 1\nis_gui: true\nis_out_func: false\nout_dir: \"./blocker/m\\e[?1049l\"\n",
       "ALL completed!!", "open ./blocker/m\\x1b[?1049l/shop.go: not a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string program = root_ + "/bin/modelgen";
    fs::remove(program);
    fs::copy_file(GetParam(), program);
    std::ofstream(root_ + "/bin/config.yml") << c.config;
    std::ofstream(root_ + "/work/blocker") << "";
    const std::string errFile = root_ + "/work/stderr.txt";
    fs::remove(errFile);
    fs::remove(root_ + "/work/errpipe");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((root_ + "/work/shop.db").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS user (id integer PRIMARY KEY);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto errText = [&] {
      std::ifstream in(errFile, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };

    Tmux t(80, 40,
           "cd '" + root_ + "/work' && mkfifo errpipe && { tee stderr.txt <errpipe >&2 & } && env TERM=xterm-256color "
           "LC_ALL=C.UTF-8 '" + program + "' 2>errpipe; rc=$?; wait; echo \"EXIT=$rc\"; sleep 600");
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.WaitFor("Copy to clipboard")) << t.Screen();
    const std::string before = errText();  // the start-up lines, written before the interface opened
    const std::string title = t.Row(0);

    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(c.done)) << t.Screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(t.Format(kModes).substr(0, 2), "1:");  // still on the alternate screen
    const std::string screen = t.Screen();
    EXPECT_EQ(t.Row(0), title);
    EXPECT_NE(screen.find("Copy to clipboard"), std::string::npos) << screen;
    EXPECT_EQ(screen.find(c.line.substr(0, 16)), std::string::npos) << screen;
    EXPECT_EQ(errText(), before);

    t.Keys({"C-c"});
    ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
    EXPECT_EQ(t.Format(kModes), "0:000");
    const std::string after = errText();
    ASSERT_GE(after.size(), before.size());
    const std::string held = after.substr(before.size());
    // One line, coloured, with the date and time in front.
    EXPECT_EQ(held.find('\n'), held.size() - 1) << held;
    EXPECT_NE(held.find(c.line.substr(0, c.line.size() - 1) + "\x1b[0m\n"), std::string::npos) << held;
  }
}

// Every way out of the open interface other than Ctrl+C: the stop signals
// SIGTERM and SIGHUP (sent to the program itself, so the terminal stays to
// be looked at), an exception out of a key handler and one that escapes a
// thread (std::terminate; the test launcher's fault keys). Each restores the
// terminal and writes the line that a Run held back (an unsupported database
// kind), then a line that names what happened, and ends with its status.
TEST_P(DialogOnTerminal, EveryWayOutRestoresTheTerminalAndWritesTheHeldLines) {
  struct Case {
    std::string name;
    std::string signal;  // sent with kill, or empty
    std::string key;     // pressed (launcher with --faults), or empty
    std::string status;
    std::string last;  // the last line on standard error, without colours
  };
  const std::vector<Case> cases = {
      {"SIGTERM", "TERM", "", "143", "stopped by signal SIGTERM"},
      {"SIGHUP", "HUP", "", "129", "stopped by signal SIGHUP"},
      {"exception", "", "F11", "2", "stopped by an unexpected error: a failure out of a key handler"},
      {"terminate", "", "F12", "2", "stopped by an unexpected error: a failure in a thread"},
  };
  const bool launcher = std::string(GetParam()) == MG_GUI_LAUNCHER;
  const std::string program = root_ + "/bin/modelgen";
  fs::copy_file(GetParam(), program);
  std::ofstream(root_ + "/bin/config.yml") << "db_info:\n  host: shop.db\n  type: 2\nis_gui: true\n";
  for (const auto& c : cases) {
    if (!c.key.empty() && !launcher) continue;  // no fault keys in the program itself
    SCOPED_TRACE(c.name);
    const std::string work = root_ + "/work/";
    fs::remove(work + "pid");
    fs::remove(work + "stderr.txt");
    // The shell writes its process number, then becomes the program.
    Tmux t(80, 40,
           "cd '" + work + "' && sh -c 'echo $$ >pid; exec env TERM=xterm-256color LC_ALL=C.UTF-8 \"$0\" \"$@\"' '" +
               program + "'" + (c.key.empty() ? "" : " --faults") +
               " 2>stderr.txt; echo \"EXIT=$?\"; sleep 600");
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.WaitFor("Copy to clipboard")) << t.Screen();
    t.Keys({"Enter"});  // Run: the unsupported kind's line is held
    ASSERT_TRUE(t.WaitFor("run .... ing")) << t.Screen();
    EXPECT_EQ(mg::testsupport::ReadFile(work + "stderr.txt").find("modeldb"), std::string::npos);

    if (!c.signal.empty()) {
      const std::string pid = mg::testsupport::ReadFile(work + "pid");
      ASSERT_EQ(mg::testtmux::RunProgram({"/bin/kill", "-" + c.signal, pid.substr(0, pid.find('\n'))}).status, 0);
    } else {
      t.Keys({c.key});
    }
    ASSERT_TRUE(t.WaitFor("EXIT=" + c.status)) << t.Screen();
    EXPECT_EQ(t.Format(kModes), "0:000");
    const std::string err = mg::testsupport::ReadFile(work + "stderr.txt");
    const size_t held = err.find("modeldb not fund : please check db_info.type");
    const size_t last = err.find(c.last);
    EXPECT_NE(held, std::string::npos) << err;
    ASSERT_NE(last, std::string::npos) << err;
    EXPECT_LT(held, last) << err;
    EXPECT_EQ(err.find('\n', last), err.size() - 1) << err;  // the last line
  }
}

TEST_P(DialogOnTerminal, PastingEscapesIntoTheSettingsFormKeepsItOpenWithTheEdits) {
  Tmux t(80, 45, Prepare(GetParam()));
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.WaitFor("Copy to clipboard")) << t.Screen();
  t.Keys({"Down", "Enter"});  // Set
  ASSERT_TRUE(t.WaitFor("Sign Up")) << t.Screen();
  t.Text("kept/");  // into out dir
  t.Keys({"Tab"});  // to db host
  // A colour sequence and an escape before a letter (Alt+x), pasted at once.
  t.Paste("my\x1b[31m_\x1bxdb.");
  ASSERT_TRUE(t.WaitFor("db host:       my_db.shop.db ")) << t.Screen();
  std::string screen = t.Screen();
  EXPECT_NE(screen.find("Sign Up"), std::string::npos) << screen;
  EXPECT_NE(screen.find("out dir:       kept/./model "), std::string::npos) << screen;

  // The Esc key alone closes the form; Ctrl+C ends the interface.
  t.Keys({"Escape"});
  ASSERT_TRUE(t.WaitFor("open the settings window")) << t.Screen();
  EXPECT_EQ(t.Screen().find("Sign Up"), std::string::npos) << t.Screen();
  t.Keys({"C-c"});
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
}

INSTANTIATE_TEST_SUITE_P(Programs, DialogOnTerminal, ::testing::Values(MG_MODELGEN_BIN, MG_GUI_LAUNCHER),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == MG_MODELGEN_BIN ? "modelgen" : "launcher";
                         });

}  // namespace
