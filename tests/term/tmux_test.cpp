// The toolkit on a real terminal: a demo program runs in a detached tmux
// session of fixed size (private socket), gets keys and a mouse click, and
// must leave the terminal restored (no alternate screen, no mouse mode).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Result {
  int status = -1;
  std::string out;  // standard output and standard error together
};

// Runs a program (no shell), waits for it and collects what it printed.
// Output goes through a file, not a pipe: a tmux server started by the
// command keeps its inherited descriptors open long after the client ends.
Result RunProgram(const std::vector<std::string>& argv) {
  char path[] = "/tmp/mgterm-out.XXXXXX";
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
  int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  Result r;
  if (rc == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) r.out.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  return r;
}

class Tmux {
 public:
  Tmux(int width, int height) {
    char tmpl[] = "/tmp/mgterm.XXXXXX";
    dir_ = mkdtemp(tmpl);
    sock_ = dir_ + "/sock";
    unsetenv("TMUX");
    setenv("SHELL", "/bin/sh", 1);
    std::string cmd = std::string("env TERM=xterm-256color LC_ALL=C.UTF-8 '") + MG_TERM_DEMO +
                      "'; echo \"EXIT=$?\"; sleep 600";
    started_ = Tmux::Do({"-f", "/dev/null", "new-session", "-d", "-s", "mg", "-x", std::to_string(width), "-y",
                         std::to_string(height), cmd})
                   .status == 0;
  }
  ~Tmux() {
    Do({"kill-server"});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  bool started() const { return started_; }

  Result Do(std::vector<std::string> args) {
    args.insert(args.begin(), {MG_TMUX, "-S", sock_});
    return RunProgram(args);
  }
  std::string Screen() { return Do({"capture-pane", "-p", "-t", "mg"}).out; }
  std::string Row(int y, bool withColours = false) {
    std::vector<std::string> args{"capture-pane", "-p", "-t", "mg"};
    if (withColours) args.push_back("-e");
    std::istringstream in(Do(args).out);
    std::string line;
    for (int i = 0; i <= y; ++i)
      if (!std::getline(in, line)) return "";
    return line;
  }
  void Keys(std::vector<std::string> keys) {
    keys.insert(keys.begin(), {"send-keys", "-t", "mg"});
    Do(keys);
  }
  void Text(const std::string& text) { Do({"send-keys", "-t", "mg", "-l", text}); }
  std::string Format(const std::string& fmt) {
    std::string out = Do({"display-message", "-p", "-t", "mg", fmt}).out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // A left click at a cell (0-based), in the mouse encoding the program asked for.
  void Click(int x, int y) {
    std::string press, release;
    if (Format("#{mouse_sgr_flag}") == "1") {
      press = "\x1b[<0;" + std::to_string(x + 1) + ";" + std::to_string(y + 1) + "M";
      release = press.substr(0, press.size() - 1) + "m";
    } else {
      press = std::string("\x1b[M") + char(32) + char(33 + x) + char(33 + y);
      release = std::string("\x1b[M") + char(35) + char(33 + x) + char(33 + y);
    }
    // Raw bytes: a literal string would pass ESC through tmux's key parser.
    std::vector<std::string> args{"send-keys", "-t", "mg", "-H"};
    static const char* kHex = "0123456789abcdef";
    for (unsigned char ch : press + release) args.push_back(std::string{kHex[ch >> 4], kHex[ch & 15]});
    Do(args);
  }
  // Polls the screen until it holds the text; false after the timeout.
  bool WaitFor(const std::string& text, int timeoutMs = 15000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return false;
  }

 private:
  std::string dir_, sock_;
  bool started_ = false;
};

// alternate screen, any mouse mode
constexpr const char* kModes = "#{alternate_on}:#{mouse_standard_flag}#{mouse_button_flag}#{mouse_any_flag}";

TEST(TerminalDemo, KeysClickAndRestoredTerminal) {
  Tmux t(60, 20);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.WaitFor("ready")) << t.Screen();
  std::string modes = t.Format(kModes);
  EXPECT_EQ(modes.substr(0, 2), "1:");  // alternate screen on
  EXPECT_NE(modes.substr(2), "000");    // some mouse mode on

  EXPECT_EQ(t.Row(0), "+-Log" + std::string(34, '-') + "+");
  EXPECT_EQ(t.Row(2), "|wide: 中文|" + std::string(27, ' ') + "|");  // two cells each
  EXPECT_EQ(t.Row(3), "|ctl: a?b]0;pwn?c" + std::string(22, ' ') + "|   Go");  // no raw controls
  // The button's caption in bold white on blue on the real terminal.
  EXPECT_NE(t.Row(3, true).find("\x1b[1m\x1b[37m\x1b[44m Go"), std::string::npos) << t.Row(3, true);

  t.Keys({"x"});
  ASSERT_TRUE(t.WaitFor("key x")) << t.Screen();
  t.Click(43, 3);
  ASSERT_TRUE(t.WaitFor("clicked go")) << t.Screen();
  t.Click(20, 15);  // on no view
  t.Keys({"Tab"});
  t.Text("hé中!");
  ASSERT_TRUE(t.WaitFor("|hé中!")) << t.Screen();
  t.Keys({"BSpace", "Left", "a"});
  ASSERT_TRUE(t.WaitFor("|héa中 ")) << t.Screen();
  EXPECT_EQ(t.Row(12).substr(0, 9), "|héa中 ");
  t.Keys({"Tab", "Enter"});  // the button is current now
  ASSERT_TRUE(t.WaitFor("enter go")) << t.Screen();

  t.Keys({"C-c"});
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
  EXPECT_EQ(t.Format(kModes), "0:000");
  std::string after = t.Screen();
  EXPECT_NE(after.find("demo: bye"), std::string::npos) << after;
  EXPECT_EQ(after.find("+-Log"), std::string::npos) << after;
}

TEST(TerminalDemo, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* key;
    const char* exit;
    const char* message;
  };
  for (const Case& c : {Case{"C-f", "EXIT=2", "demo fatal stop"}, Case{"C-g", "EXIT=2", "demo closer stop"},
                        Case{"C-e", "EXIT=3", "demo: demo handler error"}}) {
    Tmux t(60, 20);
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.WaitFor("ready")) << t.Screen();
    t.Keys({c.key});
    ASSERT_TRUE(t.WaitFor(c.exit)) << c.key << "\n" << t.Screen();
    EXPECT_EQ(t.Format(kModes), "0:000") << c.key;
    std::string after = t.Screen();
    EXPECT_NE(after.find(c.message), std::string::npos) << after;
    EXPECT_EQ(after.find("ready"), std::string::npos) << after;
  }
}

TEST(TerminalDemo, RefusesToStartWithoutATerminal) {
  Result r = RunProgram({MG_TERM_DEMO});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, "demo: cannot start: standard input or output is not a terminal\n");
}

}  // namespace
