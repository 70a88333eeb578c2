// Putting database text into Go source: identifiers, string literals, tags
// and comments. Ordinary text passes unchanged; everything else comes out
// as something Go accepts, the same way every time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/view/generate/gosafe.h"
#include "data/view/generate/gostrconv.h"
#include "gen/support.h"
#include "shared/tools/utf8.h"
#include "support/files.h"
#include "support/gotool.h"
#include "support/process.h"

using namespace mg::generate;
namespace testsupport = mg::testsupport;

namespace {

struct Case {
  std::string in;
  std::string want;
};

TEST(GoSafe, Identifiers) {
  const Case cases[] = {
      {"UserID", "UserID"},         // ordinary names stay byte-exact
      {"日本語", "日本語"},         // Unicode letters are identifier letters
      {"Über", "Über"},
      {"A١", "A١"},                 // a non-ASCII decimal digit after the first letter
      {"Order-item", "Order_item"}, // hyphen, blank, point, quote, backquote
      {"Order item.x", "Order_item_x"},
      {"User`s\"", "User_s_"},
      {"1stName", "X1stName"},      // leading digit
      {"١x", "X١x"},
      {"", "X"},
      {"type", "type_"},            // keyword
      {std::string("Bad\xff\xfe"), "Bad__"},  // invalid UTF-8, one "_" per byte
      {std::string("A\xe2\x80"), "A__"},      // a cut character
      {"€uro", "X_uro"},            // a symbol is no letter; "X" keeps the name exported
      {"`tick`", "X_tick_"},
      {"$name$", "X_name_"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, GoIdent(c.in)) << c.in;
    EXPECT_TRUE(IsGoIdent(GoIdent(c.in))) << c.in;
  }
  EXPECT_FALSE(IsGoIdent("1a"));
  EXPECT_FALSE(IsGoIdent("func"));
  EXPECT_TRUE(IsGoIdent("_x"));
}

TEST(GoSafe, ExportedIdentifiers) {
  // Declared names must be exported: the first character an upper-case
  // letter (Unicode Lu), else "X" in front.
  const Case cases[] = {
      {"UserID", "UserID"},
      {"Über", "Über"},
      {"Σx", "Σx"},
      {"日本語", "X日本語"},        // a letter without case
      {"über", "Xüber"},            // lower case outside ASCII
      {"\xC7\x85x", "X\xC7\x85x"},  // title case is not upper case
      {"\xCA\xB0", "X\xCA\xB0"},    // a modifier letter
      {"_x", "X_x"},
      {"1st", "X1st"},
      {"", "X"},
      {"Order-item", "Order_item"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, GoExportedIdent(c.in)) << c.in;
}

TEST(GoSafe, OrmKeyNames) {
  // The ORM splits key lists at "," and trims Unicode white space.
  for (const char* ok : {"id", "a;b", "a b", "x\\", "", "\xE2\x80\x8B" "id", "\xff"}) {
    EXPECT_TRUE(OrmKeyNameCarried(ok)) << ok;
  }
  for (const char* bad : {"a,b", " id", "id\t", "id\xC2\x85", "\xE3\x80\x80id", "id\xE2\x80\x8A", "\n"}) {
    EXPECT_FALSE(OrmKeyNameCarried(bad)) << bad;
  }
}

TEST(GoSafe, OrmTagSettingsThatMakeAnIndex) {
  // The index reader splits the raw tag at every ";" and reads a piece whose
  // text before its first ":", upper-cased (Go's rule: the dotless i is "I")
  // and trimmed of Unicode white space, is INDEX or UNIQUEINDEX.
  for (const char* yes : {"default:y\\;index:evil_b", "default:ok\\;INDEX", "column:x\\;uniqueIndex:evil_a",
                          "type:enum('a\\;b','c\\; Index :')", "default:a\\;b\\;UNIQUEINDEX",
                          "default:\\;\xC2\xA0index\xE3\x80\x80:n", "default:x\\;\xC4\xB1ndex"}) {
    EXPECT_TRUE(OrmTagMakesIndex(yes)) << yes;
  }
  for (const char* no : {"index:ix", "uniqueIndex:u,class:x", "default:y\\;size:3", "default:index", "default:a\\;",
                         "column:x\\;indexes:b", "default:x\\;index,class:y", "type:enum('x\\;index')",
                         "default:x\\;in dex", "default:x\\;unique index",
                         "default:x\\;\xE2\x80\x8Bindex", "default:x\\;\xC5\xBFindex"}) {
    EXPECT_FALSE(OrmTagMakesIndex(no)) << no;
  }
}

TEST(GoSafe, OrmIndexNames) {
  for (const char* name : {"ix", "", "a:b", "x\\y"}) {
    EXPECT_TRUE(OrmIndexNameCarried(name, false)) << name;
    EXPECT_TRUE(OrmIndexNameCarried(name, true)) << name;
  }
  for (const char* name : {"a;b", "a,b"}) {
    EXPECT_FALSE(OrmIndexNameCarried(name, false)) << name;
    EXPECT_FALSE(OrmIndexNameCarried(name, true)) << name;
  }
  // Followed by options, a name ending in "\\" takes them on in 1.20.0 to 1.23.3.
  EXPECT_TRUE(OrmIndexNameCarried("ft\\", false));
  EXPECT_FALSE(OrmIndexNameCarried("ft\\", true));
}

TEST(GoSafe, InterpretedLiterals) {
  const Case cases[] = {
      {"order_item", "\"order_item\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"l1\nl2\r\t", "\"l1\\nl2\\r\\t\""},
      {std::string("n\0x", 3), "\"n\\x00x\""},
      {"\x7f\x01", "\"\\x7f\\x01\""},
      {"\xEF\xBB\xBF" "bom", "\"\\ufeffbom\""},
      {"bad\xff", "\"bad\\xff\""},
      {"中文`$x$", "\"中文`$x$\""},  // backquote and dollar need nothing here
      // C1 controls and the bidirectional controls as strconv.Quote writes
      // them: "\u" and four hex digits, which Go reads back as the character
      // ("\x9b" would be one raw byte, another value).
      {"d\x7f" "e\xc2\x9b" "31m", "\"d\\x7fe\\u009b31m\""},
      {"\xc2\x80\xc2\x85\xc2\x9f", "\"\\u0080\\u0085\\u009f\""},
      {"admin\u202e\u2066txt.exe\u2069", "\"admin\\u202e\\u2066txt.exe\\u2069\""},
      {"\u200e\u200f\u061c\u202a\u202d", "\"\\u200e\\u200f\\u061c\\u202a\\u202d\""},
      // Their neighbours stay: no-break space, the zero-width joiner in an
      // emoji, the narrow no-break space, the invisible plus.
      {"\xc2\xa0\U0001F469\u200D\U0001F4BB\u202F\u2064", "\"\xc2\xa0\U0001F469\u200D\U0001F4BB\u202F\u2064\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, GoQuote(c.in)) << c.in;
}

// Every C1 control and every bidirectional control, alone and between
// letters, comes out of GoQuote as the real Go's strconv.Quote writes it.
TEST(GoSafe, ControlsAreQuotedAsStrconvQuoteDoes) {
  std::vector<char32_t> controls = {0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C,
                                    0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069};
  for (char32_t cp = 0x80; cp <= 0x9F; ++cp) controls.push_back(cp);
  std::string runes, want;
  for (char32_t cp : controls) {
    runes += std::to_string(cp) + ",";
    std::string ch;
    mg::utf8::Append(ch, cp);
    want += GoQuote(ch) + "\n" + GoQuote("a" + ch + "b") + "\n";
  }
  testsupport::TempDir tmp("mg-quote");
  testsupport::WriteFile(tmp / "quote.go",
                         "package main\n\nimport (\n\t\"fmt\"\n\t\"strconv\"\n)\n\nfunc main() {\n"
                         "\tfor _, r := range []rune{" + runes + "} {\n"
                         "\t\tfmt.Println(strconv.Quote(string(r)))\n"
                         "\t\tfmt.Println(strconv.Quote(\"a\" + string(r) + \"b\"))\n\t}\n}\n");
  const auto [status, out] = testsupport::Shell(testsupport::GoShell(tmp.path()) + "go run quote.go");
  ASSERT_EQ(0, status) << out;
  EXPECT_EQ(out, want);
}

TEST(GoSafe, TagLiterals) {
  // Raw form whenever it can hold the tag, else the interpreted form.
  EXPECT_EQ("`gorm:\"column:a\" json:\"a\"`", GoTagLiteral("gorm:\"column:a\" json:\"a\""));
  EXPECT_EQ("`gorm:\"default:'\\\\'\"`", GoTagLiteral("gorm:\"default:'\\\\'\""));
  EXPECT_EQ("\"gorm:\\\"default:'a`b'\\\"\"", GoTagLiteral("gorm:\"default:'a`b'\""));
  EXPECT_EQ("\"gorm:\\\"column:a\\nb\\\"\"", GoTagLiteral("gorm:\"column:a\nb\""));
  EXPECT_EQ("\"gorm:\\\"column:a\\rb\\\"\"", GoTagLiteral("gorm:\"column:a\rb\""));
  EXPECT_EQ("\"x\\xff\"", GoTagLiteral("x\xff"));
  // A raw literal would hold a C1 or bidirectional control raw.
  EXPECT_EQ("\"gorm:\\\"column:a\\u009bb\\\"\"", GoTagLiteral("gorm:\"column:a\xc2\x9b" "b\""));
  EXPECT_EQ("\"gorm:\\\"column:a\\u202eb\\\"\"", GoTagLiteral("gorm:\"column:a\u202e" "b\""));
  EXPECT_TRUE(RawStringSafe("tab\tand 中文"));
  EXPECT_FALSE(RawStringSafe(std::string("nul\0", 4)));
  EXPECT_FALSE(RawStringSafe("\xEF\xBB\xBF"));
}

TEST(GoSafe, Comments) {
  const Case line[] = {
      {"login name", "login name"},
      {"a\r\nb", "a\r\nb"},                       // line breaks are the caller's business
      // A CR that ends no line would hide what stands before it.
      {"safe\rEVIL", "safe\\rEVIL"},
      {"a\r\r\nb\r", "a\\r\r\nb\\r"},
      {"\n\r\n\r", "\n\r\n\\r"},
      {"用户名\t(登录)", "用户名\t(登录)"},          // tabs and every script stay
      // What a terminal acts on is written as the console writes it: C0
      // controls, DEL, and C1 controls byte by byte.
      {std::string("n\0u\0l", 5), "n\\x00u\\x00l"},
      {"\x1b]0;pwned\x07title\x1b[2J", "\\x1b]0;pwned\\x07title\\x1b[2J"},
      {"del\x7f \xc2\x9b" "31m c1", "del\\x7f \\xc2\\x9b31m c1"},
      // Bidirectional controls as code points; other invisible characters
      // (a zero-width joiner inside an emoji) stay.
      {"admin\u202e\u2066txt.exe\u2069", "admin\\u202e\\u2066txt.exe\\u2069"},
      {"\u200e\u200f\u061c\u202a\u202d", "\\u200e\\u200f\\u061c\\u202a\\u202d"},
      {"\U0001F469\u200D\U0001F4BB \u2064\u202F", "\U0001F469\u200D\U0001F4BB \u2064\u202F"},
      {"\xEF\xBB\xBF" "x\xEF\xBB\xBF", "x"},      // byte-order marks dropped
      {"bad\xff\xfe!", "bad\xEF\xBF\xBD\xEF\xBF\xBD!"},  // each bad byte -> U+FFFD
      {"*/ stays in a line comment", "*/ stays in a line comment"},
  };
  for (const Case& c : line) EXPECT_EQ(c.want, GoCommentText(c.in)) << c.in;

  const Case block[] = {
      {"CREATE TABLE `t` (a int)", "CREATE TABLE `t` (a int)"},
      {"COMMENT '*/ x'", "COMMENT '* / x'"},
      {"**/*/", "** /* /"},
      {"\x1b[8m\u202e*/", "\\x1b[8m\\u202e* /"},
      {"CREATE TABLE t (\r\n  a int -- safe\rEVIL\r\n)", "CREATE TABLE t (\r\n  a int -- safe\\rEVIL\r\n)"},
  };
  for (const Case& c : block) {
    const std::string got = GoBlockCommentText(c.in);
    EXPECT_EQ(c.want, got) << c.in;
    EXPECT_EQ(std::string::npos, got.find("*/"));
  }
}

// The parsers gorm runs over a field's default, against Go's own strconv on
// texts at the edge of every form: prefixes, underscores, ranges, specials.
TEST(GoStrconv, AgreesWithGo) {
  const std::vector<std::string> texts = {
      "", "1", "0", "2", "t", "TRUE", "tRUE", "''", "08", "0_1", "1_000", "_1", "1__0", "0x", "0b", "0x1F", "0x_1F",
      "0o17", "0O17", "0b101", "+5", "-0", "-", "-1", "4294967296", "-9223372036854775808", "9223372036854775808",
      "-9223372036854775809", "18446744073709551615", "18446744073709551616", "0.00", ".5", "5.", ".", "1e", "1e+5",
      "1e1_0", "1_0.5", "00.5", "1e400", "-1e400", "1e-400", "1e99999", "0e99999", "inf", "+Infinity", "-INF",
      "nan", "NaN", "+nan", "infin", "infx", "0x1p-2", "0x1", "0x1.8p3", "0X1P3", "1.7976931348623157e308",
      "1.7976931348623159e308", "0x1.fffffffffffff8p1023", "0x1.fffffffffffff7p1023", " 1", "1 ", "1,5", "١",
  };
  const std::string dir = mg::gentest::TempDir("strconv");
  std::string lines, want;
  for (const std::string& t : texts) {
    lines += t + "\n";
    for (bool ok : {GoParsesBool(t), GoParsesInt(t), GoParsesUint(t), GoParsesFloat(t)}) want += ok ? "1" : "0";
    want += "\n";
  }
  mg::gentest::WriteFile(dir + "/texts", lines);
  mg::gentest::WriteFile(dir + "/go.mod", "module strconvcheck\n\ngo 1.19\n");
  mg::gentest::WriteFile(dir + "/main.go", R"(package main

import (
	"fmt"
	"os"
	"strconv"
	"strings"
)

func main() {
	data, _ := os.ReadFile("texts")
	lines := strings.Split(string(data), "\n")
	for _, t := range lines[:len(lines)-1] {
		_, b := strconv.ParseBool(t)
		_, i := strconv.ParseInt(t, 0, 64)
		_, u := strconv.ParseUint(t, 0, 64)
		_, f := strconv.ParseFloat(t, 64)
		for _, err := range []error{b, i, u, f} {
			if err == nil {
				fmt.Print("1")
			} else {
				fmt.Print("0")
			}
		}
		fmt.Println()
	}
}
)");
  const auto [status, out] = mg::testsupport::Shell(mg::testsupport::GoShell(dir) + "GOCACHE='" + MG_BINARY_DIR +
                                                    "/tests/gen/gocache' go run . 2>&1");
  ASSERT_EQ(0, status) << out;
  EXPECT_EQ(out, want);
}

}  // namespace
