#pragma once
// The one fatal-stop path of the program. Library code calls Stop(); the
// exception travels to main, which runs the registered closers (the terminal
// interface first), writes the message on standard error and exits with 2.
// main runs the program inside Guard, so every other way out (any exception,
// std::terminate) also runs the closers first: the terminal is restored and
// the lines it held are written. (A stop signal while the terminal is open
// does the same from its handler: platform/term/ncurses_backend.cpp.)
#include <functional>
#include <stdexcept>
#include <string>

namespace mg::fatal {

class FatalStop : public std::runtime_error {
 public:
  explicit FatalStop(const std::string& message, int status = 2)
      : std::runtime_error(message), status_(status) {}
  // The process exit status this stop ends with.
  int status() const { return status_; }

 private:
  int status_;
};

// Ends the run with the given message (exit status 2 via main).
[[noreturn]] void Stop(const std::string& message);

// Registers something to close before the process ends on a fatal stop.
// Closers run newest first; Remove with the returned id when closed normally.
int AddCloser(std::function<void()> closer);
void RemoveCloser(int id);
// Runs and clears every registered closer (newest first).
void RunClosers();

// main's handler: run closers, print the message (its control bytes made
// visible) and a line feed on standard error, return the stop's status.
int Handle(const FatalStop& stop);

// Runs the program's body and returns its exit status. A fatal stop ends
// through Handle. Any other exception: the closers run, an error line names
// it (filed in the error files like every error line) and the status is 2.
// Also installs a terminate handler that does the same for what escapes
// elsewhere and ends the process with status 2.
int Guard(const std::function<int()>& body);

}  // namespace mg::fatal
