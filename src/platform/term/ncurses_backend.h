#pragma once
// The real terminal, through ncursesw: raw mode (Ctrl+C, Ctrl+Q and Ctrl+A
// arrive as keys), eight colours, the left mouse button, the alternate
// screen. The terminal is restored by Close, by a fatal stop while it is
// open, and by a stop signal (SIGTERM, SIGHUP, SIGINT), which then ends the
// program at once (once a formatter at work has finished its file).
#include <memory>
#include <utility>

#include "platform/term/backend.h"
#include "platform/term/gui.h"

namespace mg::term {

// Opens the terminal on standard input and output. Fails when they are not
// a terminal, when the terminal type is unknown, or when one is already open.
std::pair<std::unique_ptr<Backend>, Error> OpenTerminal();

// A toolkit drawing on the real terminal.
std::pair<std::unique_ptr<Gui>, Error> NewTerminalGui();

}  // namespace mg::term
