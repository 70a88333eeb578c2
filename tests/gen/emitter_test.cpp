// The text emitter: field lines, record blocks, the coloured preview, the
// table-name and column-name texts and whole files, byte for byte.
#include <gtest/gtest.h>

#include "buildinfo.h"
#include "data/config/config.h"
#include "data/view/genstruct/genstruct.h"

using namespace mg;
using genstruct::GenElement;
using genstruct::GenPackage;
using genstruct::GenStruct;

namespace {

class Emitter : public testing::Test {
 protected:
  void SetUp() override { config::ResetForTest(); }
};

GenElement Field(std::string name, std::string col, std::string type, std::string notes = "") {
  GenElement e;
  e.SetName(name);
  e.ColumnName = col;
  e.SetType(type);
  e.SetNotes(notes);
  return e;
}

TEST_F(Emitter, FieldLines) {
  GenElement e = Field("ID", "id", "int");
  EXPECT_EQ("ID\tint\t\t", e.Generate());  // no tags: empty tag cell
  e.AddTag("json", "-");
  e.AddTag("gorm", "primaryKey");
  e.AddTag("gorm", "column:id");
  EXPECT_EQ("ID\tint\t`gorm:\"primaryKey;column:id\" json:\"-\"`\t", e.Generate());  // keys sorted
  // A line feed or a CR LF pair is one line break, a "," on the field's
  // line; a CR on its own is written visibly.
  e.SetNotes("line one\nline two\r\nthree\rEVIL\r");
  EXPECT_EQ("line one,line two,three\rEVIL\r", e.Notes);
  EXPECT_EQ("ID\tint\t`gorm:\"primaryKey;column:id\" json:\"-\"`\t// line one,line two,three\\rEVIL\\r\t",
            e.Generate());

  GenElement base = Field("", "", "gorm.Model");
  EXPECT_EQ("\tgorm.Model\t\t", base.Generate());

  // A tag a raw literal cannot hold is written as an interpreted literal.
  GenElement tick = Field("Name", "name", "string");
  tick.AddTag("gorm", "default:'a`b'");
  EXPECT_EQ("Name\tstring\t\"gorm:\\\"default:'a`b'\\\"\"\t", tick.Generate());

  // Each tag value is a Go string literal inside the tag, as reflect reads it.
  GenElement quote = Field("Name", "name", "string");
  quote.AddTag("gorm", "default:'a\"b\\c'");
  EXPECT_EQ("Name\tstring\t`gorm:\"default:'a\\\"b\\\\c'\"`\t", quote.Generate());
}

TEST_F(Emitter, ColouredFieldLines) {
  GenElement e = Field("Name", "name", "string", "login name");
  e.AddTag("gorm", "column:name");
  EXPECT_EQ(
      "Name\t\x1b[32;1m string \x1b[0m\t\x1b[31;1m `gorm:\"column:name\"` \x1b[0m\t"
      "\x1b[32;1m // login name \x1b[0m\t",
      e.GenerateColor());
  EXPECT_EQ("\t\x1b[32;1m gorm.Model \x1b[0m\t\x1b[31;1m  \x1b[0m\t", Field("", "", "gorm.Model").GenerateColor());
}

TEST_F(Emitter, RecordComments) {
  struct {
    std::string notes;
    std::string want;
  } cases[] = {
      {"users", "// User users"},
      {"", "// User [...]"},
      {"a\nb", "// User a\r\n// b"},
      {"a\r\nb\n", "// User a\r\n// b\r\n// "},  // CR LF: one line break
      {"safe\rEVIL\r\r\n", "// User safe\\rEVIL\\r\r\n// "},
  };
  for (const auto& c : cases) {
    GenStruct st;
    st.SetStructName("User");
    st.SetNotes(c.notes);
    EXPECT_EQ(c.want, st.Notes) << c.notes;
  }
}

GenStruct UserStruct() {
  GenStruct st;
  st.SetTableName("user");
  st.SetStructName("User");
  st.SetNotes("users");
  GenElement id = Field("ID", "id", "int");
  id.AddTag("gorm", "primaryKey");
  GenElement rel = Field("ID", "", "Other", "dropped: same name as the column field");
  GenElement name = Field("Name", "name", "string", "login name");
  st.AddElement({id, rel, name});
  return st;
}

TEST_F(Emitter, RecordBlockKeepsTheFirstFieldOfAName) {
  const GenStruct st = UserStruct();
  const std::vector<std::string> want = {
      "// User users\t",
      "type\tUser\tstruct {\t",
      "ID\tint\t`gorm:\"primaryKey\"`\t\t",
      "Name\tstring\t\t// login name\t\t",
      "}\t",
  };
  EXPECT_EQ(want, st.Generates());

  const std::vector<std::string> colour = {
      "\x1b[32;1m // User users \x1b[0m\t",
      "\x1b[34;1m type \x1b[0m\tUser\t\x1b[34;1m struct \x1b[0m {\t",
      " \t\tID\t\x1b[32;1m int \x1b[0m\t\x1b[31;1m `gorm:\"primaryKey\"` \x1b[0m\t\t",
      " \t\tName\t\x1b[32;1m string \x1b[0m\t\x1b[31;1m  \x1b[0m\t\x1b[32;1m // login name \x1b[0m\t\t",
      " }\t",
  };
  EXPECT_EQ(colour, st.GeneratesColor());
}

TEST_F(Emitter, SQLPart) {
  config::Raw().IsOutSQL = true;
  GenStruct st;
  st.SetStructName("T");
  st.SetNotes("");
  auto lines = st.Generates();
  ASSERT_EQ(6u, lines.size());
  EXPECT_EQ("/******sql******\t", lines[0]);
  EXPECT_EQ("\t", lines[1]);  // empty statement
  EXPECT_EQ("******sql******/\t", lines[2]);

  st.SetCreatTableStr("CREATE TABLE `t` (\n  `a` int COMMENT 'x */ y'\n)");
  lines = st.Generates();
  EXPECT_EQ("CREATE TABLE `t` (\n  `a` int COMMENT 'x * / y'\n)\t", lines[1]);
  const auto colour = st.GeneratesColor();
  EXPECT_EQ("\x1b[32;1m /******sql******\x1b[0m\t", colour[0]);
  EXPECT_EQ("\x1b[32;1m ******sql******/ \x1b[0m\t", colour[2]);
}

TEST_F(Emitter, TableNameAndColumnNameTexts) {
  GenStruct st = UserStruct();
  EXPECT_EQ(
      "\n// TableName get sql table name.获取数据库表名\nfunc (m *User) TableName() string {\n\treturn \"user\"\n}\n",
      st.GenerateTableName().at(0));
  // Every element with a column name, duplicates included; relations give nothing.
  EXPECT_EQ(
      "\n// UserColumns get sql column name.获取数据库列名\nvar UserColumns = struct { "
      "\n\tID string\n\tName string    \n\t}{ "
      "\n\t\tID:\"id\",  \n\t\tName:\"name\",             \n\t}\n",
      st.GenerateColumnName().at(0));

  GenStruct base;
  base.SetStructName("Acc");
  base.SetTableName("a\"cc");
  base.AddElement({Field("", "", "GORM.model"), Field("Name", "na\"me", "string")});
  EXPECT_NE(std::string::npos, base.GenerateTableName()[0].find("\treturn \"a\\\"cc\"\n"));
  // gorm reads a TableName holding a dot as database.table: such a name is
  // a quoted identifier. A blank or a backquote gorm reads as written there.
  for (const auto& [name, want] : std::vector<std::pair<std::string, std::string>>{
           {"dot.ted", "\"`dot.ted`\""}, {"a.b`c", "\"`a.b``c`\""}, {"sp ace", "\"sp ace\""}, {"t`k", "\"t`k\""}}) {
    GenStruct odd;
    odd.SetStructName("Odd");
    odd.SetTableName(name);
    EXPECT_NE(std::string::npos, odd.GenerateTableName()[0].find("\treturn " + want + "\n")) << name;
  }
  EXPECT_EQ(
      "\n// AccColumns get sql column name.获取数据库列名\nvar AccColumns = struct { "
      "\n\tID string\n\tCreatedAt string\n\tUpdatedAt string\n\tDeletedAt string\n\tName string    \n\t}{ "
      "\n\t\tID:\"id\",  \n\t\tCreatedAt:\"created_at\",  \n\t\tUpdatedAt:\"updated_at\",  "
      "\n\t\tDeletedAt:\"deleted_at\",  \n\t\tName:\"na\\\"me\",             \n\t}\n",
      base.GenerateColumnName().at(0));
}

TEST_F(Emitter, Files) {
  GenPackage empty;
  empty.SetPackage("model");
  EXPECT_EQ("package\tmodel\t\n", empty.Generate());

  // Imports and function texts only: the shape of the data-access files.
  GenPackage funcs;
  funcs.SetPackage("model");
  funcs.AddImport("\"fmt\"");
  funcs.AddImport("\"context\"");
  funcs.AddImport("\"fmt\"");
  funcs.AddFuncStr("func A() {}\n");
  funcs.AddFuncStr("func B() {}");
  EXPECT_EQ("package\tmodel\t\nimport (\t\n\"context\"\t\n\"fmt\"\t\n)\t\nfunc A() {}\n\t\nfunc B() {}\t\n",
            funcs.Generate());

  // Field types bring their import lines, each once; the text is stable
  // when generated again.
  GenPackage pkg;
  pkg.SetPackage("p");
  GenStruct st;
  st.SetStructName("T");
  st.SetNotes("t");
  st.AddElement({Field("", "", "gorm.Model"), Field("A", "a", "datatypes.JSON"), Field("B", "b", "datatypes.Date"),
                 Field("C", "c", "*int"), Field("D", "d", "time.Time"), Field("E", "e", "time.Time")});
  pkg.AddStruct(st);
  const std::string text = pkg.Generate();
  const std::string gorm = std::string("\"") + build::kGormImport + "\"";
  const std::string types = std::string("\"") + build::kDatatypesImport + "\"";
  EXPECT_EQ((std::set<std::string>{gorm, types, "\"time\""}), pkg.Imports);
  EXPECT_EQ(0u, text.find("package\tp\t\nimport (\t\n"));
  EXPECT_NE(std::string::npos, text.find("\n\tgorm.Model\t\t\t\t\n"));
  EXPECT_EQ(text, pkg.Generate());

  // Table-name and column-name texts follow each record type when switched on.
  config::Raw().IsTableName = true;
  GenPackage withNames;
  withNames.SetPackage("p");
  withNames.AddStruct(UserStruct());
  const std::string named = withNames.Generate();
  EXPECT_NE(std::string::npos, named.find("}\t\t\n\n// TableName get sql table name."));
  EXPECT_NE(std::string::npos, named.find("return \"user\"\n}\n\t\n\n// UserColumns"));
  const std::string tail = "\n\t}\n\t\n";  // the column-name text, its cell TAB and LF end the file
  EXPECT_EQ(tail, named.substr(named.size() - tail.size()));
}

}  // namespace
