#include "shared/errors/stopsignal.h"

#include <unistd.h>

#include <atomic>

namespace mg::stopsignal {
namespace {

std::atomic<pid_t> child{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler");

// The pending hidden files (see SetPending).
std::atomic<const std::string*> pending{nullptr};
std::atomic<std::size_t> pendingCount{0};
static_assert(std::atomic<const std::string*>::is_always_lock_free, "read from a signal handler");
static_assert(std::atomic<std::size_t>::is_always_lock_free, "read from a signal handler");

extern "C" void endAtStop(int signo) {
  AtStop(signo);
  ::_exit(128 + signo);
}

}  // namespace

Blocked::Blocked() {
  sigset_t set;
  sigemptyset(&set);
  for (int signo : kSignals) sigaddset(&set, signo);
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

EndOnStop::EndOnStop() {
  struct sigaction act {};
  act.sa_handler = endAtStop;
  sigemptyset(&act.sa_mask);
  for (int signo : kSignals) sigaddset(&act.sa_mask, signo);
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &act, &previous_[i]);
}

EndOnStop::~EndOnStop() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

}  // namespace mg::stopsignal
