// The flag set over CLI11 and IfReplace: given flags reach the variable,
// registered defaults never do, kinds are checked, and the parser's own
// outcomes (help, errors, positional arguments) end with the right status.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shared/flagmerge/flagmerge.h"
#include "shared/flagmerge/flagset.h"

namespace mg::flagmerge {
namespace {

// Reads back everything written to a temporary stream.
std::string slurp(std::FILE* f) {
  // Flushing and rewinding switch the stream from writing to reading at its start, so the loop
  // below sees every byte Execute wrote; without the rewind, fread would start at the end and
  // return nothing.
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buf[512];
  // Reads in 512-byte chunks until fread returns 0 and appends exactly n bytes each time, so zero
  // bytes and invalid UTF-8 in the output are kept as they are.
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

// status stays -1 until Execute returns; ran records whether the run callback was reached, because
// a status of 0 alone does not tell a help exit from a real run.
struct Outcome {
  int status = -1;
  std::string out, err;
  bool ran = false;
};

// A command with one flag of every kind, run over args.
Outcome runAll(Command& cmd, const std::vector<std::string>& args) {
  Outcome r;
  // Replaces the command's run callback, so the status comes from Execute's own outcome and ran
  // becomes true only when parsing succeeded and the run stage was reached.
  cmd.SetRun([&r](const std::vector<std::string>&) {
    r.ran = true;
    return 0;
  });
  // Anonymous temporary streams stand in for stdout and stderr; each is read back with slurp
  // before it is closed.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  r.status = cmd.Execute(args, out, err);
  r.out = slurp(out);
  r.err = slurp(err);
  std::fclose(out);
  std::fclose(err);
  return r;
}

// Only num ("3306") and on ("true") get non-empty defaults; the tests below depend on these two,
// to show that defaults never reach IfReplace's variable while the getters still report them.
void addEveryKind(Command& cmd) {
  cmd.AddFlag("text", 't', Kind::Text, "", "a text");
  cmd.AddFlag("flag", 'f', Kind::Bool, "false", "a switch");
  cmd.AddFlag("on", 0, Kind::Bool, "true", "a switch that defaults to on");
  cmd.AddFlag("num", 'n', Kind::Int, "3306", "a number");
  cmd.AddFlag("unum", 0, Kind::Uint, "", "an unsigned number");
  cmd.AddFlag("ratio", 0, Kind::Float64, "", "a float");
  cmd.AddFlag("addr", 0, Kind::IP, "", "an address");
  cmd.AddFlag("names", 0, Kind::TextList, "", "texts");
  cmd.AddFlag("nums", 0, Kind::IntList, "", "numbers");
  cmd.AddFlag("bools", 0, Kind::BoolList, "", "switches");
  cmd.AddFlag("unums", 0, Kind::UintList, "", "unsigned numbers");
  cmd.AddFlag("addrs", 0, Kind::IPList, "", "addresses");
}

TEST(FlagSetTest, GivenValuesOfEveryKindAreCopied) {
  Command cmd("main", "short", "long");
  addEveryKind(cmd);
  // Shows parsing rules: --num=0x10 is read as hex 16, the largest uint64 is accepted, list flags
  // split on commas and add up across repeats (names x,y then z gives three), and "F" counts as
  // false.
  Outcome r = runAll(cmd, {"-t", "a b", "--flag", "--on=false", "--num=0x10", "--unum", "18446744073709551615",
                       "--ratio=2.5", "--addr", "10.0.0.1", "--names", "x,y", "--names=z", "--nums=-1,7",
                       "--bools", "true,F", "--unums=1", "--addrs=::1,192.168.1.2"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(r.ran);

  // Every starting value differs from the value given above, so an assertion only passes if
  // IfReplace really overwrote it.
  std::string text = "old";
  bool flag = false, on = true;
  int64_t num = 0;
  uint64_t unum = 0;
  double ratio = 0;
  IP addr;
  std::vector<std::string> names;
  std::vector<int64_t> nums;
  std::vector<bool> bools;
  std::vector<uint64_t> unums;
  std::vector<IP> addrs;
  // IfReplace returns an errors::Error that tests false when nothing went wrong, whether or not it
  // copied a value.
  EXPECT_FALSE(IfReplace(cmd, "text", &text));
  EXPECT_FALSE(IfReplace(cmd, "flag", &flag));
  EXPECT_FALSE(IfReplace(cmd, "on", &on));
  EXPECT_FALSE(IfReplace(cmd, "num", &num));
  EXPECT_FALSE(IfReplace(cmd, "unum", &unum));
  EXPECT_FALSE(IfReplace(cmd, "ratio", &ratio));
  EXPECT_FALSE(IfReplace(cmd, "addr", &addr));
  EXPECT_FALSE(IfReplace(cmd, "names", &names));
  EXPECT_FALSE(IfReplace(cmd, "nums", &nums));
  EXPECT_FALSE(IfReplace(cmd, "bools", &bools));
  EXPECT_FALSE(IfReplace(cmd, "unums", &unums));
  EXPECT_FALSE(IfReplace(cmd, "addrs", &addrs));
  EXPECT_EQ(text, "a b");
  EXPECT_TRUE(flag);
  EXPECT_FALSE(on);
  EXPECT_EQ(num, 16);
  EXPECT_EQ(unum, UINT64_MAX);
  EXPECT_EQ(ratio, 2.5);
  EXPECT_EQ(addr.String(), "10.0.0.1");
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(nums, (std::vector<int64_t>{-1, 7}));
  EXPECT_EQ(bools, (std::vector<bool>{true, false}));
  EXPECT_EQ(unums, (std::vector<uint64_t>{1}));
  ASSERT_EQ(addrs.size(), 2u);
  EXPECT_EQ(addrs[0].String(), "::1");
  EXPECT_EQ(addrs[1].String(), "192.168.1.2");
}

TEST(FlagSetTest, FlagsNotGivenLeaveTheVariableAlone) {
  Command cmd("main", "short", "long");
  addEveryKind(cmd);
  // With no arguments the parse still succeeds and the run callback returns 0.
  ASSERT_EQ(runAll(cmd, {}).status, 0);
  // Registered defaults (3306, true) must not reach the variables.
  int64_t num = 5;
  bool on = false;
  std::string text = "kept";
  EXPECT_FALSE(IfReplace(cmd, "num", &num));
  EXPECT_FALSE(IfReplace(cmd, "on", &on));
  EXPECT_FALSE(IfReplace(cmd, "text", &text));
  EXPECT_EQ(num, 5);
  EXPECT_FALSE(on);
  EXPECT_EQ(text, "kept");
  // The getters themselves still answer with the registered default.
  EXPECT_FALSE(cmd.GetInt("num", num));
  EXPECT_EQ(num, 3306);
  EXPECT_FALSE(cmd.Changed("num"));
  // An unknown name gives false from Changed rather than an error.
  EXPECT_FALSE(cmd.Changed("nosuch"));
}

TEST(FlagSetTest, IfReplaceEdgeCases) {
  Command cmd("main", "short", "long");
  addEveryKind(cmd);
  ASSERT_EQ(runAll(cmd, {"--num", "7", "--text", "t"}).status, 0);

  // A flag of another kind: the getter's error, the variable unchanged.
  bool b = true;
  // num is an Int flag, so asking for a bool fails with a message naming both kinds, and b keeps
  // its old true.
  errors::Error err = IfReplace(cmd, "num", &b);
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Message(), "trying to get BOOLEAN value of flag of type INT");
  EXPECT_TRUE(b);
  std::string s = "keep";
  ASSERT_TRUE(IfReplace(cmd, "num", &s));
  EXPECT_EQ(s, "keep");

  // No flag of that name: nothing to do.
  EXPECT_FALSE(IfReplace(cmd, "nosuch", &s));
  EXPECT_EQ(s, "keep");

  // No variable.
  std::string* none = nullptr;
  err = IfReplace(cmd, "text", none);
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Message(), "req type not a pointer:string");

  // A variable of a kind no getter reads: left alone, no error.
  int32_t narrow = 1;
  EXPECT_FALSE(IfReplace(cmd, "num", &narrow));
  EXPECT_EQ(narrow, 1);
}

// How the arguments are read: empty values, "=" forms, repeats, positionals.
TEST(FlagSetTest, ArgumentForms) {
  struct Case {
    std::vector<std::string> args;
    std::string text;   // value of --text after the run ("<unset>" when not given)
    std::string flag;   // value of --flag ("<unset>" when not given)
    std::vector<std::string> positionals;
  };
  // Notable rows: a flag that takes a value swallows the next word even if it looks like a flag
  // ("--flag" becomes the text), the last repeat wins, a later -f overrides --flag=0, and "--"
  // makes everything after it positional.
  const Case cases[] = {
      {{"--text="}, "", "<unset>", {}},
      {{"-t", ""}, "", "<unset>", {}},
      {{"-t=v"}, "v", "<unset>", {}},
      {{"-tv"}, "v", "<unset>", {}},
      {{"--text", "a", "--text", "b"}, "b", "<unset>", {}},
      {{"--text", "--flag"}, "--flag", "<unset>", {}},
      {{"-f"}, "<unset>", "true", {}},
      {{"--flag=false"}, "<unset>", "false", {}},
      {{"-f=false"}, "<unset>", "false", {}},
      {{"--flag=0", "-f"}, "<unset>", "true", {}},
      {{"pos1", "-f", "pos2"}, "<unset>", "true", {"pos1", "pos2"}},
      {{"--", "--text=x"}, "<unset>", "<unset>", {"--text=x"}},
  };
  for (const Case& c : cases) {
    // A fresh command per case, so each case starts with no flag marked as given.
    Command cmd("main", "short", "long");
    addEveryKind(cmd);
    std::vector<std::string> got;
    cmd.SetRun([&got](const std::vector<std::string>& pos) {
      got = pos;
      return 0;
    });
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status = cmd.Execute(c.args, out, err);
    std::string errText = slurp(err);
    std::fclose(out);
    std::fclose(err);
    std::string label = ::testing::PrintToString(c.args);
    ASSERT_EQ(status, 0) << label << errText;
    // The sentinel survives only when IfReplace leaves it alone, that is when --text was not
    // given.
    std::string text = "<unset>";
    bool flag = false;
    IfReplace(cmd, "text", &text);
    EXPECT_EQ(text, c.text) << label;
    std::string flagText = "<unset>";
    // GetBool is read only when the flag was given, because otherwise it would report the
    // registered "false" and look the same as an explicit --flag=false.
    if (cmd.Changed("flag")) {
      ASSERT_FALSE(cmd.GetBool("flag", flag)) << label;
      flagText = flag ? "true" : "false";
    }
    EXPECT_EQ(flagText, c.flag) << label;
    EXPECT_EQ(got, c.positionals) << label;
  }
}

TEST(FlagSetTest, ParseFailuresEndWithStatusOneAndTheUsage) {
  // Each row must fail parsing: an unknown flag, a non-number or a value past the int64 range, a
  // missing value, a negative unsigned value, a bad IP or a bad list item; the help flag does not
  // rescue a failed parse.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"-x"},
      {"--num", "abc"},
      {"--num=99999999999999999999"},
      {"--num"},
      {"--flag=maybe"},
      {"--unum=-1"},
      {"--ratio=fast"},
      {"--addr=300.1.1.1"},
      {"--nums=1,x"},
      // A flag that cannot be parsed is an error even beside the help flag.
      {"-h", "--bogus"},
      {"--bogus", "--help"},
      {"--help", "-x"},
      {"--num", "abc", "-h"},
      {"-h", "--num"},
  };
  for (const auto& args : cases) {
    Command cmd("main", "short", "long text");
    addEveryKind(cmd);
    // Tracks whether the initializer ran, which must happen only after a successful parse.
    bool inited = false;
    cmd.OnInitialize([&inited] {
      inited = true;
      return 0;
    });
    Outcome r = runAll(cmd, args);
    std::string label = ::testing::PrintToString(args);
    EXPECT_EQ(r.status, 1) << label;
    EXPECT_FALSE(r.ran) << label;
    EXPECT_FALSE(inited) << label;
    EXPECT_EQ(r.out, "") << label;
    EXPECT_EQ(r.err.rfind("Error: ", 0), 0u) << label << r.err;
    // The error line, then the usage without the long description.
    EXPECT_NE(r.err.find("\nUsage: main [OPTIONS]"), std::string::npos) << label << r.err;
    EXPECT_EQ(r.err.find("long text"), std::string::npos) << label;
  }
}

// The parser's error line quotes what was given: control bytes and invalid
// UTF-8 there are shown as escapes, never sent to the terminal.
TEST(FlagSetTest, ParseErrorsShowControlBytesVisibly) {
  struct Case {
    std::vector<std::string> args;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{"--bogus\x1b]0;pwned\x07"}, "--bogus\\x1b]0;pwned\\x07"},
      {{"--num", "\x1b[2J\xff"}, "\\x1b[2J\\xff"},
      {{"-h", "--x\x1b[?1049l"}, "--x\\x1b[?1049l"},  // beside the help flag
  };
  for (const auto& c : cases) {
    Command cmd("main", "short", "long text");
    addEveryKind(cmd);
    Outcome r = runAll(cmd, c.args);
    const std::string label = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.status, 1) << label;
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << label << r.err;
    // None of ESC, BEL or 0xff may appear raw anywhere in stderr, not only in the quoted argument.
    EXPECT_EQ(r.err.find_first_of("\x1b\x07\xff"), std::string::npos) << label << r.err;
  }
}

// Help goes to stdout with status 0; -h,--help is listed first, and a default is shown as =value
// except the false bool default, as "foreign" shows.
TEST(FlagSetTest, HelpPrintsTheLongDescriptionAndFlagsAndRunsNothing) {
  Command cmd("main", "short text", "long text");
  cmd.AddFlag("host", 'H', Kind::Text, "", "数据库地址.(注意-H为大写)");
  cmd.AddFlag("singular", 's', Kind::Bool, "true", "是否禁用表名复数");
  cmd.AddFlag("foreign", 'f', Kind::Bool, "false", "是否导出外键关联");
  cmd.AddFlag("port", 0, Kind::Int, "3306", "端口号");
  int inits = 0;
  cmd.OnInitialize([&inits] {
    ++inits;
    return 0;
  });
  // The second argument list proves --help wins over otherwise valid flags.
  for (const auto& args : std::vector<std::vector<std::string>>{{"-h"}, {"--help", "--port", "1", "--host="}}) {
    Outcome r = runAll(cmd, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "long text\n"
              "\n"
              "Usage: main [OPTIONS] [args...]\n"
              "\n"
              "Options:\n"
              "  -h,--help                   help for main\n"
              "  -H,--host TEXT              数据库地址.(注意-H为大写)\n"
              "  -s,--singular BOOLEAN=true  是否禁用表名复数\n"
              "  -f,--foreign BOOLEAN        是否导出外键关联\n"
              "  --port INT=3306             端口号\n"
              "\n");
  }
  // Neither help run calls the initializer.
  EXPECT_EQ(inits, 0);
}

// An initializer returning non-zero ends Execute with that status, after one call and before the
// run callback.
TEST(FlagSetTest, InitializerStatusStopsTheRun) {
  Command cmd("main", "short", "long");
  addEveryKind(cmd);
  std::vector<std::string> order;
  cmd.OnInitialize([&order] {
    order.push_back("init");
    return 1;
  });
  Outcome r = runAll(cmd, {"-f"});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(r.ran);
  EXPECT_EQ(order, (std::vector<std::string>{"init"}));
}

}  // namespace
}  // namespace mg::flagmerge
