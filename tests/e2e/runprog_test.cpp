// Starting external programs: by name through PATH, no shell; the
// formatters' standard output captured and their failures told with the
// first line of their standard error, made visible, while a missing program
// gives "" and no failure; the clipboard helper fed on its standard input,
// its failures told with their reason.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/view/driver/runprog.h"

namespace mg::driver {
namespace {

TEST(RunCaptureTest, ArgumentsReachTheProgramWhole) {
  // Blanks, quotes and shell syntax stay inside their one argument.
  EXPECT_EQ(RunCapture("printf", {"[%s]", "a b", "x;echo hacked", "$(id)", "'q'", ""}).output,
            "[a b][x;echo hacked][$(id)]['q'][]");
}

TEST(RunCaptureTest, OnlyStandardOutputIsCaptured) {
  EXPECT_EQ(RunCapture("sh", {"-c", "echo out; echo err >&2; exit 3"}).output, "out\n");
  // Nothing on standard output, whatever the exit status.
  EXPECT_EQ(RunCapture("false", {}).output, "");
  // Standard input is empty: a program reading it ends at once.
  EXPECT_EQ(RunCapture("cat", {}).output, "");
}

// How the program ended: nothing for status 0 and for a program that cannot
// be started; otherwise the status or the signal and the first line of its
// standard error, its control bytes made visible.
TEST(RunCaptureTest, AFailureSaysHowItEndedAndWhatItSaid) {
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    std::string output, failure;
  };
  const std::string noisy = "i=0; while [ $i -lt 20000 ]; do echo 'more than a pipe holds' >&2; i=$((i+1)); done; ";
  const Case cases[] = {
      {"success", "sh", {"-c", "echo out; echo warning >&2"}, "out\n", ""},
      {"status and its words", "sh", {"-c", "echo out; printf 'a.go:3:1: expected \\047;\\047\\r\\nmore\\n' >&2; exit 2"},
       "out\n", "exited with status 2: a.go:3:1: expected ';'"},
      {"status alone", "false", {}, "", "exited with status 1"},
      {"control bytes made visible", "sh", {"-c", "printf 'bad \\033]0;title\\007 \\302\\233 x\\n' >&2; exit 1"}, "",
       "exited with status 1: bad \\x1b]0;title\\x07 \\xc2\\x9b x"},
      {"much on standard error never blocks", "sh", {"-c", noisy + "exit 4"}, "", "exited with status 4: more than a pipe holds"},
      {"signal", "sh", {"-c", "echo cut >&2; kill -9 $$"}, "", "was ended by signal 9: cut"},
      {"missing", "mg-no-such-program", {"-l"}, "", ""},
      {"missing path", "/nonexistent/dir/prog", {}, "", ""},
  };
  for (const Case& c : cases) {
    const Capture ran = RunCapture(c.program, c.args);
    EXPECT_EQ(ran.output, c.output) << c.name;
    EXPECT_EQ(ran.failure.Message(), c.failure) << c.name;
  }
}

TEST(RunCaptureTest, LargeOutputIsReadWhole) {
  // More than a pipe buffer holds: the reader must drain while it runs.
  std::string out =
      RunCapture("sh", {"-c", "i=0; while [ $i -lt 20000 ]; do echo 0123456789; i=$((i+1)); done"}).output;
  EXPECT_EQ(out.size(), 20000u * 11u);
}

// Feeding a helper's standard input (the clipboard): the whole text arrives,
// and a helper that fails, exits early or cannot start is reported with
// what went wrong and the first line it wrote to its standard error.
TEST(RunWithInputTest, WholeInputAndTheHelpersVerdict) {
  const std::string dir = ::testing::TempDir() + "runwithinput";
  ASSERT_EQ(0, std::system(("mkdir -p '" + dir + "'").c_str()));
  const std::string file = dir + "/got";
  const std::string big(1 << 20, 'x');  // more than a pipe buffer holds
  EXPECT_FALSE(RunWithInput("sh", {"-c", "cat > \"$0\"", file}, big + "\n$(id) 'q'"));
  EXPECT_EQ(RunCapture("cat", {file}).output, big + "\n$(id) 'q'");

  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    std::string input;
    std::string message;
  };
  const std::string noisy = "i=0; while [ $i -lt 20000 ]; do echo 'more than a pipe holds' >&2; i=$((i+1)); done; ";
  const std::string longLine(300, 'e');
  const Case cases[] = {
      {"status", "sh", {"-c", "cat >/dev/null; exit 1"}, "text", "exited with status 1"},
      {"status and its words", "sh", {"-c", "cat >/dev/null; echo \"Error: Can't open display\" >&2; exit 1"}, "text",
       "exited with status 1: Error: Can't open display"},
      {"first line only, line end cut", "sh", {"-c", "printf 'one \\r\\ntwo\\n' >&2; exit 2"}, "", "exited with status 2: one"},
      {"a long line is cut", "sh", {"-c", "echo " + longLine + " >&2; exit 1"}, "",
       "exited with status 1: " + longLine.substr(0, 120)},
      {"much on standard error never blocks", "sh", {"-c", noisy + "cat >/dev/null; exit 4"}, big,
       "exited with status 4: more than a pipe holds"},
      {"signal", "sh", {"-c", "kill -9 $$"}, "", "was ended by signal 9"},
      {"exits without reading", "true", {}, big, "exited without reading the whole text"},  // no SIGPIPE death
      {"missing", "mg-no-such-program", {}, "text", "could not be started: No such file or directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunWithInput(c.program, c.args, c.input).Message(), c.message) << c.name;
  }
}

TEST(FindInPathTest, OnlyBareNamesAreLookedUp) {
  EXPECT_EQ(FindInPath("sh").empty(), false);
  EXPECT_EQ(FindInPath("mg-no-such-program"), "");
  EXPECT_EQ(FindInPath("/bin/sh"), "");
  EXPECT_EQ(FindInPath(""), "");
}

}  // namespace
}  // namespace mg::driver
