// The toolkit on a real terminal: a demo program runs in a detached tmux
// session of fixed size (private socket), gets keys and a mouse click, and
// must leave the terminal restored (no alternate screen, no mouse mode).
#include <gtest/gtest.h>

#include <string>

#include "support/tmux.h"

namespace {

using mg::testtmux::kModes;
using mg::testtmux::Result;
using mg::testtmux::RunProgram;

// The demo program in a session of the given size; it prints its exit status.
class Tmux : public mg::testtmux::Tmux {
 public:
  Tmux(int width, int height)
      : mg::testtmux::Tmux(width, height,
                           std::string("env TERM=xterm-256color LC_ALL=C.UTF-8 '") + MG_TERM_DEMO +
                               "'; echo \"EXIT=$?\"; sleep 600") {}
};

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
