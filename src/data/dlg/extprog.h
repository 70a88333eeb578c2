#pragma once
// The interface's two outside helpers, both started directly (no shell), so
// the text and the address reach them only as data: the system clipboard
// through xclip, xsel or wl-copy, and the default handler of web addresses.
#include <string>

namespace mg::dlg {

// Writes the text to the system clipboard through the first clipboard
// program found on PATH (xclip, xsel, wl-copy; wl-copy first under
// Wayland). False when none is found or it fails.
bool WriteClipboard(const std::string& text);

// Opens the address with the system's default handler (xdg-open), not
// waited for; false when it cannot be started.
bool OpenAddress(const std::string& address);

}  // namespace mg::dlg
