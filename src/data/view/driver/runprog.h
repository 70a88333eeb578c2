#pragma once
// Starting external programs: found by name through PATH, started directly
// (no shell, so every argument reaches it as one argument whatever it holds),
// in the current working directory. Used for the formatters, the clipboard
// helper and the web-address opener.
#include <string>
#include <vector>

#include "shared/errors/errors.h"

namespace mg::driver {

// Runs `program` with `args`, waits for it and returns everything it wrote to
// its standard output. Its standard input is empty and its standard error is
// discarded; its exit status is not looked at. A program that cannot be
// started gives the empty text.
std::string RunCapture(const std::string& program, const std::vector<std::string>& args);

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
