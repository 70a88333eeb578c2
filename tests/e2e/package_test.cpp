// The generated package from inputs a new user meets: an SQLite file on
// which ANALYZE ran, an output folder whose name is no Go identifier, and
// names, tag values, comments and CREATE text that hold terminal and
// bidirectional controls or lone carriage returns. Each over real runs of the
// binary against real SQLite files and the test MariaDB server, and each
// package through the real go tool (go build, go vet, go list).
#include <re2/re2.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/run.h"
#include "shared/tools/utf8.h"
#include "support/files.h"
#include "support/gotool.h"
#include "support/process.h"
#include "support/sqlite.h"

namespace mg::e2e {
namespace {
namespace fs = std::filesystem;
using testsupport::ListFiles;
using testsupport::ReadFile;
using testsupport::TempDir;

// A folder for one run of the binary.
fs::path Work(const TempDir& tmp, const std::string& name) {
  const fs::path work = fs::path(tmp.path()) / name;
  fs::create_directories(work);
  return work;
}

// The package clause's name of every Go file in `dir`.
std::vector<std::string> PackageClauses(const fs::path& dir) {
  static const RE2 clause("(?m)^package\\s+(\\S+)");
  std::vector<std::string> out;
  for (const std::string& f : ListFiles(dir)) {
    if (!f.ends_with(".go")) continue;
    std::string name;
    EXPECT_TRUE(RE2::PartialMatch(ReadFile(dir / f), clause, &name)) << f;
    out.push_back(name);
  }
  return out;
}

TEST(Package, SQLiteFileAfterAnalyzeGivesTheUsersTablesOnly) {
  TempDir tmp("mg-package");
  const fs::path work = Work(tmp, "work");
  MakeSQLite(work / "shop.db",
             "CREATE TABLE item (id integer PRIMARY KEY AUTOINCREMENT, sku text NOT NULL);\n"
             "CREATE INDEX item_sku ON item (sku);\n"
             "INSERT INTO item (sku) VALUES ('a'), ('b'), ('b');\n"
             "ANALYZE;\n");
  EXPECT_EQ(std::vector<std::string>{"shop.db"}, RunModelgen(work, "db_info:\n  host: ./shop.db\n  type: 1\n"));
  ExpectWholePackage(work / "model", {"gen\\.base\\.go", "shop\\.gen\\.item\\.go", "shop\\.go"});
  EXPECT_EQ(std::string::npos, ReadFile(work / "model/shop.go").find("sqlite_")) << ReadFile(work / "model/shop.go");
}

// Output folders named as people name folders: the package clause is the
// identifier made of the name, or the name itself when it is one.
TEST(Package, OutputFolderNamesThatAreNoGoIdentifier) {
  const struct {
    std::string dir, package;
  } cases[] = {
      {"./my-models", "my_models"}, {"./123models", "X123models"}, {"./type", "type_"},
      {"./model.v2", "model_v2"},   {"./数据模型", "数据模型"},
  };
  TempDir tmp("mg-package");
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    const fs::path work = Work(tmp, std::to_string(n++));
    MakeSQLite(work / "shop.db", "CREATE TABLE item (id integer PRIMARY KEY, sku text NOT NULL);");
    EXPECT_EQ(std::vector<std::string>{"shop.db"},
              RunModelgen(work, "db_info:\n  host: ./shop.db\n  type: 1\n", c.dir));
    const fs::path out = work / c.dir;
    EXPECT_EQ(std::vector<std::string>(3, c.package), PackageClauses(out));
    ExpectWholePackage(out, {"gen\\.base\\.go", "shop\\.gen\\.item\\.go", "shop\\.go"});
  }
}

// Where the text first holds a character that drives a terminal (a C0
// control but tab and line feed, a carriage return not followed by a line
// feed, DEL, a C1 control) or reorders an editor's view (a bidirectional
// control); "" when it holds none.
std::string FirstRawControl(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const utf8::Rune r = utf8::Decode(text, i);
    const char32_t c = r.cp;
    const bool lineEnd = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    const bool control = (c < 0x20 && c != '\t' && c != '\n' && !lineEnd) || (c >= 0x7F && c <= 0x9F);
    const bool bidi = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
                      c == 0x200F || c == 0x061C;
    if (r.valid && (control || bidi)) return "U+" + std::to_string(static_cast<unsigned>(c)) + " at byte " +
                                             std::to_string(i);
    i += r.len;
  }
  return "";
}

// The hostile text of the comments below, and how each generated comment
// shows it.
const std::string kHostile = "\x1b]0;pwned\x07 \x1b[2J del\x7f c1\xc2\x9b" "31m evil\u202etxt.exe \u2066x\u2069 \u200f";
const std::string kShown = "\\x1b]0;pwned\\x07 \\x1b[2J del\\x7f c1\\xc2\\x9b31m evil\\u202etxt.exe \\u2066x\\u2069 \\u200f";

// The Go files of `dir` as the tool wrote them: none holds a raw control or
// a carriage return that ends no line. Returns their text, joined.
std::string ExpectNoRawControl(const fs::path& dir) {
  std::string all;
  for (const std::string& f : ListFiles(dir)) {
    if (!f.ends_with(".go")) continue;
    const std::string text = ReadFile(dir / f);
    EXPECT_EQ("", FirstRawControl(text)) << f << "\n" << text;
    all += text;
  }
  return all;
}

// No generated file holds a raw control; they show the hostile text
// visibly and keep an ordinary Chinese comment as it is.
void ExpectCommentsShown(const fs::path& dir, const std::string& chinese) {
  const std::string all = ExpectNoRawControl(dir);
  EXPECT_NE(std::string::npos, all.find(kShown)) << all;
  EXPECT_NE(std::string::npos, all.find(chinese)) << all;
}

TEST(Package, SQLiteCreateTextShowsControlsVisibly) {
  TempDir tmp("mg-package");
  const fs::path work = Work(tmp, "work");
  MakeSQLite(work / "shop.db", "CREATE TABLE note (\n  id integer PRIMARY KEY, -- " + kHostile +
                                   "\n  body text /* 正文，中文注释 */\n);");
  EXPECT_EQ(std::vector<std::string>{"shop.db"},
            RunModelgen(work, "db_info:\n  host: ./shop.db\n  type: 1\nis_out_sql: true\n"));
  ExpectCommentsShown(work / "model", "/* 正文，中文注释 * /");
  ExpectWholePackage(work / "model", {"gen\\.base\\.go", "shop\\.gen\\.note\\.go", "shop\\.go"});
}

// Table and column comments, in the model file, the CREATE text and the
// data-access files' doc comments (a column's comment, and the referenced
// table's comment at a relation).
TEST(Package, MySQLCommentsShowControlsVisibly) {
  const ServerRun run("comments_" + std::to_string(getpid()),
                      "CREATE TABLE owner (id int PRIMARY KEY, name varchar(20) COMMENT '姓名') "
                      "DEFAULT CHARSET=utf8mb4 COMMENT='" + kHostile + "';\n"
                      "CREATE TABLE pet (id int PRIMARY KEY, owner_id int COMMENT '" + kHostile + "',\n"
                      "  FOREIGN KEY (owner_id) REFERENCES owner (id)) DEFAULT CHARSET=utf8mb4 COMMENT='宠物';\n",
                      "is_out_sql: true\nis_foreign_key: true\n");
  EXPECT_EQ(std::vector<std::string>{}, run.elsewhere);
  const fs::path dir = run.work / "model";
  ExpectCommentsShown(dir, "宠物");
  EXPECT_NE(std::string::npos, ReadFile(dir / (run.mysql.db + ".go")).find("姓名"));
  ExpectWholePackage(dir, {"\\Q" + run.mysql.db + ".gen.owner.go\\E", "\\Q" + run.mysql.db + ".gen.pet.go\\E",
                           "\\Q" + run.mysql.db + ".go\\E", "gen\\.base\\.go"});
}

// What Go itself reads back from the package in `dir` (tests/e2e/readback):
// "literals" (strconv.Unquote of every string literal), "gorm" and "json"
// (reflect's lookup of those keys in every struct tag).
nlohmann::json ReadBack(const fs::path& dir, const fs::path& work) {
  const auto [status, out] = testsupport::Shell(testsupport::GoShell(work.string()) + "go run '" MG_SOURCE_DIR
                                                "/tests/e2e/readback/main.go' '" + dir.string() + "'");
  EXPECT_EQ(0, status) << out;
  return status == 0 ? nlohmann::json::parse(out) : nlohmann::json::object();
}

// Whether one of `values` holds `part`.
bool AnyHolds(const nlohmann::json& values, const std::string& part) {
  for (const auto& v : values) {
    if (v.get<std::string>().find(part) != std::string::npos) return true;
  }
  return false;
}

// Table and column names, an index name and a "[@gorm ...]" comment tag that
// hold C1 and bidirectional controls, and comments holding controls and a
// lone CR, read from the test server by a run without the formatters. The
// string literals and tag values show the controls as strconv.Quote writes
// them, the comments as the console does, and Go reads the literals and tags
// back as the very names and values.
TEST(Package, MySQLNamesWithControlsBecomeEscapesGoReadsBack) {
  const std::string owner = "d\x7f" "e\xc2\x9b" "31m";          // DEL, CSI
  const std::string column = "c\xc2\x85ol\u202e";                // NEL, right-to-left override
  const std::string index = "ix\u200f";                          // right-to-left mark
  const std::string pet = "pet\u2067";                           // right-to-left isolate
  const std::string ownerId = "own\xc2\x9f" "er";                // APC
  const std::string tagValue = "default:a\xc2\x9b" "b\u2066c\u2069";
  const ServerRun run("controls_" + std::to_string(getpid()),
                      "CREATE TABLE `" + owner + "` (id int PRIMARY KEY, `" + column +
                          "` varchar(20) COMMENT '[@gorm " + tagValue + "] tagged\\rEVIL', KEY `" + index + "` (`" +
                          column + "`)) DEFAULT CHARSET=utf8mb4 COMMENT='owners\\r\\nsecond \x1b[2J line';\n"
                          "CREATE TABLE `" + pet + "` (id int PRIMARY KEY, `" + ownerId + "` int,\n"
                          "  FOREIGN KEY (`" + ownerId + "`) REFERENCES `" + owner +
                          "` (id)) DEFAULT CHARSET=utf8mb4;\n",
                      "is_out_sql: true\nis_foreign_key: true\nis_web_tag: true\nis_table_name: true\n",
                      false);
  EXPECT_EQ(std::vector<std::string>{}, run.elsewhere);
  const fs::path dir = run.work / "model";
  const std::string all = ExpectNoRawControl(dir);
  for (const char* shown : {
           "\"d\\x7fe\\u009b31m\"",                 // TableName, db.Table, relation loads
           "\"c\\u0085ol\\u202e\"",                 // the column-name variable, With...
           "\"`c\\u0085ol\\u202e` = ?\"",            // a condition
           "\"pet\\u2067\"",
           "default:a\\u009bb\\u2066c\\u2069\"",    // the comment tag's value in the tag
           "index:ix\\u200f;column:c\\u0085ol\\u202e;",
           " tagged\\rEVIL",                        // a lone CR in a comment
           " owners\r\n// second \\x1b[2J line",    // CR LF: one line break
       }) {
    EXPECT_NE(std::string::npos, all.find(shown)) << shown << "\n" << all;
  }
  ExpectWholePackage(dir, {"\\Q" + run.mysql.db + ".gen.d_e_31m.go\\E", "\\Q" + run.mysql.db + ".gen.pet_.go\\E",
                           "\\Q" + run.mysql.db + ".go\\E", "gen\\.base\\.go"});

  const nlohmann::json back = ReadBack(dir, run.work);
  for (const std::string& literal : {owner, column, pet, ownerId, "`" + column + "` = ?", "`" + ownerId + "` = ?"}) {
    EXPECT_THAT(back["literals"], testing::Contains(literal)) << literal;
  }
  for (const std::string& setting :
       {"index:" + index + ";column:" + column + ";type:varchar(20);" + tagValue, "column:" + ownerId + ";"}) {
    EXPECT_TRUE(AnyHolds(back["gorm"], setting)) << setting << "\n" << back.dump();
  }
}

// CREATE text of an SQLite file that holds lone CRs, and a column name with
// one, in a run without the formatters (gofmt would drop the CRs of a
// comment): each lone CR is shown as \r; CR LF line ends stay line ends.
TEST(Package, SQLiteLoneCarriageReturnsAreShown) {
  TempDir tmp("mg-package");
  const fs::path work = Work(tmp, "work");
  testsupport::MakeSqlite((work / "shop.db").string(),
                          "CREATE TABLE note (\r\n  id integer PRIMARY KEY, -- safe\rEVIL\r\n  \"a\rb\" text\r\n);");
  EXPECT_EQ(std::vector<std::string>{"shop.db"},
            RunModelgen(work, "db_info:\n  host: ./shop.db\n  type: 1\nis_out_sql: true\n", "./model", {}, nullptr, false));
  const std::string all = ExpectNoRawControl(work / "model");
  EXPECT_NE(std::string::npos,
            all.find("CREATE TABLE note (\r\n  id integer PRIMARY KEY, -- safe\\rEVIL\r\n  \"a\\rb\" text\r\n)\t"))
      << all;
  EXPECT_NE(std::string::npos, all.find(" a\\rb获取")) << all;  // the column's name in a doc comment
  ExpectWholePackage(work / "model", {"gen\\.base\\.go", "shop\\.gen\\.note\\.go", "shop\\.go"});
  const nlohmann::json back = ReadBack(work / "model", work);
  EXPECT_THAT(back["literals"], testing::Contains("a\rb"));
  EXPECT_TRUE(AnyHolds(back["gorm"], "column:a\rb;type:text")) << back.dump();
}

}  // namespace
}  // namespace mg::e2e
