#include "data/dlg/extprog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace mg::dlg {
namespace {

// Closes a descriptor once, on every way out.
struct Fd {
  int fd = -1;
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Spawn settings: standard streams and the child's signal defaults.
struct Spawn {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  Spawn() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // SIGPIPE may be ignored here while a pipe is written; the child starts
    // with the default.
    sigset_t def;
    sigemptyset(&def);
    sigaddset(&def, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &def);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  }
  ~Spawn() {
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
  }
  Spawn(const Spawn&) = delete;
  Spawn& operator=(const Spawn&) = delete;
};

// Ignores SIGPIPE while it lives, so a helper that exits without reading
// turns a write into EPIPE instead of ending the program.
struct IgnoreSigpipe {
  struct sigaction old {};
  IgnoreSigpipe() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGPIPE, &ign, &old);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &old, nullptr); }
};

std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Children started by StartDetached that have not been reaped yet.
std::vector<pid_t>& detached() {
  static std::vector<pid_t> pids;
  return pids;
}

void reapDetached() {
  std::erase_if(detached(), [](pid_t pid) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

struct ClipboardProgram {
  const char* name;
  std::vector<std::string> args;
};

}  // namespace

std::string FindInPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const char* env = std::getenv("PATH");
  std::string_view path = env ? env : "";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view dir = path.substr(start, end - start);
    start = end + 1;
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate.push_back('/');
    candidate.append(name);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

bool WriteClipboard(const std::string& text) {
  std::vector<ClipboardProgram> programs = {
      {"xclip", {"-selection", "clipboard"}},
      {"xsel", {"--clipboard", "--input"}},
      {"wl-copy", {}},
  };
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland && *wayland) std::rotate(programs.begin(), programs.begin() + 2, programs.end());

  std::string path;
  const ClipboardProgram* chosen = nullptr;
  for (const auto& p : programs) {
    path = FindInPath(p.name);
    if (!path.empty()) {
      chosen = &p;
      break;
    }
  }
  if (!chosen) return false;

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  Fd readEnd{fds[0]}, writeEnd{fds[1]};

  Spawn sp;
  posix_spawn_file_actions_adddup2(&sp.actions, readEnd.fd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&sp.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&sp.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = Argv(path, chosen->args);
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), &sp.actions, &sp.attr, argv.data(), environ) != 0) return false;
  readEnd.reset();

  bool written = true;
  {
    IgnoreSigpipe guard;
    std::size_t off = 0;
    while (off < text.size()) {
      ssize_t n = ::write(writeEnd.fd, text.data() + off, text.size() - off);
      if (n > 0) {
        off += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        written = false;
        break;
      }
    }
    writeEnd.reset();
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
  reapDetached();
  std::string path = FindInPath(program);
  if (path.empty()) return false;
  Spawn sp;
  posix_spawn_file_actions_addopen(&sp.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&sp.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&sp.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = Argv(path, args);
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), &sp.actions, &sp.attr, argv.data(), environ) != 0) return false;
  detached().push_back(pid);
  return true;
}

}  // namespace mg::dlg
