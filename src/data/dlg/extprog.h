#pragma once
// The interface's two outside helpers, both started directly (no shell), so
// the text and the address reach them only as data: the system clipboard
// through xclip, xsel or wl-copy, and the default handler of web addresses.
#include <string>

#include "shared/errors/errors.h"

namespace mg::dlg {

// Writes the text to the system clipboard through the first clipboard
// program found on PATH (xclip, xsel, wl-copy; wl-copy first under
// Wayland). Empty on success; otherwise an error that says why, for a person
// to read: no such program found, or the one found failed and how.
errors::Error WriteClipboard(const std::string& text);

// Opens the address with the system's default handler (xdg-open), not
// waited for; false when it cannot be started.
bool OpenAddress(const std::string& address);

}  // namespace mg::dlg
