#include "shared/errors/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>

#include "shared/logsink/console.h"
#include "shared/logsink/logsink.h"

namespace mg::fatal {
namespace {
std::map<int, std::function<void()>>& closers() {
  static std::map<int, std::function<void()>> m;
  return m;
}
int next_id = 1;

// The error line of an exception that nothing else handled, after the
// closers ran (so it follows the lines the interface held back).
void reportUnexpected(const std::string& what) {
  RunClosers();
  logsink::Error("stopped by an unexpected error: " + what);
}

// The text of the exception being handled, or of the one std::terminate was
// called for.
std::string currentWhat() {
  std::exception_ptr current = std::current_exception();
  if (!current) return "terminate called without an exception";
  try {
    std::rethrow_exception(current);
  } catch (const FatalStop& stop) {
    return stop.what();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}

[[noreturn]] void onTerminate() {
  static bool entered = false;
  if (!entered) {
    entered = true;
    try {
      reportUnexpected(currentWhat());
    } catch (...) {
      // Nothing more can be reported; the status still tells.
    }
  }
  std::fflush(nullptr);
  std::_Exit(2);
}

}  // namespace

void Stop(const std::string& message) { throw FatalStop(message); }

int AddCloser(std::function<void()> closer) {
  int id = next_id++;
  closers()[id] = std::move(closer);
  return id;
}

void RemoveCloser(int id) { closers().erase(id); }

void RunClosers() {
  auto& m = closers();
  while (!m.empty()) {
    auto it = std::prev(m.end());
    auto fn = std::move(it->second);
    m.erase(it);
    if (fn) fn();
  }
}

int Handle(const FatalStop& stop) {
  // The terminal interface, when open, is restored first; the lines it held
  // back come out then, and this message after them.
  RunClosers();
  console::Write(2, console::Visible(std::string(stop.what()) + "\n"));
  return stop.status();
}

int Guard(const std::function<int()>& body) {
  std::set_terminate(onTerminate);
  try {
    return body();
  } catch (const FatalStop& stop) {
    return Handle(stop);
  } catch (...) {
    reportUnexpected(currentWhat());
    return 2;
  }
}

}  // namespace mg::fatal
