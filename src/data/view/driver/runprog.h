#pragma once
// Starting external programs: found by name through PATH, started directly
// (no shell, so every argument reaches it as one argument whatever it holds),
// in the current working directory. Used for the formatters, the clipboard
// helper and the web-address opener.
#include <string>
#include <vector>

#include "shared/errors/errors.h"

namespace mg::driver {

// What a program started by RunCapture did.
struct Capture {
  std::string output;  // everything it wrote to its standard output
  // Empty when it exited with status 0 or could not be started; otherwise
  // why not ("exited with status 2", "was ended by signal 9"), followed by
  // the first line it wrote to its standard error, if any, made visible
  // (console::Visible).
  errors::Error failure;
};

// Runs `program` with `args` (its standard input empty), waits for it and
// returns what it wrote and how it ended. A program that cannot be started
// gives the empty output and no failure.
Capture RunCapture(const std::string& program, const std::vector<std::string>& args);

// Runs `program` with `args`, writes `input` to its standard input, waits for
// it. Its standard output is discarded. Empty when it was started, took the
// whole input and exited with status 0; otherwise an error that says which
// of these failed ("could not be started: ...", "exited with status 1", ...),
// followed by the first line it wrote to its standard error, if any.
errors::Error RunWithInput(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input);

// Starts `program` with `args`, its standard streams on /dev/null, and does
// not wait for it. False when it cannot be started. Programs started this way
// earlier are reaped once they have ended.
bool StartDetached(const std::string& program, const std::vector<std::string>& args);

// The full path of the first executable file `name` in the directories of
// PATH, or "" when there is none.
std::string FindInPath(const std::string& name);

}  // namespace mg::driver
