// Log facade: the console line layout with and without colours, colour
// stripping, debug lines and the development flag, argument formatting and
// the indented JSON lines. (Error files are checked through the probe
// program in startup_test.cpp, in a folder of their own.)
#include "shared/logsink/logsink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <re2/re2.h>

#include "data/config/dev.h"
#include "shared/logsink/console.h"
#include "support/capture.h"
#include "support/env.h"

namespace mg::logsink {
namespace {

using testsupport::CaptureFd;
using testsupport::EnvGuard;

using namespace std::string_literals;

const std::string kEsc = "\x1b";

// Splits a console line into its 20-character time stamp and the rest,
// checking the stamp's form YYYY/MM/DD hh:mm:ss and the blank.
std::string afterStamp(const std::string& line) {
  EXPECT_TRUE(RE2::PartialMatch(line, R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )")) << line;
  return line.size() >= 20 ? line.substr(20) : line;
}

class LogSinkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetColorSupportedForTest(false);
    dev::OnSetDev(true);
  }
};

TEST_F(LogSinkTest, LinesWithoutColour) {
  SetColorSupportedForTest(false);
  CaptureFd err(2);
  ErrorString("config.yml not exit. using default config");
  Info("info \x1b[31mred\x1b[0m text");
  std::string out = err.Take();
  auto nl = out.find('\n');
  ASSERT_NE(nl, std::string::npos);
  EXPECT_EQ(afterStamp(out.substr(0, nl + 1)), "config.yml not exit. using default config\n");
  EXPECT_EQ(afterStamp(out.substr(nl + 1)), "info red text\n");
}

TEST_F(LogSinkTest, LinesWithColourByKind) {
  SetColorSupportedForTest(true);
  dev::OnSetDev(true);
  struct Case {
    void (*log)(const Arg&);
    std::string code;
  };
  const Case cases[] = {
      {&ErrorString, "97;41"},
      {&Info, "32"},
      {&Debug, "0;36"},
  };
  for (const auto& c : cases) {
    CaptureFd err(2);
    c.log("some text");
    EXPECT_EQ(afterStamp(err.Take()), kEsc + "[" + c.code + "msome text" + kEsc + "[0m\n") << c.code;
  }
}

TEST_F(LogSinkTest, LineFeedRules) {
  SetColorSupportedForTest(false);
  CaptureFd err(2);
  ErrorString("ends with a line feed\n");  // no second line feed
  Info("info ends too\n");                // always one more
  std::string out = err.Take();
  EXPECT_EQ(out.substr(20, 22), "ends with a line feed\n");
  EXPECT_EQ(afterStamp(out.substr(42)), "info ends too\n\n");
}

TEST_F(LogSinkTest, StripColor) {
  struct Case {
    std::string in, want;
  };
  const Case cases[] = {
      {"a" + kEsc + "[31mb" + kEsc + "[0m", "ab"},
      {kEsc + "[1;2?m" + "x", "x"},
      {kEsc + "[m" + "x", kEsc + "[mx"},     // no parameter: not a colour sequence
      {kEsc + "[12" + "x", kEsc + "[12x"},   // not terminated by m
      {kEsc + "[12;" + kEsc + "[3m", kEsc + "[12;"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripColor(c.in), c.want);
}

// Texts from the database reach log lines: every byte a terminal would act
// on is shown as a "\xNN" escape, with and without colours; the logger's own
// colour codes stay, and on a console without colours the colour sequences
// inside the text are still removed first.
TEST_F(LogSinkTest, ControlBytesInTheTextAreShownVisibly) {
  struct Case {
    std::string name, in, plain, coloured;
  };
  const std::vector<Case> cases = {
      {"title", "t\x1b]0;pwned\x07!", "t\\x1b]0;pwned\\x07!", "t\\x1b]0;pwned\\x07!"},
      {"clear screen", "\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H", "\\x1b[2J\\x1b[H"},
      {"alternate screen off", "\x1b[?1049l", "\\x1b[?1049l", "\\x1b[?1049l"},
      {"colour in the text", "a\x1b[31mred\x1b[0m", "ared", "a\\x1b[31mred\\x1b[0m"},
      {"other C0, DEL", "cr\rnul\0bs\bdel\x7f"s, "cr\\x0dnul\\x00bs\\x08del\\x7f",
       "cr\\x0dnul\\x00bs\\x08del\\x7f"},
      {"C1 controls", "csi\xC2\x9B" "2J nel\xC2\x85", "csi\\xc2\\x9b2J nel\\xc2\\x85",
       "csi\\xc2\\x9b2J nel\\xc2\\x85"},
      {"invalid UTF-8", "bad\xFF cut\xE4\xB8", "bad\\xff cut\\xe4\\xb8", "bad\\xff cut\\xe4\\xb8"},
      {"ordinary text", "tab\there\nnext \xE4\xB8\xAD\xE6\x96\x87 \xC2\xA0 C:\\x1b \xEF\xBC\x88",
       "tab\there\nnext \xE4\xB8\xAD\xE6\x96\x87 \xC2\xA0 C:\\x1b \xEF\xBC\x88",
       "tab\there\nnext \xE4\xB8\xAD\xE6\x96\x87 \xC2\xA0 C:\\x1b \xEF\xBC\x88"},
  };
  for (const auto& c : cases) {
    SetColorSupportedForTest(false);
    CaptureFd plain(2);
    Info(c.in);
    EXPECT_EQ(afterStamp(plain.Take()), c.plain + "\n") << c.name;

    SetColorSupportedForTest(true);
    CaptureFd coloured(2);
    ErrorString(c.in);
    EXPECT_EQ(afterStamp(coloured.Take()), kEsc + "[97;41m" + c.coloured + kEsc + "[0m\n") << c.name;
  }
}

// While the full-screen interface owns the terminal nothing is written;
// the kept lines come out in order on standard error at the release, lines
// meant for standard output too, and later lines are written at once again.
TEST_F(LogSinkTest, HeldLinesComeOutOnStandardErrorAtRelease) {
  SetColorSupportedForTest(false);
  CaptureFd out(1);
  CaptureFd err(2);
  console::Hold();
  Info("first");
  console::Write(1, "a statement\n");
  ErrorString("second \x1b[2J");
  EXPECT_EQ(::lseek(1, 0, SEEK_END), 0);  // the captures are still empty
  EXPECT_EQ(::lseek(2, 0, SEEK_END), 0);
  console::Release();
  Info("after");
  EXPECT_EQ(out.Take(), "");
  const std::string text = err.Take();
  const std::vector<std::string> lines = {"first", "a statement", "second \\x1b[2J", "after"};
  size_t at = 0;
  for (const std::string& want : lines) {
    const bool stamped = want != "a statement";  // written as it came, without a stamp
    const size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos) << text;
    const std::string got = text.substr(at, end - at + 1);
    EXPECT_EQ(stamped ? afterStamp(got) : got, want + "\n");
    at = end + 1;
  }
  EXPECT_EQ(at, text.size()) << text;
}

TEST_F(LogSinkTest, ColourDecisionFromTheEnvironment) {
  struct Case {
    std::optional<std::string> term, conemu, ansicon;
    bool want;
  };
  const Case cases[] = {
      {"xterm-256color", std::nullopt, std::nullopt, true},
      {"xterm", std::nullopt, std::nullopt, true},
      {"screen-256color", std::nullopt, std::nullopt, true},
      {"tmux-256color", std::nullopt, std::nullopt, true},
      {"rxvt-unicode-256color", std::nullopt, std::nullopt, true},
      {"screen", std::nullopt, std::nullopt, false},
      {"dumb", std::nullopt, std::nullopt, false},
      {std::nullopt, "ON", std::nullopt, true},
      {std::nullopt, "on", std::nullopt, false},
      {std::nullopt, std::nullopt, "1", true},
      {std::nullopt, std::nullopt, "", false},
      {std::nullopt, std::nullopt, std::nullopt, false},
  };
  for (const auto& c : cases) {
    EnvGuard env({{"TERM", c.term}, {"ConEmuANSI", c.conemu}, {"ANSICON", c.ansicon}});
    InitColor();
    EXPECT_EQ(ColorSupported(), c.want) << c.term.value_or("-") << " " << c.conemu.value_or("-");
  }
}

TEST_F(LogSinkTest, DebugFollowsTheDevelopmentFlag) {
  SetColorSupportedForTest(false);
  dev::OnSetDev(false);
  {
    CaptureFd err(2);
    Debug("hidden");
    Get().Debugf("hidden too");
    EXPECT_EQ(err.Take(), "");
  }
  dev::OnSetDev(true);
  CaptureFd err(2);
  Debug("shown");
  EXPECT_EQ(afterStamp(err.Take()), "shown\n");
}

TEST_F(LogSinkTest, ArgumentText) {
  EXPECT_EQ(GetStr({}), "");
  EXPECT_EQ(GetStr({"one"}), "one");
  EXPECT_EQ(GetStr({"a", 1, true, 2.5}), "[a][1][true][2.5]");
  EXPECT_EQ(GetStr({errors::New("bad thing")}), "bad thing");
  EXPECT_EQ(GetStr({errors::Error()}), "<nil>");
  EXPECT_EQ(GetStr({errors::Wrap(errors::New("inner"), "outer")}), "outer: inner");
  struct Case {
    double v;
    const char* want;
  };
  const Case floats[] = {{2.5, "2.5"},    {100, "100"},    {1e21, "1e+21"},
                         {1e20, "100000000000000000000"}, {1e-5, "1e-05"},
                         {0.0001, "0.0001"}, {-0.5, "-0.5"}};
  for (const auto& c : floats) EXPECT_EQ(GetStr({c.v}), c.want);
  EXPECT_EQ(GetStr({int64_t{-7}}), "-7");
  EXPECT_EQ(GetStr({size_t{42}}), "42");
}

TEST_F(LogSinkTest, IndentedJSON) {
  nlohmann::ordered_json two = {{"b", 1}, {"a", "x"}};
  EXPECT_EQ(IndentJSON(two), "{\n     \"b\": 1,\n     \"a\": \"x\"\n}");

  nlohmann::ordered_json nested = {{"Host", "<a&b>"}, {"List", {1, 2}}, {"Empty", nlohmann::ordered_json::object()}};
  EXPECT_EQ(IndentJSON(nested),
            "{\n"
            "     \"Host\": \"\\u003ca\\u0026b\\u003e\",\n"
            "     \"List\": [\n"
            "          1,\n"
            "          2\n"
            "     ],\n"
            "     \"Empty\": {}\n"
            "}");
  EXPECT_EQ(IndentJSON(nlohmann::ordered_json("\xE4\xB8\xAD")), "\"\xE4\xB8\xAD\"");
  EXPECT_EQ(IndentJSON(nlohmann::ordered_json::array({std::nan("")})), "");

  // One information line whose text spans the JSON's lines.
  SetColorSupportedForTest(false);
  CaptureFd err(2);
  JSON(two);
  EXPECT_EQ(afterStamp(err.Take()), "{\n     \"b\": 1,\n     \"a\": \"x\"\n}\n");
}

TEST_F(LogSinkTest, TraceErrorPrintsTheInnermostCauseAndAddsAStack) {
  SetColorSupportedForTest(false);
  errors::Error e = errors::Wrap(errors::New("root cause"), "while reading");
  CaptureFd err(2);
  errors::Error traced = Get().TraceError(e);
  EXPECT_EQ(afterStamp(err.Take()), "root cause\n");
  ASSERT_TRUE(traced);
  EXPECT_EQ(traced.Message(), "while reading: root cause");
  EXPECT_EQ(traced.CauseOf().node(), e.node());
  CaptureFd quiet(2);
  EXPECT_FALSE(Get().TraceError(errors::Error()));
  EXPECT_EQ(afterStamp(quiet.Take()), "<nil>\n");
}

}  // namespace
}  // namespace mg::logsink
