#pragma once
// The stop signals: SIGTERM, SIGHUP and SIGINT. While the terminal interface
// is open, its handler ends the program at once whatever it is doing (see
// platform/term/ncurses_backend.cpp); in the plain run, EndOnStop's handler
// does. The one exception is a formatter at work (Deferred): a stop then
// waits until its file is whole again. What a handler reads besides its own
// state (the console's held lines, the child process being waited for, the
// hidden files being written) changes only while these signals are blocked,
// so it never sees it half changed.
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

// The child process the program is waiting for (the clipboard program), or
// 0. A stop passes its signal on to it: the user stops the work, not only
// this process. A formatter is never named here: it is left to finish its
// file (Deferred).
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

// Installs a stop handler for each stop signal that is not ignored, and puts
// the previous actions back when it goes. A signal the program was started
// with ignored (nohup, a background job of a shell without job control)
// stays ignored, and so it does for the programs it starts.
class Caught {
 public:
  explicit Caught(void (*handler)(int));
  ~Caught();
  Caught(const Caught&) = delete;
  Caught& operator=(const Caught&) = delete;

 private:
  struct sigaction previous_[std::size(kSignals)];
  bool installed_[std::size(kSignals)] = {};
};

// While it lives, a stop signal does not end the program: its handler only
// records the signal (see Defer) and makes Fd readable, for a waiter that
// polls it beside what it waits for. The waiter then puts things right in
// its own time and calls End. One at a time.
class Deferred {
 public:
  Deferred();
  ~Deferred();
  Deferred(const Deferred&) = delete;
  Deferred& operator=(const Deferred&) = delete;

  // Readable once a stop signal has come (-1 when no pipe could be made:
  // a stop then ends the program at once, as elsewhere).
  int Fd() const { return read_; }
  // The first stop signal that came, or 0.
  int Signal() const;
  // Ends the program as the stop handler ends it, for the recorded signal:
  // AtStop, then 128 + its number (the interface's handler gives the
  // terminal back first).
  [[noreturn]] void End() const;

 private:
  int read_ = -1;
};

// Called first by every stop handler: true when a Deferred lives and has
// recorded the signal; the handler then returns without doing anything
// else. Async-signal-safe; leaves errno as it was.
bool Defer(int signo);

// While it lives, a stop signal ends the program at once: AtStop, then exit
// status 128 + the signal's number. The plain run's handler (the terminal
// interface has its own, which also gives the terminal back).
class EndOnStop {
 public:
  EndOnStop();

 private:
  Caught caught_;
};

}  // namespace mg::stopsignal
