// Opens the terminal interface straight after the program's start-up,
// without the command line: the interface on a real terminal, whatever the
// mode switch does.
#include "data/cmd/cmd.h"
#include "data/dlg/dlg.h"
#include "shared/errors/fatal.h"

int main() {
  try {
    mg::cmd::Startup();
    mg::dlg::WinMain();
    return 0;
  } catch (const mg::fatal::FatalStop& stop) {
    return mg::fatal::Handle(stop);
  }
}
