// The interface on a real terminal: the program, with is_gui on in the
// config.yml beside it, runs in a detached tmux session of fixed size on a
// private socket; the test sees the menu, runs a generation from an SQLite
// file, quits with Ctrl+C and checks the exit status and that the terminal
// was restored (no alternate screen, no mouse mode).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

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
  mg::testsupport::TempDir tmp_{"mgdlg-tmux"};
  const std::string root_ = tmp_.path();
};

TEST_P(DialogOnTerminal, ShowsTheMenuRunsAndQuitsWithCtrlC) {
  // The program with its config.yml beside it (the built-in language, Chinese,
  // stays: the interface shows English anyway); the schema in the working
  // directory.
  const std::string program = root_ + "/bin/modelgen";
  fs::copy_file(GetParam(), program);
  std::ofstream(root_ + "/bin/config.yml") << "db_info:\n  host: shop.db\n  type: 1\nis_gui: true\n"
                                              "is_out_func: false\n";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((root_ + "/work/shop.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE user (id integer PRIMARY KEY, name text);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  Tmux t(80, 40,
         "cd '" + root_ + "/work' && env TERM=xterm-256color LC_ALL=C.UTF-8 '" + program +
             "'; echo \"EXIT=$?\"; sleep 600");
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

INSTANTIATE_TEST_SUITE_P(Programs, DialogOnTerminal, ::testing::Values(MG_MODELGEN_BIN, MG_GUI_LAUNCHER),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == MG_MODELGEN_BIN ? "modelgen" : "launcher";
                         });

}  // namespace
