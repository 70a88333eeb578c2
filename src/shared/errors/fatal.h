#pragma once
// The one fatal-stop path of the program. Library code calls Stop(); the
// exception travels to main, which runs the registered closers (the terminal
// interface first), writes the message on standard error and exits with 2.
#include <functional>
#include <stdexcept>
#include <string>

namespace mg::fatal {

class FatalStop : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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
// visible) and a line feed on standard error, return exit status 2.
int Handle(const FatalStop& stop);

}  // namespace mg::fatal
