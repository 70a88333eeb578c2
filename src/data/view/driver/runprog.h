#pragma once
// Starting external programs: found by name through PATH, started directly
// (no shell, so every argument reaches it as one argument whatever it holds),
// in the current working directory. Used for the formatters, the clipboard
// helper and the web-address opener.
#include <functional>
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

// Runs the formatter `program` with `args` (its standard input empty) in a
// process group of its own, waits for it and returns what it wrote and how
// it ended. A program that cannot be started gives the empty output and no
// failure.
//
// A formatter rewrites its file in place, cut to nothing and then written
// anew, so a stop signal while it runs does not end the program at once
// (stopsignal::Deferred): the formatter is given a second to finish; one
// still running then is killed with its whole process group. Unless it
// exited with status 0, `restore` (when given) writes its file again; then
// the program ends as the stop handler ends it, with 128 + the signal's
// number. A stop that comes before it starts ends the program at once.
Capture RunCapture(const std::string& program, const std::vector<std::string>& args,
                   const std::function<void()>& restore = {});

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
