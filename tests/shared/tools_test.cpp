// Small utilities: keyword test, value-to-text, the CR LF file writer, path
// helpers and the system language.
#include "shared/tools/tools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "data/config/dev.h"
#include "shared/logsink/logsink.h"
#include "shared/tools/utf8.h"
#include "support/capture.h"
#include "support/env.h"
#include "support/files.h"

namespace mg::tools {
namespace {

using testsupport::CaptureFd;
using testsupport::EnvGuard;
using testsupport::ReadFile;
using testsupport::TempDir;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Every word listed must be accepted.
TEST(ToolsTest, IsKeywords) {
  for (const char* k : {"var", "const", "package", "import", "func", "return", "defer", "go",
                        "select", "interface", "struct", "break", "case", "continue", "for",
                        "fallthrough", "else", "if", "switch", "goto", "default", "chan", "type",
                        "map", "range"}) {
    EXPECT_TRUE(IsKeywords(k)) << k;
  }
  // The match is exact: a capital letter, a plural, an empty word, built-in type names, a leading
  // blank or a prefix are all rejected.
  for (const char* k : {"Type", "types", "", "int", "string", "nil", " type", "rang"}) {
    EXPECT_FALSE(IsKeywords(k)) << k;
  }
}

// Doubles print without an exponent and without ".0" on whole numbers. For example, 1e21 gives
// twenty-two digits and 1e-7 gives seven decimal places. NaN and the infinities print as NaN, +Inf
// and -Inf.
TEST(ToolsTest, AsStringOfNumbers) {
  struct Case {
    double in;
    const char* want;
  };
  const Case cases[] = {
      {3, "3"},
      {0.5, "0.5"},
      {2.5, "2.5"},
      {100, "100"},
      {-1.25, "-1.25"},
      {1e21, "1000000000000000000000"},
      {1e-7, "0.0000001"},
      {0.1, "0.1"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "+Inf"},
      {-std::numeric_limits<double>::infinity(), "-Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(AsString(c.in), c.want) << c.want;
  // A float is widened to double first, so 0.1f shows the double form of its stored value, not
  // "0.1".
  EXPECT_EQ(AsString(0.1f), "0.10000000149011612");
  // Integers of every width and sign print in full, down to int64 min and up to uint64 max.
  EXPECT_EQ(AsString(int64_t{-7}), "-7");
  EXPECT_EQ(AsString(int32_t{2147483647}), "2147483647");
  EXPECT_EQ(AsString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(AsString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(AsString(size_t{12}), "12");
}

TEST(ToolsTest, AsStringOfOtherKinds) {
  EXPECT_EQ(AsString(true), "true");
  EXPECT_EQ(AsString(false), "false");
  EXPECT_EQ(AsString(std::string("text as is")), "text as is");
  EXPECT_EQ(AsString(std::vector<uint8_t>{'a', 'b', 'c'}), "abc");
  // tm_year counts from 1900 and tm_mon from 0, so 2 is March; the output is YYYY-MM-DD HH:MM:SS.
  std::tm tm{};
  tm.tm_year = 2021 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 20;
  tm.tm_hour = 14;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  EXPECT_EQ(AsString(tm), "2021-03-20 14:05:09");
  // Anything else: compact JSON, with the HTML-sensitive characters escaped.
  nlohmann::json obj = {{"a", 1}, {"b", "<x&y>"}};
  EXPECT_EQ(AsString(obj), "{\"a\":1,\"b\":\"\\u003cx\\u0026y\\u003e\"}");
  EXPECT_EQ(AsString(nlohmann::json(nullptr)), "null");
  // The largest uint64 is printed exactly, not as a rounded floating-point number.
  EXPECT_EQ(AsString(nlohmann::json(uint64_t{18446744073709551615ULL})), "18446744073709551615");
  // A value JSON cannot hold gives the empty text.
  EXPECT_EQ(AsString(nlohmann::json::array({1.0, std::nan("")})), "");
}

// The third argument chooses between replacing (true) and appending (false). Every line gets CR
// LF, and missing parent folders are created.
TEST(ToolsTest, WriteFileCreatesFoldersWritesCrLfAndAppends) {
  TempDir dir;
  const std::string name = dir / "a/b/c.txt";
  ASSERT_TRUE(WriteFile(name, {"x", "y"}, true));
  EXPECT_EQ(ReadFile(name), "x\r\ny\r\n");
  ASSERT_TRUE(WriteFile(name, {"x", "y"}, false));
  EXPECT_EQ(ReadFile(name), "x\r\ny\r\nx\r\ny\r\n");
  // Replacing truncates; an empty list with replace leaves an empty file.
  ASSERT_TRUE(WriteFile(name, {"z"}, true));
  EXPECT_EQ(ReadFile(name), "z\r\n");
  ASSERT_TRUE(WriteFile(name, {}, true));
  EXPECT_EQ(ReadFile(name), "");
  // The new file's mode is 0666 less the process mask. Reading the mask means setting it, so it is
  // set to 0 and put back at once.
  struct stat st;
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

// Colour is off so the captured stderr holds the plain message.
TEST(ToolsTest, WriteFileThatCannotBeOpenedLogsAndFails) {
  TempDir dir;
  testsupport::WriteFile(dir / "blocker", "a file, not a folder");
  logsink::SetColorSupportedForTest(false);
  CaptureFd err(2);
  EXPECT_FALSE(WriteFile(dir / "blocker/out.txt", {"x"}, true));
  std::string line = err.Take();
  EXPECT_THAT(line, HasSubstr("open " + (dir / "blocker/out.txt") + ": not a directory\n"));
  // The failed open leaves the blocking file untouched.
  EXPECT_EQ(ReadFile(dir / "blocker"), "a file, not a folder");
}

// BuildDir returns an error that is false on success. It cleans the path and creates only the
// folders before the last slash, never the file itself.
TEST(ToolsTest, BuildDirTakesTheFolderBeforeTheLastSlash) {
  TempDir dir;
  EXPECT_FALSE(BuildDir(dir / "p//q/./r/file.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "p/q/r"));
  EXPECT_FALSE(std::filesystem::exists(dir / "p/q/r/file.txt"));
  // Backslashes are ordinary characters: nothing to create but ".".
  EXPECT_FALSE(BuildDir("a\\b\\c.txt"));
  testsupport::WriteFile(dir / "f", "");
  // "f" is a file, so creating f/sub fails, and the error names the mkdir and the path.
  errors::Error err = BuildDir(dir / "f/sub/x.txt");
  ASSERT_TRUE(err);
  EXPECT_THAT(err.Message(), HasSubstr("mkdir " + (dir / "f/sub")));
}

// Cleaning turns empty into ".", merges slashes, drops "." parts, resolves "..", keeps ".." at the
// root as "/" and leading ".." on a relative path, and treats backslashes as ordinary characters.
TEST(ToolsTest, CleanAndJoinPaths) {
  struct Case {
    std::string in, want;
  };
  const Case cases[] = {
      {"", "."},          {"a//b", "a/b"},        {"./a/./b/", "a/b"},  {"/", "/"},
      {"//x//", "/x"},    {"a/../b", "b"},        {"/../a", "/a"},      {"../a", "../a"},
      {"a\\b//c", "a\\b/c"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanPath(c.in), c.want) << c.in;
  EXPECT_EQ(JoinPath("/opt/bin/", "config.yml"), "/opt/bin/config.yml");
  EXPECT_EQ(JoinPath("/opt/./bin", "./config.yml"), "/opt/bin/config.yml");
  EXPECT_EQ(JoinPath("", "config.yml"), "config.yml");
}

// In development mode a missing path is logged as "<path> not exist"; with it off, nothing is
// written.
TEST(ToolsTest, CheckFileIsExistLogsMissingPathsInDevelopmentMode) {
  TempDir dir;
  testsupport::WriteFile(dir / "there", "");
  logsink::SetColorSupportedForTest(false);
  const std::string missing = dir / "missing.yml";

  dev::OnSetDev(true);
  {
    CaptureFd err(2);
    EXPECT_FALSE(CheckFileIsExist(missing));
    EXPECT_THAT(err.Take(), EndsWith(" " + missing + " not exist\n"));
  }
  dev::OnSetDev(false);
  {
    CaptureFd err(2);
    EXPECT_FALSE(CheckFileIsExist(missing));
    EXPECT_TRUE(CheckFileIsExist(dir / "there"));
    // A status failure other than "does not exist" counts as existing.
    EXPECT_TRUE(CheckFileIsExist(dir / "there/below"));
    EXPECT_EQ(err.Take(), "");
  }
  // Ends with development mode on again.
  dev::OnSetDev(true);
}

// GetCurrentDirectory is the resolved folder of the running executable, and GetModelPath is the
// process's working directory.
TEST(ToolsTest, Directories) {
  std::string exeDir = GetCurrentDirectory();
  EXPECT_EQ(exeDir, std::filesystem::canonical("/proc/self/exe").parent_path().string());
  EXPECT_EQ(GetModelPath(), std::filesystem::current_path().string());
}

// A non-empty LC_ALL wins over LANG, and an empty value counts as unset. When neither is set, the
// language is "zh". The simple form is the language part, or "zh" when that part is empty, as for
// ".UTF-8".
TEST(ToolsTest, SystemLanguage) {
  struct Case {
    std::optional<std::string> lcAll, lang;
    std::string full, simple;
  };
  const Case cases[] = {
      {std::nullopt, "en_US.UTF-8", "en_US.UTF-8", "en"},
      {std::nullopt, "zh-CN", "zh-CN", "zh"},
      {std::nullopt, "C", "C", "C"},
      {std::nullopt, std::nullopt, "zh", "zh"},
      {"", "", "zh", "zh"},
      {"fr_FR.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "fr"},
      {"", "de_DE", "de_DE", "de"},
      {std::nullopt, ".UTF-8", ".UTF-8", "zh"},
  };
  for (const auto& c : cases) {
    EnvGuard env({{"LC_ALL", c.lcAll}, {"LANG", c.lang}});
    EXPECT_EQ(GetLocalSystemLang(false), c.full) << c.full;
    EXPECT_EQ(GetLocalSystemLang(true), c.simple) << c.full;
  }
  // Returns the language and the part after the first '_' or '-'. A '.' suffix and any third part
  // are dropped, so zh-Hans-CN gives zh and Hans.
  EXPECT_EQ(splitLocale("en_US.UTF-8"), std::make_pair(std::string("en"), std::string("US")));
  EXPECT_EQ(splitLocale("zh-Hans-CN"), std::make_pair(std::string("zh"), std::string("Hans")));
  EXPECT_EQ(splitLocale("C"), std::make_pair(std::string("C"), std::string("")));
}

// The one UTF-8 decoder: strict, and a bad sequence is reported one byte at
// a time (every caller replaces or escapes each bad byte on its own).
TEST(Utf8Test, DecodesStrictlyAndReportsBadBytesOneByOne) {
  // Each case decodes at offset 0. Any invalid sequence yields U+FFFD with length 1, so the caller
  // steps one byte at a time.
  struct Case {
    std::string name, text;
    char32_t cp;
    size_t len;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"ASCII", "a", U'a', 1, true},
      {"two bytes", "\xC3\xA9", 0xE9, 2, true},
      {"three bytes", "\xE4\xB8\xAD", 0x4E2D, 3, true},
      {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4, true},
      {"U+FFFD written out", "\xEF\xBF\xBD", 0xFFFD, 3, true},
      {"C1 control", "\xC2\x9B", 0x9B, 2, true},
      {"stray continuation", "\x80", 0xFFFD, 1, false},
      {"overlong", "\xC0\xAF", 0xFFFD, 1, false},
      {"overlong three bytes", "\xE0\x80\xAF", 0xFFFD, 1, false},
      {"surrogate", "\xED\xA0\x80", 0xFFFD, 1, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1, false},
      {"cut", "\xE4\xB8", 0xFFFD, 1, false},
      {"not a continuation", "\xE4" "a\xAD", 0xFFFD, 1, false},
      {"no lead byte", "\xFF", 0xFFFD, 1, false},
  };
  for (const auto& c : cases) {
    const utf8::Rune r = utf8::Decode(c.text, 0);
    EXPECT_EQ(r.cp, c.cp) << c.name;
    EXPECT_EQ(r.len, c.len) << c.name;
    EXPECT_EQ(r.valid, c.valid) << c.name;
  }
  // Decoding at an offset sees only the rest of the text.
  EXPECT_EQ(utf8::Decode("ab\xC3\xA9", 2).cp, 0xE9u);
  // A sequence cut off by the end of the text is invalid, even when decoding at an offset.
  EXPECT_FALSE(utf8::Decode("ab\xC3", 2).valid);

  // Each code point is encoded in 1 to 4 bytes. The surrogate 0xD800 and 0x110000, past the
  // Unicode range, each come out as the same three bytes as U+FFFD.
  std::string out;
  for (char32_t cp : {char32_t{0x41}, char32_t{0xE9}, char32_t{0x4E2D}, char32_t{0x1F600}, char32_t{0xD800},
                      char32_t{0x110000}}) {
    utf8::Append(out, cp);
  }
  EXPECT_EQ(out, "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
}

// What a lead byte announces, as the decoder and the terminal's wait for the
// rest of a cut sequence both read it.
TEST(Utf8Test, SequenceLengthFromTheLeadByte) {
  // Continuation bytes and 0xF8 to 0xFF give 0, meaning no sequence starts there.
  const std::vector<std::pair<unsigned char, size_t>> cases = {
      {0x00, 1}, {0x41, 1}, {0x7F, 1},  // ASCII
      {0x80, 0}, {0xBF, 0},             // continuation bytes
      {0xC0, 2}, {0xC3, 2}, {0xDF, 2},  // C0 and C1 announce two bytes (overlong when decoded)
      {0xE0, 3}, {0xE4, 3}, {0xEF, 3},
      {0xF0, 4}, {0xF4, 4}, {0xF7, 4},  // F5 to F7 announce four (past U+10FFFF when decoded)
      {0xF8, 0}, {0xFE, 0}, {0xFF, 0},  // no sequence starts with these
  };
  for (const auto& [lead, len] : cases) {
    EXPECT_EQ(utf8::SequenceLength(lead), len) << std::hex << int{lead};
    // Exactly 0x80 to 0xBF are continuation bytes.
    EXPECT_EQ(utf8::IsContinuation(lead), lead >= 0x80 && lead <= 0xBF) << std::hex << int{lead};
  }
}

// The one test for "a terminal acts on this": C0, DEL and C1, nothing else.
TEST(Utf8Test, ControlCharacters) {
  // The control range covers C0 (0x00 to 0x1F), DEL (0x7F) and C1 (0x80 to 0x9F); tab, line feed
  // and escape are included.
  for (char32_t cp : {0x00, 0x07, 0x09, 0x0A, 0x1B, 0x1F, 0x7F, 0x80, 0x9B, 0x9F}) {
    EXPECT_TRUE(utf8::IsControl(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
  // Space, printable ASCII, the no-break space, other letters, format characters such as 0x2028
  // and 0xFEFF, U+FFFD and characters beyond the basic plane are not controls.
  for (char32_t cp : {0x20, 0x41, 0x7E, 0xA0, 0xE9, 0x2028, 0xFEFF, 0xFFFD, 0x1F600}) {
    EXPECT_FALSE(utf8::IsControl(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
}

}  // namespace
}  // namespace mg::tools
