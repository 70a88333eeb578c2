// The SQLite schema reader against real SQLite files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "data/config/config.h"
#include "data/view/model/gensqlite/gensqlite.h"
#include "readers/support.h"
#include "support/sqlite.h"
#include "shared/errors/fatal.h"

namespace mg::readerstest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using testsupport::MakeSqlite;

// Each test starts from a reset configuration with output under its own temporary folder; TearDown
// resets again so settings a test changes, such as DbTag or IsOutSQL, do not reach the next one.
class SQLiteReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config::ResetForTest();
    config::Raw().OutDir = dir_ / "out/model";
  }
  void TearDown() override { config::ResetForTest(); }

  // Creates the file from the script, points the configured host at it and reads it through the
  // SQLite reader.
  model::DBInfo Read(const std::string& file, const std::string& script) {
    const std::string path = dir_ / file;
    MakeSqlite(path, script);
    config::Raw().DB.Host = path;
    config::Raw().DB.Type = 1;
    return ReadAgain();
  }
  // A read of the configured file that must succeed.
  model::DBInfo ReadAgain() {
    // GenModel gives no value when the read fails; value_or hands back an empty record so the test
    // goes on to its own checks instead of stopping.
    std::optional<model::DBInfo> info = gensqlite::SQLiteModel.GenModel();
    EXPECT_TRUE(info.has_value()) << "the read failed";
    return info.value_or(model::DBInfo{});
  }

  TempDir dir_;
};

// The list is sorted by byte value, so capitals come before lower case: Beta, Zeta, alpha. The
// view and the sqlite_sequence table that AUTOINCREMENT creates on the first insert are left out,
// and nothing is printed.
TEST_F(SQLiteReaderTest, TablesSortedWithoutViewsAndSequence) {
  Capture out(1);
  auto info = Read("shop.db",
                   "CREATE TABLE Zeta(id INTEGER PRIMARY KEY AUTOINCREMENT, v text);"
                   "CREATE TABLE alpha(a int);"
                   "CREATE TABLE Beta(b int);"
                   "INSERT INTO Zeta(v) VALUES ('x');"
                   "CREATE VIEW vw AS SELECT * FROM alpha;");
  EXPECT_THAT(out.Take(), IsEmpty());
  // The database name is the file stem, and the package name matches the last folder of the OutDir
  // set in SetUp.
  EXPECT_EQ(info.DbName, "shop");
  EXPECT_EQ(info.PackageName, "model");
  EXPECT_THAT(TableNames(info), ElementsAre("Beta", "Zeta", "alpha"));
  for (const auto& t : info.TabList) {
    EXPECT_EQ(t.Notes, "");
    EXPECT_EQ(t.SQLBuildStr, "");  // is_out_sql is off
  }
}

// ANALYZE leaves SQLite's statistics tables (sqlite_stat1, and sqlite_stat4
// where the library has it) beside the user's; none of SQLite's own tables
// is read, while a user's table whose name merely starts like them is.
TEST_F(SQLiteReaderTest, SQLiteOwnTablesAreLeftOutAfterAnalyze) {
  Capture out(1);
  auto info = Read("stats.db",
                   "CREATE TABLE item(id INTEGER PRIMARY KEY AUTOINCREMENT, sku text);"
                   "CREATE INDEX item_sku ON item(sku);"
                   "INSERT INTO item(sku) VALUES ('a'), ('b'), ('b');"
                   "CREATE TABLE sqlitex(a int);"
                   "CREATE TABLE \"sqlite\"(a int);"
                   "ANALYZE;");
  EXPECT_THAT(out.Take(), IsEmpty());
  // The user's "sqlite" and "sqlitex" stay, in plain byte order after item.
  EXPECT_THAT(TableNames(info), ElementsAre("item", "sqlite", "sqlitex"));
}

// Runs the same schema with IsOutSQL off and then on, each pass on its own file. Declared types
// come back exactly as written, length and letter case included, and an untyped column gets an
// empty type.
TEST_F(SQLiteReaderTest, PrimaryKeysNullabilityAndTypesAsWritten) {
  for (const bool outSQL : {false, true}) {
    SCOPED_TRACE(outSQL ? "is_out_sql on" : "is_out_sql off");
    config::Raw().IsOutSQL = outSQL;
    const std::string script =
        "CREATE TABLE one(id INTEGER PRIMARY KEY);"
        "CREATE TABLE two(a integer NOT NULL, b TEXT, c Int, \"d\" varchar(20) NOT NULL, e, f Real, g blob, "
        "h BIGINT, PRIMARY KEY (a, b));";
    auto info = Read(outSQL ? "types_sql.db" : "types.db", script);
    ASSERT_THAT(TableNames(info), ElementsAre("one", "two"));

    const auto& one = info.TabList[0];
    ASSERT_EQ(one.Em.size(), 1u);
    EXPECT_EQ(one.Em[0].Type, "INTEGER");
    EXPECT_TRUE(one.Em[0].IsNull);  // the pragma reports notnull 0 for it
    // Memberships read kind/multi/name/type: a one-column key gives "single", both columns of
    // PRIMARY KEY (a, b) give "multi", and c belongs to no key.
    EXPECT_THAT(Memberships(one.Em[0]), ElementsAre("1/single//"));

    const auto& two = info.TabList[1];
    // The quoted "d" is read as the plain name d.
    ASSERT_THAT(ColumnNames(two), ElementsAre("a", "b", "c", "d", "e", "f", "g", "h"));
    std::vector<std::string> types;
    for (const auto& c : two.Em) types.push_back(c.Type);
    EXPECT_THAT(types, ElementsAre("integer", "TEXT", "Int", "varchar(20)", "", "Real", "blob", "BIGINT"));
    EXPECT_THAT(Memberships(two.Em[0]), ElementsAre("1/multi//"));
    EXPECT_THAT(Memberships(two.Em[1]), ElementsAre("1/multi//"));
    EXPECT_THAT(Memberships(two.Em[2]), IsEmpty());
    EXPECT_FALSE(two.Em[0].IsNull);
    EXPECT_TRUE(two.Em[1].IsNull);
    EXPECT_FALSE(two.Em[3].IsNull);
    for (const auto& c : two.Em) {
      EXPECT_EQ(c.Notes, "");
      EXPECT_EQ(c.Tavik, "");
      EXPECT_THAT(c.ForeignKeyList, IsEmpty());
    }
    // With IsOutSQL on, SQLBuildStr holds the CREATE statement as SQLite stores it, without the
    // script's semicolon.
    if (outSQL) {
      EXPECT_EQ(one.SQLBuildStr, "CREATE TABLE one(id INTEGER PRIMARY KEY)");
      EXPECT_THAT(two.SQLBuildStr, HasSubstr("CREATE TABLE two(a integer NOT NULL"));
    } else {
      EXPECT_EQ(two.SQLBuildStr, "");
    }
  }
}

// With the default tag settings, post folds its id and three time columns into one unnamed
// gorm.Model column, DELETED_AT matching despite its capitals, and keeps title; part, with no
// primary key and no deleted_at, stays as written. Setting DbTag to "db" and reading the same file
// again leaves post unfolded.
TEST_F(SQLiteReaderTest, BaseModelFoldFollowsTheTagKind) {
  const std::string script =
      "CREATE TABLE post(id integer PRIMARY KEY, created_at datetime, updated_at datetime, "
      "DELETED_AT datetime, title text);"
      "CREATE TABLE part(id integer, created_at datetime, updated_at datetime);";
  auto info = Read("fold.db", script);
  const auto* post = FindTable(info, "post");
  ASSERT_NE(post, nullptr);
  ASSERT_EQ(post->Em.size(), 2u);
  EXPECT_EQ(post->Em[0].Name, "");
  EXPECT_EQ(post->Em[0].Type, "gorm.Model");
  EXPECT_THAT(post->Em[0].Index, IsEmpty());
  EXPECT_EQ(post->Em[1].Name, "title");
  EXPECT_THAT(post->Em[1].Index, IsEmpty());
  EXPECT_THAT(ColumnNames(*FindTable(info, "part")), ElementsAre("id", "created_at", "updated_at"));

  config::Raw().DbTag = "db";
  info = ReadAgain();
  EXPECT_THAT(ColumnNames(*FindTable(info, "post")),
              ElementsAre("id", "created_at", "updated_at", "DELETED_AT", "title"));
}

// The base model stands for an integer key and three nullable times: only
// columns that fit it fold. SQLite's declared types count in any letter
// case, an integer key by SQLite's own rule (the type contains "INT").
TEST_F(SQLiteReaderTest, BaseModelFoldsOnlyWhereTheColumnsFit) {
  const std::string times = "created_at datetime, updated_at datetime, deleted_at datetime";
  // Only plain and capitals fold; capitals shows that capital types, DATETIME(3) and a NOT NULL
  // updated_at still fit, while kept, whose deleted_at is NOT NULL, does not fold.
  const std::vector<FoldCase> cases = {
      {"plain", "id integer PRIMARY KEY, " + times + ", name text", kFold},
      {"capitals",
       "id BIGINT UNSIGNED NOT NULL PRIMARY KEY, created_at DATETIME(3), updated_at TIMESTAMP NOT NULL,"
       " deleted_at Date, name text",
       kFold},
      {"accounts", "id char(36) NOT NULL PRIMARY KEY, " + times + ", email text NOT NULL", kNoBaseModel},
      {"untyped", "id PRIMARY KEY, " + times, kNoBaseModel},
      {"events",
       "seq integer PRIMARY KEY, id integer NOT NULL, created_at integer, updated_at integer,"
       " deleted_at integer NOT NULL DEFAULT 0",
       kNoBaseModel},
      {"pair", "id integer, site integer, " + times + ", PRIMARY KEY (site, id)", kNoBaseModel},
      {"rowid", "id integer, " + times, kNoBaseModel},
      {"kept", "id integer PRIMARY KEY, created_at datetime, updated_at datetime, deleted_at datetime NOT NULL",
       kNoBaseModel},
      {"flag", "id tinyint(1) PRIMARY KEY, " + times, kNoBaseModel},
      // Names gorm reads otherwise in its soft-delete condition (without
      // is_table_name).
      {"gm ace", "id integer PRIMARY KEY, " + times + ", name text", kNoBaseModel},
      {"gm.dot", "id integer PRIMARY KEY, " + times + ", name text", kNoBaseModel},
  };
  std::string script;
  // Table names are double-quoted in the script, so the space and the dot in the last two names
  // reach SQLite as part of the name.
  for (const FoldCase& c : cases) script += "CREATE TABLE \"" + c.table + "\"(" + c.columns + ");";
  const auto info = Read("fit.db", script);
  ExpectFolds(info, cases);
  // The folded id still counts towards the primary key's width.
  EXPECT_THAT(Memberships(*FindColumn(*FindTable(info, "pair"), "site")), ElementsAre("1/multi//"));

  // The key keeps its own type, in the record and in the data-access files.
  config::Raw().IsOutFunc = true;
  // The empty type maps to []byte and tinyint(1) to bool in the generated Go code, which covers
  // the untyped and flag tables.
  config::Raw().SelfTypeDef = {{"", "[]byte"}, {"tinyint(1)", "bool"}};
  // Generates the package and has the go tool build, vet and list it; a failure is reported inside
  // the helper.
  const Generated out = GenerateAndCheckGo(info);
  const std::string& model = out.files.at("fit.go");
  // The model file takes the database name, fit; the accounts key keeps its char(36) type and
  // becomes a Go string.
  EXPECT_THAT(model, HasSubstr("ID\tstring\t`gorm:\"primaryKey;column:id;type:char(36);not null\"`"));
  EXPECT_THAT(out.files.at("fit.gen.accounts.go"), HasSubstr("FetchByPrimaryKey(id string )"));
  // plain's integer key becomes int64 in its own data-access file.
  EXPECT_THAT(out.files.at("fit.gen.plain.go"), HasSubstr("FetchByPrimaryKey(id int64 )"));
}

// Double quotes inside a quoted SQL name are written twice and brackets quote the second column;
// the reader must return the names unescaped, with the non-ASCII bytes intact, and keep each
// declared type's letter case.
TEST_F(SQLiteReaderTest, HostileTableAndColumnNames) {
  const std::string table = "it's \"q\" `b` \xC3\xA9";
  auto info = Read("hostile.db",
                   "CREATE TABLE \"it's \"\"q\"\" `b` \xC3\xA9\"(\"c'ol \"\"x\"\"\" integer PRIMARY KEY, "
                   "[n,m] Text);");
  ASSERT_THAT(TableNames(info), ElementsAre(table));
  ASSERT_THAT(ColumnNames(info.TabList[0]), ElementsAre("c'ol \"x\"", "n,m"));
  EXPECT_EQ(info.TabList[0].Em[0].Type, "integer");
  EXPECT_EQ(info.TabList[0].Em[1].Type, "Text");
}

TEST_F(SQLiteReaderTest, EmptyAndUnopenableFiles) {
  // An empty file is a database without tables: read, nothing in it.
  const std::string empty = dir_ / "fresh.sqlite3";
  std::ofstream(empty).close();
  config::Raw().DB.Host = empty;
  auto info = ReadAgain();
  // The stem drops the whole ".sqlite3" extension.
  EXPECT_EQ(info.DbName, "fresh");
  EXPECT_EQ(info.PackageName, "model");
  EXPECT_THAT(info.TabList, IsEmpty());

  // A path with no file (also below a folder that does not exist) is not
  // created: the open fails with one error line, and so does the read.
  for (const std::string missing : {"shop_tset.db", "no/such/dir/x.db"}) {
    SCOPED_TRACE(missing);
    config::Raw().DB.Host = dir_ / missing;
    // Only standard error is captured; the one line expected there holds SQLite's open error.
    Capture err(2);
    EXPECT_FALSE(gensqlite::SQLiteModel.GenModel().has_value());
    const std::string text = err.Take();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_THAT(text, HasSubstr("unable to open database file"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / missing));
  }
}

// 4096 bytes of 'x' are not a SQLite file, yet the open succeeds; the first statement, the table
// list, then fails with "file is not a database". The same file is read in a plain run and an
// interface run.
TEST_F(SQLiteReaderTest, FailedTableListFailsTheReadAndIsPrintedOnlyInThePlainRun) {
  const std::string path = dir_ / "notes.db";
  {
    std::ofstream garbage(path, std::ios::binary);
    garbage << std::string(4096, 'x');
  }
  config::Raw().DB.Host = path;
  for (const bool gui : {false, true}) {
    SCOPED_TRACE(gui ? "interface run" : "plain run");
    config::Raw().IsGUI = gui;
    Capture out(1);
    Capture err(2);
    EXPECT_FALSE(gensqlite::SQLiteModel.GenModel().has_value());
    const std::string text = out.Take();
    EXPECT_THAT(err.Take(), IsEmpty());  // the open itself worked
    // The access layer's log always reports the failed statement; the
    // reader's own line, the error text alone, only in the plain run.
    EXPECT_THAT(text, HasSubstr(" file is not a database\n"));
    EXPECT_THAT(text, HasSubstr("[rows:-] SELECT name FROM sqlite_master WHERE type='table'\n"));
    // The reader's line is the error text on a line of its own, at the start of the output or
    // right after a line feed, while the log's copy follows its location and a space and so does
    // not match.
    const bool readerLine = text.rfind("file is not a database\n", 0) == 0 ||
                            text.find("\nfile is not a database\n") != std::string::npos;
    EXPECT_EQ(readerLine, !gui) << text;
  }
}

// The stem ends at the first dot, so "my.app.sqlite" gives "my"; backslashes separate folders too,
// and a trailing slash leaves the folder's own name.
TEST_F(SQLiteReaderTest, DatabaseNameFromTheFileStem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"./data/shop.db", "shop"}, {"C:\\db\\my.app.sqlite", "my"}, {"./data/", "data"}, {"plain", "plain"}};
  for (const auto& [host, want] : cases) {
    config::Raw().DB.Host = host;
    EXPECT_EQ(gensqlite::SQLiteModel.GetDbName(), want) << host;
  }
  // Each of these yields no name, ".hidden" among them because nothing stands before its first
  // dot; GetDbName throws FatalStop with a fixed message that begins with a space.
  for (const std::string host : {"./data/.db", "", "dir//", ".hidden"}) {
    config::Raw().DB.Host = host;
    try {
      gensqlite::SQLiteModel.GetDbName();
      ADD_FAILURE() << "no stop for " << host;
    } catch (const fatal::FatalStop& stop) {
      EXPECT_STREQ(stop.what(), " : db host config err.must file dir") << host;
    }
  }
}

TEST_F(SQLiteReaderTest, EmptyStemStopsTheRunAfterOpeningTheFile) {
  // "<dir>/.db" is a valid file whose stem is empty.
  const std::string path = dir_ / ".db";
  MakeSqlite(path, "CREATE TABLE t(a int);");
  config::Raw().DB.Host = path;
  try {
    // The file opens first and the name check runs after, so the stop leaves GenModel as an
    // exception rather than as an empty result.
    gensqlite::SQLiteModel.GenModel();
    ADD_FAILURE() << "no stop";
  } catch (const fatal::FatalStop& stop) {
    EXPECT_STREQ(stop.what(), " : db host config err.must file dir");
  }
}

}  // namespace
}  // namespace mg::readerstest
