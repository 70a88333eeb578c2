/*
 * Finds a clipboard program on PATH and feeds it the text, or starts xdg-open with an address,
 * both through the driver's process helpers. Candidates are tried in order, and the first one
 * found decides the result.
 */
#include "data/dlg/extprog.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/view/driver/runprog.h"

namespace mg::dlg {
namespace {

struct ClipboardProgram {
  const char* name;
  std::vector<std::string> args;
};

}  // namespace

errors::Error WriteClipboard(const std::string& text) {
  std::vector<ClipboardProgram> programs = {
      {"xclip", {"-selection", "clipboard"}},
      {"xsel", {"--clipboard", "--input"}},
      {"wl-copy", {}},
  };
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Under Wayland the rotation turns the order xclip, xsel, wl-copy into wl-copy, xclip, xsel.
  if (wayland && *wayland) std::rotate(programs.begin(), programs.begin() + 2, programs.end());
  for (const auto& p : programs) {
    const std::string path = driver::FindInPath(p.name);
    if (path.empty()) continue;
    // A found program that fails ends the search, so later candidates are not tried.
    if (const errors::Error err = driver::RunWithInput(path, p.args, text))
      return errors::New(std::string(p.name) + " " + err.Message());
    return errors::Error();
  }
  return errors::New("no clipboard program found: install xclip, xsel or wl-copy");
}

bool OpenAddress(const std::string& address) { return driver::StartDetached("xdg-open", {address}); }

}  // namespace mg::dlg
