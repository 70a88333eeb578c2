// The readers' rules that need no database: comment tags, the package name,
// the SQLite type-as-written recovery.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "data/config/config.h"
#include "data/view/model/genmysql/genmysql.h"
#include "data/view/model/gensqlite/gensqlite.h"
#include "readers/support.h"

namespace mg::readerstest {
namespace {

using ::testing::HasSubstr;

TEST(CommentTagTest, TakesLeadingTagsOffTheComment) {
  struct Case {
    std::string comment, notes, tavik;
    std::vector<std::string> fks;
  };
  const std::vector<Case> cases = {
      {"[@gorm size:32]user name", "user name", "size:32", {}},
      {"[@fk user.id]owner", "owner", "", {"user.id"}},
      {"[@fk user.id][@gorm size:32]x", "x", "size:32", {"user.id"}},
      {"[@gorm size:32][@fk user.id]x", "x", "size:32", {"user.id"}},
      {"[@gorm a] [@fk u.id]", " [@fk u.id]", "a", {}},
      {"[@gorm a][@gorm b]x", "[@gorm b]x", "a", {}},
      {"[@fk user]y", "y", "", {}},
      {"[@fk a.b.c]z", "z", "", {"a.b"}},
      {"[@gorm a]]", "", "a]", {}},
      {"[@gorm a]b c]", "b c]", "a", {}},
      {"[@gorm\tprimaryKey] keeps the blank", " keeps the blank", "primaryKey", {}},
      {"[@gorm \xC3\xA9t\xC3\xA9]\xE2\x9C\x93", "\xE2\x9C\x93", "\xC3\xA9t\xC3\xA9", {}},
      // Whitespace is tab, LF, FF, CR and space only: a vertical tab is part of the value.
      {"[@gorm\fa]\r", "\r", "a", {}},
      {"[@fk\rb.c]\n", "\n", "", {"b.c"}},
      {"[@gorm a\vb]x", "x", "a\vb", {}},
      {"[@gorm\va]x", "[@gorm\va]x", "", {}},
      // No match: empty value, two blanks, no blank, not at the start.
      {"[@gorm ]x", "[@gorm ]x", "", {}},
      {"[@gorm  a]x", "[@gorm  a]x", "", {}},
      {"[@gorma]x", "[@gorma]x", "", {}},
      {" [@gorm a]x", " [@gorm a]x", "", {}},
      {"[@gorm a b]x", "[@gorm a b]x", "", {}},
      {"", "", "", {}},
  };
  for (const auto& c : cases) {
    model::ColumnsInfo col;
    col.Name = "c";
    genmysql::FixNotes(col, c.comment);
    EXPECT_EQ(col.Notes, c.notes) << c.comment;
    EXPECT_EQ(col.Tavik, c.tavik) << c.comment;
    EXPECT_EQ(ForeignKeys(col), c.fks) << c.comment;
  }
}

TEST(CommentTagTest, EachFoundTagWritesAnInformationLine) {
  Capture err(2);
  model::ColumnsInfo col;
  col.Name = "owner_id";
  genmysql::FixNotes(col, "[@fk user][@gorm size:32]x");
  const std::string text = err.Take();
  EXPECT_THAT(text, HasSubstr(" get one foreign key:(owner_id) ==> (user)\n"));
  EXPECT_THAT(text, HasSubstr(" get one gorm tag:(owner_id) ==> (size:32)\n"));
  EXPECT_TRUE(col.ForeignKeyList.empty());
}

TEST(PackageNameTest, LastElementOfTheOutputDirectory) {
  const std::string wdName = std::filesystem::current_path().filename().string();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"./model", "model"}, {"./model/", "model"}, {"gen\\out", "out"}, {"a/b\\c/", "c"},
      {"./model//", wdName}, {".", wdName},    {"/", wdName},      {"x/./", wdName},
  };
  for (const auto& [dir, want] : cases) EXPECT_EQ(model::PackageNameFromOutDir(dir), want) << dir;
}

// A folder name that cannot stand in a package clause gives the identifier
// made of it; every valid name, in any script or case, stays as it is.
TEST(PackageNameTest, FolderNamesThatAreNoGoIdentifier) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"./my-models", "my_models"}, {"out/123models", "X123models"}, {"./type", "type_"},
      {"gen\\model.v2/", "model_v2"}, {"./_", "X_"}, {"./a b", "a_b"}, {"./go", "go_"},
      {"./模型", "模型"}, {"./modèle", "modèle"}, {"./Model", "Model"}, {"./_private", "_private"},
      {"./v2", "v2"}, {"./x\xff", "x_"}, {"./٣models", "X٣models"},
  };
  for (const auto& [dir, want] : cases) EXPECT_EQ(model::PackageNameFromOutDir(dir), want) << dir;
}

TEST(PackageNameTest, EmptySettingBecomesModelAndIsWrittenBack) {
  config::ResetForTest();
  config::Raw().OutDir = "";
  EXPECT_EQ(genmysql::MySQLModel.GetPkgName(), "model");
  EXPECT_EQ(config::Raw().OutDir, "./model");
  config::Raw().OutDir = "gen\\out";
  EXPECT_EQ(gensqlite::SQLiteModel.GetPkgName(), "out");
  config::ResetForTest();
}

// The names gorm v1.31.2's naming gives its index on deleted_at (read off
// schema.NamingStrategy{}.IndexName): a dot becomes "_", a name over 64
// characters is cut to 56 bytes, a character cut too, and ends in a hash.
TEST(GormIndexNameTest, AsGormNamesIt) {
  EXPECT_EQ("idx_account_deleted_at", model::GormIndexName("account", "deleted_at"));
  EXPECT_EQ("idx_gm_dot_deleted_at", model::GormIndexName("gm.dot", "deleted_at"));
  EXPECT_EQ("idx_a_table_whose_name_is_long_enough_to_pass_the_limit_4fd1b9c9",
            model::GormIndexName("a_table_whose_name_is_long_enough_to_pass_the_limit", "deleted_at"));
  std::string chinese;
  for (int i = 0; i < 25; ++i) chinese += "\xE8\xA1\xA8\xE6\xA0\xBC";  // 表格
  std::string cut = "idx_";
  for (int i = 0; i < 8; ++i) cut += "\xE8\xA1\xA8\xE6\xA0\xBC";
  cut += "\xE8\xA1\xA8\xE6";
  EXPECT_EQ(cut + "4edae4c0", model::GormIndexName(chinese, "deleted_at"));
}

TEST(DeclaredTypeTest, StandardNamesComeBackAsWritten) {
  const std::string sql =
      "CREATE TABLE \"t(x\" (\n"
      "  id integer PRIMARY KEY, -- a comment, with a comma\n"
      "  [na,me] Text NOT NULL DEFAULT 'a,b',\n"
      "  \"q\"\"uo\" blob, `b` REAL, c Int CHECK (c > 0), d any, e varchar(10),\n"
      "  f INTEGER, /* , */ g,\n"
      "  CONSTRAINT pk UNIQUE (e, f)\n"
      ")";
  const auto words = gensqlite::DeclaredTypeWords(sql);
  struct Case {
    std::string pragma, column, want;
  };
  const std::vector<Case> cases = {
      {"INTEGER", "id", "integer"}, {"TEXT", "na,me", "Text"}, {"BLOB", "q\"uo", "blob"},
      {"REAL", "b", "REAL"},        {"INT", "c", "Int"},       {"ANY", "d", "any"},
      {"varchar(10)", "e", "varchar(10)"}, {"INTEGER", "f", "INTEGER"}, {"", "g", ""},
      {"INTEGER", "ID", "integer"},  // column names compare without case
      {"TEXT", "missing", "TEXT"},   // not in the text: the pragma's form
  };
  for (const auto& c : cases) EXPECT_EQ(gensqlite::DeclaredType(c.pragma, c.column, words), c.want) << c.column;
  EXPECT_FALSE(words.count("CONSTRAINT"));
  EXPECT_TRUE(gensqlite::DeclaredTypeWords("CREATE TABLE x AS SELECT 1 AS a").empty());
}

}  // namespace
}  // namespace mg::readerstest
