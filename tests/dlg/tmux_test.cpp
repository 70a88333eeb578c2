// The interface on a real terminal: the program, with is_gui on in the
// config.yml beside it, runs in a detached tmux session of fixed size on a
// private socket; the test sees the menu, runs a generation from an SQLite
// file, quits with Ctrl+C and checks the exit status and that the terminal
// was restored (no alternate screen, no mouse mode).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
};

// Runs a program (no shell) and collects its output through a file: a tmux
// server started by the command keeps inherited pipes open.
Result RunProgram(const std::vector<std::string>& argv) {
  char path[] = "/tmp/mgdlg-out.XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return {};
  unlink(path);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd, 1);
  posix_spawn_file_actions_adddup2(&fa, fd, 2);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  Result r;
  if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ) == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) r.out.append(buf, static_cast<std::size_t>(n));
  }
  posix_spawn_file_actions_destroy(&fa);
  close(fd);
  return r;
}

// A detached tmux session on its own socket in a temporary directory.
class Tmux {
 public:
  Tmux(const std::string& socketDir, int width, int height, const std::string& command)
      : sock_(socketDir + "/sock") {
    started_ = Do({"-f", "/dev/null", "new-session", "-d", "-s", "mg", "-x", std::to_string(width), "-y",
                   std::to_string(height), command})
                   .status == 0;
  }
  ~Tmux() { Do({"kill-server"}); }
  bool started() const { return started_; }

  Result Do(std::vector<std::string> args) {
    args.insert(args.begin(), {MG_TMUX, "-S", sock_});
    return RunProgram(args);
  }
  std::string Screen() { return Do({"capture-pane", "-p", "-t", "mg"}).out; }
  void Keys(const std::string& key) { Do({"send-keys", "-t", "mg", key}); }
  std::string Format(const std::string& fmt) {
    std::string out = Do({"display-message", "-p", "-t", "mg", fmt}).out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // Polls the screen until it holds the text; false after the timeout.
  bool WaitFor(const std::string& text, int timeoutMs = 20000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::string sock_;
  bool started_ = false;
};

// alternate screen, then the three mouse modes
constexpr const char* kModes = "#{alternate_on}:#{mouse_standard_flag}#{mouse_button_flag}#{mouse_any_flag}";

class DialogOnTerminal : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/mgdlg-tmux.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = fs::canonical(tmpl).string();
    fs::create_directories(root_ + "/bin");
    fs::create_directories(root_ + "/work");
    unsetenv("TMUX");
    setenv("SHELL", "/bin/sh", 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string root_;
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

  Tmux t(root_, 80, 40,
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
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("ALL completed!!")) << t.Screen();
  EXPECT_TRUE(t.WaitFor("|User")) << t.Screen();
  EXPECT_TRUE(fs::exists(root_ + "/work/model/shop.go"));

  t.Keys("C-c");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
  EXPECT_EQ(t.Format(kModes), "0:000");
}

INSTANTIATE_TEST_SUITE_P(Programs, DialogOnTerminal, ::testing::Values(MG_MODELGEN_BIN, MG_GUI_LAUNCHER),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == MG_MODELGEN_BIN ? "modelgen" : "launcher";
                         });

}  // namespace
