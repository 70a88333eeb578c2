// Starting the formatters: by name through PATH, no shell, standard output
// captured, standard error dropped, a missing program giving "".
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "data/view/driver/runprog.h"

namespace mg::driver {
namespace {

TEST(RunCaptureTest, ArgumentsReachTheProgramWhole) {
  // Blanks, quotes and shell syntax stay inside their one argument.
  EXPECT_EQ(RunCapture("printf", {"[%s]", "a b", "x;echo hacked", "$(id)", "'q'", ""}),
            "[a b][x;echo hacked][$(id)]['q'][]");
}

TEST(RunCaptureTest, OnlyStandardOutputIsCaptured) {
  EXPECT_EQ(RunCapture("sh", {"-c", "echo out; echo err >&2; exit 3"}), "out\n");
  // Nothing on standard output, whatever the exit status.
  EXPECT_EQ(RunCapture("false", {}), "");
  // Standard input is empty: a program reading it ends at once.
  EXPECT_EQ(RunCapture("cat", {}), "");
}

TEST(RunCaptureTest, MissingProgramGivesEmptyText) {
  EXPECT_EQ(RunCapture("mg-no-such-program", {"-l"}), "");
  EXPECT_EQ(RunCapture("/nonexistent/dir/prog", {}), "");
}

TEST(RunCaptureTest, LargeOutputIsReadWhole) {
  // More than a pipe buffer holds: the reader must drain while it runs.
  std::string out = RunCapture("sh", {"-c", "i=0; while [ $i -lt 20000 ]; do echo 0123456789; i=$((i+1)); done"});
  EXPECT_EQ(out.size(), 20000u * 11u);
}

}  // namespace
}  // namespace mg::driver
