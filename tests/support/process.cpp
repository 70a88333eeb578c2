/*
 * Runs a program with posix_spawn, with its standard input, output and error tied to unlinked
 * temporary files, waits for it under a timeout, and returns its status and what it wrote. Shell
 * wraps Run for /bin/sh -c with merged output. Running and GoneWithin watch a process through its
 * /proc entry.
 */
#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace mg::testsupport {
namespace fs = std::filesystem;
namespace {

// An anonymous temporary file (already unlinked) holding `text`, read from
// its start.
int TextFile(const std::string& text) {
  std::string pattern = (fs::temp_directory_path() / "mgproc.XXXXXX").string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("mkostemp failed for " + pattern);
  ::unlink(pattern.c_str());
  // Partial writes advance done, and EINTR retries the write.
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno != EINTR) throw std::runtime_error("cannot write " + pattern);
    if (n > 0) done += size_t(n);
  }
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string ReadFrom(int fd) {
  std::string text;
  ::lseek(fd, 0, SEEK_SET);
  char buf[8192];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) != 0) {
    if (n > 0)
      text.append(buf, size_t(n));
    else if (errno != EINTR)
      break;
  }
  return text;
}

// The program's file: as given when it holds a "/", else the first match in
// the PATH that the program itself gets.
std::string Locate(const Command& c) {
  const std::string& program = c.argv.at(0);
  if (program.find('/') != std::string::npos) return program;
  std::string path;
  if (c.env) {
    auto it = c.env->find("PATH");
    if (it != c.env->end()) path = it->second;
  } else if (const char* own = std::getenv("PATH")) {
    path = own;
  }
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry stands for the current directory; with an env that lacks PATH, nothing
    // is searched and the name is returned as given.
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return program;
}

}  // namespace

ProcResult Run(const Command& c) {
  const int in = TextFile(c.input);
  const int out = TextFile("");
  // With mergeOutput, descriptors 1 and 2 of the child point at the same file, so their writes
  // interleave in out.
  const int err = c.mergeOutput ? out : TextFile("");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in, 0);
  posix_spawn_file_actions_adddup2(&fa, out, 1);
  posix_spawn_file_actions_adddup2(&fa, err, 2);
  if (!c.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, c.cwd.c_str());

  // args and envText own the strings that argp and envp point into, so they must live until
  // posix_spawn returns.
  std::vector<std::string> args = c.argv, envText;
  std::vector<char*> argp, envp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  if (c.env) {
    for (const auto& [k, v] : *c.env) envText.push_back(k + "=" + v);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
  }

  const std::string program = Locate(c);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argp.data(), c.env ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(in);
  ProcResult r;
  if (rc == 0) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(c.timeoutSeconds);
    for (;;) {
      // Polls with WNOHANG every 2 ms so that the deadline can be checked; on timeout it kills the
      // child and waits for it with a blocking call.
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid || (done < 0 && errno != EINTR)) break;
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child ended by a signal reports 128 plus the signal number, so SIGKILL after a timeout
    // gives 137.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadFrom(out);
    if (!c.mergeOutput) r.err = ReadFrom(err);
  }
  ::close(out);
  if (!c.mergeOutput) ::close(err);
  // The descriptors are closed before this throw, so a failed start leaves none of them open.
  if (rc != 0) throw std::runtime_error("cannot start " + program);
  return r;
}

std::pair<int, std::string> Shell(const std::string& commandLine) {
  const ProcResult r = Run({.argv = {"/bin/sh", "-c", commandLine}, .mergeOutput = true});
  return {r.status, r.out};
}

bool Running(int pid) {
  std::string stat;
  try {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    stat.assign(std::istreambuf_iterator<char>(in), {});
  } catch (const std::exception&) {
    return false;  // it ended while its entry was read (ESRCH)
  }
  // rfind finds the last ") ", which is past the command name even when the name itself holds ")
  // "; the state letter follows, and a zombie (Z) counts as not running. An empty read finds
  // nothing and gives false.
  const size_t paren = stat.rfind(") ");
  return paren != std::string::npos && stat.compare(paren + 2, 1, "Z") != 0;
}

bool GoneWithin(int pid, double seconds) {
  // Checks every 20 ms; returns true as soon as Running is false, and false once the deadline
  // passes with the process still there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Running(pid)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace mg::testsupport
