// Starting external programs: by name through PATH, no shell; the
// formatters' standard output captured, standard error dropped, a missing
// program giving ""; the clipboard helper fed on its standard input.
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

// Feeding a helper's standard input (the clipboard): the whole text arrives,
// and a helper that fails, exits early or cannot start is reported.
TEST(RunWithInputTest, WholeInputAndTheHelpersVerdict) {
  const std::string dir = ::testing::TempDir() + "runwithinput";
  ASSERT_EQ(0, std::system(("mkdir -p '" + dir + "'").c_str()));
  const std::string file = dir + "/got";
  const std::string big(1 << 20, 'x');  // more than a pipe buffer holds
  EXPECT_TRUE(RunWithInput("sh", {"-c", "cat > \"$0\"", file}, big + "\n$(id) 'q'"));
  EXPECT_EQ(RunCapture("cat", {file}), big + "\n$(id) 'q'");

  EXPECT_FALSE(RunWithInput("sh", {"-c", "cat >/dev/null; exit 1"}, "text"));
  EXPECT_FALSE(RunWithInput("true", {}, big));  // exits without reading: no SIGPIPE death
  EXPECT_FALSE(RunWithInput("mg-no-such-program", {}, "text"));
}

TEST(FindInPathTest, OnlyBareNamesAreLookedUp) {
  EXPECT_EQ(FindInPath("sh").empty(), false);
  EXPECT_EQ(FindInPath("mg-no-such-program"), "");
  EXPECT_EQ(FindInPath("/bin/sh"), "");
  EXPECT_EQ(FindInPath(""), "");
}

}  // namespace
}  // namespace mg::driver
