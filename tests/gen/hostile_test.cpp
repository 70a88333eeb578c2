// Names and values from the database must not break the generated file:
// identifiers are rewritten into valid ones, literals and tags escaped,
// comments cleaned. The real gofmt must read the file and the real Go
// compiler must accept it.
#include <gtest/gtest.h>

#include "data/config/config.h"
#include "data/view/model/gen.h"
#include "gen/support.h"
#include "support/process.h"

using namespace mg;
using gentest::Col;
using gentest::Schema;
using gentest::Tab;

namespace {

model::DBInfo HostileSchema() {
  const std::string nul("\0", 1);
  model::ColumnsInfo base;
  base.Type = "gorm.Model";
  auto order = Tab("order-item",
                   "it's `quoted` */ and \"dq\"\n second line" + nul + " \xEF\xBB\xBF" "bom \xff bad \\ end",
                   {Col("a b", "int(11)").Idx(1, false).Notes("x */ y\r\nz" + nul).Tavik("comment:'a`b'"),
                    Col("1st", "varchar(9)").Null().Notes("\xff\xfe").Tavik("comment:\"q\\\""),
                    Col("x\"y", "varchar(9)").Idx(3, true, "idx `x\"y`", "FULLTEXT"),
                    Col("`tick`", "int(11)").FK("user$", "id").FK("1table", "id"),
                    Col("$name$", "json").Null().Tavik("default:'$x$'"),
                    Col("line\nbreak", "date"),
                    Col("bad\xff", "int(11)").Tavik(std::string("comment:'") + nul + "'")});
  order.SQLBuildStr = "CREATE TABLE `order-item` (\n  `a b` int COMMENT '*/'\n) /* trailing */" + nul;
  return Schema({
      Tab("1table", "", {Col("id", "int(11)").Idx(1, false)}),
      Tab("bad\xff", "\xEF\xBB\xBF", {base}),
      order,
      Tab("tab\tle", "*/", {Col("id", "int(11)")}),
      Tab("user$", "users", {Col("id", "int(11)").Idx(1, false)}),
      Tab("ümlaut", "lower-case first letter outside ASCII: exported through X", {Col("v", "text")}),
  }, "hostile", "model");
}

TEST(Hostile, GeneratedFileIsValidGo) {
  config::ResetForTest();
  config::Raw().IsOutFunc = false;
  config::Raw().IsOutSQL = true;
  config::Raw().IsTableName = true;
  config::Raw().IsWEBTag = true;
  config::Raw().IsNullToPoint = true;
  const auto result = model::Generate(HostileSchema());
  ASSERT_EQ(1u, result.out.size());
  const std::string& text = result.out[0].FileCtx;

  // Rewritten identifiers; the database names stay in tags and literals.
  const std::vector<std::string> wants = {
      "type\tX1table\tstruct {",
      "type\tBad_\tstruct {",
      "type\tOrder_item\tstruct {",
      "type\tTab_le\tstruct {",
      "type\tUser_\tstruct {",
      "type\tXümlaut\tstruct {",
      // A backquote in a value: the whole tag as an interpreted literal.
      "\nA_b\tint\t\"gorm:\\\"primaryKey;column:a b;type:int(11);not null;comment:'a`b'\\\" json:\\\"a b\\\"\"\t"
      "// x */ y,z\\x00\t",
      // Quotes and backslashes inside a value: escaped inside the tag value.
      "\nX1st\tstring\t`gorm:\"column:1st;type:varchar(9);comment:\\\"q\\\\\\\"\" json:\"1st\"`\t"
      "// \xEF\xBF\xBD\xEF\xBF\xBD\t",
      "\nX_y\tstring\t\"gorm:\\\"index:idx `x\\\\\\\"y`,class:FULLTEXT;column:x\\\\\\\"y;",
      // A relation field name ends in no "_" (gorm's Joins splits at "__").
      "\nUser\tUser_\t\"gorm:\\\"foreignKey:`tick`;references:id;belongsTo\\\" json:\\\"user$List\\\"\"\t// users\t",
      "\nX1table\tX1table\t",
      "\nLine_break\tdatatypes.Date\t`gorm:\"column:line\\nbreak;",
      // Web names keep only what encoding/json takes in a name.
      "\nBad_\tint\t`gorm:\"column:bad\\xff;type:int(11);not null;comment:'\\x00'\" json:\"bad_\"`",
      "column:x\\\\\\\"y;type:varchar(9);not null\\\" json:\\\"x_y\\\"\"",
      "func (m *Order_item) TableName() string {\n\treturn \"order-item\"\n}",
      "\treturn \"tab\\tle\"\n",
      "\t\tX_name_:\"$name$\",  ",
      "\t\tBad_:\"bad\\xff\",",
      "COMMENT '* /'\n) /* trailing * /\\x00\t\t\n",
      "// Order_item it's `quoted` */ and \"dq\"\r\n//  second line\\x00 bom \xEF\xBF\xBD bad \\ end\t\t\n",
      "// Tab_le */\t\t\n",
  };
  for (const std::string& want : wants) EXPECT_NE(std::string::npos, text.find(want)) << want;
  EXPECT_EQ(std::string::npos, text.find('\0'));
  EXPECT_EQ(std::string::npos, text.find("\xEF\xBB\xBF"));

  const std::string dir = gentest::TempDir("hostile");
  gentest::WriteFile(dir + "/" + result.out[0].FileName, text + "\r\n");
  const auto [fmtStatus, fmtOut] = testsupport::Shell("gofmt -e -l '" + dir + "/hostile.go' >/dev/null");
  EXPECT_EQ(0, fmtStatus) << fmtOut;
  EXPECT_EQ("", fmtOut);
  const auto [buildStatus, buildOut] = gentest::GoCheck(dir);
  EXPECT_EQ(0, buildStatus) << buildOut << "\n" << text;
}

}  // namespace
