#include "shared/errors/fatal.h"

#include <map>

#include "shared/logsink/console.h"

namespace mg::fatal {
namespace {
std::map<int, std::function<void()>>& closers() {
  static std::map<int, std::function<void()>> m;
  return m;
}
int next_id = 1;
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
  return 2;
}

}  // namespace mg::fatal
