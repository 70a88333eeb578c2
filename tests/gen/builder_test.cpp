// The model-file builder: tags per key kind, web tags, relation fields,
// comments, simple mode, file naming, the package cache, and tag settings
// as every gorm v2 release reads them.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <ostream>

#include "data/config/config.h"
#include "data/view/model/gen.h"
#include "gen/support.h"
#include "shared/errors/fatal.h"

using namespace mg;
using gentest::Col;
using gentest::Schema;
using gentest::Tab;

namespace {

class Builder : public testing::Test {
 protected:
  void SetUp() override {
    config::ResetForTest();
    config::Raw().IsOutFunc = false;  // the data-access files have their own tests
  }
};

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) out += (i ? ";" : "") + v[i];
  return out;
}

// The fields of record type `index` (the first by default) of the schema.
std::vector<genstruct::GenElement> Fields(model::DBInfo info, size_t index = 0) {
  model::Model_ m(std::move(info));
  return m.GetPackage().Structs.at(index).Em;
}

std::string Tag(const genstruct::GenElement& e, const std::string& key) {
  auto it = e.Tags.find(key);
  return it == e.Tags.end() ? "<none>" : Join(it->second);
}

TEST_F(Builder, KeyKindsGiveOrmTagValues) {
  struct {
    Col col;
    std::string want;
  } cases[] = {
      {Col("id", "int(11)").Idx(1, false, "", "BTREE"), "primaryKey;column:id;type:int(11);not null"},
      // A unique key over one column keeps its name; without one gorm can
      // read, it is a unique constraint.
      {Col("email", "varchar(64)").Idx(2, false, "uq_email"), "uniqueIndex:uq_email;column:email;type:varchar(64);not null"},
      {Col("email", "varchar(64)").Idx(2, false, ""), "unique;column:email;type:varchar(64);not null"},
      {Col("email", "varchar(64)").Idx(2, false, "uq,email"), "unique;column:email;type:varchar(64);not null"},
      {Col("org", "int(11)").Null().Idx(3, true, "idx_org"), "index:idx_org;column:org;type:int(11)"},
      {Col("org", "int(11)").Null().Idx(3, true, ""), "index;column:org;type:int(11)"},
      {Col("body", "text").Idx(3, true, "ft_body", "FULLTEXT"), "index:ft_body,class:FULLTEXT;column:body;type:text;not null"},
      {Col("body", "text").Idx(3, true, "ft_body", "fulltext"), "index:ft_body;column:body;type:text;not null"},
      {Col("d", "int(11)").Idx(4, true, "uq_de"), "uniqueIndex:uq_de;column:d;type:int(11);not null"},
      {Col("d", "int(11)").Idx(4, true, ""), "uniqueIndex;column:d;type:int(11);not null"},
      {Col("a", "int(11)").Idx(1, true).Idx(3, true, "idx_a"), "primaryKey;index:idx_a;column:a;type:int(11);not null"},
      {Col("a", "int(11)").Idx(0, false, "k"), "column:a;type:int(11);not null"},
      {Col("name", "varchar(64)").Tavik("size:64").Idx(2, false, "u"), "uniqueIndex:u;column:name;type:varchar(64);not null;size:64"},
      {Col("n", "int(11)").Null().Tavik("default:0"), "column:n;type:int(11);default:0"},
  };
  for (const auto& c : cases) {
    const auto em = Fields(Schema({Tab("t", "", {c.col})}));
    ASSERT_EQ(1u, em.size());
    EXPECT_EQ(c.want, Tag(em[0], "gorm")) << c.col.c.Name;
    EXPECT_EQ(c.col.c.Name, em[0].ColumnName);
  }
}

// gorm orders a key's columns by field order unless each tag gives the
// column's place: keys whose order differs from the table's say it, the
// others stay as they were.
TEST_F(Builder, KeysKeepTheirColumnOrder) {
  const auto em = Fields(Schema({Tab("shift", "", {
      Col("opens_at", "time").Idx(4, true, "site_day_opens", "BTREE", 3),
      Col("site", "int(11)").Idx(4, true, "site_day_opens", "BTREE", 1).Idx(3, true, "by_day_site", "BTREE", 2)
          .Idx(3, true, "in_order", "BTREE", 1),
      Col("day", "date").Idx(4, true, "site_day_opens", "BTREE", 2).Idx(3, true, "by_day_site", "BTREE", 1)
          .Idx(3, true, "in_order", "BTREE", 2).Idx(3, true, "unread"),
      Col("body", "text").Idx(3, true, "ft", "FULLTEXT", 1).Idx(3, true, "unread"),
      Col("title", "text").Idx(3, true, "ft", "FULLTEXT", 2).Idx(3, true, "ft_back", "FULLTEXT", 1),
      Col("note", "text").Idx(3, true, "ft_back", "FULLTEXT", 2),
  })}));
  ASSERT_EQ(6u, em.size());
  EXPECT_EQ("uniqueIndex:site_day_opens,priority:3;column:opens_at;type:time(0);not null", Tag(em[0], "gorm"));
  EXPECT_EQ("uniqueIndex:site_day_opens,priority:1;index:by_day_site,priority:2;index:in_order;column:site;"
            "type:int(11);not null",
            Tag(em[1], "gorm"));
  EXPECT_EQ("uniqueIndex:site_day_opens,priority:2;index:by_day_site,priority:1;index:in_order;index:unread;"
            "column:day;type:date;not null",
            Tag(em[2], "gorm"));
  EXPECT_EQ("index:ft,class:FULLTEXT;index:unread;column:body;type:text;not null", Tag(em[3], "gorm"));
  EXPECT_EQ("index:ft,class:FULLTEXT;index:ft_back,class:FULLTEXT;column:title;type:text;not null",
            Tag(em[4], "gorm"));
  EXPECT_EQ("index:ft_back,class:FULLTEXT;column:note;type:text;not null", Tag(em[5], "gorm"));
}

// gorm reads a type value that is one of its own type words, in any letter
// case, as its abstract type and writes its own column type for it (TIME a
// date and time, INT a bigint). Those are respelled as the database reads
// the same type; every other type text stays.
TEST_F(Builder, TypeWordsOfGormAreRespelled) {
  // SQLite declares types as written; these have no Go type of their own.
  config::Raw().SelfTypeDef = {{"bool", "bool"},     {"string", "string"}, {"bytes", "[]byte"},
                               {"uint", "uint"},     {"TIME", "string"},   {"Int", "int"}};
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"time", "time(0)"},   {"TIME", "time(0)"},   {"int", "integer"},       {"Int", "integer"},
      {"float", "float4"},   {"bool", "boolean"},   {"string", "string(0)"}, {"bytes", "bytes(0)"},
      {"uint", "unsigned int"},
      {"time(3)", "time(3)"}, {"int(11)", "int(11)"}, {"integer", "integer"}, {"int unsigned", "int unsigned"},
      {"float(10,2)", "float(10,2)"},
  };
  for (const auto& [type, want] : cases) {
    const auto em = Fields(Schema({Tab("t", "", {Col("c", type)})}));
    EXPECT_EQ("column:c;type:" + want + ";not null", Tag(em.at(0), "gorm")) << type;
  }
}

TEST_F(Builder, SimpleLeavesOutColumnTypeAndNotNull) {
  config::Raw().Simple = true;
  const auto em = Fields(Schema({Tab("t", "", {Col("id", "int(11)").Idx(1, false).Tavik("autoIncrement"),
                                               Col("name", "varchar(64)").Tavik("size:64"),
                                               Col("plain", "int(11)")})}));
  EXPECT_EQ("primaryKey;autoIncrement", Tag(em[0], "gorm"));
  EXPECT_EQ("size:64", Tag(em[1], "gorm"));
  EXPECT_EQ("<none>", Tag(em[2], "gorm"));  // nothing left: no tag at all
  EXPECT_EQ("Plain\tint\t\t", em[2].Generate());
}

TEST_F(Builder, WebTags) {
  struct {
    int64_t webTagType;
    bool pkHidden;
    Col col;
    std::string want;
  } cases[] = {
      {0, false, Col("user_id", "int(11)"), "userId"},
      {1, false, Col("user_id", "int(11)"), "user_id"},
      {0, false, Col("HTTPServer", "int(11)"), "httpServer"},
      {1, false, Col("HTTPServer", "int(11)"), "http_server"},
      {0, true, Col("id", "int(11)").Idx(1, false), "-"},
      {1, true, Col("a", "int(11)").Idx(1, true), "-"},           // any primary-key membership
      {0, false, Col("id", "int(11)").Idx(1, false), "id"},       // not hidden when switched off
      {0, true, Col("email", "varchar(9)").Idx(2, false, "u"), "email"},  // unique is no primary key
  };
  for (const auto& c : cases) {
    config::Raw().IsWEBTag = true;
    config::Raw().WebTagType = c.webTagType;
    config::Raw().IsWebTagPkHidden = c.pkHidden;
    const auto em = Fields(Schema({Tab("t", "", {c.col})}));
    EXPECT_EQ(c.want, Tag(em[0], "json")) << c.col.c.Name << " type " << c.webTagType;
  }

  // Other tag keys; invalid stored kinds are normalised and stored back.
  config::Raw().IsWEBTag = true;
  config::Raw().URLTag = "url";
  config::Raw().DbTag = "db";
  auto em = Fields(Schema({Tab("t", "", {Col("a", "int(11)")})}));
  EXPECT_EQ("column:a;type:int(11);not null", Tag(em[0], "db"));
  EXPECT_EQ("a", Tag(em[0], "url"));
  config::Raw().URLTag = "JSON";
  config::Raw().DbTag = "GORM";
  em = Fields(Schema({Tab("t", "", {Col("a", "int(11)")})}));
  EXPECT_EQ("a", Tag(em[0], "json"));
  EXPECT_EQ("column:a;type:int(11);not null", Tag(em[0], "gorm"));
  EXPECT_EQ("gorm", config::Raw().DbTag);
  EXPECT_EQ("json", config::Raw().URLTag);

  config::Raw().IsWEBTag = false;
  em = Fields(Schema({Tab("t", "", {Col("a", "int(11)")})}));
  EXPECT_EQ("<none>", Tag(em[0], "json"));
}

// user: one-row by id; account: folded base model; order_line refers to both.
model::DBInfo RelationSchema() {
  model::ColumnsInfo base;
  base.Type = "gorm.Model";
  return Schema({
      Tab("account", "accounts\nof users", {base, Col("owner", "varchar(9)")}),
      Tab("order_line", "lines",
          {Col("user_id", "int(11)").FK("user", "id").FK("user", "name").FK("USER", "ID").FK("nope", "id").FK("user", "nope"),
           Col("account_id", "int(11)").FK("account", "id").FK("account", "created_at").FK("account", "owner").FK("account", "x")}),
      Tab("user", "users", {Col("id", "int(11)").Idx(1, false), Col("name", "varchar(9)").Idx(3, true, "i")}),
  });
}

TEST_F(Builder, RelationFields) {
  config::Raw().IsWEBTag = true;
  model::Model_ m(RelationSchema());
  const auto em = m.GetPackage().Structs.at(1).Em;
  struct Want {
    std::string name, type, gorm, json, notes;
  };
  const std::vector<Want> want = {
      {"UserID", "int", "column:user_id;type:int(11);not null", "userId", ""},
      {"User", "User", "foreignKey:user_id;references:id;belongsTo", "userList", "users"},
      // A web name that meets an earlier field's gets "_" like a field name.
      {"UserList", "[]User", "foreignKey:name;references:user_id", "userList_", "users"},
      // Table found ignoring case: the type is that table's record type.
      {"USER", "User", "foreignKey:user_id;references:ID;belongsTo", "uSERList", "users"},
      {"AccountID", "int", "column:account_id;type:int(11);not null", "accountId", ""},
      {"Account", "Account", "foreignKey:account_id;references:id;belongsTo", "accountList", "accounts,of users"},
      {"AccountList", "[]Account", "foreignKey:created_at;references:account_id", "accountList_", "accounts,of users"},
      // A second list relation to the same table: the number goes onto the name.
      {"Account2List", "[]Account", "foreignKey:owner;references:account_id", "account2List", "accounts,of users"},
  };
  ASSERT_EQ(want.size(), em.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].name, em[i].Name) << i;
    EXPECT_EQ(want[i].type, em[i].Type) << i;
    EXPECT_EQ(want[i].gorm, Tag(em[i], "gorm")) << i;
    EXPECT_EQ(want[i].json, Tag(em[i], "json")) << i;
    EXPECT_EQ(want[i].notes, em[i].Notes) << i;
  }
  EXPECT_EQ("", em[1].ColumnName);

  // Snake-case web names give "_list" also for one-row relations.
  config::Raw().WebTagType = 1;
  config::Raw().IsWebTagPkHidden = true;  // not consulted for relations
  model::Model_ snake(RelationSchema());
  EXPECT_EQ("user_list", Tag(snake.GetPackage().Structs.at(1).Em.at(1), "json"));

  config::Raw().IsForeignKey = false;
  model::Model_ none(RelationSchema());
  EXPECT_EQ(2u, none.GetPackage().Structs.at(1).Em.size());
}

TEST_F(Builder, ColumnsKeyMulti) {
  model::ColumnsInfo base;
  base.Type = "gorm.Model";
  const model::Model_ m(Schema({
      Tab("acc", "a", {base, Col("code", "int(11)").Idx(2, false, "u")}),
      Tab("pair", "p", {Col("a", "int(11)").Idx(1, true), Col("b", "int(11)").Idx(3, true, "i").Idx(2, false, "u")}),
      Tab("solo", "s", {Col("id", "int(11)").Idx(1, false), Col("x", "int(11)").Idx(4, false, "v"), Col("y", "int(11)").Idx(4, true, "w")}),
      Tab("Twin", "first", {Col("k", "int(11)")}),
      Tab("twin", "second", {Col("k", "int(11)").Idx(1, false)}),
  }));
  struct {
    std::string table, col;
    bool isMulti, isFind;
    std::string notes;
  } cases[] = {
      {"solo", "id", false, true, "s"},
      {"SOLO", "Id", false, true, "s"},
      {"solo", "x", false, true, "s"},   // unique-over-several with Multi false counts as one
      {"solo", "y", true, true, "s"},
      {"pair", "a", true, true, "p"},    // member of a two-column primary key
      {"pair", "b", false, true, "p"},   // a later one-row membership wins
      {"acc", "id", false, true, "a"},
      {"acc", "ID", false, true, "a"},
      {"acc", "created_at", true, true, "a"},
      {"acc", "Deleted_At", true, true, "a"},
      {"acc", "code", false, true, "a"},
      {"acc", "other", false, false, ""},
      {"pair", "id", false, false, ""},  // no base model there
      {"twin", "k", false, true, "second"},  // the table of that exact name
      {"TWIN", "k", true, true, "first"},    // else the first matching ignoring case, and only that one
      {"missing", "id", false, false, ""},
  };
  for (const auto& c : cases) {
    const auto [isMulti, isFind, notes] = m.getColumnsKeyMulti(c.table, c.col);
    EXPECT_EQ(c.isMulti, isMulti) << c.table << "." << c.col;
    EXPECT_EQ(c.isFind, isFind) << c.table << "." << c.col;
    EXPECT_EQ(c.notes, notes) << c.table << "." << c.col;
  }
}

TEST_F(Builder, ColumnsKeyMultiFoldsNonASCIINames) {
  // Unicode simple folding: the Kelvin sign folds onto k, so "A\u212A" is the
  // first table equal to "AK" ignoring case, ahead of the plain "ak", which
  // "ak" names exactly.
  const model::Model_ m(Schema({
      Tab("A\xE2\x84\xAA", "kelvin", {Col("c", "int(11)").Idx(1, false)}),
      Tab("ak", "plain", {Col("c", "int(11)").Idx(1, false)}),
      Tab("\xC3\xA4rger", "umlaut", {Col("\xC3\xBC", "int(11)").Idx(2, false, "u")}),
      Tab("bad\xff", "invalid", {Col("c", "int(11)")}),
  }));
  EXPECT_EQ("plain", m.getColumnsKeyMulti("ak", "c").notes);
  EXPECT_EQ("kelvin", m.getColumnsKeyMulti("AK", "C").notes);
  EXPECT_EQ("kelvin", m.getColumnsKeyMulti("a\xE2\x84\xAA", "C").notes);
  const auto umlaut = m.getColumnsKeyMulti("\xC3\x84RGER", "\xC3\x9C");
  EXPECT_TRUE(umlaut.isFind);
  EXPECT_FALSE(umlaut.isMulti);
  EXPECT_EQ("invalid", m.getColumnsKeyMulti("bad\xff", "c").notes);
  EXPECT_FALSE(m.getColumnsKeyMulti("\xC3\xA4rge", "\xC3\xBC").isFind);
}

TEST_F(Builder, CollidingFieldsAreRenamedAndKeepTheirColumns) {
  // A column field named like a relation, two relations to the same one-row
  // target, two columns with one field name: the column fields come first,
  // a later column name gets "_" and a later relation name a number; every
  // field is in the record block, and tags and the column-name variable keep
  // the database names.
  config::Raw().IsTableName = true;
  const auto result = model::Generate(Schema({
      Tab("a", "", {Col("user", "varchar(9)"), Col("x", "int(11)").FK("user", "id"), Col("y", "int(11)").FK("user", "id"),
                    Col("user_id", "int(11)"), Col("userId", "int(11)")}),
      Tab("user", "u", {Col("id", "int(11)").Idx(1, false)}),
  }));
  const std::string& text = result.out.at(0).FileCtx;
  const std::string block = text.substr(0, text.find("}\t\t\n"));
  for (const char* line : {"\nUser\tstring\t`gorm:\"column:user;", "\nUser2\tUser\t`gorm:\"foreignKey:x;",
                           "\nUser3\tUser\t`gorm:\"foreignKey:y;", "\nUserID\tint\t`gorm:\"column:user_id;",
                           "\nUserID_\tint\t`gorm:\"column:userId;"}) {
    EXPECT_NE(std::string::npos, block.find(line)) << line;
  }
  EXPECT_NE(std::string::npos, text.find("\t\tUserID:\"user_id\",  \n\t\tUserID_:\"userId\",  "));
}

// Record type names and field names (relation fields included) of every
// table, e.g. "UserMgr_: ID Name".
std::vector<std::string> Declared(const model::DBInfo& info) {
  model::Model_ m(info);
  std::vector<std::string> out;
  for (const auto& st : m.GetPackage().Structs) {
    std::string s = st.Name + ":";
    for (const auto& e : st.Em) s += " " + (e.Name.empty() ? std::string("<base>") : e.Name);
    out.push_back(s);
  }
  return out;
}

TEST_F(Builder, NamesThatMeetGetUnderscores) {
  model::ColumnsInfo base;
  base.Type = "gorm.Model";
  struct Case {
    const char* what;
    bool tableName, outFunc;
    model::DBInfo schema;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"a field named like the TableName method", true, false,
       Schema({Tab("t", "", {Col("table_name", "text"), Col("name", "text")})}), {"T: TableName_ Name"}},
      {"no TableName method, no collision", false, false,
       Schema({Tab("t", "", {Col("table_name", "text")})}), {"T: TableName"}},
      {"the base file's declarations", false, true,
       Schema({Tab("base", "", {}), Tab("close_related", "", {}), Tab("open_related", "", {}), Tab("option", "", {}),
               Tab("option_func", "", {})}),
       {"Base_:", "CloseRelated_:", "OpenRelated_:", "Option_:", "OptionFunc:"}},
      {"without data-access files they are free", false, false,
       Schema({Tab("base", "", {}), Tab("option", "", {})}), {"Base:", "Option:"}},
      {"a record type named like another table's constructor", false, true,
       Schema({Tab("user", "", {}), Tab("user_mgr", "", {})}), {"User:", "UserMgr_:"}},
      {"the constructor is claimed by the first table", false, true,
       Schema({Tab("UserMgr", "", {}), Tab("user", "", {})}), {"UserMgr:", "User_:"}},
      {"a record type named like another table's column-name variable", true, false,
       Schema({Tab("user", "", {}), Tab("user_columns", "", {})}), {"User:", "UserColumns_:"}},
      {"two tables, one type name", false, false,
       Schema({Tab("order item", "", {}), Tab("order-item", "", {}), Tab("userId", "", {}), Tab("user_id", "", {}),
               Tab("user_id_", "", {})}),
       {"Order_item:", "Order_item_:", "UserID:", "UserID_:", "UserID__:"}},
      {"two columns, one field name", false, false,
       Schema({Tab("t", "", {Col("user_id", "int"), Col("userId", "int"), Col("user id", "int"), Col("user-id", "int")})}),
       {"T: UserID UserID_ User_id User_id_"}},
      {"the embedded base model's fields", true, false,
       Schema({Tab("t", "", {base, Col("model", "int"), Col("i_d", "int"), Col("createdAt", "int"), Col("kind", "int")})}),
       {"T: <base> Model_ ID_ CreatedAt_ Kind"}},
      {"ordinary names stay", true, true,
       Schema({Tab("order_item", "", {Col("order_id", "int"), Col("qty", "int")}), Tab("user", "", {Col("id", "int")})}),
       {"OrderItem: OrderID Qty", "User: ID"}},
  };
  for (const auto& c : cases) {
    config::Raw().IsTableName = c.tableName;
    config::Raw().IsOutFunc = c.outFunc;
    EXPECT_EQ(c.want, Declared(c.schema)) << c.what;
  }
}

TEST_F(Builder, DeclaredNamesAreExported) {
  // A first letter without case (Chinese, a modifier letter), a lower-case
  // or title-case one outside ASCII gets "X" in front, as a name beginning
  // with a digit does; an upper-case letter outside ASCII and every ASCII
  // name stay. Tags, TableName, the column-name texts and the data-access
  // file's table keep the database's names; its manager follows the type.
  config::Raw().IsTableName = true;
  config::Raw().IsForeignKey = true;
  config::Raw().IsWEBTag = true;
  config::Raw().IsOutFunc = true;
  const auto info = Schema({
      Tab("user", "", {Col("id", "int(11)").Idx(1, false), Col("1st", "int(11)"), Col("_x", "int(11)")}),
      Tab("员工", "", {Col("姓名", "varchar(9)"), Col("\xC3\xA9lan", "int(11)"), Col("\xC3\x89mile", "int(11)"),
                       Col("\xC7\x85x", "int(11)"), Col("\xCA\xB0", "int(11)"), Col("部门", "int(11)").FK("部门", "id")}),
      Tab("部门", "", {Col("id", "int(11)").Idx(1, false)}),
  });
  EXPECT_EQ((std::vector<std::string>{"User: ID X1st X", "X员工: X姓名 X\xC3\xA9lan \xC3\x89mile X\xC7\x85x X\xCA\xB0 X部门 X部门2",
                                      "X部门: ID"}),
            Declared(info));

  const auto result = model::Generate(info);
  const std::string& text = result.out.at(0).FileCtx;
  for (const char* want : {"type\tX员工\tstruct {", "\nX姓名\tstring\t`gorm:\"column:姓名;type:varchar(9);not null\" json:\"姓名\"`",
                           "func (m *X员工) TableName() string {\n\treturn \"员工\"\n}", "\t\tX姓名:\"姓名\",",
                           "\nX部门2\tX部门\t`gorm:\"foreignKey:部门;references:id;belongsTo\""}) {
    EXPECT_NE(std::string::npos, text.find(want)) << want << "\n" << text;
  }
  const std::string& func = result.out.at(3).FileCtx;
  for (const char* want : {"func X员工Mgr(db *gorm.DB) *_X员工Mgr {", "db.Table(\"员工\")",
                           "func (obj *_X员工Mgr) GetFromX姓名(", ".Find(&result.X部门2)"}) {
    EXPECT_NE(std::string::npos, func.find(want)) << want << "\n" << func;
  }
}

TEST_F(Builder, RelationsNameTheRenamedRecordType) {
  // userId and user_id both give UserID; a relation to each names the
  // record type of the table it resolves to, and relation fields meeting a
  // column field or each other get a number.
  config::Raw().IsForeignKey = true;
  config::Raw().IsTableName = true;
  const auto info = Schema({
      Tab("a", "", {Col("user_id", "int").FK("user_id", "id").FK("userId", "id").FK("userId", "k"),
                    Col("table_name", "int").FK("table_name", "id")}),
      Tab("table_name", "", {Col("id", "int").Idx(1, false)}),
      Tab("userId", "", {Col("id", "int").Idx(1, false), Col("k", "int")}),
      Tab("user_id", "", {Col("id", "int").Idx(1, false)}),
  });
  model::Model_ m(info);
  const auto pkg = m.GetPackage();
  std::vector<std::string> got;
  for (const auto& e : pkg.Structs.at(0).Em) got.push_back(e.Name + " " + e.Type);
  EXPECT_EQ((std::vector<std::string>{"UserID int", "UserID2 UserID_", "UserID3 UserID", "UserIDList []UserID",
                                      "TableName_ int", "TableName2 TableName"}),
            got);
  EXPECT_EQ("UserID", pkg.Structs.at(2).Name);
  EXPECT_EQ("UserID_", pkg.Structs.at(3).Name);
}

TEST_F(Builder, RelationFieldsTakeTheFirstFreeNumber) {
  // Columns customer and customer2 hold the first two names; two one-row
  // relations and two lists into customer are numbered past them. gorm's
  // Joins splits a joined column's name at "__": a relation into a table
  // whose Go name holds "__" or ends in "_" gets one "_" and none at the end
  // (a list's name ends in "List" and keeps its "_"). The web name carries
  // the number.
  config::Raw().IsForeignKey = true;
  config::Raw().IsWEBTag = true;
  const auto info = Schema({
      Tab("a--b", "", {Col("id", "int").Idx(1, false)}),
      Tab("customer", "", {Col("cust_no", "int").Idx(1, false), Col("region", "int")}),
      Tab("t", "", {Col("customer", "int"), Col("customer2", "int"), Col("buyer", "int").FK("customer", "cust_no"),
                    Col("seller", "int").FK("customer", "cust_no"), Col("near", "int").FK("customer", "region"),
                    Col("far", "int").FK("customer", "region"), Col("ab", "int").FK("a--b", "id"),
                    Col("p", "int").FK("x-", "id"), Col("q", "int").FK("x-", "id"), Col("r", "int").FK("x-", "k")}),
      Tab("x-", "", {Col("id", "int").Idx(1, false), Col("k", "int")}),
  });
  struct Want {
    std::string field, json;
  };
  const std::vector<Want> want = {
      {"Customer int", "customer"},       {"Customer2 int", "customer2"},
      {"Buyer int", "buyer"},             {"Customer3 Customer", "customer3List"},
      {"Seller int", "seller"},           {"Customer4 Customer", "customer4List"},
      {"Near int", "near"},               {"CustomerList []Customer", "customerList"},
      {"Far int", "far"},                 {"Customer2List []Customer", "customer2List"},
      {"Ab int", "ab"},                   {"A_b A__b", "a--bList"},
      {"P int", "p"},                     {"X X_", "x-List"},
      {"Q int", "q"},                     {"X2 X_", "x-2List"},
      {"R int", "r"},                     {"X_List []X_", "x-List_"},
  };
  std::vector<Want> got;
  for (const auto& e : Fields(info, 2)) got.push_back({e.Name + " " + e.Type, Tag(e, "json")});
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].field, got[i].field) << i;
    EXPECT_EQ(want[i].json, got[i].json) << i;
  }
}

TEST_F(Builder, RelationTargetsByExactName) {
  // MySQL keeps Node and node apart: a foreign key gets the record type of
  // the table it names exactly, whichever comes first; only a name that no
  // table has exactly is looked for ignoring case. The one-row or list
  // answer and the comment come from that same table.
  config::Raw().IsForeignKey = true;
  config::Raw().IsWEBTag = true;
  const auto pk = [](const char* name) { return Col(name, "int(11)").Idx(1, false); };
  for (const bool upperFirst : {true, false}) {
    const auto upper = Tab("Node", "upper", {pk("id"), Col("k", "int(11)").Idx(2, false, "u")});
    const auto lower = Tab("node", "lower", {pk("id"), Col("k", "int(11)")});
    const auto edge = Tab("edge", "", {Col("a", "int(11)").FK("Node", "id").FK("node", "id").FK("NODE", "id"),
                                       Col("b", "int(11)").FK("Node", "k").FK("node", "k")});
    const auto info = upperFirst ? Schema({upper, edge, lower}) : Schema({lower, edge, upper});
    const std::string N = upperFirst ? "Node" : "Node_", n = upperFirst ? "Node_" : "Node";
    const auto em = Fields(info, 1);
    std::vector<std::string> got;
    for (const auto& e : em) {
      if (e.ColumnName.empty()) got.push_back(e.Type + " " + e.Notes);
    }
    EXPECT_EQ((std::vector<std::string>{N + " upper", n + " lower", (upperFirst ? N : n) + " " +
                                        (upperFirst ? "upper" : "lower"), N + " upper", "[]" + n + " lower"}),
              got)
        << "Node first: " << upperFirst;
  }
}

// The relation fields of every record type, e.g. "Z: X *X, Node Node".
std::vector<std::string> RelationTypes(const model::DBInfo& info) {
  model::Model_ m(info);
  std::vector<std::string> out;
  for (const auto& st : m.GetPackage().Structs) {
    std::string s = st.Name + ":";
    for (const auto& e : st.Em) {
      if (e.ColumnName.empty() && !e.Name.empty()) s += (s.back() == ':' ? " " : ", ") + e.Name + " " + e.Type;
    }
    out.push_back(s);
  }
  return out;
}

TEST_F(Builder, OneRowRelationsInsideARingArePointers) {
  // node refers to itself (one row by id, a list by name); a and b refer to
  // each other; x -> y -> z -> x is a ring of three with z also pointing out
  // at node; leaf points in at node; p -> q is one row but q -> p a list, so
  // p and q form no ring of one-row relations.
  config::Raw().IsForeignKey = true;
  const auto pk = [](const char* name) { return Col(name, "int(11)").Idx(1, false); };
  const auto info = Schema({
      Tab("a", "", {pk("id"), Col("b_id", "int(11)").FK("b", "id")}),
      Tab("b", "", {pk("id"), Col("a_id", "int(11)").FK("a", "id")}),
      Tab("leaf", "", {pk("id"), Col("node_id", "int(11)").FK("node", "id")}),
      Tab("node", "", {pk("id"), Col("name", "varchar(9)").Idx(3, true, "i"),
                       Col("parent_id", "int(11)").Null().FK("node", "id").FK("node", "name")}),
      Tab("p", "", {pk("id"), Col("name", "varchar(9)"), Col("q_id", "int(11)").FK("q", "id")}),
      Tab("q", "", {pk("id"), Col("p_name", "varchar(9)").FK("p", "name")}),
      Tab("x", "", {pk("id"), Col("y_id", "int(11)").FK("y", "id")}),
      Tab("y", "", {pk("id"), Col("z_id", "int(11)").FK("y", "nope").FK("z", "id")}),
      Tab("z", "", {pk("id"), Col("x_id", "int(11)").FK("X", "ID"), Col("node_id", "int(11)").FK("node", "id")}),
  });
  EXPECT_EQ((std::vector<std::string>{"A: B *B", "B: A *A", "Leaf: Node Node",
                                      "Node: Node *Node, NodeList []Node", "P: Q Q", "Q: PList []P", "X: Y *Y", "Y: Z *Z", "Z: X *X, Node Node"}),
            RelationTypes(info));

  // The field line of a pointer relation keeps its tags.
  model::Model_ m(info);
  EXPECT_EQ("Node\t*Node\t`gorm:\"foreignKey:parent_id;references:id;belongsTo\"`\t",
            m.GetPackage().Structs.at(3).Em.at(3).Generate());
}

TEST_F(Builder, WebNamesOfOneRecordDiffer) {
  // Two relations to one table (the second's web name carries its field's
  // number), two columns meeting in one web name, a column meeting a
  // relation's web name, two hidden primary-key columns: a later web name
  // that meets an earlier one gets "_"; "-" repeats.
  config::Raw().IsWEBTag = true;
  config::Raw().IsWebTagPkHidden = true;
  const auto info = Schema({
      Tab("doc", "", {Col("id", "int(11)").Idx(1, true), Col("k", "int(11)").Idx(1, true), Col("user_id", "int(11)"),
                      Col("userId", "int(11)"), Col("owner_id", "int(11)").FK("person", "id"),
                      Col("editor_id", "int(11)").FK("person", "id"), Col("person_list", "int(11)")}),
      Tab("person", "", {Col("id", "int(11)").Idx(1, false)}),
  });
  struct {
    int64_t webTagType;
    std::vector<std::string> want;
  } cases[] = {
      {0, {"-", "-", "userId", "userId_", "ownerId", "personList", "editorId", "person2List", "personList_"}},
      {1, {"-", "-", "user_id", "user_id_", "owner_id", "person_list", "editor_id", "person2_list", "person_list_"}},
  };
  for (const auto& c : cases) {
    config::Raw().WebTagType = c.webTagType;
    std::vector<std::string> got;
    for (const auto& e : Fields(info)) got.push_back(Tag(e, "json"));
    EXPECT_EQ(c.want, got) << "web_tag_type " << c.webTagType;
  }
}

TEST_F(Builder, WebNamesTheEncodersReadWhole) {
  // encoding/json reads a name up to its first "," (the rest are options),
  // hides a field tagged "-" and falls back to the field name for a name
  // holding a character it does not take: those become "_", "-" alone is
  // written "-," (the name "-").
  config::Raw().IsWEBTag = true;
  struct {
    std::string column, snake, camel;
  } cases[] = {
      {"x,y", "x_y", "x_y"},
      {"n,string", "n_string", "n_string"},
      {"-", "-,", "-,"},
      {"a\"b", "a_b", "a_b"},
      {"a\\b", "a_b", "a_b"},
      {"a'b`c", "a_b_c", "a_b_c"},
      {"price \xE2\x82\xAC", "price _", "price _"},
      {"bad\xff", "bad_", "bad_"},
      {"a b", "a b", "a b"},
      {"$x%(y)", "$x%(y)", "$x%(y)"},
      {"stra\xC3\x9F" "e", "stra\xC3\x9F" "e", "stra\xC3\x9F" "e"},
      {"__", "__", "_"},
      {"user_id", "user_id", "userId"},
  };
  for (const auto& c : cases) {
    for (const int64_t type : {1, 0}) {
      config::Raw().WebTagType = type;
      EXPECT_EQ(type ? c.snake : c.camel, Tag(Fields(Schema({Tab("t", "", {Col(c.column, "int(11)")})})).at(0), "json"))
          << c.column << " web_tag_type " << type;
    }
  }

  // The uniqueness rule applies to the names the encoder uses; a hidden
  // primary key stays "-".
  config::Raw().WebTagType = 1;
  config::Raw().IsWebTagPkHidden = true;
  config::Raw().IsForeignKey = true;
  std::vector<std::string> got;
  for (const auto& e : Fields(Schema({Tab("t", "", {Col("id", "int(11)").Idx(1, false), Col("x", "int(11)"),
                                                    Col("x,y", "int(11)"), Col("x_y", "int(11)"), Col("-", "int(11)"),
                                                    Col("-", "int(11)"), Col("k", "int(11)").FK("a,b", "id")}),
                                     Tab("a,b", "", {Col("id", "int(11)").Idx(1, false)})}))) {
    got.push_back(Tag(e, "json"));
  }
  EXPECT_EQ((std::vector<std::string>{"-", "x", "x_y", "x_y_", "-,", "-_", "k", "a_b_list"}), got);
}

using Settings = std::map<std::string, std::string>;

// The ORM's tag splitter over `tag`: split at `sep`; a piece that ends in "\"
// loses that "\" and takes `sep` and the next piece on; a setting's name is
// the text before its first ":", trimmed and upper-cased, its value the rest.
// From gorm 1.31.1 on the joining stops at the last piece, which keeps its
// "\" (boundsChecked); every v2 release before it joins the last piece too,
// with the piece past the end: an index out of range, nullopt here.
std::optional<Settings> OrmSettings(const std::string& tag, bool boundsChecked, char sep = ';') {
  std::vector<std::string> names(1);
  for (char c : tag) {
    if (c == sep) {
      names.emplace_back();
    } else {
      names.back().push_back(c);
    }
  }
  Settings settings;
  for (size_t i = 0; i < names.size(); ++i) {
    const size_t j = i;
    while (!names[j].empty() && names[j].back() == '\\') {
      if (i + 1 == names.size()) {
        if (boundsChecked) break;
        return std::nullopt;
      }
      names[j].back() = sep;
      names[j] += names[++i];
      names[i].clear();
    }
    const size_t colon = names[j].find(':');
    std::string name = names[j].substr(0, colon);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (colon != std::string::npos) {
      settings[name] = names[j].substr(colon + 1);
    } else if (!name.empty()) {
      settings[name] = name;
    }
  }
  return settings;
}

// The ORM's index parser over `tag`: the raw tag split at every ";" (no "\"
// rule), and of each setting named INDEX or UNIQUEINDEX the value up to its
// first "," as the index name (the setting's name trimmed and upper-cased);
// the options after it go through the tag splitter with ",". nullopt when
// that splitter fails.
std::optional<std::vector<std::string>> IndexNames(const std::string& tag, bool boundsChecked) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end = 0; end != std::string::npos; start = end + 1) {
    end = tag.find(';', start);
    const std::string value = tag.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t colon = value.find(':');
    std::string key = value.substr(0, colon);
    key.erase(0, key.find_first_not_of(" \t"));
    key.erase(key.find_last_not_of(" \t") + 1);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (key != "INDEX" && key != "UNIQUEINDEX") continue;
    const std::string rest = colon == std::string::npos ? "" : value.substr(colon + 1);
    const size_t comma = rest.find(',');
    if (comma != std::string::npos && !OrmSettings(rest.substr(comma + 1), boundsChecked, ',')) return std::nullopt;
    out.push_back(rest.substr(0, comma));
  }
  return out;
}

// What gorm v2 releases read from a tag: its settings and index names.
struct Reading {
  Settings settings;
  std::vector<std::string> indexes;
  bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Reading& r) {
  for (const auto& [k, v] : r.settings) os << "[" << k << "=" << v << "]";
  for (const auto& n : r.indexes) os << " index " << n;
  return os;
}

// The reading of `tag` by the releases from 1.31.1 on; fails the test when
// the earlier releases panic on it or read anything else.
Reading InEveryRelease(const std::string& tag) {
  const auto settings = OrmSettings(tag, true);
  const auto indexes = IndexNames(tag, true);
  const auto before = OrmSettings(tag, false);
  const auto indexesBefore = IndexNames(tag, false);
  EXPECT_TRUE(before && indexesBefore) << "releases before 1.31.1 panic on " << tag;
  if (before && indexesBefore) {
    EXPECT_EQ(*settings, *before) << tag;
    EXPECT_EQ(*indexes, *indexesBefore) << tag;
  }
  return Reading{*settings, *indexes};
}

TEST(OrmTagReaders, RestateTheReleases) {
  // The readers above, on tags the generator once wrote: a last setting
  // ending in "\" panics before 1.31.1; one in the middle swallows the next.
  EXPECT_EQ(std::nullopt, OrmSettings("column:a;index:c:\\", false));
  EXPECT_EQ((Settings{{"COLUMN", "a"}, {"INDEX", "c:\\"}}), OrmSettings("column:a;index:c:\\", true));
  for (bool checked : {false, true}) {
    EXPECT_EQ((Settings{{"INDEX", "c:;column:a"}}), OrmSettings("index:c:\\;column:a", checked));
    EXPECT_EQ((Settings{{"COLUMN", "x;y"}, {"TYPE", "int"}}), OrmSettings("column:x\\;y;type:int", checked));
    EXPECT_EQ((std::vector<std::string>{"ix\\", "j"}), IndexNames("index:ix\\;1;uniqueIndex:j,class:X", checked));
  }
  EXPECT_EQ(std::nullopt, IndexNames("index:a,b\\", false));
  EXPECT_EQ((std::vector<std::string>{"a"}), IndexNames("index:a,b\\", true));
}

// The tag of field `field` of the first record type, and the run's warnings.
std::pair<std::string, std::vector<std::string>> OrmTag(const model::DBInfo& info, size_t field = 0) {
  model::Model_ m(info);
  const auto em = m.GetPackage().Structs.at(0).Em;
  return {Tag(em.at(field), "gorm"), m.Warnings()};
}

TEST_F(Builder, OrmTagsReadTheSameInEveryRelease) {
  const Settings a = {{"COLUMN", "a"}, {"TYPE", "int(11)"}, {"NOT NULL", "NOT NULL"}};
  // Text defaults on a text column, which gorm takes without parsing.
  const Settings v = {{"COLUMN", "a"}, {"TYPE", "varchar(9)"}, {"NOT NULL", "NOT NULL"}};
  const auto with = [](Settings s, const std::string& k, const std::string& v) {
    s[k] = v;
    return s;
  };
  struct Case {
    const char* what;
    Col col;
    Reading want;
    size_t warnings;
  };
  const std::vector<Case> cases = {
      {"column a;b", Col("a;b", "int(11)"), {with(a, "COLUMN", "a;b"), {}}, 0},
      {"column x\\;y", Col("x\\;y", "int(11)"), {with(a, "COLUMN", "x\\;y"), {}}, 0},
      {"column ;", Col(";", "int(11)"), {with(a, "COLUMN", ";"), {}}, 0},
      {"column it's \"q\"", Col("it's \"q\"", "int(11)"), {with(a, "COLUMN", "it's \"q\""), {}}, 0},
      {"column k:v;w:z", Col("k:v;w:z", "int(11)"), {with(a, "COLUMN", "k:v;w:z"), {}}, 0},
      {"column a\\b", Col("a\\b", "int(11)"), {with(a, "COLUMN", "a\\b"), {}}, 0},
      {"type with ; and \\", Col("a", "enum('x;y','c:\\')"),
       {{{"COLUMN", "a"}, {"TYPE", "enum('x;y','c:\\')"}, {"NOT NULL", "NOT NULL"}}, {}}, 0},
      {"index ix:1", Col("a", "int(11)").Idx(3, true, "ix:1"), {with(a, "INDEX", "ix:1"), {"ix:1"}}, 0},
      {"full-text index ft", Col("a", "int(11)").Idx(3, true, "ft", "FULLTEXT"),
       {with(a, "INDEX", "ft,class:FULLTEXT"), {"ft"}}, 0},
      {"comment tag holding \\;", Col("a", "int(11)").Tavik("size:9;default:x\\;y"),
       {with(with(a, "SIZE", "9"), "DEFAULT", "x;y"), {}}, 0},
      // The user's own comment tag stays as written, its index settings too.
      {"comment tag with an index", Col("a", "int(11)").Tavik("size:9;index:mine"),
       {with(with(a, "SIZE", "9"), "INDEX", "mine"), {"mine"}}, 0},
      {"default holding ; and :", Col("a", "varchar(9)").TavikDefault("default:y\\;size:3"),
       {with(v, "DEFAULT", "y;size:3"), {}}, 0},
      {"default holding index", Col("a", "varchar(9)").Idx(3, true, "ix").TavikDefault("default:indexed\\;x"),
       {with(with(v, "INDEX", "ix"), "DEFAULT", "indexed;x"), {"ix"}}, 0},
      // Left out, each with a warning.
      {"index c:\\", Col("a", "int(11)").Idx(3, true, "c:\\"), {a, {}}, 1},
      {"unique index u\\", Col("a", "int(11)").Idx(4, true, "u\\"), {a, {}}, 1},
      {"index ix;1", Col("a", "int(11)").Idx(3, true, "ix;1"), {a, {}}, 1},
      {"unique index x\\;y", Col("a", "int(11)").Idx(4, true, "x\\;y"), {a, {}}, 1},
      {"index a,b", Col("a", "int(11)").Idx(3, true, "a,b"), {a, {}}, 1},
      {"unique index a,b\\", Col("a", "int(11)").Idx(4, true, "a,b\\"), {a, {}}, 1},
      {"default of one backslash", Col("a", "int(11)").Tavik("default:\\"), {a, {}}, 1},
      {"two settings ending in \\", Col("a", "int(11)").Idx(3, true, "c:\\").Tavik("default:\\"), {a, {}}, 2},
      // 1.20.0 to 1.23.3 read the name and its class as one: the class is lost.
      {"full-text index c:\\", Col("a", "int(11)").Idx(3, true, "c:\\", "FULLTEXT"), {a, {}}, 1},
      // A value whose ";" the index reader takes for the start of an index.
      {"default y;index:evil_b", Col("a", "varchar(9)").Idx(3, true, "ix").TavikDefault("default:y\\;index:evil_b"),
       {with(v, "INDEX", "ix"), {"ix"}}, 1},
      {"default ok;INDEX", Col("a", "varchar(9)").TavikDefault("default:ok\\;INDEX"), {v, {}}, 1},
      {"default x; uniqueIndex", Col("a", "varchar(9)").TavikDefault("default:x\\; uniqueIndex :u"), {v, {}}, 1},
      {"type holding ;index", Col("a", "enum('p;index:evil','q')"),
       {{{"COLUMN", "a"}, {"NOT NULL", "NOT NULL"}}, {}}, 1},
  };
  for (const Case& c : cases) {
    const auto [tag, warnings] = OrmTag(Schema({Tab("t", "", {c.col})}));
    EXPECT_EQ(c.want, InEveryRelease(tag)) << c.what << ": " << tag;
    EXPECT_EQ(c.warnings, warnings.size()) << c.what;
  }

  const auto [tag, warnings] = OrmTag(Schema({Tab("odd", "", {Col("a", "int(11)").Idx(3, true, "c:\\")})}));
  EXPECT_EQ((std::vector<std::string>{"table \"odd\" column \"a\": tag setting \"index:c:\\\" left out, as not "
                                      "every gorm v2 release reads it as written"}),
            warnings);
}

// gorm parses a field's default with the field's Go type and refuses the
// whole record type when it does not parse, so such a default is left out
// with a warning; what gorm does not parse stays.
TEST_F(Builder, DefaultsGormCannotParseAreLeftOut) {
  config::Raw().IsNullToPoint = true;
  config::Raw().SelfTypeDef = {{"int(4)", "int32"}, {"char(1)", "*byte"}};
  struct Case {
    const char* what;
    Col col;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"bool 2", Col("a", "tinyint(1)").TavikDefault("default:2"), false},
      {"bool 1", Col("a", "tinyint(1)").TavikDefault("default:1"), true},
      {"bool empty text", Col("a", "tinyint(1)").TavikDefault("default:''"), false},
      {"bool NULL", Col("a", "tinyint(1)").TavikDefault("default:NULL"), true},
      {"bool function call", Col("a", "tinyint(1)").TavikDefault("default:rand()"), true},
      {"bool ( alone", Col("a", "tinyint(1)").TavikDefault("default:(1"), false},
      {"bool trimmed", Col("a", "tinyint(1)").TavikDefault("default: 0\xE3\x80\x80"), true},
      {"int negative", Col("a", "int(11)").TavikDefault("default:-5"), true},
      {"int hexadecimal", Col("a", "bigint(20)").TavikDefault("default:0x1F"), true},
      {"int 08 (octal)", Col("a", "int(11)").TavikDefault("default:08"), false},
      {"int text", Col("a", "int(11)").TavikDefault("default:abc"), false},
      {"int beyond int64", Col("a", "bigint(20)").TavikDefault("default:9223372036854775808"), false},
      {"int nullable, pointer", Col("a", "int(11)").Null().TavikDefault("default:x"), false},
      {"int from self_type_define", Col("a", "int(4)").TavikDefault("default:-1"), true},
      {"uint -1", Col("a", "int(10) unsigned").TavikDefault("default:-1"), false},
      // gorm parses every integer with 64 bits, whatever the field's size.
      {"uint beyond uint32", Col("a", "int(10) unsigned").TavikDefault("default:4294967296"), true},
      {"uint beyond uint64", Col("a", "bigint(20) unsigned").TavikDefault("default:18446744073709551616"), false},
      {"byte pointer from self_type_define", Col("a", "char(1)").TavikDefault("default:y"), false},
      {"float", Col("a", "decimal(10,2)").TavikDefault("default:0.00"), true},
      {"float beyond float64", Col("a", "double").TavikDefault("default:1e400"), false},
      {"float text", Col("a", "float").TavikDefault("default:x"), false},
      // Not parsed: texts, times, byte slices.
      {"string", Col("a", "varchar(9)").TavikDefault("default:abc"), true},
      {"time", Col("a", "datetime").TavikDefault("default:2020-13-45"), true},
      {"bytes", Col("a", "bit(1)").TavikDefault("default:b'1'"), true},
      // The user's own comment tag is taken as written.
      {"comment tag", Col("a", "tinyint(1)").Tavik("default:2"), true},
  };
  for (const Case& c : cases) {
    const auto [tag, warnings] = OrmTag(Schema({Tab("t", "", {c.col})}));
    const std::string& setting = c.col.c.Tavik;
    const bool kept = tag.size() >= setting.size() && tag.compare(tag.size() - setting.size(), setting.size(), setting) == 0;
    EXPECT_EQ(c.kept, kept) << c.what << ": " << tag;
    EXPECT_EQ(c.kept ? 0u : 1u, warnings.size()) << c.what;
  }

  const auto [tag, warnings] = OrmTag(Schema({Tab("modes", "", {Col("mode", "tinyint(1)").TavikDefault("default:2")})}));
  EXPECT_EQ("column:mode;type:tinyint(1);not null", tag);
  EXPECT_EQ((std::vector<std::string>{"table \"modes\" column \"mode\": tag setting \"default:2\" left out, as gorm "
                                      "cannot parse it as a default for the field type bool"}),
            warnings);
}

TEST_F(Builder, RelationKeysReadTheSameInEveryRelease) {
  // Simple mode: no column setting, so column names ending in "\" pass. The
  // ORM reads foreignKey and references values as lists of columns (split
  // at ",", trimmed): without a key it would guess the join, so a relation
  // whose key it would read otherwise gets no field.
  config::Raw().Simple = true;
  struct Case {
    const char* what;
    std::string own, target;
    Settings want;  // empty: no relation field
  };
  const std::vector<Case> cases = {
      {"plain", "a", "id", {{"FOREIGNKEY", "a"}, {"REFERENCES", "id"}, {"BELONGSTO", "BELONGSTO"}}},
      {"; in both", "a;b", "x;y", {{"FOREIGNKEY", "a;b"}, {"REFERENCES", "x;y"}, {"BELONGSTO", "BELONGSTO"}}},
      {"target ends in \\", "a", "b\\", {}},
      {"own ends in \\", "a\\", "id", {}},
      {"both end in \\", "a\\", "b\\", {}},
      {"own holds ,", "a,b", "id", {}},
      {"target begins with a blank", "a", " id", {}},
      {"target ends in a no-break space", "a", "id\xC2\xA0", {}},
      // A name (here from a foreign-key comment tag) whose ";" the index
      // reader takes for the start of an index.
      {"target holds ;index", "a", "id;index:x", {}},
      {"own holds ;uniqueIndex", "a;uniqueIndex", "id", {}},
  };
  for (const Case& c : cases) {
    model::Model_ m(Schema({Tab("t", "", {Col(c.own, "int(11)").FK("u", c.target)}),
                            Tab("u", "", {Col(c.target, "int(11)").Idx(1, false)})}));
    const auto em = m.GetPackage().Structs.at(0).Em;
    if (c.want.empty()) {
      EXPECT_EQ(1u, em.size()) << c.what;
      EXPECT_EQ((std::vector<std::string>{"table \"t\": foreign key column \"" + c.own +
                                          "\" references table \"u\" column \"" + c.target +
                                          "\", but no gorm tag can carry the column names: no relation field made"}),
                m.Warnings())
          << c.what;
      continue;
    }
    ASSERT_EQ(2u, em.size()) << c.what;
    EXPECT_EQ((Reading{c.want, {}}), InEveryRelease(Tag(em[1], "gorm"))) << c.what;
    EXPECT_TRUE(m.Warnings().empty()) << c.what;
  }
}

TEST_F(Builder, ColumnNameEndingInBackslashStops) {
  // Left out, the column setting would have the ORM read another column.
  for (const std::string name : {"dir\\", "\\", "a;\\"}) {
    try {
      model::Generate(Schema({Tab("t", "", {Col("ok", "int(11)")}), Tab("odd", "", {Col(name, "int(11)")})}));
      ADD_FAILURE() << "no fatal stop for " << name;
    } catch (const fatal::FatalStop& stop) {
      EXPECT_EQ("table \"odd\" column \"" + name + "\": no gorm tag can carry a column name that ends in \"\\\"",
                stop.what());
    }
  }
  // Simple mode writes no column setting: nothing to stop for.
  config::Raw().Simple = true;
  EXPECT_EQ("<none>", OrmTag(Schema({Tab("t", "", {Col("dir\\", "int(11)")})})).first);
}

TEST_F(Builder, ColumnNameThatMakesAnIndexStops) {
  // Left out, the column setting would have the ORM read another column;
  // written, the ORM's index reader would find an index the table lacks.
  for (const std::string name : {"x;uniqueIndex:evil_a", "y; INDEX", "z;index", "w;a:b;UniqueIndex :u"}) {
    try {
      model::Generate(Schema({Tab("t", "", {Col("ok", "int(11)")}), Tab("odd", "", {Col(name, "int(11)")})}));
      ADD_FAILURE() << "no fatal stop for " << name;
    } catch (const fatal::FatalStop& stop) {
      EXPECT_EQ("table \"odd\" column \"" + name +
                    "\": no gorm tag can carry a column name that gorm's index reader takes for an index",
                stop.what());
    }
  }
  config::Raw().Simple = true;
  EXPECT_EQ("<none>", OrmTag(Schema({Tab("t", "", {Col("x;index", "int(11)")})})).first);
}

TEST_F(Builder, CommentsAndBaseModel) {
  model::ColumnsInfo base;
  base.Type = "gorm.Model";
  model::Model_ m(Schema({Tab("user", "", {base, Col("name", "varchar(9)").Notes("first\nsecond\r\nthird")})}));
  const auto st = m.GetPackage().Structs.at(0);
  EXPECT_EQ("// User [...]", st.Notes);
  ASSERT_EQ(2u, st.Em.size());
  EXPECT_EQ("\tgorm.Model\t\t", st.Em[0].Generate());
  EXPECT_TRUE(st.Em[0].Tags.empty());
  EXPECT_EQ("first,second,third", st.Em[1].Notes);  // CR LF is one line break

  model::Model_ two(Schema({Tab("user", "line a\nline b", {})}));
  EXPECT_EQ("// User line a\r\n// line b", two.GetPackage().Structs.at(0).Notes);
}

TEST_F(Builder, SQLPartWithEmptyStatement) {
  config::Raw().IsOutSQL = true;
  const auto result = model::Generate(Schema({Tab("t", "x", {Col("a", "int(11)")})}));
  EXPECT_EQ(
      "package\tmodel\t\n/******sql******\t\t\n\t\t\n******sql******/\t\t\n// T x\t\t\ntype\tT\tstruct {\t\t\n"
      "A\tint\t`gorm:\"column:a;type:int(11);not null\"`\t\t\t\n}\t\t\n",
      result.out.at(0).FileCtx);
}

TEST_F(Builder, FileNames) {
  struct {
    std::string db, outFileName, want;
  } cases[] = {
      {"shop", "", "shop.go"},
      {"shop", "models", "models.go"},
      {"shop", "models.go", "models.go.go"},
      {"", "", "X.go"},                       // ".go" would be left out by the go tool
      {"shop_test", "", "shop_test_.go"},      // so would a test file
      {"../shop", "", "X.._shop.go"},          // and nothing is written outside the output folder
      {"shop", "../m_test", "../m_test.go"},  // the configured name stays as written
  };
  for (const auto& c : cases) {
    config::Raw().OutFileName = c.outFileName;
    const auto result = model::Generate(Schema({}, c.db));
    ASSERT_EQ(1u, result.out.size());
    EXPECT_EQ(c.want, result.out[0].FileName);
    EXPECT_EQ("package\tmodel\t\n", result.out[0].FileCtx);
  }
}

TEST_F(Builder, PackageCache) {
  auto result = model::Generate(Schema({Tab("t", "x", {Col("a", "int(11)")})}));
  auto copy = result.m.GetPackage();
  ASSERT_EQ(1u, copy.Structs.size());
  EXPECT_EQ("T", copy.Structs[0].Name);
  copy.Structs.clear();  // a copy: the cache keeps its record types
  EXPECT_EQ(1u, result.m.GetPackage().Structs.size());
  // A second run over the same schema gives the same text.
  EXPECT_EQ(result.out[0].FileCtx, model::Generate(result.m.Info()).out[0].FileCtx);
}

TEST_F(Builder, UnmatchedTypeStopsBeforeAnyOutput) {
  // The first failing column in table and column order is the one reported.
  try {
    model::Generate(Schema({Tab("a", "", {Col("ok", "int(11)"), Col("bad", "year")}), Tab("b", "", {Col("c", "real")})}));
    FAIL() << "no fatal stop";
  } catch (const fatal::FatalStop& stop) {
    EXPECT_EQ(0u, std::string(stop.what()).find("type (year) not match in any way."));
  }
}

}  // namespace

TEST_F(Builder, NoRelationThatTheOrmJoinsOnOtherColumns) {
  // The ORM tries has-one before belongs-to for a field to another table: it
  // joins the target's column named like the own column to this table's
  // column named like the target column when both exist. Such a relation
  // gets no field and no loading in the manager, and one warning. A list,
  // to another table or to its own, it reads as has-many, as meant.
  config::Raw().IsOutFunc = true;
  const auto pk = [](const char* name) { return Col(name, "int(11)").Idx(1, false); };
  const auto info = Schema({
      Tab("hosts", "", {pk("hostid"), Col("templateid", "int(11)").Null(), Col("name", "varchar(9)").Idx(3, true, "n")}),
      // hostid names the same column on both sides: the same join either way.
      Tab("hosts_templates", "", {pk("hosttemplateid"), Col("hostid", "int(11)").FK("hosts", "hostid"),
                                  Col("templateid", "int(11)").FK("hosts", "hostid")}),
      // No templateid in this table's target: belongs-to, as meant.
      Tab("links", "", {pk("id"), Col("templateid", "int(11)").FK("node", "id")}),
      Tab("node", "", {pk("id"), Col("name", "varchar(9)").Idx(3, true, "n"),
                       Col("parent_id", "int(11)").Null().FK("node", "id").FK("node", "name")}),
      // A list to another table reads as has-many, as meant.
      Tab("tag", "", {pk("id"), Col("host_name", "varchar(9)").FK("hosts", "name")}),
  });
  EXPECT_EQ((std::vector<std::string>{"Hosts:", "HostsTemplates: Hosts Hosts", "Links: Node Node",
                                      "Node: Node *Node, NodeList []Node", "Tag: HostsList []Hosts"}),
            RelationTypes(info));
  const auto result = model::Generate(info);
  EXPECT_EQ((std::vector<std::string>{
                "table \"hosts_templates\": foreign key column \"templateid\" references table \"hosts\" column "
                "\"hostid\", but gorm would join \"hosts\".\"templateid\" to \"hosts_templates\".\"hostid\" instead: "
                "no relation field made"}),
            result.m.Warnings());
  std::string managers;
  for (const auto& f : result.out) managers += f.FileCtx;
  EXPECT_NE(std::string::npos, managers.find("Where(\"`hostid` = ?\", result.Hostid)"));
  EXPECT_EQ(std::string::npos, managers.find("Where(\"`hostid` = ?\", result.Templateid)"));
  EXPECT_NE(std::string::npos, managers.find("Where(\"`name` = ?\", result.ParentID)"));
  // gorm itself joins every relation that is left as its tag says.
  const std::string dir = gentest::TempDir("reversed-joins");
  for (const auto& f : result.out) gentest::WriteFile(dir + "/" + f.FileName, f.FileCtx + "\r\n");
  const auto [status, output] = gentest::GoCheck(dir);
  EXPECT_EQ(0, status) << output;
}
