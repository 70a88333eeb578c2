// Opens the terminal interface straight after the program's start-up,
// without the command line: the interface on a real terminal, whatever the
// mode switch does. Run the way main runs the program, so every way out
// ends as it does there.
//
// With --faults the window gets two more keys, for tests of the ways out
// that normal use gives no key for: F11 throws out of a key handler, F12
// lets an exception escape a thread (std::terminate).
#include <stdexcept>
#include <string>
#include <thread>

#include "data/cmd/cmd.h"
#include "data/dlg/dlg.h"
#include "platform/term/ncurses_backend.h"
#include "shared/errors/fatal.h"
#include "shared/messagecatalog/messagecatalog.h"

namespace {

using mg::term::Error;
using mg::term::Gui;
using mg::term::View;

void bindFault(Gui& g, mg::term::Key key, mg::term::Handler handler) {
  if (Error err = g.SetKeybinding("", key, mg::term::Mod::None, std::move(handler))) mg::fatal::Stop(err.Message());
}

// The interface as WinMain opens it, with the two fault keys.
void winMainWithFaults() {
  mg::msgcat::SetLocalLG("en");
  auto [gui, err] = mg::term::NewTerminalGui();
  if (err) mg::fatal::Stop(err.Message());
  if (Error setup = mg::dlg::Setup(*gui)) mg::fatal::Stop(setup.Message());
  bindFault(*gui, mg::term::KeyF11, [](Gui&, View*) -> Error {
    throw std::runtime_error("a failure out of a key handler");
  });
  bindFault(*gui, mg::term::KeyF12, [](Gui&, View*) -> Error {
    std::thread([] { throw std::runtime_error("a failure in a thread"); }).join();
    return Error();
  });
  gui->MainLoop();
}

}  // namespace

int main(int argc, char** argv) {
  const bool faults = argc > 1 && std::string(argv[1]) == "--faults";
  return mg::fatal::Guard([faults] {
    mg::cmd::Startup();
    if (faults) {
      winMainWithFaults();
    } else {
      mg::dlg::WinMain();
    }
    return 0;
  });
}
