// The SQL access layer on its own: connection strings, placeholders, the
// statement log, and statements against real SQLite files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/sqldb/backend.h"
#include "platform/sqldb/mysqldsn.h"
#include "platform/sqldb/sqldb.h"
#include "readers/support.h"

namespace mg::readerstest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// As the cases expect, the user ends at the first ':' and the password runs to the last "@tcp(",
// so a password may hold ':', '@', '?', '/' and even "@tcp(": in the third case everything between
// "u:" and "@tcp(db.local" is the password. A user part without a colon gives an empty password,
// and a bracketed host loses its brackets.
TEST(MySQLDSNTest, ParsesTheConfiguredFormIncludingHardPasswords) {
  struct Case {
    std::string dsn, user, password, host;
    unsigned port;
    std::string database;
  };
  const std::string params = "?charset=utf8&parseTime=True&loc=Local&interpolateParams=True";
  const std::vector<Case> cases = {
      {"mavo:mavo@tcp(127.0.0.1:3306)/test" + params, "mavo", "mavo", "127.0.0.1", 3306, "test"},
      {"mgtest:mg:p@ss@tcp(127.0.0.1:4000)/shop" + params, "mgtest", "mg:p@ss", "127.0.0.1", 4000, "shop"},
      {"u:a@tcp(b@tcp(x:1)/c@tcp(db.local:3307)/d" + params, "u", "a@tcp(b@tcp(x:1)/c", "db.local", 3307, "d"},
      {"u:p?w/d@tcp(h:1)/db", "u", "p?w/d", "h", 1, "db"},
      {"u:@tcp([::1]:3306)/" + params, "u", "", "::1", 3306, ""},
      {"root@tcp(localhost:3306)/x" + params, "root", "", "localhost", 3306, "x"},
  };
  for (const auto& c : cases) {
    sqldb::MySQLDSN dsn;
    // ParseMySQLDSN fills dsn in place and returns an error value that is false on success, hence
    // ASSERT_FALSE; a failure here ends the whole test, not just this case.
    ASSERT_FALSE(sqldb::ParseMySQLDSN(c.dsn, dsn)) << c.dsn;
    EXPECT_EQ(dsn.user, c.user) << c.dsn;
    EXPECT_EQ(dsn.password, c.password) << c.dsn;
    EXPECT_EQ(dsn.host, c.host) << c.dsn;
    EXPECT_EQ(dsn.port, c.port) << c.dsn;
    EXPECT_EQ(dsn.database, c.database) << c.dsn;
  }
  // The query after '?' is parsed into params by name; at() throws for a missing key, which gtest
  // reports as a failure.
  sqldb::MySQLDSN dsn;
  ASSERT_FALSE(sqldb::ParseMySQLDSN("u:p@tcp(h:1)/d" + params, dsn));
  EXPECT_EQ(dsn.params.at("charset"), "utf8");
  EXPECT_EQ(dsn.params.at("interpolateParams"), "True");
}

// In order: no tcp(...) wrapper, no port, a non-numeric port, a port above 65535, and no
// "/database" part. Each must fail, and no message may carry the password text.
TEST(MySQLDSNTest, RejectsMalformedStringsWithoutEchoingThePassword) {
  for (const std::string bad : {"u:secret@127.0.0.1/db", "u:secret@tcp(h)/db", "u:secret@tcp(h:port)/db",
                                "u:secret@tcp(h:99999)/db", "u:secret@tcp(h:1)"}) {
    sqldb::MySQLDSN dsn;
    auto err = sqldb::ParseMySQLDSN(bad, dsn);
    ASSERT_TRUE(err) << bad;
    EXPECT_THAT(err.Message(), Not(HasSubstr("secret"))) << bad;
  }
}

// The mask drops only the password and keeps its colon, so "u:pw@somewhere" becomes "u:@somewhere"
// even without a tcp(...) address; a string with no colon before the '@', or with no '@' at all,
// comes back unchanged.
TEST(MySQLDSNTest, MaskLeavesOutThePassword) {
  const std::string params = "?charset=utf8&parseTime=True&loc=Local&interpolateParams=True";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"mavo:mavo@tcp(127.0.0.1:3306)/test" + params, "mavo:@tcp(127.0.0.1:3306)/test" + params},
      {"mgtest:mg:p@ss@tcp(127.0.0.1:4000)/shop" + params, "mgtest:@tcp(127.0.0.1:4000)/shop" + params},
      {"u:@tcp(h:1)/d", "u:@tcp(h:1)/d"},
      {"u:pw@somewhere", "u:@somewhere"},
      {"nopassword", "nopassword"},
      {"user@tcp(h:1)/d", "user@tcp(h:1)/d"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(sqldb::MaskMySQLDSN(in), want) << in;
}

TEST(PlaceholderTest, OnlyQuestionMarksOutsideQuotesAndComments) {
  struct Case {
    std::string sql;
    size_t placeholders;
  };
  const std::vector<Case> cases = {
      {"SELECT a FROM t WHERE x = ? AND y = ?", 2},
      {"SELECT '?', \"?\", `?` FROM t WHERE x = ?", 1},
      {"SELECT 'it''s ?' , 'a\\'?' WHERE x=?", 1},
      {"SELECT 1 -- ?\n, ? /* ? */ # ?\n", 1},
      {"SELECT 5--?", 1},  // no blank after the dashes: not a comment
      {"show tables", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(sqldb::SplitPlaceholders(c.sql).size(), c.placeholders + 1) << c.sql;
  // A trailing '?' still ends a piece: "a=? and b=?" gives "a=", " and b=" and a final empty
  // piece.
  EXPECT_THAT(sqldb::SplitPlaceholders("a=? and b=?"), ElementsAre("a=", " and b=", ""));
}

TEST(QuoteTest, IdentifiersAndLiteralsDoubleTheirQuote) {
  EXPECT_EQ(sqldb::QuoteMySQLIdentifier("plain"), "`plain`");
  // Every backtick inside is doubled before wrapping: a single one becomes two and the pair
  // becomes four.
  EXPECT_EQ(sqldb::QuoteMySQLIdentifier("a`b``c"), "`a``b````c`");
  EXPECT_EQ(sqldb::QuoteSQLString("it's 'x'"), "'it''s ''x'''");
}

// Collects log entries in memory.
class Collect : public sqldb::LogWriter {
 public:
  // One element per Print call, in call order, each copied out of the view.
  std::vector<std::string> entries;
  void Print(std::string_view e) override { entries.emplace_back(e); }
};

// The three traces are a failure, a fast success and a slow success. Each level includes the ones
// below it: Error keeps only the failure, Warn adds the statement at or above the default slow
// threshold shown as 200ms, and Info adds the fast one; Silent writes nothing.
TEST(StatementLogTest, LevelsDecideWhatIsWritten) {
  using std::chrono::milliseconds;
  const std::string boom = "Error 1146 (42S02): no such table";
  struct Case {
    sqldb::LogLevel level;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {sqldb::LogLevel::Silent, {}},
      {sqldb::LogLevel::Error, {"a.cpp:1 " + boom + "\n[1.500ms] [rows:-] SELECT x"}},
      {sqldb::LogLevel::Warn,
       {"a.cpp:1 " + boom + "\n[1.500ms] [rows:-] SELECT x", "a.cpp:3 SLOW SQL >= 200ms\n[250.000ms] [rows:7] SELECT z"}},
      {sqldb::LogLevel::Info,
       {"a.cpp:1 " + boom + "\n[1.500ms] [rows:-] SELECT x", "a.cpp:2\n[2.000ms] [rows:0] SELECT y",
        "a.cpp:3 SLOW SQL >= 200ms\n[250.000ms] [rows:7] SELECT z"}},
  };
  for (const auto& c : cases) {
    auto out = std::make_shared<Collect>();
    sqldb::LoggerConfig cfg;
    cfg.level = c.level;
    sqldb::StatementLogger log(out, cfg);
    // Elapsed time prints in milliseconds with three decimals, so 1500 microseconds shows as
    // 1.500ms; a row count of -1 shows as '-', and a non-null error pointer puts the error text
    // after the location.
    log.Trace("a.cpp:1", std::chrono::microseconds(1500), "SELECT x", -1, &boom);
    log.Trace("a.cpp:2", milliseconds(2), "SELECT y", 0, nullptr);
    log.Trace("a.cpp:3", milliseconds(250), "SELECT z", 7, nullptr);
    // The level is streamed as its number so a failing case names the level it ran with.
    EXPECT_EQ(out->entries, c.want) << static_cast<int>(c.level);
  }
}

// Statements and errors quote names from the catalogue: the entries show
// their control bytes as escapes (line feeds and tabs stay), for the console
// and the "sql" error file alike.
TEST(StatementLogTest, ControlBytesOfStatementsAndErrorsAreShownVisibly) {
  auto out = std::make_shared<Collect>();
  sqldb::LoggerConfig cfg;
  cfg.level = sqldb::LogLevel::Info;
  sqldb::StatementLogger log(out, cfg);
  // The error text carries an escape byte and a bell byte, so both the error line and the quoted
  // table name must come out escaped.
  const std::string boom = "no such table: t\x1b]0;x\x07";
  log.Trace("a.cpp:1", std::chrono::milliseconds(1), "SELECT *\n\tFROM `t\x1b]0;x\x07`", -1, &boom);
  // The literal is split after \x9B so that '2' is not read as a further hex digit of that escape;
  // the bytes C2, 9B and FF are expected as lowercase \x escapes, one each.
  log.Trace("a.cpp:2", std::chrono::milliseconds(1), "SHOW TABLES LIKE 'c\xC2\x9B" "2J\xFF'", 3, nullptr);
  // Error entries have no timing or row count: the location stands alone and the message follows
  // on an "[error]" line.
  log.Error("a.cpp:3", "cannot open \x1b[2J.db");
  EXPECT_EQ(out->entries,
            (std::vector<std::string>{
                "a.cpp:1 no such table: t\\x1b]0;x\\x07\n[1.000ms] [rows:-] SELECT *\n\tFROM `t\\x1b]0;x\\x07`",
                "a.cpp:2\n[1.000ms] [rows:3] SHOW TABLES LIKE 'c\\xc2\\x9b2J\\xff'",
                "a.cpp:3\n[error] cannot open \\x1b[2J.db"}));
}

// The writer puts the given prefix and a timestamp (year/month/day hours:minutes:seconds) before
// each entry and a line feed after it; an inner line feed stays as it is, and an entry already
// ending in one gets no second.
TEST(StatementLogTest, LineWriterPutsPrefixAndTimeInFront) {
  std::vector<std::string> got;
  sqldb::LineLogWriter w("\r\n", [&](std::string_view e) { got.emplace_back(e); });
  w.Print("first\nsecond");
  w.Print("ends\n");
  ASSERT_EQ(got.size(), 2u);
  const std::regex form("\r\n\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} first\nsecond\n");
  EXPECT_TRUE(std::regex_match(got[0], form)) << got[0];
  // Only the tail is compared because the timestamp varies; " ends\n" shows the single space after
  // the time and the lone line feed.
  EXPECT_EQ(got[1].substr(got[1].size() - 6), " ends\n");
}

TEST(SQLiteAccessTest, BoundValuesNullsAndColumnNames) {
  TempDir dir;
  std::ofstream(dir / "a.db").close();  // an empty file is an empty database
  auto opened = sqldb::Open(sqldb::Dialect::SQLite, dir / "a.db");
  ASSERT_FALSE(opened.err) << opened.err.Message();
  sqldb::DB& db = *opened.db;
  ASSERT_TRUE(db.Raw("CREATE TABLE t(k TEXT, v TEXT, n INTEGER)").ok());
  // The first row takes both bound values, the empty string staying a value rather than NULL; the
  // second row writes NULL literally.
  ASSERT_TRUE(db.Raw("INSERT INTO t VALUES (?, ?, 3), ('b', NULL, NULL)", {"it's \"x\"", ""}).ok());
  // ORDER BY k puts 'b' before "it's ...", so row 0 is the literal row and row 1 the bound one.
  auto res = db.Raw("SELECT n AS Num, v, k FROM t WHERE k = ? OR k = 'b' ORDER BY k", {"it's \"x\""});
  ASSERT_TRUE(res.ok()) << res.err.Message();
  // Column names come from the aliases exactly as written, "Num" keeping its capital.
  EXPECT_THAT(res.rows.Columns(), ElementsAre("Num", "v", "k"));
  ASSERT_EQ(res.rows.size(), 2u);
  EXPECT_EQ(res.rows[0][2], "b");
  EXPECT_EQ(res.rows[0][1], std::nullopt);  // NULL stays distinguishable
  EXPECT_EQ(res.rows[1][1], std::optional<std::string>(""));
  // The integer 3 comes back as the text "3"; every cell is an optional string.
  EXPECT_EQ(res.rows[1][0], "3");

  // Scan by exact, case-sensitive column name; unknown columns skipped.
  struct Rec {
    std::string k;
    std::optional<std::string> v;
    int64_t num = -1;
  };
  // Scan yields one Rec per row in row order, so recs[1] is the bound row.
  auto recs = sqldb::Scan<Rec>(res.rows, {{"k", &Rec::k}, {"v", &Rec::v}, {"num", &Rec::num}});
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[1].k, "it's \"x\"");
  EXPECT_EQ(recs[0].v, std::nullopt);
  EXPECT_EQ(recs[1].v, std::optional<std::string>(""));
  EXPECT_EQ(recs[1].num, -1);  // "Num" is not "num"

  // One '?' with no values: the count mismatch fails the statement.
  auto wrongCount = db.Raw("SELECT ?", {});
  EXPECT_FALSE(wrongCount.ok());
  db.Close();
  // After Close the object still exists, but every statement on it fails.
  EXPECT_FALSE(db.Raw("SELECT 1").ok());
}

// The pattern must match the whole capture, so the successful SELECT 1 may add nothing at the
// default level; the failure's entry starts with "\r\n" and a timestamp, and its location names
// this test file.
TEST(SQLiteAccessTest, DefaultLogReportsFailuresOnStandardOutput) {
  TempDir dir;
  Capture out(1);
  {
    std::ofstream(dir / "b.db").close();
    auto opened = sqldb::Open(sqldb::Dialect::SQLite, dir / "b.db");
    ASSERT_FALSE(opened.err);
    EXPECT_TRUE(opened.db->Raw("SELECT 1").ok());
    EXPECT_FALSE(opened.db->Raw("SELECT * FROM missing_table").ok());
  }
  // The capture is read only after the block has destroyed the database handle.
  const std::string text = out.Take();
  const std::regex entry(
      "\r\n\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} \\S*sqldb_test\\.cpp:\\d+ no such table: missing_table\n"
      "\\[\\d+\\.\\d{3}ms\\] \\[rows:-\\] SELECT \\* FROM missing_table\n");
  EXPECT_TRUE(std::regex_match(text, entry)) << text;
}

// Open reports the error yet still returns a database object whose statements fail; the error is
// echoed on standard output after a fixed lead text, and neither the file nor its folders are
// created.
TEST(SQLiteAccessTest, UnopenablePathFailsAndEveryStatementFails) {
  TempDir dir;
  // A missing file is not created, in an existing folder or not.
  for (const std::string missing : {"x.db", "no/such/dir/x.db"}) {
    SCOPED_TRACE(missing);
    Capture out(1);
    auto opened = sqldb::Open(sqldb::Dialect::SQLite, dir / missing);
    ASSERT_TRUE(opened.err);
    ASSERT_TRUE(opened.db);
    EXPECT_FALSE(opened.db->Raw("SELECT 1").ok());
    EXPECT_THAT(out.Take(), HasSubstr("failed to initialize database, got error " + opened.err.Message()));
    EXPECT_FALSE(std::filesystem::exists(dir / missing));
  }
}

}  // namespace
}  // namespace mg::readerstest
