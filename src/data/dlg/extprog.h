#pragma once
// The interface's two outside helpers, both started directly (no shell), so
// the text and the address reach them only as data: the system clipboard
// through xclip, xsel or wl-copy, and the default handler of web addresses.
#include <string>
#include <vector>

namespace mg::dlg {

// The full path of the first executable file `name` in the directories of
// PATH, or "" when there is none.
std::string FindInPath(const std::string& name);

// Writes the text to the system clipboard through the first clipboard
// program found on PATH (xclip, xsel, wl-copy; wl-copy first under
// Wayland). False when none is found or it fails.
bool WriteClipboard(const std::string& text);

// Starts the program found on PATH with the arguments, its standard streams
// on /dev/null, and does not wait for it. False when it cannot be started.
// Earlier programs started this way are reaped once they have ended.
bool StartDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace mg::dlg
