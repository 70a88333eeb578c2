#include "shared/errors/stopsignal.h"

#include <atomic>

namespace mg::stopsignal {
namespace {

std::atomic<pid_t> child{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler");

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

}  // namespace mg::stopsignal
