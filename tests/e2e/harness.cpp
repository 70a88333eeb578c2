/*
 * Starts child processes through posix_spawn with three pipes and a poll loop that feeds standard
 * input while draining standard output and error, then waits for the exit status. It also holds
 * small file and text helpers. MySQL builds a mariadb client command line and environment from its
 * env map and uses RunProcess to create its database with a schema and, in the destructor, to drop
 * it. The destructor drops only when db is non-empty.
 */
#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace mg::e2e {
namespace fs = std::filesystem;

ProcResult RunProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                      const fs::path& cwd, const std::string& input) {
  // All ends are close-on-exec so the parent's copies never leak into the child; the dup2 copies
  // on 0, 1 and 2 do not carry that flag and so survive exec.
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  // The child changes into cwd before exec, so relative paths in argv resolve there.
  posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());

  std::vector<std::string> envText;
  for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
  std::vector<char*> envp, args;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  // posix_spawn takes non-const char pointers; the copies keep that storage alive until the spawn
  // returns.
  std::vector<std::string> argCopy = argv;
  for (auto& a : argCopy) args.push_back(a.data());
  args.push_back(nullptr);

  // The program is searched in the PATH given to it, not in ours.
  std::string program = argv.at(0);
  // When no PATH directory holds an executable of that name, the bare name is passed on unchanged.
  if (program.find('/') == std::string::npos) {
    auto it = env.find("PATH");
    std::stringstream dirs(it == env.end() ? "" : it->second);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
      fs::path candidate = fs::path(dir) / program;
      if (access(candidate.c_str(), X_OK) == 0) {
        program = candidate;
        break;
      }
    }
  }
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  // The parent must close the child's ends, or reads would never see end-of-file and the poll loop
  // would not finish.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    throw std::runtime_error("cannot start " + program);
  }

  ProcResult r;
  size_t written = 0;
  int inFd = in[1];
  // With no input, stdin is closed at once so the child reads end-of-file instead of waiting.
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  }
  bool outOpen = true, errOpen = true;
  char buf[8192];
  // Writing and reading in one poll loop keeps a child that fills its output pipe while we still
  // write its input from blocking both sides.
  while (outOpen || errOpen) {
    pollfd fds[3];
    int n = 0;
    if (outOpen) fds[n++] = {out[0], POLLIN, 0};
    if (errOpen) fds[n++] = {err[0], POLLIN, 0};
    if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
    // An interrupted poll is retried; any other error leaves the loop with the output read so far.
    if (poll(fds, nfds_t(n), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == inFd) {
        ssize_t w = write(inFd, input.data() + written, input.size() - written);
        if (w > 0) written += size_t(w);
        // Stdin is closed once all input is sent or a write fails, for example when the child has
        // closed its end.
        if (w < 0 || written == input.size()) {
          close(inFd);
          inFd = -1;
        }
        continue;
      }
      // Hang-up also sets revents, so read returns 0 here; end-of-file or a non-interrupt error
      // stops watching that stream.
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        (fds[i].fd == out[0] ? r.out : r.err).append(buf, size_t(got));
      } else if (got == 0 || errno != EINTR) {
        if (fds[i].fd == out[0]) outOpen = false;
        else errOpen = false;
      }
    }
  }
  if (inFd >= 0) close(inFd);
  close(out[0]);
  close(err[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by signal 9 gives 128 + 9 = 137.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

std::vector<std::string> ListFiles(const fs::path& dir) {
  std::vector<std::string> out;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  // The search resumes after the inserted text, so ReplaceAll("aa", "a", "aa") gives "aaaa" rather
  // than looping.
  for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size()) {
    s.replace(pos, from.size(), to);
  }
  return s;
}

std::string MaskTimes(const std::string& s) {
  // multiline makes ^ match at every line start, not only the first.
  static const std::regex stamp(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )", std::regex::multiline);
  return std::regex_replace(s, stamp, "<time> ");
}

std::map<std::string, std::string> ReadEnvFile(const fs::path& p) {
  std::map<std::string, std::string> out;
  std::istringstream lines(ReadFile(p));
  std::string line;
  while (std::getline(lines, line)) {
    size_t eq = line.find('=');
    // Splits at the first '=', so values may hold '='; lines without one are skipped and a
    // repeated key keeps its last value.
    if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}

std::map<std::string, std::string> MySQL::clientEnv() const {
  // The password goes through MYSQL_PWD rather than argv; at() throws when the env map lacks a
  // setting.
  return {{"PATH", std::getenv("PATH")}, {"MYSQL_PWD", env.at("MG_MYSQL_PASSWORD")}};
}

std::vector<std::string> MySQL::client() const {
  // --no-defaults keeps option files on the machine out of the connection.
  return {"mariadb", "--no-defaults", "--protocol=tcp", "-h", env.at("MG_MYSQL_HOST"), "-P",
          env.at("MG_MYSQL_PORT"), "-u", env.at("MG_MYSQL_USER")};
}

void MySQL::create(const std::string& schema, const fs::path& cwd) {
  // The schema runs after CREATE DATABASE and USE on the same stdin, so its statements land in the
  // new database.
  ProcResult r = RunProcess(client(), clientEnv(), cwd,
                            "CREATE DATABASE `" + db + "`;\nUSE `" + db + "`;\n" + schema);
  ASSERT_EQ(r.status, 0) << r.err;
}

MySQL::~MySQL() {
  // The client's result is ignored; the destructor runs from "/" since no work folder may remain.
  if (!db.empty()) RunProcess(client(), clientEnv(), "/", "DROP DATABASE IF EXISTS `" + db + "`;\n");
}

}  // namespace mg::e2e
