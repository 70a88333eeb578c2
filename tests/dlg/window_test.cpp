// The main window on the in-memory terminal: layout for several terminal
// sizes, the menu, the focus cycle, every global and panel binding, and the
// end of the main loop.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <re2/re2.h>
#include <unistd.h>

#include "buildinfo.h"
#include "dlg/dlg_fixture.h"
#include "shared/errors/fatal.h"

namespace mg::dlg::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using widgets::Position;

// The panel text of a help message: colour sequences interpreted, each line
// followed by LF, and the empty line after the last LF.
std::string helpText(const std::string& id) { return logsink::StripColor(msgcat::Get(id)) + "\n\n"; }

class DialogWindow : public DialogTest {};

TEST_F(DialogWindow, LayoutOf80x24) {
  Open(80, 24);
  EXPECT_EQ(Rect("main_title"), (Position{24, -1, 56, 1}));
  EXPECT_EQ(Rect("menu"), (Position{0, 1, 19, 3}));
  EXPECT_EQ(Rect("list"), (Position{0, 4, 19, 23}));
  EXPECT_EQ(Rect("view"), (Position{20, 1, 79, 21}));
  EXPECT_EQ(Rect("run"), (Position{0, 2, 9, 4}));
  EXPECT_EQ(Rect("set"), (Position{0, 4, 9, 6}));
  EXPECT_EQ(Rect("clipboardBtn"), (Position{22, 21, 42, 23}));

  std::vector<std::string> order;
  for (term::View* v : gui->Views()) order.push_back(v->Name());
  EXPECT_THAT(order, ElementsAre("main_title", "menu", "list", "view", "clipboardBtn", "run", "set"));

  EXPECT_EQ(View("menu")->title, "Menu");
  EXPECT_EQ(View("list")->title, "List");
  EXPECT_EQ(View("view")->title, "View");
  EXPECT_TRUE(View("menu")->wrap && View("menu")->autoscroll);
  EXPECT_TRUE(View("view")->wrap && View("view")->autoscroll && View("view")->editable);
  EXPECT_TRUE(View("list")->highlight);
  EXPECT_EQ(View("list")->selFgColor, term::ColorBlack);
  EXPECT_EQ(View("list")->selBgColor, term::ColorGreen);

  // The address on row 0, cut to the title's 31 inner columns, underlined green.
  EXPECT_EQ(Text("main_title"), std::string(build::kHomeURL) + "\n\n");
  const std::string url = std::string(build::kHomeURL).substr(0, 31);
  EXPECT_EQ(Row(0).substr(25, url.size()), url);
  EXPECT_EQ(At(25, 0).fg, term::AttrUnderline | term::ColorGreen);

  // Buttons: frameless captions; Run focused in its highlight colours.
  EXPECT_EQ(Text("run"), " Run ⏯  \n");
  EXPECT_EQ(Text("set"), " Set 🛠  \n");
  EXPECT_EQ(Text("clipboardBtn"), " Copy to clipboard \n");
  EXPECT_EQ(Row(22).substr(23, 19), " Copy to clipboard ");
  EXPECT_EQ(Current(), "run");
  EXPECT_TRUE(Highlighted("run"));
  EXPECT_FALSE(Highlighted("set"));
  EXPECT_EQ(At(1, 3).fg, term::AttrBold | term::ColorBlue);  // Run, highlighted
  EXPECT_EQ(At(1, 3).bg, term::ColorGreen);
  EXPECT_EQ(At(1, 5).fg, term::AttrBold | term::ColorWhite);  // Set, plain
  EXPECT_EQ(At(1, 5).bg, term::ColorBlue);
  View("run")->highlight = false;
  EXPECT_EQ(At(1, 3).fg, term::AttrReverse | term::ColorRed);  // Run's own colours
  EXPECT_EQ(At(1, 3).bg, term::ColorWhite);
  View("run")->highlight = true;

  // The help text of Run, its last line in reverse yellow.
  EXPECT_EQ(Panel(), helpText("log_run"));
  EXPECT_EQ(Line("view", 7), "  Enter to execute ");
  EXPECT_EQ(At(22, 9).fg, term::AttrReverse | term::ColorYellow);

  // Toolkit settings.
  EXPECT_FALSE(gui->cursor);
  EXPECT_TRUE(gui->mouse);
  EXPECT_TRUE(gui->highlight);
  EXPECT_EQ(gui->selFgColor, term::ColorGreen);
  EXPECT_EQ(State().mainIndex, 0);
  EXPECT_TRUE(State().copyInfo.empty());
  EXPECT_EQ(Text("list"), "");
}

TEST_F(DialogWindow, LayoutFollowsTheTerminalSize) {
  struct Case {
    int w, h;
    Position title, menu, list, view, copy;
  };
  const Case cases[] = {
      {81, 24, {24, -1, 56, 1}, {0, 1, 19, 3}, {0, 4, 19, 23}, {20, 1, 80, 21}, {22, 21, 42, 23}},
      {120, 40, {44, -1, 76, 1}, {0, 1, 29, 7}, {0, 8, 29, 39}, {30, 1, 119, 37}, {32, 37, 52, 39}},
      {8, 15, {-12, -1, 20, 1}, {0, 1, 1, 2}, {0, 3, 1, 14}, {2, 1, 7, 12}, {4, 12, 24, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Open(c.w, c.h);
    EXPECT_EQ(Rect("main_title"), c.title);
    EXPECT_EQ(Rect("menu"), c.menu);
    EXPECT_EQ(Rect("list"), c.list);
    EXPECT_EQ(Rect("view"), c.view);
    EXPECT_EQ(Rect("clipboardBtn"), c.copy);
    EXPECT_EQ(Current(), "run");
  }
}

TEST_F(DialogWindow, TooSmallTerminalStopsBeforeTheMainLoop) {
  for (auto [w, h] : {std::pair{7, 15}, std::pair{8, 14}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    auto backend = std::make_unique<term::MemoryBackend>(w, h);
    term::MemoryBackend* mem = backend.get();
    gui = std::make_unique<term::Gui>(std::move(backend));
    mem->PushKey(term::KeyCtrlC);
    try {
      (void)RunDialog(*gui);
      ADD_FAILURE() << "no fatal stop";
    } catch (const fatal::FatalStop& stop) {
      EXPECT_THAT(stop.what(), HasSubstr("is too small for the interface"));
      EXPECT_THAT(stop.what(), HasSubstr(std::to_string(w) + "x" + std::to_string(h)));
    }
    // Only the title was made; nothing was shown by a main loop.
    EXPECT_TRUE(Exists("main_title"));
    EXPECT_FALSE(Exists("menu"));
    EXPECT_EQ(mem->PresentCount(), 0);
  }
}

TEST_F(DialogWindow, TabCyclesThePanelsAndBackToTheMenuButton) {
  Open();
  ASSERT_FALSE(addlog(*gui, "kept"));
  const std::string panel = Panel();

  ASSERT_FALSE(Press(term::KeyTab));
  EXPECT_EQ(Current(), "list");
  EXPECT_FALSE(Highlighted("run"));
  EXPECT_EQ(State().mainIndex, 1);
  EXPECT_EQ(gui->fgColor, term::ColorWhite);
  EXPECT_EQ(gui->selFgColor, term::ColorGreen);

  ASSERT_FALSE(Press(term::KeyTab));
  EXPECT_EQ(Current(), "view");
  EXPECT_EQ(State().mainIndex, 2);

  ASSERT_FALSE(Press(term::KeyTab));
  EXPECT_EQ(Current(), "run");
  EXPECT_TRUE(Highlighted("run"));
  EXPECT_FALSE(gui->cursor);
  EXPECT_EQ(State().mainIndex, 0);
  EXPECT_EQ(Panel(), panel);  // the help text is not rewritten

  // The focused panel's frame is painted green, the others white.
  ASSERT_FALSE(Press(term::KeyTab));
  EXPECT_EQ(At(0, 10).fg, term::ColorGreen);   // list frame
  EXPECT_EQ(At(79, 10).fg, term::ColorWhite);  // view frame
}

TEST_F(DialogWindow, MenuArrowsToggleButtonsAndRewriteTheHelp) {
  Open();
  ASSERT_FALSE(Press(term::KeyArrowDown));
  EXPECT_EQ(Current(), "set");
  EXPECT_TRUE(Highlighted("set"));
  EXPECT_FALSE(Highlighted("run"));
  EXPECT_EQ(State().menuDlg->active, 1);
  EXPECT_EQ(Panel(), helpText("log_set"));

  ASSERT_FALSE(Press(term::KeyArrowDown));  // wraps to Run
  EXPECT_EQ(Current(), "run");
  EXPECT_EQ(Panel(), helpText("log_run"));

  ASSERT_FALSE(Press(term::KeyArrowUp));  // wraps to Set
  EXPECT_EQ(Current(), "set");
  EXPECT_EQ(Panel(), helpText("log_set"));
  ASSERT_FALSE(Press(term::KeyArrowUp));
  EXPECT_EQ(Current(), "run");
  EXPECT_EQ(State().mainIndex, 0);  // menu moves leave the panel index alone
}

TEST_F(DialogWindow, EscAndCtrlQRefocusTheMenuButtonWithoutQuitting) {
  for (std::uint16_t key : {term::KeyEsc, term::KeyCtrlQ}) {
    SCOPED_TRACE(key);
    Open();
    ASSERT_FALSE(Press(term::KeyArrowDown));  // Set is the active button
    ASSERT_FALSE(Press(term::KeyTab));        // the list
    ASSERT_FALSE(setlog(*gui, "something else"));

    ASSERT_FALSE(Press(key));
    EXPECT_EQ(Current(), "set");
    EXPECT_TRUE(Highlighted("set"));
    EXPECT_EQ(Panel(), helpText("log_set"));
    EXPECT_EQ(State().mainIndex, 1);

    // The panel index did not move back: the next Tab goes to the output panel.
    ASSERT_FALSE(Press(term::KeyTab));
    EXPECT_EQ(Current(), "view");
  }
}

TEST_F(DialogWindow, CtrlCQuitsFromAnyViewAndOtherKeysDoNot) {
  Open();
  EXPECT_TRUE(Press(term::KeyCtrlC).IsQuit());
  ASSERT_FALSE(Press(term::KeyTab));
  EXPECT_TRUE(Press(term::KeyCtrlC).IsQuit());
  ASSERT_FALSE(Press(term::KeyTab));
  EXPECT_TRUE(Press(term::KeyCtrlC).IsQuit());
  ASSERT_FALSE(enterSet(*gui, nullptr));
  EXPECT_EQ(Current(), "out_dir");
  EXPECT_TRUE(Press(term::KeyCtrlC).IsQuit());
}

TEST_F(DialogWindow, MainLoopRunsUntilCtrlC) {
  auto backend = std::make_unique<term::MemoryBackend>(80, 24);
  term::MemoryBackend* mem = backend.get();
  gui = std::make_unique<term::Gui>(std::move(backend));
  mem->PushKey(term::KeyTab);
  mem->PushKey(term::KeyTab);
  mem->PushKey(term::KeyCtrlC);
  mem->PushKey(term::KeyTab);  // never handled
  term::Error err = RunDialog(*gui);
  EXPECT_TRUE(err.IsQuit()) << err.Message();
  EXPECT_EQ(State().mainIndex, 2);
  EXPECT_TRUE(mem->MouseOn());
  EXPECT_THAT(mem->Shown().RowText(3), HasSubstr("Run"));
}

TEST_F(DialogWindow, OutputPanelTakesTypedKeys) {
  Open();
  Presses(term::KeyTab, 2);
  ASSERT_EQ(Current(), "view");
  ASSERT_FALSE(setlog(*gui, ""));
  Type("hi");
  EXPECT_EQ(Panel(), "hi\n\n");
}

TEST_F(DialogWindow, BindingsAreRegisteredOncePerKey) {
  Open();
  EXPECT_EQ(gui->KeybindingCount("run"), 4);
  EXPECT_EQ(gui->KeybindingCount("set"), 4);
  EXPECT_EQ(gui->KeybindingCount("clipboardBtn"), 2);
  EXPECT_EQ(gui->KeybindingCount(""), 4);
  EXPECT_EQ(gui->KeybindingCount("main_title"), 1);
  EXPECT_EQ(gui->KeybindingCount("list"), 4);
}

TEST_F(DialogWindow, WritersNeedTheOutputPanel) {
  Open();
  ASSERT_FALSE(setlog(*gui, "a"));
  ASSERT_FALSE(addlog(*gui, "\x1b[31mb\x1b[0m"));
  EXPECT_EQ(Panel(), "a\nb\n\n");
  EXPECT_EQ(At(21, 3).fg, term::ColorRed);
  ASSERT_FALSE(gui->DeleteView("view"));
  EXPECT_TRUE(setlog(*gui, "x").Is(term::ErrorCode::UnknownView));
  EXPECT_TRUE(addlog(*gui, "x").Is(term::ErrorCode::UnknownView));
}

TEST_F(DialogWindow, NoTerminalIsAFatalStopWithALogLine) {
  // Standard input on /dev/null, so the toolkit cannot start even when the
  // test runs in a terminal.
  int saved = dup(STDIN_FILENO);
  int null = open("/dev/null", O_RDONLY);
  ASSERT_GE(null, 0);
  dup2(null, STDIN_FILENO);
  close(null);
  msgcat::SetLocalLG("zh");
  std::string message;
  try {
    WinMain();
  } catch (const fatal::FatalStop& stop) {
    message = stop.what();
  }
  dup2(saved, STDIN_FILENO);
  close(saved);
  EXPECT_TRUE(RE2::FullMatch(message, R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} \S.*)")) << message;
  EXPECT_THAT(message, HasSubstr("not a terminal"));
  // The interface switched the catalogue to English before anything else.
  EXPECT_EQ(msgcat::Get("menu"), "Menu");
}

TEST(DialogHelpers, DivisionTruncatesTowardZero) {
  struct Case {
    std::int64_t a;
    float b;
    std::int64_t want;
  };
  for (const Case& c : {Case{80, 4.0F, 20}, Case{81, 4.0F, 20}, Case{24, 5.0F, 4}, Case{34, 5.0F, 6},
                        Case{35, 5.0F, 7}, Case{-9, 4.0F, -2}, Case{0, 5.0F, 0}}) {
    EXPECT_EQ(division(c.a, c.b), c.want) << c.a << "/" << c.b;
  }
}

}  // namespace
}  // namespace mg::dlg::testing
