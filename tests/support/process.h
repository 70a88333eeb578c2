#pragma once
// Running a program from a test and collecting what it did. Output goes
// through files, not pipes: nothing can block on a full pipe, and a program
// that leaves a daemon behind (tmux) holding its descriptors does not keep
// the test waiting.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mg::testsupport {

struct ProcResult {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out;  // standard output (and standard error, when merged)
  std::string err;  // standard error
};

struct Command {
  // argv[0] without a "/" is looked up in the PATH the program gets.
  std::vector<std::string> argv{};
  // Exactly this environment; without one, the test's own.
  std::optional<std::map<std::string, std::string>> env{};
  // The working directory; empty: the test's own.
  std::filesystem::path cwd{};
  // Standard input (at its end, the program reads end of file).
  std::string input{};
  // Standard error goes into `out`, in the order of the writes.
  bool mergeOutput = false;
  // A program still running after this many seconds is killed (a hang
  // becomes a failed test, status 128 + SIGKILL, instead of a stuck suite).
  int timeoutSeconds = 120;
};

// Runs the program and waits for it; throws when it cannot be started.
ProcResult Run(const Command& command);

// Whether the process runs: it exists and is no zombie waiting to be
// reaped.
bool Running(int pid);

// Whether the process is gone (see Running) within that many seconds;
// returns as soon as it is.
bool GoneWithin(int pid, double seconds);

// Runs a command line through /bin/sh; returns its exit status and what it
// wrote on standard output and standard error together.
std::pair<int, std::string> Shell(const std::string& commandLine);

}  // namespace mg::testsupport
