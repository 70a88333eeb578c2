#pragma once
// The stop signals: SIGTERM, SIGHUP and SIGINT. While the terminal interface
// is open, its handler ends the program at once whatever it is doing (see
// platform/term/ncurses_backend.cpp); in the plain run, EndOnStop's handler
// does. What a handler reads besides its own state (the console's held
// lines, the child process being waited for, the hidden files being
// written) changes only while these signals are blocked, so it never sees
// it half changed.
#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <iterator>
#include <string>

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

// The hidden files being written that are not yet renamed over the files
// they replace: `count` paths from `paths` on (the caller keeps them alive
// and unchanged until the next call). A stop removes them. Called only while
// the signals are blocked.
void SetPending(const std::string* paths, std::size_t count);

// What every stop does before the program ends: passes the signal on to the
// child being waited for and removes the pending hidden files.
// Async-signal-safe.
void AtStop(int signo);

// While it lives, a stop signal ends the program at once: AtStop, then exit
// status 128 + the signal's number. The plain run's handler (the terminal
// interface has its own, which also gives the terminal back).
class EndOnStop {
 public:
  EndOnStop();
  ~EndOnStop();
  EndOnStop(const EndOnStop&) = delete;
  EndOnStop& operator=(const EndOnStop&) = delete;

 private:
  struct sigaction previous_[std::size(kSignals)];
};

}  // namespace mg::stopsignal
