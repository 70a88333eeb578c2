// The database handle and the MySQL schema reader against the real MariaDB
// test server. Each test case works in a database of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>

#include "data/config/config.h"
#include "data/config/dev.h"
#include "data/view/model/genmysql/genmysql.h"
#include "platform/sqldb/sqldb.h"
#include "readers/support.h"
#include "shared/ormhandle/ormhandle.h"

namespace mg::readerstest {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Matches the start of one filed entry: the CR LF that opens it, then the date and time and a
// blank. Only the start of the searched text can match, because the regex is not multiline.
const std::regex kLogEntryStart("^\r\n\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} ");

// Splits at '\n' only, so a CR stays at the end of its line. A final newline adds no empty
// element: "a\r\nb\n" gives {"a\r", "b"}, "x\n" gives {"x"} and "" gives {}. The one-error-line
// check relies on this. An empty line inside the text is kept: "x\n\n" gives {"x", ""}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    // The last line may lack a newline: it then runs to the end of the text.
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return out;
}

// A loopback port that nothing listens on (bound, then released).
int ClosedPort() {
  // Binding to port 0 makes the kernel pick a free loopback port. getsockname reads that choice
  // back, and close gives the port up without anything ever listening on it, so a connection to it
  // is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  // sin_port is in network byte order, so it is converted before it is returned as a plain number.
  return ntohs(addr.sin_port);
}

// Each test gets its own database, named after the test. The settings and development mode go back
// to their defaults both before and after each test, so a setting one test changes (foreign keys,
// out-SQL, tag kind, prefix) never reaches the next.
class MySQLReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config::ResetForTest();
    dev::OnSetDev(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    db_ = std::make_unique<TestDatabase>(info->name());
    db_->Configure();
  }
  void TearDown() override {
    // The database handle is released first, before the settings are reset to their defaults.
    db_.reset();
    config::ResetForTest();
    dev::OnSetDev(false);
  }

  // A read that must succeed.
  model::DBInfo Read() {
    // GenModel yields no value when the read fails. The failure is recorded and an empty DBInfo is
    // returned, so the test's later checks fail instead of the test crashing on value().
    std::optional<model::DBInfo> info = genmysql::MySQLModel.GenModel();
    EXPECT_TRUE(info.has_value()) << "the read failed";
    return info.value_or(model::DBInfo{});
  }

  std::unique_ptr<TestDatabase> db_;
};

// Covers every kind of key in one table. The primary key spans a and b, u and v are unique keys
// over one and two columns, i and ia are plain indexes, and ft is a fulltext key. The second table
// declares its keys inline on single columns.
TEST_F(MySQLReaderTest, KeyKindsAndMultiFlags) {
  db_->Exec(
      "CREATE TABLE k (a INT NOT NULL, b INT NOT NULL, c INT, d INT, e INT, f INT, g TEXT,"
      " PRIMARY KEY (a, b), UNIQUE KEY u (c), UNIQUE KEY v (d, e), KEY i (f), KEY ia (a), FULLTEXT KEY ft (g))");
  db_->Exec("CREATE TABLE single (id BIGINT NOT NULL PRIMARY KEY, code VARCHAR(8) NOT NULL UNIQUE)");
  Capture out(1);
  const auto info = Read();
  // A successful read prints nothing on standard output.
  EXPECT_THAT(out.Take(), IsEmpty());
  EXPECT_EQ(info.DbName, db_->name());
  EXPECT_EQ(info.PackageName, "model");
  // Tables come back sorted by name: "k" before "single".
  ASSERT_THAT(TableNames(info), ElementsAre("k", "single"));

  const auto& k = info.TabList[0];
  ASSERT_THAT(ColumnNames(k), ElementsAre("a", "b", "c", "d", "e", "f", "g"));
  // Each entry reads "number/single-or-multi/key name/index type". It lists, column by column from
  // a to g, every key the column belongs to. The primary key shows with an empty name. The
  // two-column primary key shows as multi, while the one-column primary key of single shows as
  // single.
  const std::vector<std::vector<std::string>> want = {
      {"1/multi//BTREE", "3/multi/ia/BTREE"},  // primary and a plain index, in listing order
      {"1/multi//BTREE"},
      {"2/single/u/BTREE"},
      {"4/multi/v/BTREE"},
      {"4/multi/v/BTREE"},
      {"3/multi/i/BTREE"},
      {"3/multi/ft/FULLTEXT"},
  };
  // The column name is streamed with each failure so that a mismatch points at its column.
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(Memberships(k.Em[i]), want[i]) << k.Em[i].Name;
  // The server reports INT with its display width, "int(11)", and later BIGINT as "bigint(20)".
  EXPECT_EQ(k.Em[0].Type, "int(11)");
  EXPECT_EQ(k.Em[6].Type, "text");
  EXPECT_FALSE(k.Em[0].IsNull);
  EXPECT_TRUE(k.Em[2].IsNull);

  const auto& single = info.TabList[1];
  EXPECT_EQ(single.Em[0].Type, "bigint(20)");
  EXPECT_THAT(Memberships(single.Em[0]), ElementsAre("1/single//BTREE"));
  EXPECT_THAT(Memberships(single.Em[1]), ElementsAre("2/single/code/BTREE"));
  // A run without failures files nothing.
  EXPECT_THAT(ErrorRecords("sql", db_->name()), IsEmpty());
}

// Three tables: post has the ORM's base-model columns exactly, mixed has the same columns in other
// letter cases, and part has only two of the four time columns. With the ORM tag kind, only post
// folds. A second read with the "db" tag kind folds nothing.
TEST_F(MySQLReaderTest, BaseModelFoldWithMixedCaseNamesAndTagKind) {
  const std::string gormShape =
      " BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, {} DATETIME(3) NULL, {} DATETIME(3) NULL,"
      " {} DATETIME(3) NULL COMMENT '[@fk x.y]', name VARCHAR(10) COMMENT 'title', KEY idx_{}_deleted_at ({})";
  // The five placeholders are filled in order: the three time column names, then the table name
  // inside the index name idx_<table>_deleted_at, then the indexed column.
  db_->Exec("CREATE TABLE post (id" +
            fmt::format(fmt::runtime(gormShape), "created_at", "updated_at", "deleted_at", "post", "deleted_at") + ")");
  // gorm's migrator finds columns by their exact names: these stay fields.
  db_->Exec("CREATE TABLE mixed (ID" +
            fmt::format(fmt::runtime(gormShape), "Created_At", "updated_at", "DELETED_AT", "mixed", "DELETED_AT") + ")");
  db_->Exec("CREATE TABLE part (id INT NOT NULL PRIMARY KEY, created_at DATETIME, updated_at DATETIME)");
  Capture err(2);
  auto info = Read();
  // The folded columns' comments are never looked at.
  EXPECT_THAT(err.Take(), Not(HasSubstr("get one foreign key:(deleted_at)")));
  const auto* post = FindTable(info, "post");
  ASSERT_NE(post, nullptr);
  ASSERT_EQ(post->Em.size(), 2u);
  // The four folded columns become one field with no name and type gorm.Model. The primary key and
  // the deleted_at index go with it, so its index list is empty.
  EXPECT_EQ(post->Em[0].Name, "");
  EXPECT_EQ(post->Em[0].Type, "gorm.Model");
  EXPECT_FALSE(post->Em[0].IsNull);
  EXPECT_THAT(post->Em[0].Index, IsEmpty());
  EXPECT_EQ(post->Em[1].Name, "name");
  EXPECT_EQ(post->Em[1].Notes, "title");
  EXPECT_THAT(post->Em[1].Index, IsEmpty());
  const auto* mixed = FindTable(info, "mixed");
  ASSERT_NE(mixed, nullptr);
  EXPECT_THAT(ColumnNames(*mixed), ElementsAre("ID", "Created_At", "updated_at", "DELETED_AT", "name"));
  // mixed keeps DELETED_AT as a soft-delete field, and reads its comment's foreign key like any
  // other column.
  EXPECT_TRUE(mixed->Em[3].SoftDelete);
  EXPECT_THAT(ForeignKeys(mixed->Em[3]), ElementsAre("x.y"));
  EXPECT_THAT(ColumnNames(*FindTable(info, "part")), ElementsAre("id", "created_at", "updated_at"));
  EXPECT_THAT(Memberships(FindTable(info, "part")->Em[0]), ElementsAre("1/single//BTREE"));

  // The "db" tag kind is set on the same database without recreating it. post now keeps all five
  // columns, deleted_at is no soft delete, and the comment's foreign key is read.
  config::SetDBTag("db");
  info = Read();
  post = FindTable(info, "post");
  ASSERT_NE(post, nullptr);
  EXPECT_THAT(ColumnNames(*post), ElementsAre("id", "created_at", "updated_at", "deleted_at", "name"));
  EXPECT_THAT(ForeignKeys(post->Em[3]), ElementsAre("x.y"));
  EXPECT_FALSE(post->Em[3].SoftDelete);
  EXPECT_THAT(Memberships(post->Em[0]), ElementsAre("1/single//BTREE"));
}

// A comment may open with [@gorm ...] and [@fk table.column] tags. The rest becomes the column's
// notes. Defaults and the server's type names are also checked, one expectation per column, c1 to
// c14.
TEST_F(MySQLReaderTest, CommentTagsDefaultsAndTypes) {
  db_->Exec(
      "CREATE TABLE t ("
      " c1 VARCHAR(32) COMMENT '[@gorm size:32]user name',"
      " c2 INT COMMENT '[@fk user.id]owner',"
      " c3 INT COMMENT '[@fk user.id][@gorm size:32]x',"
      " c4 INT COMMENT '[@gorm a] [@fk u.id]',"
      " c5 INT NOT NULL DEFAULT 0 COMMENT '[@gorm size:32]',"
      " c6 VARCHAR(10) NOT NULL DEFAULT '' COMMENT '[@gorm size:32]',"
      " c7 INT NULL DEFAULT NULL COMMENT '[@gorm size:32]',"
      " c8 INT COMMENT '[@fk user]y',"
      " c9 VARCHAR(10) DEFAULT 'it''s \"q\"' COMMENT 'caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87',"
      " c10 INT(10) UNSIGNED NOT NULL, c11 TINYINT(1), c12 ENUM('a','b'), c13 JSON, c14 DECIMAL(10,2)"
      ") COMMENT 'the t table'");
  Capture err(2);
  const auto info = Read();
  const std::string log = err.Take();
  ASSERT_THAT(TableNames(info), ElementsAre("t"));
  const auto& t = info.TabList[0];
  EXPECT_EQ(t.Notes, "the t table");
  // One row per column: notes, gorm tag text (Tavik), foreign keys, type as the server reports it,
  // and nullability.
  struct Want {
    std::string notes, tavik;
    std::vector<std::string> fks;
    std::string type;
    bool null;
  };
  // Rules these rows show. Tags are read only where they follow each other directly: c4's tag
  // after a blank stays in the notes. A non-NULL default (c5, c6) gives "default:..." in place of
  // the comment's gorm tag, while DEFAULT NULL (c7) keeps it. [@fk user] with no dot (c8) gives no
  // foreign key. The server reports JSON as longtext.
  const std::vector<Want> want = {
      {"user name", "size:32", {}, "varchar(32)", true},
      {"owner", "", {"user.id"}, "int(11)", true},
      {"x", "size:32", {"user.id"}, "int(11)", true},
      {" [@fk u.id]", "a", {}, "int(11)", true},
      {"", "default:0", {}, "int(11)", false},
      {"", "default:''", {}, "varchar(10)", false},
      {"", "size:32", {}, "int(11)", true},
      {"y", "", {}, "int(11)", true},
      {"caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87", "default:it's \"q\"", {}, "varchar(10)", true},
      {"", "", {}, "int(10) unsigned", false},
      {"", "", {}, "tinyint(1)", true},
      {"", "", {}, "enum('a','b')", true},
      {"", "", {}, "longtext", true},
      {"", "", {}, "decimal(10,2)", true},
  };
  // Asserted first, so that the loop never indexes past the end of Em.
  ASSERT_EQ(t.Em.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const auto& c = t.Em[i];
    EXPECT_EQ(c.Name, "c" + std::to_string(i + 1));
    EXPECT_EQ(c.Notes, want[i].notes) << c.Name;
    EXPECT_EQ(c.Tavik, want[i].tavik) << c.Name;
    EXPECT_EQ(ForeignKeys(c), want[i].fks) << c.Name;
    EXPECT_EQ(c.Type, want[i].type) << c.Name;
    EXPECT_EQ(c.IsNull, want[i].null) << c.Name;
  }
  // Each tag taken from a comment is logged, the malformed foreign key of c8 included.
  EXPECT_THAT(log, AllOf(HasSubstr(" get one gorm tag:(c1) ==> (size:32)\n"),
                         HasSubstr(" get one foreign key:(c8) ==> (user)\n")));
}

TEST_F(MySQLReaderTest, DefaultsStayOneOrmTagSetting) {
  // The ORM ends a tag setting at ";" unless "\" stands before it: every ";"
  // of a default gets its "\". A comment tag is the user's own text and stays
  // as written.
  db_->Exec(
      "CREATE TABLE t (a VARCHAR(9) DEFAULT 'a;b', b VARCHAR(9) DEFAULT 'x\\\\;y', c VARCHAR(9) DEFAULT 'C:\\\\',"
      " d VARCHAR(9) DEFAULT ';', e INT COMMENT '[@gorm size:9;default:1]')");
  const auto info = Read();
  ASSERT_THAT(TableNames(info), ElementsAre("t"));
  std::vector<std::string> tavik;
  for (const auto& c : info.TabList[0].Em) tavik.push_back(c.Tavik);
  EXPECT_THAT(tavik, ElementsAre("default:a\\;b", "default:x\\\\;y", "default:C:\\", "default:\\;", "size:9;default:1"));
}

TEST_F(MySQLReaderTest, ForeignKeysFromTagsAndConstraints) {
  // Two tables to refer to: orders points user_id at user by constraint, and owner at account by
  // comment tag and at user by constraint.
  db_->Exec("CREATE TABLE user (id INT NOT NULL PRIMARY KEY)");
  db_->Exec("CREATE TABLE account (uid INT NOT NULL PRIMARY KEY)");
  db_->Exec(
      "CREATE TABLE orders (id INT NOT NULL PRIMARY KEY, user_id INT, owner INT COMMENT '[@fk account.uid]who',"
      " CONSTRAINT fk_user FOREIGN KEY (user_id) REFERENCES user (id),"
      " CONSTRAINT fk_owner FOREIGN KEY (owner) REFERENCES user (id))");
  auto info = Read();
  const auto* orders = FindTable(info, "orders");
  ASSERT_NE(orders, nullptr);
  EXPECT_THAT(ForeignKeys(orders->Em[1]), ElementsAre("user.id"));
  // A column with both sources lists the comment tag's key before the constraint's.
  EXPECT_THAT(ForeignKeys(orders->Em[2]), ElementsAre("account.uid", "user.id"));  // tag first
  EXPECT_EQ(orders->Em[2].Notes, "who");
  // The constraints' own keys show as plain indexes.
  EXPECT_THAT(Memberships(orders->Em[1]), ElementsAre("3/multi/fk_user/BTREE"));

  // With foreign keys off, keys from constraints are no longer read, but keys from comment tags
  // still are.
  config::SetForeignKey(false);
  info = Read();
  orders = FindTable(info, "orders");
  EXPECT_THAT(ForeignKeys(orders->Em[1]), IsEmpty());
  EXPECT_THAT(ForeignKeys(orders->Em[2]), ElementsAre("account.uid"));
}

// Relations are made per column: a foreign key over several columns would
// give one relation per column, each joined on its column alone (projects of
// other tenants). It gives none and a warning; one-column constraints and
// comment tags stay.
TEST_F(MySQLReaderTest, ForeignKeyOverSeveralColumnsGivesNoRelation) {
  // projects has a two-column primary key, so a foreign key into it needs both columns. uq_title
  // gives the comment tag on memberships.title a unique column to point at.
  db_->Exec("CREATE TABLE tenants (id INT NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL)");
  db_->Exec(
      "CREATE TABLE projects (tenant_id INT NOT NULL, id INT NOT NULL, title VARCHAR(20) NOT NULL,"
      " PRIMARY KEY (tenant_id, id), UNIQUE KEY uq_title (title))");
  db_->Exec(
      "CREATE TABLE memberships (id INT NOT NULL PRIMARY KEY, tenant_id INT NOT NULL, project_id INT NOT NULL,"
      " title VARCHAR(20) COMMENT '[@fk projects.title]',"
      " CONSTRAINT fk_m_project FOREIGN KEY (tenant_id, project_id) REFERENCES projects (tenant_id, id),"
      " CONSTRAINT fk_m_tenant FOREIGN KEY (tenant_id) REFERENCES tenants (id))");
  // IsOutFunc is on so that the per-table .gen.<table>.go files are generated too. The last check
  // reads one of them.
  config::Raw().IsOutFunc = true;
  const auto info = Read();
  const auto* m = FindTable(info, "memberships");
  ASSERT_NE(m, nullptr);
  ASSERT_THAT(ColumnNames(*m), ElementsAre("id", "tenant_id", "project_id", "title"));
  // tenant_id keeps its one-column constraint, project_id gets nothing, and title keeps its
  // comment tag.
  EXPECT_THAT(ForeignKeys(m->Em[1]), ElementsAre("tenants.id"));
  EXPECT_THAT(ForeignKeys(m->Em[2]), IsEmpty());
  EXPECT_THAT(ForeignKeys(m->Em[3]), ElementsAre("projects.title"));
  const std::string warning =
      "table \"memberships\": foreign key \"fk_m_project\" (\"tenant_id\", \"project_id\") references table "
      "\"projects\" over several columns: no relation field made";
  // The warning is on the read's result and again in the generator's warnings. It names the
  // constraint, both columns and the referenced table.
  EXPECT_THAT(info.Warnings, ElementsAre(warning));

  const Generated out = GenerateAndCheckGo(info);
  EXPECT_THAT(out.warnings, ElementsAre(warning));
  const std::string& model = out.files.at(db_->name() + ".go");
  // The relation fields of the model file, named after the database, keep only the one-column
  // keys. No tag joins on project_id or refers to tenant_id.
  EXPECT_THAT(model, HasSubstr("`gorm:\"foreignKey:tenant_id;references:id;belongsTo\"`"));
  EXPECT_THAT(model, HasSubstr("`gorm:\"foreignKey:title;references:title;belongsTo\"`"));
  EXPECT_THAT(model, Not(HasSubstr("foreignKey:project_id")));
  EXPECT_THAT(model, Not(HasSubstr("references:tenant_id")));
  // The manager file of memberships has no join condition built from project_id.
  EXPECT_THAT(out.files.at(db_->name() + ".gen.memberships.go"), Not(HasSubstr("project_id = projects")));
}

// A foreign key keeps the database of the table it refers to. One into
// another database makes no relation, though this one has a table of the
// same name: that is another table with other rows.
TEST_F(MySQLReaderTest, ForeignKeyIntoAnotherDatabaseGivesNoRelation) {
  // A second database of the test's own. Its customer table has the same name as this database's
  // customer table.
  TestDatabase other("other");
  other.Exec("CREATE TABLE customer (id INT NOT NULL PRIMARY KEY)");
  // Its drop at the end leaves the key of xref dangling.
  other.Exec("SET foreign_key_checks = 0");
  db_->Exec("CREATE TABLE customer (id INT NOT NULL PRIMARY KEY)");
  // cust_id refers to the other database by its quoted name, and local_id to this database's
  // customer.
  db_->Exec("CREATE TABLE xref (id INT NOT NULL PRIMARY KEY, cust_id INT, local_id INT,"
            " FOREIGN KEY (cust_id) REFERENCES " + sqldb::QuoteMySQLIdentifier(other.name()) + ".customer (id),"
            " FOREIGN KEY (local_id) REFERENCES customer (id))");
  config::Raw().IsOutFunc = true;
  const auto info = Read();
  const auto* xref = FindTable(info, "xref");
  ASSERT_NE(xref, nullptr);
  ASSERT_THAT(ColumnNames(*xref), ElementsAre("id", "cust_id", "local_id"));
  // Both keys read as "customer.id". Only their Schema field, checked next, tells the two
  // databases apart.
  ASSERT_THAT(ForeignKeys(xref->Em[1]), ElementsAre("customer.id"));
  ASSERT_THAT(ForeignKeys(xref->Em[2]), ElementsAre("customer.id"));
  EXPECT_EQ(other.name(), xref->Em[1].ForeignKeyList[0].Schema);
  EXPECT_EQ(db_->name(), xref->Em[2].ForeignKeyList[0].Schema);

  const Generated out = GenerateAndCheckGo(info);
  // Only the key into the other database is dropped, with a warning that names the database and
  // table.
  EXPECT_THAT(out.warnings, ElementsAre("table \"xref\": foreign key on column \"cust_id\" references table \"" +
                                        other.name() + ".customer\" of another database: no relation field made"));
  const std::string& model = out.files.at(db_->name() + ".go");
  EXPECT_THAT(model, HasSubstr("`gorm:\"foreignKey:local_id;references:id;belongsTo\"`"));
  EXPECT_THAT(model, Not(HasSubstr("foreignKey:cust_id")));
  const std::string& manager = out.files.at(db_->name() + ".gen.xref.go");
  // The manager file uses LocalID in its relation code and never CustID.
  EXPECT_THAT(manager, HasSubstr(".LocalID)"));
  EXPECT_THAT(manager, Not(HasSubstr(".CustID)")));
}

// Each key column's place in its key is read; the default of a binary(n)
// column comes without the zero bytes the server pads it with.
TEST_F(MySQLReaderTest, KeyPlacesAndBinaryDefaults) {
  // Two keys share site and day in different orders. b is BINARY(4) with an empty default, which
  // the server pads with zero bytes. c is BINARY(4) with 'ab', and v is VARBINARY(4), which is not
  // padded, for comparison.
  db_->Exec(
      "CREATE TABLE shift (opens_at TIME NOT NULL, site INT NOT NULL, day DATE NOT NULL,"
      " b BINARY(4) NOT NULL DEFAULT '', c BINARY(4) DEFAULT 'ab', v VARBINARY(4) DEFAULT 'ab',"
      " KEY by_day_site (day, site), UNIQUE KEY site_day_opens (site, day, opens_at))");
  const auto info = Read();
  const auto& shift = info.TabList.at(0);
  // Gives "key name/place" for every key of a column. Places start at 1.
  const auto places = [](const model::ColumnsInfo& col) {
    std::vector<std::string> out;
    for (const model::KList& k : col.Index) out.push_back(k.KeyName + "/" + std::to_string(k.Seq));
    return out;
  };
  // site is 2nd in by_day_site and 1st in site_day_opens. The order of a column's keys is not
  // checked, only their set.
  EXPECT_THAT(places(*FindColumn(shift, "opens_at")), ElementsAre("site_day_opens/3"));
  EXPECT_THAT(places(*FindColumn(shift, "site")), UnorderedElementsAre("by_day_site/2", "site_day_opens/1"));
  EXPECT_THAT(places(*FindColumn(shift, "day")), UnorderedElementsAre("by_day_site/1", "site_day_opens/2"));
  // The padded binary defaults read like the unpadded one: '' stays default:'' and 'ab' gives
  // default:ab, with no zero bytes.
  EXPECT_EQ(FindColumn(shift, "b")->Tavik, "default:''");
  EXPECT_EQ(FindColumn(shift, "c")->Tavik, "default:ab");
  EXPECT_EQ(FindColumn(shift, "v")->Tavik, "default:ab");
}

// gorm.Model stands for an unsigned integer key and three nullable times
// exactly as gorm's migrator makes them: only such columns fold, so that the
// migrator finds nothing to change. Other columns that fit keep gorm's soft
// delete as fields, deleted_at a gorm.DeletedAt.
TEST_F(MySQLReaderTest, BaseModelFoldsOnlyWhereTheColumnsFit) {
  // Plain DATETIME without fractions, as in the tables that are not shaped like the ORM's.
  const std::string times = "created_at DATETIME, updated_at DATETIME, deleted_at DATETIME NULL";
  // The exact columns and deleted_at index that the ORM's migrator makes for its base model, with
  // "more" appended for one extra key.
  const auto gormShape = [](const std::string& table, const std::string& more) {
    return "id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT, created_at DATETIME(3) NULL, updated_at DATETIME(3) NULL,"
           " deleted_at DATETIME(3) NULL, name LONGTEXT, PRIMARY KEY (id), KEY idx_" + table +
           "_deleted_at (deleted_at)" + more;
  };
  // One table per case with the result the read must give: kFold for gorm_made only, kSoftDelete
  // where the four columns are there but differ from the ORM's shape in one way, and kNoBaseModel
  // where one of them cannot be such a column at all. Examples are a char(36) key, a tinyint
  // deleted_at, a two-column key, a NOT NULL deleted_at, a TIME created_at and a unique but not
  // primary id.
  const std::vector<FoldCase> cases = {
      // What the ORM's own migration makes of its base model.
      {"gorm_made", gormShape("gorm_made", ""), kFold},
      {"widths", "id INT(11) NOT NULL PRIMARY KEY, created_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                 " updated_at DATE, deleted_at TIMESTAMP(6) NULL DEFAULT NULL, name TEXT",
       kSoftDelete},
      {"filled", "id MEDIUMINT(8) UNSIGNED ZEROFILL NOT NULL PRIMARY KEY, " + times + ", name TEXT", kSoftDelete},
      // gorm's shape but for one thing each.
      {"by_created", gormShape("by_created", ", KEY (created_at)"), kSoftDelete},
      {"unique_gone", gormShape("unique_gone", ", UNIQUE KEY (deleted_at)"), kSoftDelete},
      {"no_index", "id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, created_at DATETIME(3) NULL,"
                   " updated_at DATETIME(3) NULL, deleted_at DATETIME(3) NULL, name TEXT",
       kSoftDelete},
      {"other_index", "id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, created_at DATETIME(3) NULL,"
                      " updated_at DATETIME(3) NULL, deleted_at DATETIME(3) NULL, name TEXT, KEY gone (deleted_at)",
       kSoftDelete},
      {"no_auto", "id BIGINT UNSIGNED NOT NULL PRIMARY KEY, created_at DATETIME(3) NULL, updated_at DATETIME(3)"
                  " NULL, deleted_at DATETIME(3) NULL, name TEXT, KEY idx_no_auto_deleted_at (deleted_at)",
       kSoftDelete},
      {"signed", "id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, created_at DATETIME(3) NULL, updated_at DATETIME(3)"
                 " NULL, deleted_at DATETIME(3) NULL, name TEXT, KEY idx_signed_deleted_at (deleted_at)",
       kSoftDelete},
      {"defaulted", "id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, created_at DATETIME(3) NULL DEFAULT"
                    " CURRENT_TIMESTAMP(3), updated_at DATETIME(3) NULL, deleted_at DATETIME(3) NULL, name TEXT,"
                    " KEY idx_defaulted_deleted_at (deleted_at)",
       kSoftDelete},
      {"accounts", "id CHAR(36) NOT NULL PRIMARY KEY, " + times + ", email VARCHAR(64) NOT NULL", kNoBaseModel},
      {"events",
       "seq INT NOT NULL PRIMARY KEY, id BIGINT NOT NULL, created_at BIGINT NOT NULL, updated_at INT NOT NULL,"
       " deleted_at TINYINT(1) NOT NULL DEFAULT 0",
       kNoBaseModel},
      {"pair", "id INT NOT NULL, site INT NOT NULL, " + times + ", PRIMARY KEY (site, id)", kNoBaseModel},
      {"kept", "id INT NOT NULL PRIMARY KEY, created_at DATETIME, updated_at DATETIME, deleted_at DATETIME NOT NULL",
       kNoBaseModel},
      {"clock", "id INT NOT NULL PRIMARY KEY, created_at TIME, updated_at DATETIME, deleted_at DATETIME",
       kNoBaseModel},
      {"flag", "id TINYINT(1) NOT NULL PRIMARY KEY, " + times, kNoBaseModel},
      {"nokey", "id INT NOT NULL UNIQUE, " + times, kNoBaseModel},
  };
  for (const FoldCase& c : cases) db_->Exec("CREATE TABLE " + c.table + " (" + c.columns + ")");
  config::Raw().IsOutFunc = true;
  const auto info = Read();
  ExpectFolds(info, cases);
  // The key keeps its own type, in the record and in the data-access files.
  const auto* accounts = FindTable(info, "accounts");
  EXPECT_THAT(Memberships(accounts->Em[0]), ElementsAre("1/single//BTREE"));
  const Generated out = GenerateAndCheckGo(info);
  const std::string& model = out.files.at(db_->name() + ".go");
  // accounts keeps its char(36) key as a string field with its full tag.
  EXPECT_THAT(model, HasSubstr("ID\tstring\t`gorm:\"primaryKey;column:id;type:char(36);not null\"`"));
  // events keeps deleted_at as a plain bool, and widths keeps its timestamp(6) deleted_at as a
  // gorm.DeletedAt.
  EXPECT_THAT(model, HasSubstr("DeletedAt\tbool\t`gorm:\"column:deleted_at;type:tinyint(1);not null;default:0\"`"));
  EXPECT_THAT(model, HasSubstr("DeletedAt\tgorm.DeletedAt\t`gorm:\"column:deleted_at;type:timestamp(6)\"`"));
  // unique_gone keeps both its own unique key and the ORM-named index on deleted_at in the tag.
  EXPECT_THAT(model, HasSubstr("DeletedAt\tgorm.DeletedAt\t`gorm:\"uniqueIndex:deleted_at;"
                               "index:idx_unique_gone_deleted_at;column:deleted_at;type:datetime(3)\"`"));
  EXPECT_THAT(model, HasSubstr("CreatedAt\ttime.Time\t`gorm:\"index:created_at;column:created_at;"
                               "type:datetime(3)\"`"));
  EXPECT_THAT(out.files.at(db_->name() + ".gen.accounts.go"), HasSubstr("FetchByPrimaryKey(id string )"));
  // The folded key of gorm_made is fetched as int64, while accounts' key is fetched as a string.
  EXPECT_THAT(out.files.at(db_->name() + ".gen.gorm_made.go"), HasSubstr("FetchByPrimaryKey(id int64 )"));
  // The key on created_at alone keeps its fetch function.
  EXPECT_THAT(out.files.at(db_->name() + ".gen.by_created.go"),
              HasSubstr("FetchIndexByCreatedAt(createdAt time.Time ) (results []*ByCreated, err error)"));
}

// The base model never takes a column out of a key: where one of the four
// shares a key or index with another column, the four stay ordinary columns
// with their keys, tags and fetch functions, deleted_at a gorm.DeletedAt.
TEST_F(MySQLReaderTest, BaseModelNeverSplitsAKey) {
  // None of these tables has the ORM's deleted_at index, so each would keep the soft-delete fields
  // anyway. Each puts one of the four columns into a key with another column.
  const std::string base =
      "id INT NOT NULL PRIMARY KEY, created_at DATETIME, updated_at DATETIME, deleted_at DATETIME NULL, ";
  const std::vector<FoldCase> cases = {
      {"project", base + "tenant_id INT NOT NULL, UNIQUE KEY tenant_project (tenant_id, id)", kSoftDelete},
      {"feed", base + "owner_id INT NOT NULL, KEY owner_created (owner_id, created_at)", kSoftDelete},
      {"stamps", base + "name TEXT, KEY both_times (created_at, updated_at)", kSoftDelete},
      {"account", base + "email VARCHAR(64) NOT NULL, UNIQUE KEY email_live (email, deleted_at)", kSoftDelete},
  };
  for (const FoldCase& c : cases) db_->Exec("CREATE TABLE " + c.table + " (" + c.columns + ")");
  config::Raw().IsOutFunc = true;
  const auto info = Read();
  ExpectFolds(info, cases);
  // id stays in both its primary key and tenant_project.
  EXPECT_THAT(Memberships(*FindColumn(*FindTable(info, "project"), "id")),
              ElementsAre("1/single//BTREE", "4/multi/tenant_project/BTREE"));

  const Generated out = GenerateAndCheckGo(info);
  const std::string& model = out.files.at(db_->name() + ".go");
  // priority gives the place in the key: id is 2nd in (tenant_id, id) and tenant_id is 1st.
  EXPECT_THAT(model, HasSubstr("ID\tint\t`gorm:\"primaryKey;uniqueIndex:tenant_project,priority:2;column:id;"
                               "type:int(11);not null\"`"));
  EXPECT_THAT(model, HasSubstr("TenantID\tint\t`gorm:\"uniqueIndex:tenant_project,priority:1;column:tenant_id;"
                               "type:int(11);not null\"`"));
  EXPECT_THAT(model, HasSubstr("CreatedAt\ttime.Time\t`gorm:\"index:owner_created,priority:2;column:created_at;"
                               "type:datetime\"`"));
  EXPECT_THAT(model, HasSubstr("DeletedAt\tgorm.DeletedAt\t`gorm:\"uniqueIndex:email_live,priority:2;"
                               "column:deleted_at;type:datetime\"`"));
  EXPECT_THAT(out.files.at(db_->name() + ".gen.project.go"),
              HasSubstr("FetchUniqueIndexByTenantProject(id int ,tenantID int ) (result Project, err error)"));
  EXPECT_THAT(out.files.at(db_->name() + ".gen.feed.go"),
              HasSubstr("FetchIndexByOwnerCreated(createdAt time.Time ,ownerID int ) (results []*Feed, err error)"));
}

// gorm names the table in its soft-delete condition by its own reading of
// the name: a dot it splits at, a blank or a backquote (in the name, or in
// the prefix the managers put before it) it reads only from TableName.
// Where it cannot, the four stay plain fields; the model file does not
// depend on the prefix when no managers are written.
TEST_F(MySQLReaderTest, SoftDeleteWhereGormReadsTheTableName) {
  // The ORM's shape, with the index name left as a placeholder. GormIndexName gives the name the
  // ORM would use for that table, so only the table name differs between the four tables.
  const std::string base =
      "id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, created_at DATETIME(3) NULL,"
      " updated_at DATETIME(3) NULL, deleted_at DATETIME(3) NULL, name TEXT, KEY {} (deleted_at)";
  // Four names: a plain one, one with a blank, one with a backquote and one with a dot.
  for (const std::string table : {"plain", "gm ace", "tick`mark", "gm.dot"}) {
    db_->Exec("CREATE TABLE " + sqldb::QuoteMySQLIdentifier(table) + " (" +
              fmt::format(fmt::runtime(base), sqldb::QuoteMySQLIdentifier(model::GormIndexName(table, "deleted_at"))) +
              ")");
  }
  // Each row sets IsTableName, IsOutFunc (managers) and the table prefix, and expects a fit for
  // each of the four tables.
  struct Case {
    bool tableName, managers;
    std::string prefix;
    std::vector<model::BaseModelFit> fits;  // plain, gm ace, tick`mark, gm.dot
  };
  // Examples. With managers on, no TableName and the prefix "my shop", even plain does not fold,
  // because the prefix has a blank. With managers off and the same prefix, plain folds, because
  // only the managers use the prefix. gm.dot never folds in any row.
  const std::vector<Case> cases = {
      {false, false, "", {kFold, kNoBaseModel, kNoBaseModel, kNoBaseModel}},
      {true, false, "", {kFold, kFold, kFold, kNoBaseModel}},
      {false, true, "", {kFold, kNoBaseModel, kNoBaseModel, kNoBaseModel}},
      {true, true, "", {kFold, kFold, kFold, kNoBaseModel}},
      {false, true, "shop", {kFold, kNoBaseModel, kNoBaseModel, kNoBaseModel}},
      {true, true, "shop", {kFold, kFold, kFold, kNoBaseModel}},
      {false, true, "my shop", {kNoBaseModel, kNoBaseModel, kNoBaseModel, kNoBaseModel}},
      {true, true, "my shop", {kFold, kFold, kFold, kNoBaseModel}},
      {false, false, "my shop", {kFold, kNoBaseModel, kNoBaseModel, kNoBaseModel}},
      {true, false, "my shop", {kFold, kFold, kFold, kNoBaseModel}},
  };
  for (const Case& c : cases) {
    // The same database is read again under each row's settings. Every row sets all three, so no
    // row depends on the one before.
    config::Raw().IsTableName = c.tableName;
    config::Raw().IsOutFunc = c.managers;
    config::SetTablePrefix(c.prefix);
    SCOPED_TRACE(fmt::format("is_table_name {} managers {} prefix \"{}\"", c.tableName, c.managers, c.prefix));
    // The columns text is empty here, because the tables already exist and only the fits are
    // compared.
    ExpectFolds(Read(), {{"plain", "", c.fits[0]},
                         {"gm ace", "", c.fits[1]},
                         {"tick`mark", "", c.fits[2]},
                         {"gm.dot", "", c.fits[3]}});
  }
}

// Values the tool writes into a tag never make the ORM's index reader,
// which splits the raw tag at every ";", see an index the table lacks.
TEST_F(MySQLReaderTest, NoTagSettingMakesAnIndexTheTableLacks) {
  // a, b and c hide an index setting after a ";" in their defaults, and d hides a harmless one. e
  // has the user's own index tag. f's enum type hides a uniqueIndex. The fulltext key `ft\` has a
  // name ending in a backslash.
  db_->Exec(
      "CREATE TABLE tagged (id INT NOT NULL PRIMARY KEY,"
      " a VARCHAR(20) NOT NULL DEFAULT 'y;index:evil_b',"
      " b VARCHAR(20) NOT NULL DEFAULT 'ok;INDEX',"
      " c VARCHAR(20) NOT NULL DEFAULT 'z; \xC4\xB1ndex :q',"
      " d VARCHAR(20) NOT NULL DEFAULT 'fine;size:3',"
      " e VARCHAR(20) COMMENT '[@gorm size:20;index:mine]',"
      " f ENUM('p;uniqueIndex:evil_c','q') NOT NULL,"
      " body TEXT NOT NULL,"
      " KEY idx_a (a), FULLTEXT KEY `ft\\` (body), FULLTEXT KEY ft_ok (body))");
  const auto info = Read();
  const Generated out = GenerateAndCheckGo(info);
  const std::string& model = out.files.at(db_->name() + ".go");
  // a keeps its real index idx_a but loses its default. b, c and f lose the setting that hid an
  // index. d keeps its escaped default. e keeps the user's tag as written. body keeps only ft_ok.
  for (const char* tag : {
           "`gorm:\"index:idx_a;column:a;type:varchar(20);not null\"`",
           "`gorm:\"column:b;type:varchar(20);not null\"`",
           "`gorm:\"column:c;type:varchar(20);not null\"`",
           "`gorm:\"column:d;type:varchar(20);not null;default:fine\\\\;size:3\"`",  // no index: stays
           "`gorm:\"column:e;type:varchar(20);size:20;index:mine\"`",             // the user's own
           "`gorm:\"column:f;not null\"`",
           "`gorm:\"index:ft_ok,class:FULLTEXT;column:body;type:text;not null\"`",
       }) {
    EXPECT_THAT(model, HasSubstr(tag));
  }
  // Builds the warning text for one setting that was left out, with its reason.
  const auto left = [](const std::string& column, const std::string& setting, const std::string& reason) {
    return "table \"tagged\" column \"" + column + "\": tag setting \"" + setting + "\" left out, as " + reason;
  };
  const std::string index = "gorm's index reader would read an index the table does not have";
  const std::string release = "not every gorm v2 release reads it as written";
  // The warnings come in column order. `ft\` is dropped with a different reason, because the ORM's
  // releases differ in how they read the escaped name.
  EXPECT_THAT(out.warnings,
              ElementsAre(left("a", "default:y\\;index:evil_b", index), left("b", "default:ok\\;INDEX", index),
                          left("c", "default:z\\; \xC4\xB1ndex :q", index),
                          left("f", "type:enum('p\\;uniqueIndex:evil_c','q')", index),
                          left("body", "index:ft\\,class:FULLTEXT", release)));
}

// A view is listed among the tables with its columns and their defaults. The server gives views
// the comment "VIEW". No create text is read for a view, not even with out-SQL on.
TEST_F(MySQLReaderTest, ViewsAreListedWithoutCreateText) {
  db_->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v VARCHAR(4) DEFAULT 'x') COMMENT 'tbl'");
  db_->Exec("CREATE VIEW tv AS SELECT id, v FROM t");
  auto info = Read();
  ASSERT_THAT(TableNames(info), ElementsAre("t", "tv"));
  EXPECT_EQ(info.TabList[0].SQLBuildStr, "");  // is_out_sql off
  EXPECT_EQ(info.TabList[1].Notes, "VIEW");     // the server's comment for views
  EXPECT_THAT(ColumnNames(info.TabList[1]), ElementsAre("id", "v"));
  EXPECT_EQ(info.TabList[1].Em[1].Tavik, "default:x");

  // With out-SQL on, the table's SQLBuildStr holds the server's CREATE TABLE text, comment
  // included.
  config::SetIsOutSQL(true);
  info = Read();
  EXPECT_THAT(info.TabList[0].SQLBuildStr, StartsWith("CREATE TABLE `t` (\n  `id` int(11) NOT NULL,"));
  EXPECT_THAT(info.TabList[0].SQLBuildStr, HasSubstr("COMMENT='tbl'"));
  EXPECT_EQ(info.TabList[1].SQLBuildStr, "");
}

TEST_F(MySQLReaderTest, HostileIdentifiersAreReadExactly) {
  // Names with a backquote, both quote kinds, a blank, a backslash and non-ASCII letters. The
  // tables are made with QuoteMySQLIdentifier, and the names must come back byte for byte.
  const std::string table = "we`ird 'q\" x \xC3\xA9\\b";
  const std::string column = "c`ol 'q\" \xC3\xBC\\";
  const std::string ref = "r`e'f\"";
  db_->Exec("CREATE TABLE " + sqldb::QuoteMySQLIdentifier(ref) + " (`i d` INT NOT NULL PRIMARY KEY)");
  db_->Exec("CREATE TABLE " + sqldb::QuoteMySQLIdentifier(table) + " (" + sqldb::QuoteMySQLIdentifier(column) +
            " INT NOT NULL PRIMARY KEY COMMENT 'c''s', `n m` INT, KEY " + sqldb::QuoteMySQLIdentifier("k`'\"") +
            " (`n m`), FOREIGN KEY (`n m`) REFERENCES " + sqldb::QuoteMySQLIdentifier(ref) + " (`i d`))" +
            " COMMENT 'it''s \\\\ \"t\"'");
  config::SetIsOutSQL(true);
  Capture out(1);
  const auto info = Read();
  EXPECT_THAT(out.Take(), IsEmpty());
  // "r`e'f\"" sorts before "we`ird...", so the referenced table comes first.
  ASSERT_THAT(TableNames(info), ElementsAre(ref, table));
  const auto& t = info.TabList[1];
  EXPECT_EQ(t.Notes, "it's \\ \"t\"");
  ASSERT_THAT(ColumnNames(t), ElementsAre(column, "n m"));
  EXPECT_EQ(t.Em[0].Notes, "c's");
  EXPECT_THAT(Memberships(t.Em[0]), ElementsAre("1/single//BTREE"));
  EXPECT_THAT(Memberships(t.Em[1]), ElementsAre("3/multi/k`'\"/BTREE"));
  // The foreign key reads as referenced table "." column, blank included.
  EXPECT_THAT(ForeignKeys(t.Em[1]), ElementsAre(ref + ".i d"));
  EXPECT_THAT(t.SQLBuildStr, StartsWith("CREATE TABLE " + sqldb::QuoteMySQLIdentifier(table) + " ("));
  EXPECT_THAT(ColumnNames(info.TabList[0]), ElementsAre("i d"));
}

// A view left without its table fails the per-table statements. Outside development mode these
// failures are filed under the "sql" category and never printed, and the read still returns both
// tables.
TEST_F(MySQLReaderTest, FailedStatementsAreFiledOutsideDevelopmentMode) {
  // A view whose table is gone: its key and column listings fail.
  db_->Exec("CREATE TABLE base (a INT)");
  db_->Exec("CREATE VIEW broken AS SELECT a FROM base");
  db_->Exec("DROP TABLE base");
  db_->Exec("CREATE TABLE fine (a INT)");
  Capture out(1);
  auto info = Read();
  EXPECT_THAT(out.Take(), IsEmpty());  // only the table list's failure would be printed
  ASSERT_THAT(TableNames(info), ElementsAre("broken", "fine"));
  // The broken view is kept with no columns. The read goes on to the next table.
  EXPECT_THAT(info.TabList[0].Em, IsEmpty());
  EXPECT_THAT(ColumnNames(info.TabList[1]), ElementsAre("a"));

  const auto records = ErrorRecords("sql", db_->name());
  ASSERT_EQ(records.size(), 2u);
  // One filed record per failed statement, in the order they were sent.
  const std::vector<std::string> statements = {"SHOW KEYS FROM `broken`", "SHOW FULL COLUMNS FROM `broken`"};
  for (size_t i = 0; i < records.size(); ++i) {
    // Header line, then the entry: "\r\n" + date and time + position + error, then timing and statement.
    const size_t body = records[i].find(" \r\n") + 3;
    const std::string entry = records[i].substr(body);
    EXPECT_TRUE(std::regex_search(entry, kLogEntryStart)) << entry;
    EXPECT_THAT(entry, HasSubstr(" src/data/view/model/genmysql/genmysql.cpp:"));
    EXPECT_THAT(entry, HasSubstr("Error 1356 (HY000): View '" + db_->name() + ".broken' references invalid"));
    // The timing, "[rows:-]" for a failed statement, and the exact statement end the entry.
    EXPECT_THAT(entry, HasSubstr("ms] [rows:-] " + statements[i] + "\n"));
  }
}

// In development mode every statement is traced on standard output with its timing and row count,
// errors included, and nothing is filed.
TEST_F(MySQLReaderTest, DevelopmentModeTracesEveryStatementAndFilesNothing) {
  db_->Exec("CREATE TABLE base (a INT)");
  db_->Exec("CREATE VIEW broken AS SELECT a FROM base");
  db_->Exec("DROP TABLE base");
  dev::OnSetDev(true);
  Capture out(1);
  auto info = Read();
  const std::string text = out.Take();
  ASSERT_THAT(TableNames(info), ElementsAre("broken"));
  for (const std::string& stmt : std::vector<std::string>{
           "] show tables\n",
        "] SELECT TABLE_NAME, TABLE_COMMENT FROM information_schema.TABLES WHERE table_schema = '" + db_->name() + "'\n",
        "] SHOW KEYS FROM `broken`\n", "] SHOW FULL COLUMNS FROM `broken`\n",
        "] SELECT constraint_name AS constraint_name, table_schema AS table_schema,"}) {
    EXPECT_THAT(text, HasSubstr(stmt));
  }
  // The database holds one object, so show tables returns one row.
  EXPECT_THAT(text, HasSubstr("[rows:1] show tables"));
  EXPECT_THAT(text, HasSubstr("Error 1356 (HY000)"));
  EXPECT_THAT(ErrorRecords("sql", db_->name()), IsEmpty());
}

// The statements of a run as the development trace shows them, in order.
std::vector<std::string> TracedStatements(const std::string& trace) {
  static const std::regex kTimingLine(R"(^\[\d+\.\d{3}ms\] \[rows:[^\]]*\] (.*)$)");
  std::vector<std::string> out;
  for (const auto& line : Lines(trace)) {
    std::smatch m;
    if (std::regex_match(line, m, kTimingLine)) out.push_back(m[1]);
  }
  return out;
}

// a refers to b, so only a's foreign key query has a key to find. Two setting pairs are run:
// everything on, and everything off.
TEST_F(MySQLReaderTest, StatementsAreSentInTheirOrder) {
  db_->Exec("CREATE TABLE b (id INT NOT NULL PRIMARY KEY)");
  db_->Exec("CREATE TABLE a (x INT, y INT, FOREIGN KEY (y) REFERENCES b (id))");
  const std::string db = db_->name();
  const auto tableList = std::vector<std::string>{
      "show tables",
      "SELECT TABLE_NAME, TABLE_COMMENT FROM information_schema.TABLES WHERE table_schema = '" + db + "'"};
  // The statements sent for one table, in order: CREATE text only with out-SQL on, then keys and
  // columns, then the foreign key query only with foreign keys on.
  auto perTable = [&](const std::string& t, bool outSQL, bool fk) {
    std::vector<std::string> s;
    if (outSQL) s.push_back("SHOW CREATE TABLE `" + t + "`");
    s.push_back("SHOW KEYS FROM `" + t + "`");
    s.push_back("SHOW FULL COLUMNS FROM `" + t + "`");
    if (fk) {
      s.push_back(
          "SELECT constraint_name AS constraint_name, table_schema AS table_schema, table_name AS table_name, "
          "column_name AS column_name, referenced_table_schema AS referenced_table_schema, "
          "referenced_table_name AS referenced_table_name, referenced_column_name AS referenced_column_name "
          "FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE "
          "WHERE table_schema = '" + db + "' AND TABLE_NAME = '" + t + "' AND REFERENCED_TABLE_NAME IS NOT NULL");
    }
    return s;
  };
  dev::OnSetDev(true);
  for (const auto& [outSQL, fk] : std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}) {
    SCOPED_TRACE(std::string("is_out_sql ") + (outSQL ? "on" : "off") + ", is_foreign_key " + (fk ? "on" : "off"));
    config::SetIsOutSQL(outSQL);
    config::SetForeignKey(fk);
    Capture out(1);
    const auto info = Read();
    const std::string trace = out.Take();
    ASSERT_THAT(TableNames(info), ElementsAre("a", "b"));
    // The tables may be visited in any order; each one's statements stay together.
    std::vector<std::string> want = tableList;
    const auto sent = TracedStatements(trace);
    // The two table-list statements come first, so the third statement is the first one for a
    // table. It names `a` whether it is SHOW CREATE TABLE or SHOW KEYS.
    const bool aFirst = sent.size() > 2 && sent[2].find("`a`") != std::string::npos;
    for (const char* t : aFirst ? std::vector<const char*>{"a", "b"} : std::vector<const char*>{"b", "a"}) {
      const auto s = perTable(t, outSQL, fk);
      want.insert(want.end(), s.begin(), s.end());
    }
    EXPECT_EQ(sent, want) << trace;
    // TabList is sorted, so [0] is a and Em[1] is y, the column with the key.
    EXPECT_EQ(ForeignKeys(info.TabList[0].Em[1]), fk ? std::vector<std::string>{"b.id"} : std::vector<std::string>{});
  }
}

// Three ways to fail opening, each in a plain run and in an interface run. Each must give no
// result, exactly one error line on standard error, and one filed "err" record. The password must
// not appear in any of them.
TEST_F(MySQLReaderTest, FailedOpenIsOneMaskedErrorLineAndAFailedRead) {
  struct Case {
    std::string name;
    int port;
    std::string password;
    std::string database;
    std::string error;  // start of the client's error text
  };
  const std::string name = db_->name();
  // The wrong password holds ":" and "@", the separators of the connection string. The check for
  // "p@ss" below shows that no part of it leaks.
  const std::vector<Case> cases = {
      {"unreachable", ClosedPort(), TestServer().password, name,
       "Error 2002 (HY000): Can't connect to server on '127.0.0.1'"},
      {"wrong password", TestServer().port, "not:the@p@ss", name, "Error 1045 (28000): Access denied for user 'mgtest'@"},
      {"unknown database", TestServer().port, TestServer().password, "missing_" + name,
       "Error 1049 (42000): Unknown database 'missing_" + name + "'"},
  };
  for (const bool gui : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name + (gui ? " (interface run)" : " (plain run)"));
      config::DBInfo dbi = config::GetDBInfo();
      dbi.Port = c.port;
      dbi.Password = c.password;
      dbi.Database = c.database;
      config::SetDBInfo(dbi);
      config::SetIsGUI(gui);
      const std::string marker = db_->name();
      // Records are counted before the run, so that exactly one new record is expected from it.
      const size_t errBefore = ErrorRecords("err", marker).size();
      Capture out(1);
      Capture err(2);
      const auto info = genmysql::MySQLModel.GenModel();
      const std::string errText = err.Take();
      const std::string outText = out.Take();

      EXPECT_FALSE(info.has_value());

      // One error line, connection string without the password.
      const auto errLines = Lines(errText);
      ASSERT_EQ(errLines.size(), 1u) << errText;
      // The connection string as reported: the user followed by ":" and "@" with the password
      // taken out, then the error text from the client.
      const std::string masked = "Got error when connect database:mgtest:@tcp(127.0.0.1:" + std::to_string(c.port) +
                                 ")/" + c.database +
                                 "?charset=utf8&parseTime=True&loc=Local&interpolateParams=True: " + c.error;
      EXPECT_THAT(errLines[0], HasSubstr(masked));
      const auto records = ErrorRecords("err", marker);
      ASSERT_EQ(records.size(), errBefore + 1);
      EXPECT_THAT(records.back(), HasSubstr(masked));

      // The access layer's own report and the failed statement on standard
      // output; the reader's line (the error text alone) only in the plain run.
      EXPECT_THAT(outText, HasSubstr("[error] failed to initialize database, got error " + c.error));
      EXPECT_THAT(outText, HasSubstr("[rows:-] show tables\n"));
      bool readerLine = false;
      // Looks for a standard output line that begins with the client's error text. There must be
      // one in the plain run and none in the interface run.
      for (const auto& line : Lines(outText)) readerLine = readerLine || line.rfind(c.error, 0) == 0;
      EXPECT_EQ(readerLine, !gui) << outText;
      EXPECT_THAT(ErrorRecords("sql", marker), IsEmpty());

      // Both the whole password and its "p@ss" part must be missing from both streams and from
      // every filed record.
      for (const std::string& secret : {c.password, std::string("p@ss")}) {
        EXPECT_THAT(outText + errText, Not(HasSubstr(secret)));
        for (const auto& r : records) EXPECT_THAT(r, Not(HasSubstr(secret)));
      }
    }
  }
}

TEST_F(MySQLReaderTest, HandleFilesExactlyOneRecordPerFailedStatement) {
  const std::string marker = "missing_" + db_->name();
  // A handle that was never opened: destroying it does nothing and leaves DB() null.
  ormhandle::OrmHandle empty;
  empty.OnDestoryDB();  // never opened: nothing happens
  EXPECT_EQ(empty.DB(), nullptr);

  auto handle = ormhandle::OnInitDBOrm(config::GetMysqlConStr());
  ASSERT_NE(handle.DB(), nullptr);
  sqldb::DB* first = handle.DB();
  // Asking again with the same connection string returns the handle already open, not a second
  // one.
  EXPECT_EQ(handle.OnGetDBOrm(config::GetMysqlConStr()), first);  // opened once
  Capture out(1);
  EXPECT_TRUE(handle.DB()->Raw("SELECT 1").ok());
  // The missing table's name carries the marker, so the one record it files can be found among the
  // others.
  EXPECT_FALSE(handle.DB()->Raw("SELECT * FROM `" + marker + "`").ok());
  EXPECT_THAT(out.Take(), IsEmpty());
  const auto records = ErrorRecords("sql", marker);
  ASSERT_EQ(records.size(), 1u);
  // The header's CR LF followed directly by the entry's own opening CR LF.
  EXPECT_THAT(records[0], HasSubstr("\r\n\r\n"));  // the entry's own "\r\n" after the header
  handle.OnDestoryDB();
  EXPECT_EQ(handle.DB(), nullptr);
}

// The session must use utf8mb4 both ways, and a four-byte character must come back intact.
TEST_F(MySQLReaderTest, ConnectionUsesFourByteUTF8AndSafeBoundValues) {
  auto opened = sqldb::Open(sqldb::Dialect::MySQL, config::GetMysqlConStr());
  ASSERT_FALSE(opened.err) << opened.err.Message();
  sqldb::DB& db = *opened.db;
  auto cs = db.Raw("SELECT @@character_set_client AS c, @@character_set_results AS r, '\xF0\x9F\x98\x80' AS e");
  ASSERT_TRUE(cs.ok()) << cs.err.Message();
  EXPECT_EQ(cs.rows[0][0], "utf8mb4");
  EXPECT_EQ(cs.rows[0][1], "utf8mb4");
  EXPECT_EQ(cs.rows[0][2], "\xF0\x9F\x98\x80");

  // Values with quotes, backslashes, backquotes, a question mark and a quoted OR clause are bound
  // and must come back unchanged.
  const std::vector<std::string> values = {"it's", "a\\'b", "\"q\" `b`", "?", "x\\", "\xE4\xB8\xAD' OR '1'='1"};
  // Under NO_BACKSLASH_ESCAPES the server reads a backslash in a literal as a plain character, so
  // each value is checked under both modes.
  for (const std::string mode : {"", "NO_BACKSLASH_ESCAPES"}) {
    ASSERT_TRUE(db.Raw("SET SESSION sql_mode = ?", {mode}).ok());
    for (const auto& v : values) {
      // The '?' inside a quoted literal is not a placeholder: one value is bound, and q returns
      // the character itself.
      auto res = db.Raw("SELECT ? AS v, '?' AS q", {v});
      ASSERT_TRUE(res.ok()) << mode << " " << v << ": " << res.err.Message();
      EXPECT_EQ(res.rows[0][0], v) << mode;
      EXPECT_EQ(res.rows[0][1], "?") << mode;
    }
  }
  // SQL NULL comes back as nullopt, which stays apart from an empty string.
  auto nulls = db.Raw("SELECT NULL AS n, '' AS e");
  ASSERT_TRUE(nulls.ok());
  EXPECT_EQ(nulls.rows[0][0], std::nullopt);
  EXPECT_EQ(nulls.rows[0][1], std::optional<std::string>(""));
}

}  // namespace
}  // namespace mg::readerstest
