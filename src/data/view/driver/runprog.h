#pragma once
// Starting an external program: found by name through PATH, started directly
// (no shell, so every argument reaches it as one argument whatever it holds),
// in the current working directory, waited for, its standard output captured.
#include <string>
#include <vector>

namespace mg::driver {

// Runs `program` with `args` and returns everything it wrote to its standard
// output. Its standard input is empty and its standard error is discarded;
// its exit status is not looked at. A program that cannot be started gives
// the empty text.
std::string RunCapture(const std::string& program, const std::vector<std::string>& args);

}  // namespace mg::driver
