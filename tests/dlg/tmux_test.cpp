// The interface on a real terminal: the program, with is_gui on in the
// config.yml beside it, runs in a detached tmux session of fixed size on a
// private socket; the test sees the menu, runs a generation from an SQLite
// file, quits with Ctrl+C and checks the exit status and that the terminal
// was restored (no alternate screen, no mouse mode); log lines of a Run or a
// failed copy wait until then; a long preview scrolls, and each Run lists
// from the top.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/formatter.h"
#include "support/sqlite.h"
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
    Exec("CREATE TABLE user (id integer PRIMARY KEY, name text);");
    return "cd '" + root_ + "/work' && env TERM=xterm-256color LC_ALL=C.UTF-8 '" + program +
           "'; echo \"EXIT=$?\"; sleep 600";
  }

  // Runs SQL statements on the schema in work/.
  void Exec(const std::string& sql) { mg::testsupport::MakeSqlite(root_ + "/work/shop.db", sql); }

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
// the alternate screen off, a copy to the clipboard that fails) do not reach
// the terminal: the screen stays as
// it is, and the lines come out on standard error, their control bytes
// visible, once Ctrl+C has restored the terminal. Standard error passes
// through tee into a file, so the test also sees when each line came.
TEST_P(DialogOnTerminal, LinesWaitUntilTheTerminalIsRestored) {
  struct Case {
    std::string name;
    std::string config;
    std::string done;   // on the screen when the action has ended
    std::string line;   // the line on standard error
    bool copy = false;  // a click on the copy button instead of Enter on Run
    std::string path;   // PATH of the program, when not the test's own
  };
  const std::string fake = root_ + "/fake";
  fs::create_directories(fake);
  fs::create_directories(root_ + "/empty");
  std::ofstream(fake + "/xclip") << "#!/bin/sh\n/bin/cat >/dev/null\necho \"Error: Can't open display: (null)\" >&2\n"
                                    "exit 1\n";
  fs::permissions(fake + "/xclip", fs::perms::owner_all);
  const std::string gui = "db_info:\n  host: shop.db\n  type: 1\nis_gui: true\n";
  const std::vector<Case> cases = {
      {"unsupported kind", "db_info:\n  host: shop.db\n  type: 2\nis_gui: true\n", "run .... ing",
       "modeldb not fund : please check db_info.type (0:mysql , 1:sqlite , 2:mssql) \n", false, ""},
      {"writes fail",
       "db_info:\n  host: shop.db\n  type: 1\nis_gui: true\nis_out_func: false\nout_dir: \"./blocker/m\\e[?1049l\"\n",
       "not a directory", "mkdir ./blocker/m\\x1b[?1049l: not a directory: nothing was written\n", false, ""},
      // A copy that fails says why in its box; the error line waits too.
      {"no clipboard program", gui, "found: install xclip, xsel",
       "copy to the clipboard failed: no clipboard program found: install xclip, xsel or wl-copy\n", true,
       root_ + "/empty"},
      {"the clipboard program fails", gui, "1: Error: Can't open",
       "copy to the clipboard failed: xclip exited with status 1: Error: Can't open display: (null)\n", true, fake},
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
    Exec("CREATE TABLE IF NOT EXISTS user (id integer PRIMARY KEY);");
    auto errText = [&] {
      std::ifstream in(errFile, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };

    Tmux t(80, 40,
           "cd '" + root_ + "/work' && mkfifo errpipe && { tee stderr.txt <errpipe >&2 & } && env TERM=xterm-256color "
           "LC_ALL=C.UTF-8 " + (c.path.empty() ? "" : "PATH='" + c.path + "' ") + "'" + program +
               "' 2>errpipe; rc=$?; wait; echo \"EXIT=$rc\"; sleep 600");
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.WaitFor("Copy to clipboard")) << t.Screen();
    // The start-up lines were written before the interface opened; tee may
    // still be copying them into the file, so wait until it holds them all.
    std::string before = errText();
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const std::string now = errText();
      if (now == before && before.find("using database info:") != std::string::npos) break;
      before = now;
    }
    const std::string title = t.Row(0);

    if (c.copy) {
      t.Click(25, 38);
    } else {
      t.Keys({"Enter"});
    }
    ASSERT_TRUE(t.WaitFor(c.done)) << t.Screen();
    if (c.copy) {
      EXPECT_TRUE(t.WaitFor("copy failed:")) << t.Screen();
      EXPECT_TRUE(t.WaitFor(" OK ")) << t.Screen();
      EXPECT_EQ(t.Screen().find("copy success"), std::string::npos) << t.Screen();
    }
    // Time for a line that is not held to show: not a bound, a slow
    // machine only makes the check weaker.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(t.Format(kModes).substr(0, 2), "1:");  // still on the alternate screen
    const std::string screen = t.Screen();
    EXPECT_EQ(t.Row(0), title);
    EXPECT_NE(screen.find("Copy to clipboard"), std::string::npos) << screen;
    // The panel may show the text; the log line (time, blank, text) waits.
    EXPECT_EQ(screen.find(" " + c.line.substr(0, 16)), std::string::npos) << screen;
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

// At 80x24, a record longer than the output panel previews from its first
// line, and the focused panel scrolls through it with the arrow and page
// keys. After the list has been scrolled far down, a Run on a smaller
// schema shows the new list from the top, and Enter previews its first
// record type.
TEST_P(DialogOnTerminal, ALongRecordIsReadFromItsTopAndEachRunListsFromTheTop) {
  const std::string command = Prepare(GetParam());
  std::string sql = "DROP TABLE user; CREATE TABLE a_wide (id integer PRIMARY KEY";
  for (int i = 10; i < 50; ++i) sql += ", column_" + std::to_string(i) + " varchar(32) NOT NULL";
  sql += ");";
  for (int i = 10; i < 50; ++i) sql += "CREATE TABLE t" + std::to_string(i) + " (id integer PRIMARY KEY);";
  Exec(sql);
  Tmux t(80, 24, command);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.WaitFor("Copy to clipboard")) << t.Screen();
  auto shows = [&](const std::string& text) { return t.Screen().find(text) != std::string::npos; };
  auto typeLine = [&] { return shows("type   AWide    struct  {"); };

  t.Keys({"Enter"});  // Run
  ASSERT_TRUE(t.WaitFor("ALL completed!!")) << t.Screen();
  t.Keys({"Tab", "Enter"});  // the list's first line: AWide
  ASSERT_TRUE(t.WaitFor("// AWide [...]")) << t.Screen();
  EXPECT_TRUE(typeLine()) << t.Screen();
  EXPECT_FALSE(shows("column_49")) << t.Screen();

  // Tab to the panel; Page Down pages on to the record's end, Page Up
  // comes back to its first line and Up stops there.
  t.Keys({"Tab", "NPage"});
  ASSERT_TRUE(t.WaitFor("column_18;")) << t.Screen();
  EXPECT_FALSE(shows("// AWide [...]")) << t.Screen();
  t.Keys({"NPage", "NPage", "NPage", "NPage"});
  ASSERT_TRUE(t.WaitFor("column_49;")) << t.Screen();
  EXPECT_EQ(t.Row(19).substr(19), "|| }                                                        |");
  t.Keys({"PPage", "PPage", "PPage", "PPage"});
  for (int i = 0; i < 20; ++i) t.Keys({"Up"});
  ASSERT_TRUE(t.WaitFor("// AWide [...]")) << t.Screen();
  EXPECT_TRUE(typeLine()) << t.Screen();
  // Each Down scrolls a line at once: five take the blank lines and the
  // comment out of sight, and the type line is the panel's first.
  for (int i = 0; i < 5; ++i) t.Keys({"Down"});
  ASSERT_TRUE(t.WaitFor("|| type   AWide")) << t.Screen();
  EXPECT_FALSE(shows("// AWide [...]")) << t.Screen();

  // Tab to the menu, Tab to the list, far down it; then only three tables
  // are left, and a click on Run lists them from the top.
  t.Keys({"Tab", "Tab"});
  for (int i = 0; i < 35; ++i) t.Keys({"Down"});
  ASSERT_TRUE(t.WaitFor("|T44 ")) << t.Screen();
  std::string drop = "DROP TABLE a_wide;";
  for (int i = 13; i < 50; ++i) drop += "DROP TABLE t" + std::to_string(i) + ";";
  Exec(drop);
  t.Click(2, 3);
  ASSERT_TRUE(t.WaitFor("ALL completed!!")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("|T11 ")) << t.Screen();  // the first line, T10, lies under the Set button
  EXPECT_EQ(t.Row(7).substr(0, 5), "|T12 ");
  t.Keys({"Enter"});
  ASSERT_TRUE(t.WaitFor("// T10 [...]")) << t.Screen();

  t.Keys({"C-c"});
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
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

// A stop signal from outside (SIGTERM, SIGHUP, SIGINT) ends the open
// interface, whatever it is doing. Waiting for a key, it ends at once.
// Inside a Run whose formatter rewrites its file in place (a stand-in
// goimports first on the PATH that cuts the file to nothing, then writes it
// back when told), the formatter gets up to a second: one that finishes
// leaves its file formatted, one that hangs is killed with everything it
// started and its file is written again as the program wrote it; the file
// is never left cut (gofmt parses it) and no formatter process outlives the
// program. SIGINT goes to the program's whole process group, as a terminal's
// Ctrl-C sends it to a job in the foreground. Then the terminal is given
// back (main screen, no mouse reporting, its modes from before: the shell
// after it reads its echo and canonical mode), the line a failed copy held
// comes out on it before the line that names the signal, and the status is
// 128 + the signal's number.
TEST_P(DialogOnTerminal, AStopSignalEndsTheProgramWithNoFileLeftCut) {
  // FolderGone: the formatter hangs and its folder is replaced by a file,
  // so its file cannot be written again: a held line names it.
  enum class Doing { WaitingForAKey, FormatterFinishes, FormatterHangs, FolderGone };
  struct Case {
    std::string signal;
    std::string status;
    Doing doing;
  };
  const std::vector<Case> cases = {
      {"TERM", "143", Doing::FormatterFinishes},
      {"HUP", "129", Doing::FormatterHangs},
      {"INT", "130", Doing::FormatterFinishes},
      {"INT", "130", Doing::FormatterHangs},
      {"INT", "130", Doing::WaitingForAKey},
      {"TERM", "143", Doing::FolderGone},
  };
  const std::string work = root_ + "/work/";
  const std::string fake = root_ + "/fake/";
  fs::create_directories(fake);
  std::ofstream(fake + "xclip") << "#!/bin/sh\n/bin/cat >/dev/null\necho \"Error: Can't open display\" >&2\nexit 1\n";
  fs::permissions(fake + "xclip", fs::perms::owner_all);
  const std::string program = root_ + "/bin/modelgen";
  fs::copy_file(GetParam(), program);
  std::ofstream(root_ + "/bin/config.yml") << "db_info:\n  host: shop.db\n  type: 1\nis_gui: true\nis_out_func: false\n";
  Exec("CREATE TABLE user (id integer PRIMARY KEY, name text);");
  auto readIfThere = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };

  for (const auto& c : cases) {
    const bool inRun = c.doing != Doing::WaitingForAKey;
    const bool hangs = c.doing == Doing::FormatterHangs || c.doing == Doing::FolderGone;
    SCOPED_TRACE("SIG" + c.signal + (c.doing == Doing::WaitingForAKey ? " waiting for a key"
                                     : c.doing == Doing::FolderGone   ? " when the file cannot be written again"
                                     : hangs                          ? " to a formatter that hangs"
                                                                      : " while the file is cut"));
    fs::remove_all(work + "model");
    fs::remove_all(work + "model.gone");
    fs::remove(work + "pid");
    for (const char* name : {"goimports.pids", "goimports.text", "goimports.go"}) fs::remove(fake + name);
    std::ofstream(fake + "goimports")
        << "#!/bin/sh\n" << mg::testsupport::CuttingFormatter(hangs);
    fs::permissions(fake + "goimports", fs::perms::owner_all);
    // The shell writes its process number, then becomes the program, as a
    // job in a process group of its own; after it, the terminal's echo and
    // canonical modes are shown.
    Tmux t(80, 40,
           "set -m; cd '" + work + "' && sh -c 'echo $$ >pid; exec env PATH=\"" + fake +
               ":$PATH\" TERM=xterm-256color LC_ALL=C.UTF-8 \"$0\"' '" + program +
               "'; echo \"EXIT=$?\"; echo \"TTY=$(stty -a | tr ' ;' '\\n\\n' | grep -x -e -echo -e echo -e icanon "
               "-e -icanon | tr '\\n' ' ')\"; sleep 600");
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.WaitFor("Copy to clipboard")) << t.Screen();
    t.Click(25, 38);  // the copy fails: its error line is held
    ASSERT_TRUE(t.WaitFor("copy failed:")) << t.Screen();
    t.Keys({"Enter"});  // closes the box
    if (inRun) {
      t.Click(3, 3);  // Run
      for (int i = 0; i < 400 && !fs::exists(fake + "goimports.pids"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ASSERT_TRUE(fs::exists(fake + "goimports.pids")) << t.Screen();
    } else {
      for (int i = 0; i < 400 && t.Screen().find("copy failed:") != std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(t.Format(kModes).substr(0, 2), "1:");
    if (c.doing == Doing::FolderGone) {
      fs::rename(work + "model", work + "model.gone");
      std::ofstream(work + "model") << "not a folder\n";
    }

    const std::string written = readIfThere(work + "pid");
    const std::string pid = written.substr(0, written.find('\n'));
    // SIGINT to the group: "-" before the number.
    ASSERT_EQ(mg::testtmux::RunProgram({"/bin/kill", "-" + c.signal, "--", (c.signal == "INT" ? "-" : "") + pid})
                  .status,
              0);
    if (c.doing == Doing::FormatterFinishes) std::ofstream(fake + "goimports.go") << "";
    // At once, or after the formatter's second; and the time the terminal
    // takes to show it. The bound (20 s, for a loaded machine) guards
    // against a program that waits for a key, or for the formatter that
    // hangs (its helper sleeps for ten minutes), after the signal.
    ASSERT_TRUE(t.WaitFor("EXIT=" + c.status, 20000)) << t.Screen();
    ASSERT_TRUE(t.WaitFor("TTY=")) << t.Screen();
    EXPECT_EQ(t.Format(kModes), "0:000");
    const std::string screen = t.Screen();
    const size_t held = screen.find("copy to the clipboard failed: xclip exited with status 1");
    const size_t named = screen.find("stopped by signal SIG" + c.signal + "\n");
    EXPECT_NE(held, std::string::npos) << screen;
    ASSERT_NE(named, std::string::npos) << screen;
    EXPECT_LT(held, named) << screen;
    EXPECT_LT(named, screen.find("EXIT=")) << screen;
    EXPECT_NE(screen.find("TTY=icanon echo\n"), std::string::npos) << screen;
    if (c.doing == Doing::FolderGone) {
      // The long line wraps on the screen: read with its rows joined.
      const std::string joined = t.Do({"capture-pane", "-p", "-J", "-t", "mg"}).out;
      const size_t cut = joined.find(
          "goimports ./model/shop.go: stopped while it rewrote the file, which could not be written again and may "
          "be cut short: mkdir ./model: not a directory\n");
      EXPECT_NE(cut, std::string::npos) << joined;
      EXPECT_LT(cut, joined.find("stopped by signal SIGTERM\n")) << joined;
    }

    if (inRun && c.doing != Doing::FolderGone) {
      const std::string text = readIfThere(fake + "goimports.text");
      ASSERT_FALSE(text.empty());
      EXPECT_EQ(readIfThere(work + "model/shop.go"),
                c.doing == Doing::FormatterFinishes ? text + mg::testsupport::kFormattedMark : text);
      const auto parsed = mg::testtmux::RunProgram({"gofmt", "-e", "-l", work + "model"});
      EXPECT_EQ(parsed.status, 0) << parsed.out;
      // Gone soon after the program (20 s, for a loaded machine): guards
      // against a formatter group that was not killed.
      for (const pid_t formatter : mg::testsupport::FormatterProcesses(fake + "goimports.pids")) {
        EXPECT_TRUE(mg::testsupport::GoneWithin(formatter, 20.0)) << formatter;
        if (mg::testsupport::Running(formatter)) ::kill(formatter, SIGKILL);
      }
    }
  }
}

// A stop signal inside a Run whose writes wait on a slow disk (each hidden
// file takes a minute to make, a preloaded library of the tests): the
// interface ends at once with 128 + the signal's number and gives
// the terminal back, no hidden file is left and the last run's files stay
// byte for byte.
TEST_P(DialogOnTerminal, AStopDuringTheWritesOnASlowDiskLeavesTheLastRunsFiles) {
  const std::string work = root_ + "/work/";
  const std::string program = root_ + "/bin/modelgen";
  fs::copy_file(GetParam(), program);
  std::ofstream(root_ + "/bin/config.yml") << "db_info:\n  host: shop.db\n  type: 1\nis_gui: true\nis_out_func: true\n";
  Exec("CREATE TABLE user (id integer PRIMARY KEY, name text); CREATE TABLE item (id integer PRIMARY KEY);");
  fs::create_directories(work + "model");
  std::map<std::string, std::string> before;
  for (const char* name : {"shop.go", "gen.base.go", "shop.gen.item.go", "shop.gen.user.go"}) {
    before[name] = std::string("// the last run's ") + name + "\n";
    std::ofstream(work + "model/" + name) << before[name];
  }
  auto files = [&](bool hidden) {
    std::map<std::string, std::string> now;
    for (const auto& entry : fs::directory_iterator(work + "model")) {
      const std::string name = entry.path().filename();
      if ((name[0] == '.') == hidden) now[name] = mg::testsupport::ReadFile(entry.path());
    }
    return now;
  };

  Tmux t(80, 40,
         "cd '" + work + "' && sh -c 'echo $$ >pid; exec env LD_PRELOAD=\"" MG_SLOWCREATE
         "\" ASAN_OPTIONS=verify_asan_link_order=0 TERM=xterm-256color LC_ALL=C.UTF-8 \"$0\"' '" + program + "' 2>stderr.txt; echo \"EXIT=$?\"; sleep 600");
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.WaitFor("Copy to clipboard")) << t.Screen();
  t.Keys({"Enter"});  // Run
  for (int i = 0; i < 2000 && files(true).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(files(true).empty()) << "no hidden file was made";

  const std::string pid = mg::testsupport::ReadFile(work + "pid");
  ASSERT_EQ(mg::testtmux::RunProgram({"/bin/kill", "-TERM", pid.substr(0, pid.find('\n'))}).status, 0);
  // At once, and the time the terminal takes to show it. The bound (20 s,
  // for a loaded machine) guards against a program that waits out the
  // minute the hidden file's creation takes.
  ASSERT_TRUE(t.WaitFor("EXIT=143", 20000)) << t.Screen();
  EXPECT_EQ(t.Format(kModes), "0:000");
  EXPECT_NE(mg::testsupport::ReadFile(work + "stderr.txt").find("stopped by signal SIGTERM\n"), std::string::npos);
  EXPECT_TRUE(files(true).empty());
  EXPECT_EQ(files(false), before);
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
