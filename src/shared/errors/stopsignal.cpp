#include "shared/errors/stopsignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace mg::stopsignal {
namespace {

std::atomic<pid_t> child{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler");

// The pending hidden files (see SetPending).
std::atomic<const std::string*> pending{nullptr};
std::atomic<std::size_t> pendingCount{0};
static_assert(std::atomic<const std::string*>::is_always_lock_free, "read from a signal handler");
static_assert(std::atomic<std::size_t>::is_always_lock_free, "read from a signal handler");

// The writing end of the living Deferred's pipe (-1: none) and the signal it
// recorded.
std::atomic<int> deferTo{-1};
std::atomic<int> recorded{0};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

// The stop signals as a set, for masks.
sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signo : kSignals) sigaddset(&set, signo);
  return set;
}

extern "C" void endAtStop(int signo) {
  if (Defer(signo)) return;
  AtStop(signo);
  ::_exit(128 + signo);
}

}  // namespace

Blocked::Blocked() {
  const sigset_t set = stopSet();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

Blocked::~Blocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void SetChild(pid_t pid) { child.store(pid); }

pid_t Child() { return child.load(); }

void SetPending(const std::string* paths, std::size_t count) {
  pending.store(count == 0 ? nullptr : paths);
  pendingCount.store(count);
}

void AtStop(int signo) {
  if (const pid_t pid = child.load(); pid > 0) ::kill(pid, signo);
  // c_str only reads the string's own pointer: no allocation, no lock.
  if (const std::string* paths = pending.load()) {
    for (std::size_t i = 0, n = pendingCount.load(); i < n; ++i) ::unlink(paths[i].c_str());
  }
}

Caught::Caught(void (*handler)(int)) {
  struct sigaction act {};
  act.sa_handler = handler;
  act.sa_mask = stopSet();
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (sigaction(kSignals[i], nullptr, &previous_[i]) != 0 || previous_[i].sa_handler == SIG_IGN) continue;
    installed_[i] = sigaction(kSignals[i], &act, nullptr) == 0;
  }
}

Caught::~Caught() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (installed_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

Deferred::Deferred() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  const Blocked held;
  read_ = fds[0];
  recorded.store(0);
  deferTo.store(fds[1]);
}

Deferred::~Deferred() {
  if (read_ < 0) return;
  int write = -1;
  {
    const Blocked held;
    write = deferTo.exchange(-1);
    // A stop that came after the waiter last looked is handled as anywhere
    // else: once the signals are unblocked, the handler ends the program.
    if (const int signo = recorded.exchange(0); signo != 0) ::raise(signo);
  }
  ::close(write);
  ::close(read_);
}

int Deferred::Signal() const { return read_ < 0 ? 0 : recorded.load(); }

void Deferred::End() const {
  const int signo = Signal();
  deferTo.store(-1);
  // The handler runs before raise returns and does not return itself.
  const sigset_t set = stopSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signo);
  AtStop(signo);
  ::_exit(128 + signo);
}

bool Defer(int signo) {
  const int fd = deferTo.load();
  if (fd < 0) return false;
  const int saved = errno;
  int none = 0;
  recorded.compare_exchange_strong(none, signo);
  const char byte = 0;
  (void)!::write(fd, &byte, 1);  // a full pipe is already readable
  errno = saved;
  return true;
}

EndOnStop::EndOnStop() : caught_(endAtStop) {}

}  // namespace mg::stopsignal
