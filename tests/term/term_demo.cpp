// A small program on the real terminal for the tmux-driven test: a log view,
// an editable line, a push button, and keys that quit, fail or stop fatally.
#include <cstdio>
#include <cstdlib>

#include "platform/term/ncurses_backend.h"
#include "shared/errors/fatal.h"
#include "shared/widgets/button.h"

namespace {

using namespace mg::term;

// Writes nothing when no view named "log" exists.
void Log(Gui& g, const std::string& text) {
  if (auto [v, err] = g.GetView("log"); !err) v->Write(text);
}

// Returns 4 when the terminal cannot start, 0 after a quit and 3 after a handler's error; a
// FatalStop thrown inside goes on to main.
int Run() {
  auto [gui, err] = NewTerminalGui();
  if (err) {
    std::fprintf(stderr, "demo: cannot start: %s\n", err.Message().c_str());
    return 4;
  }
  Gui& g = *gui;
  g.asciiFrame = true;
  g.mouse = true;
  g.highlight = true;
  g.selFgColor = ColorGreen;

  auto [log, e1] = g.SetView("log", 0, 0, 39, 10);
  log->title = "Log";
  log->wrap = true;
  log->autoscroll = true;
  // The first text mixes a colour sequence, wide characters and control bytes, for the test to
  // check how the view shows them.
  log->Write("\x1b[32mready\x1b[0m\nwide: 中文|\nctl: a\x07" "b\x1b]0;pwn\x07" "c\n");
  auto [edit, e2] = g.SetView("edit", 0, 11, 39, 13);
  edit->title = "Edit";
  edit->editable = true;

  auto go = mg::widgets::NewButton(g, "go", "Go", 41, 2, 2);
  go->AddHandler(KeyMouseLeft, [](Gui& gg, View*) {
      Log(gg, "clicked go\n");
      return Error();
    }).AddHandler(KeyEnter, [](Gui& gg, View*) {
    Log(gg, "enter go\n");
    return Error();
  });
  go->Draw();
  g.SetCurrentView("log");

  g.SetKeybinding("", KeyCtrlC, Mod::None, [](Gui&, View*) { return Error::Quit(); });
  g.SetKeybinding("", KeyTab, Mod::None, [](Gui& gg, View* v) {
    // Tab cycles log, edit, go and back to log, starting at log when nothing is current; the
    // cursor shows only in the edit line.
    std::string next = !v || v->Name() == "go" ? "log" : v->Name() == "log" ? "edit" : "go";
    gg.SetCurrentView(next);
    gg.cursor = next == "edit";
    return Error();
  });
  g.SetKeybinding("log", Key::Char('x'), Mod::None, [](Gui& gg, View*) {
    Log(gg, "key x\n");
    return Error();
  });
  // Key code 0x06 stops fatally inside a handler while the toolkit is open; main catches the
  // FatalStop.
  g.SetKeybinding("", Key::Code(0x06), Mod::None, [](Gui&, View*) -> Error {
    mg::fatal::Stop("demo fatal stop");
  });
  // Ends the process while the toolkit is still open: only the registered
  // closer can restore the terminal.
  g.SetKeybinding("", Key::Code(0x07), Mod::None, [](Gui&, View*) -> Error {
    // std::exit unwinds nothing, so g.Close at the end of Run never runs.
    std::exit(mg::fatal::Handle(mg::fatal::FatalStop("demo closer stop")));
  });
  // A failed Error ends MainLoop, and Run prints it and returns 3.
  g.SetKeybinding("", Key::Code(0x05), Mod::None, [](Gui&, View*) { return Error::Failed("demo handler error"); });

  Error end = g.MainLoop();
  // Close runs before either message is printed.
  g.Close();
  if (end.IsQuit()) {
    std::printf("demo: bye\n");
    return 0;
  }
  std::fprintf(stderr, "demo: %s\n", end.Message().c_str());
  return 3;
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const mg::fatal::FatalStop& stop) {
    return mg::fatal::Handle(stop);
  }
}
