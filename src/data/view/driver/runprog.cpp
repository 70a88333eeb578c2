#include "data/view/driver/runprog.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "shared/errors/stopsignal.h"
#include "shared/logsink/console.h"
#include "shared/tools/tools.h"
#include "shared/tools/utf8.h"

extern char** environ;

namespace mg::driver {
namespace {

using tools::Fd;

// Where a child's standard stream goes: /dev/null or one of our descriptors.
struct Stream {
  int fd = -1;  // -1: /dev/null
};

// Starts the program with the three standard streams set as given; when it
// cannot be started, `failure` (if given) receives the reason's errno. The
// child starts with SIGPIPE at its default even while we ignore it, and with
// no signal blocked even while we block some; a signal the program itself
// was started with ignored stays ignored for it (a nohup'd run's children
// ignore the hangup too). With `ownGroup` it leads a process group of its
// own, which a terminal's Ctrl-C to our group does not reach.
std::optional<pid_t> spawn(const std::string& program, const std::vector<std::string>& args, Stream in,
                           Stream out, Stream err = Stream{}, int* failure = nullptr, bool ownGroup = false) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  sigset_t def;
  sigemptyset(&def);
  sigaddset(&def, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &def);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (ownGroup) {
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);

  if (in.fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, in.fd, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (out.fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out.fd, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  if (err.fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, err.fd, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (failure) *failure = rc;
    return std::nullopt;
  }
  return pid;
}

// Starts a child that is waited for: until then a stop signal is passed on
// to it (see waitStatus). The signals are blocked from before it starts, so
// none comes between its start and its being named.
std::optional<pid_t> spawnWaited(const std::string& program, const std::vector<std::string>& args, Stream in,
                                 Stream out, Stream err = Stream{}, int* failure = nullptr) {
  stopsignal::Blocked blocked;
  const auto pid = spawn(program, args, in, out, err, failure);
  if (pid) stopsignal::SetChild(*pid);
  return pid;
}

// Reaps the child: its wait status, or -1 when it cannot be waited for.
int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

// Waits for the child; its wait status, or -1 when waiting failed. It is
// reaped only after it is no longer named for the stop signals, so its
// process number cannot be another's while it is.
int waitStatus(pid_t pid) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  stopsignal::SetChild(0);
  return reap(pid);
}

// Whether the child has ended, without reaping it; a child that cannot be
// waited for counts as ended.
bool ended(pid_t pid) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0) return errno != EINTR;
  return info.si_pid == pid;
}

// A wait status of a program that exited with status 0.
bool clean(int status) { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// How long a formatter at work is given after a stop to finish its file.
constexpr std::chrono::milliseconds kGrace{1000};

// The first line a program wrote into the file, without its line end and
// trailing blanks, cut to at most 120 bytes at a character's start so that
// a box or a log line can hold it.
std::string firstLine(int fd) {
  char buf[512];
  ssize_t n = 0;
  do {
    n = ::pread(fd, buf, sizeof buf, 0);
  } while (n < 0 && errno == EINTR);
  std::string_view text(buf, n > 0 ? static_cast<size_t>(n) : 0);
  text = text.substr(0, text.find('\n'));
  if (text.size() > 120) {
    size_t cut = 120;
    while (cut > 0 && utf8::IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
    text = text.substr(0, cut);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// Why a program that took its input did not succeed, from its wait status,
// whether it read everything and what it wrote to its standard error; empty
// when it did.
errors::Error verdict(int status, bool written, const std::string& said) {
  std::string why;
  if (status < 0) {
    why = "could not be waited for";
  } else if (WIFSIGNALED(status)) {
    why = "was ended by signal " + std::to_string(WTERMSIG(status));
  } else if (!WIFEXITED(status)) {
    why = "did not exit normally";
  } else if (WEXITSTATUS(status) != 0) {
    why = "exited with status " + std::to_string(WEXITSTATUS(status));
  } else if (!written) {
    why = "exited without reading the whole text";
  } else {
    return errors::Error();
  }
  if (!said.empty()) why += ": " + said;
  return errors::New(why);
}

// Ignores SIGPIPE while it lives, so a child that exits without reading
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

// Children started by StartDetached that have not been reaped yet.
std::vector<pid_t>& detached() {
  static std::vector<pid_t> pids;
  return pids;
}

}  // namespace

Capture RunCapture(const std::string& program, const std::vector<std::string>& args,
                   const std::function<void()>& restore) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  Fd readEnd{fds[0]}, writeEnd{fds[1]};
  // Its standard error goes to an anonymous file, read once it has ended, so
  // a program that writes much there can never block on a full pipe.
  Fd errFile{::memfd_create("mg-stderr", MFD_CLOEXEC)};
  // From here on a stop is only recorded: it is seen below. One that came
  // already starts nothing more.
  const stopsignal::Deferred deferred;
  std::optional<pid_t> pid;
  {
    const stopsignal::Blocked blocked;
    if (deferred.Signal() != 0) deferred.End();
    pid = spawn(program, args, Stream{}, Stream{writeEnd.get()}, Stream{errFile.get()}, nullptr, true);
  }
  if (!pid) return {};
  writeEnd.Reset();

  // Its output is read to its end and its end is awaited, through a
  // descriptor of the process (on a kernel without one, looked for every
  // 10 ms), beside the stop's descriptor. After a stop only the grace is
  // waited for.
  // (The system call itself: this C library's header does not declare
  // pidfd_open for C++.)
  const Fd process{static_cast<int>(::syscall(SYS_pidfd_open, *pid, 0))};
  Capture captured;
  bool reading = true, exited = false;
  std::optional<std::chrono::steady_clock::time_point> deadline;
  char buf[4096];
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (deferred.Signal() != 0 && !deadline) deadline = now + kGrace;
    if (deadline ? exited || now >= *deadline : exited && !reading) break;
    // Once it has exited, only its output is waited for: an ended
    // process's descriptor stays readable, and a program it started may
    // hold the output open for long.
    int timeout = process.get() < 0 && !exited ? 10 : -1;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
      timeout = timeout < 0 ? static_cast<int>(left) : std::min(timeout, static_cast<int>(left));
    }
    pollfd watched[] = {{reading ? readEnd.get() : -1, POLLIN, 0},
                        {exited ? -1 : process.get(), POLLIN, 0},
                        {deadline ? -1 : deferred.Fd(), POLLIN, 0}};
    if (::poll(watched, std::size(watched), timeout) < 0) continue;
    if (reading && watched[0].revents != 0) {
      const ssize_t n = ::read(readEnd.get(), buf, sizeof buf);
      if (n > 0) {
        captured.output.append(buf, size_t(n));
      } else if (n == 0 || errno != EINTR) {
        reading = false;
      }
    }
    if (!exited) exited = process.get() >= 0 ? watched[1].revents != 0 : ended(*pid);
  }
  // A formatter still at work after its grace is ended with whatever it
  // started (its process group, while its own number still holds it).
  if (deferred.Signal() != 0) ::kill(-*pid, SIGKILL);
  const int status = reap(*pid);
  if (deferred.Signal() != 0) {
    // A formatter that did not finish may have left its file cut short.
    if (!(exited && clean(status)) && restore) restore();
    deferred.End();
  }
  readEnd.Reset();
  // Its words are outside text: made visible, as on every console line.
  captured.failure =
      verdict(status, true, errFile.get() >= 0 ? console::Visible(firstLine(errFile.get())) : std::string());
  return captured;
}

errors::Error RunWithInput(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errors::New(std::string("could not be started: ") + std::strerror(errno));
  Fd readEnd{fds[0]}, writeEnd{fds[1]};
  // Its standard error goes to an anonymous file, read once it has ended, so
  // a helper that writes much there can never block on a full pipe.
  Fd errFile{::memfd_create("mg-stderr", MFD_CLOEXEC)};
  int failure = 0;
  const auto pid = spawnWaited(program, args, Stream{readEnd.get()}, Stream{}, Stream{errFile.get()}, &failure);
  if (!pid) return errors::New(std::string("could not be started: ") + std::strerror(failure ? failure : errno));
  readEnd.Reset();

  bool written = true;
  {
    IgnoreSigpipe guard;
    written = tools::WriteAll(writeEnd.get(), input) == 0;
    writeEnd.Reset();
  }
  const int status = waitStatus(*pid);
  return verdict(status, written, errFile.get() >= 0 ? firstLine(errFile.get()) : std::string());
}

bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
  std::erase_if(detached(), [](pid_t pid) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
  const auto pid = spawn(program, args, Stream{}, Stream{});
  if (!pid) return false;
  detached().push_back(*pid);
  return true;
}

std::string FindInPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const char* env = std::getenv("PATH");
  std::string_view path = env ? env : "";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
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

}  // namespace mg::driver
