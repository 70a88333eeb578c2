#pragma once
// The stop signals: SIGTERM, SIGHUP and SIGINT. While the terminal interface
// is open, its handler ends the program at once whatever it is doing (see
// platform/term/ncurses_backend.cpp). What that handler reads besides its own
// state (the console's held lines, the child process being waited for)
// changes only while these signals are blocked, so it never sees it half
// changed.
#include <signal.h>
#include <sys/types.h>

namespace mg::stopsignal {

inline constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Blocks the stop signals in the calling thread while it lives; one that
// arrives meanwhile is delivered when the previous mask is back.
class Blocked {
 public:
  Blocked();
  ~Blocked();
  Blocked(const Blocked&) = delete;
  Blocked& operator=(const Blocked&) = delete;

 private:
  sigset_t previous_;
};

// The child process the program is waiting for (a formatter, the clipboard
// program), or 0. A stop passes its signal on to it: the user stops the
// work, not only this process.
void SetChild(pid_t pid);
// Async-signal-safe.
pid_t Child();

}  // namespace mg::stopsignal
