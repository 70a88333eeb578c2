// The data-access generator's records and template functions: how columns,
// keys and foreign keys of a schema become funDef, and the small name rules
// the templates call.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "buildinfo.h"
#include "data/config/config.h"
#include "data/view/cnf/cnf.h"
#include "data/view/model/gen.h"
#include "data/view/model/genfunc.h"
#include "gen/support.h"
#include "shared/errors/fatal.h"
#include "shared/namecase/namecase.h"

using namespace mg;
using gentest::Col;
using gentest::Schema;
using gentest::Tab;

namespace {

class GenfuncRecords : public testing::Test {
 protected:
  void SetUp() override {
    config::ResetForTest();
    namecase::Init();
    cnf::Init();
  }

  // funDef of table `index` of `info`, and the imports its file collects.
  genfunc::funDef Def(const model::DBInfo& info, size_t index = 0) {
    model::Model_ m(info);
    pkg = genstruct::GenPackage{};
    return model::genFunDef(m, index, pkg);
  }

  genstruct::GenPackage pkg;
};

// Key name, kind and column names of each key, e.g. "2 uq:a,b".
std::vector<std::string> Keys(const std::vector<genfunc::FList>& keys) {
  std::vector<std::string> out;
  for (const auto& k : keys) {
    std::string s = std::to_string(k.Key) + " " + k.KeyName + ":";
    for (size_t i = 0; i < k.Kem.size(); ++i) s += (i ? "," : "") + k.Kem[i].ColName;
    out.push_back(s);
  }
  return out;
}

TEST_F(GenfuncRecords, OneOrManyPerColumn) {
  struct Case {
    const char* what;
    Col col;
    bool multi;
  };
  const std::vector<Case> cases = {
      {"no key", Col("c", "int"), true},
      {"alone in the primary key", Col("c", "int").Idx(1, false), false},
      {"alone in the primary key, also in an index", Col("c", "int").Idx(1, false).Idx(3, true, "i"), false},
      {"index first, then alone in the primary key", Col("c", "int").Idx(3, true, "i").Idx(1, false), false},
      {"primary key over several columns", Col("c", "int").Idx(1, true), true},
      {"alone in a unique key", Col("c", "int").Idx(2, false, "u"), false},
      {"unique key and a plain index", Col("c", "int").Idx(2, false, "u").Idx(3, true, "i"), true},
      {"plain index of one column", Col("c", "int").Idx(3, true, "i"), true},
      {"unique key over several columns", Col("c", "int").Idx(4, true, "v"), true},
  };
  for (const auto& c : cases) {
    const auto def = Def(Schema({Tab("t", "", {c.col})}));
    ASSERT_EQ(1u, def.Em.size()) << c.what;
    EXPECT_EQ(c.multi, def.Em[0].IsMulti) << c.what;
  }
}

TEST_F(GenfuncRecords, ColumnEntry) {
  const auto def = Def(Schema({Tab("order_item", "", {Col("user_id", "int(11)").Null().Notes("who\nbought it"),
                                                       Col("doc", "json")})}));
  EXPECT_EQ("OrderItem", def.StructName);
  EXPECT_EQ("order_item", def.TableName);
  ASSERT_EQ(2u, def.Em.size());
  const auto& e = def.Em[0];
  EXPECT_EQ("user_id", e.ColName);
  EXPECT_EQ("`user_id`", e.ColNameEx);
  EXPECT_EQ("UserID", e.ColStructName);
  EXPECT_EQ("int", e.Type);
  EXPECT_EQ("who\n//bought it", e.Notes);
  EXPECT_EQ("datatypes.JSON", def.Em[1].Type);
  EXPECT_EQ(1u, pkg.Imports.count("\"" + std::string(build::kDatatypesImport) + "\""));
}

TEST_F(GenfuncRecords, NullablePointerType) {
  config::Raw().IsNullToPoint = true;
  const auto def = Def(Schema({Tab("t", "", {Col("n", "int(11)").Null(), Col("d", "datetime").Null()})}));
  EXPECT_EQ("*int", def.Em[0].Type);
  EXPECT_EQ("time.Time", def.Em[1].Type);
  EXPECT_EQ(1u, pkg.Imports.count("\"time\""));
}

TEST_F(GenfuncRecords, KeysGroupedInTableColumnOrder) {
  // Primary key (a, b); unique key uq declared (d, c); unique key single on e;
  // plain index ix on (b, f); the key listing shows d before c.
  const auto def = Def(Schema({Tab("t", "",
                                   {
                                       Col("a", "int").Idx(1, true),
                                       Col("b", "int").Idx(1, true).Idx(3, true, "ix"),
                                       Col("c", "int").Idx(4, true, "uq"),
                                       Col("d", "int").Idx(4, true, "uq"),
                                       Col("e", "varchar(8)").Idx(2, false, "single").Idx(3, true, "ie"),
                                       Col("f", "int").Idx(3, true, "ix"),
                                   })}));
  EXPECT_EQ((std::vector<std::string>{"1 :a,b", "2 single:e", "4 uq:c,d"}), Keys(def.Primay));
  EXPECT_EQ((std::vector<std::string>{"3 ix:b,f", "3 ie:e"}), Keys(def.Index));
  EXPECT_TRUE(def.Em[0].IsMulti);
  EXPECT_TRUE(def.Em[1].IsMulti);
  EXPECT_TRUE(def.Em[4].IsMulti) << "unique alone but also in a plain index";
  EXPECT_EQ("string", def.Primay[1].Kem[0].Type);
  EXPECT_EQ("E", def.Primay[1].Kem[0].ColStructName);
}

TEST_F(GenfuncRecords, UniqueKeysFollowPrimaryWhateverTheColumnOrder) {
  const auto def = Def(Schema({Tab("t", "",
                                   {
                                       Col("x", "int").Idx(4, true, "pair"),
                                       Col("y", "int").Idx(2, false, "uy").Idx(4, true, "pair"),
                                       Col("id", "int").Idx(1, false),
                                   })}));
  EXPECT_EQ((std::vector<std::string>{"1 :id", "2 uy:y", "4 pair:x,y"}), Keys(def.Primay));
  EXPECT_TRUE(def.Index.empty());
}

TEST_F(GenfuncRecords, BaseModelEntries) {
  const auto def = Def(Schema({Tab("user", "",
                                   {model::BaseModelColumn(), Col("tenant", "int").Idx(1, true),
                                    Col("name", "varchar(20)")})}));
  ASSERT_EQ(6u, def.Em.size());
  const std::vector<std::vector<std::string>> want = {
      {"id", "ID", "int64", "Primary key"},
      {"created_at", "CreatedAt", "time.Time", "created time"},
      {"updated_at", "UpdatedAt", "time.Time", "updated at"},
      {"deleted_at", "DeletedAt", "time.Time", "deleted time"},
  };
  for (size_t i = 0; i < want.size(); ++i) {
    const auto& e = def.Em[i];
    EXPECT_EQ(want[i], (std::vector<std::string>{e.ColName, e.ColStructName, e.Type, e.Notes}));
    EXPECT_FALSE(e.IsMulti) << e.ColName;
    EXPECT_EQ("", e.ColNameEx);
  }
  // id heads the primary key; another primary-key column follows it.
  EXPECT_EQ((std::vector<std::string>{"1 :id,tenant"}), Keys(def.Primay));
  EXPECT_EQ("int64", def.Primay[0].Kem[0].Type);
  EXPECT_EQ(1u, pkg.Imports.count("\"time\""));
}

TEST_F(GenfuncRecords, Relations) {
  const auto info = Schema({
      Tab("order", "",
          {Col("id", "int").Idx(1, false),
           Col("user_id", "int").FK("USER", "ID").FK("user", "created_at").FK("user", "nickname"),
           Col("tag", "varchar(8)").FK("tag", "name").FK("missing", "id").FK("user", "nope")}),
      Tab("tag", "tags\nof things", {Col("name", "varchar(8)")}),
      Tab("user", "users", {model::BaseModelColumn(), Col("nickname", "varchar(8)").Idx(2, false, "un")}),
  });
  const auto def = Def(info);
  struct Want {
    bool multi;
    const char *notes, *structName, *table, *col, *own, *ownField;
  };
  const std::vector<Want> want = {
      {false, "users", "USER", "USER", "ID", "user_id", "UserID"},
      {true, "users", "User", "user", "created_at", "user_id", "UserID"},
      {false, "users", "User", "user", "nickname", "user_id", "UserID"},
      {true, "tags\n//of things", "Tag", "tag", "name", "tag", "Tag"},
  };
  ASSERT_EQ(want.size(), def.PreloadList.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const auto& p = def.PreloadList[i];
    EXPECT_EQ(want[i].multi, p.IsMulti) << i;
    EXPECT_EQ(want[i].notes, p.Notes) << i;
    EXPECT_EQ(want[i].structName, p.ForeignkeyStructName) << i;
    EXPECT_EQ(want[i].table, p.ForeignkeyTableName) << i;
    EXPECT_EQ(want[i].col, p.ForeignkeyCol) << i;
    EXPECT_EQ(want[i].own, p.ColName) << i;
    EXPECT_EQ(want[i].ownField, p.ColStructName) << i;
  }

  config::SetForeignKey(false);
  EXPECT_TRUE(Def(info).PreloadList.empty());
  EXPECT_EQ("", model::GenPreloadList({}, false));
  EXPECT_EQ("", model::GenPreloadList({}, true));
}

TEST_F(GenfuncRecords, RelationLoadingTexts) {
  // A value relation loads straight into its field. A pointer relation (on a
  // ring) loads into a list of its own and points at the first row only when
  // there is one: without a row (a root's NULL parent) it stays nil.
  const genfunc::PreloadInfo kind{false, "kinds", "Kind", "kind", "id", "kind_id", "KindID", "", "int"};
  const genfunc::PreloadInfo parent{false, "", "Node", "node", "id", "parent_id", "ParentID", "Node", "*int64"};
  const auto checked = [](const std::string& notes) {
    return "\t\tif err != nil { // " + notes + "\n\t\t\tif err != gorm.ErrRecordNotFound { // 非 没找到\n" +
           "\t\t\t\treturn\n\t\t\t}\n\t\t}\n";
  };
  EXPECT_EQ("\tif err == nil && obj.isRelated {\n"
            "\t\tif result.KindID != 0 {\n"
            "\t\t\terr = obj.relationDB().Table(\"kind\").Where(\"`id` = ?\", result.KindID).Find(&result.Kind).Error\n"
            "\t\t}\n" +
                checked("kinds") +
                "\t\tif result.ParentID != nil {\n"
                "\t\t\tvar rows []*Node\n"
                "\t\t\terr = obj.relationDB().Table(\"node\").Where(\"`id` = ?\", result.ParentID).Find(&rows).Error\n"
                "\t\t\tif len(rows) > 0 {\n"
                "\t\t\t\tresult.Node = rows[0]\n"
                "\t\t\t}\n"
                "\t\t}\n" +
                checked("") + "\t}\n",
            model::GenPreloadList({kind, parent}, false));
  const std::string many = model::GenPreloadList({kind, parent}, true);
  for (const char* want : {"Where(\"`id` = ?\", results[i].KindID).Find(&results[i].Kind).Error\n",
                           "Where(\"`id` = ?\", results[i].ParentID).Find(&rows).Error\n",
                           "\t\t\t\tresults[i].Node = rows[0]\n"}) {
    EXPECT_NE(std::string::npos, many.find(want)) << want << "\n" << many;
  }
}

TEST_F(GenfuncRecords, RelationsLoadOnlyByAKeyThatHoldsAValue) {
  // As gorm's Preload: a key holding its type's zero value (reflect's) loads
  // nothing; an empty slice that is not nil is a value. A type of the user's
  // own is tested through reflect, which takes any
  // type, an interface or a struct that == cannot compare included.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"int", "results[i].K != 0"},
      {"uint64", "results[i].K != 0"},
      {"float64", "results[i].K != 0"},
      {"string", "results[i].K != \"\""},
      {"bool", "results[i].K"},
      {"[]byte", "results[i].K != nil"},
      {"[]uint8", "results[i].K != nil"},
      {"datatypes.JSON", "results[i].K != nil"},
      {"time.Time", "!results[i].K.IsZero()"},
      {"datatypes.Date", "!time.Time(results[i].K).IsZero()"},
      {"*int64", "results[i].K != nil"},
      {"*float32", "results[i].K != nil"},
      {"decimal.Decimal", "!reflect.ValueOf(&results[i].K).Elem().IsZero()"},
  };
  for (const auto& [type, cond] : cases) {
    const genfunc::PreloadInfo one{false, "", "P", "p", "id", "k", "K", "", type};
    const genfunc::PreloadInfo list{true, "", "P", "p", "id", "k", "K", "", type};
    for (const auto& p : {one, list}) {
      EXPECT_NE(std::string::npos, model::GenPreloadList({p}, true).find("\t\tif " + cond + " {\n\t\t\terr = ")) << type;
    }
  }
}

TEST_F(GenfuncRecords, UnmatchedTypeStops) {
  const auto info = Schema({Tab("t", "", {Col("ok", "int"), Col("y", "year(4)")})});
  EXPECT_THROW(Def(info), fatal::FatalStop);
}

TEST_F(GenfuncRecords, CapLowercase) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"UserID", "userID"}, {"ID", "id"}, {"CreatedAt", "createdAt"}, {"OrgID", "orgID"},
      {"HTTPServer", "httpServer"}, {"Status", "status"},
      // Go keywords
      {"Type", "_type"}, {"Map", "_map"}, {"Func", "_func"}, {"Range", "_range"},
      // names the generated functions declare themselves
      {"Result", "_result"}, {"Results", "_results"}, {"Err", "_err"}, {"Obj", "_obj"}, {"O", "_o"},
      {"Options", "_options"}, {"OptionFunc", "_optionFunc"}, {"Gorm", "_gorm"},
      // predeclared names the relation-loading block uses
      {"Nil", "_nil"}, {"Len", "_len"},
      // not reserved: only whole names count
      {"ResultCode", "resultCode"}, {"Types", "types"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(want, model::CapLowercase(in)) << in;
}

TEST_F(GenfuncRecords, FetchFunctionTexts) {
  genfunc::FList key{model::ColumnsKeyIndex, "idx_org_kind", {{"int", "org_id", "OrgID"}, {"string", "kind", "Kind"}}};
  EXPECT_EQ("FetchIndexByIDxOrgKind", model::GenFListIndex(key, 1));
  EXPECT_EQ("orgID int ,kind string ", model::GenFListIndex(key, 2));
  EXPECT_EQ("`org_id` = ? AND `kind` = ?", model::GenFListIndex(key, 3));
  EXPECT_EQ("orgID , kind", model::GenFListIndex(key, 4));
  EXPECT_EQ("", model::GenFListIndex(key, 0));
  EXPECT_EQ("", model::GenFListIndex(key, 5));

  genfunc::FList odd{model::ColumnsKeyPrimary, "", {{"int", "we`ird", "WeIrd"}, {"string", "type", "Type"}}};
  EXPECT_EQ("`we``ird` = ? AND `type` = ?", model::GenFListIndex(odd, 3));
  EXPECT_EQ("weIrd int ,_type string ", model::GenFListIndex(odd, 2));
  EXPECT_EQ("weIrd , _type", model::GenFListIndex(odd, 4));

  const std::vector<std::pair<model::ColumnsKey, std::string>> names = {
      {model::ColumnsKeyPrimary, "FetchByPrimaryKey"},
      {model::ColumnsKeyUnique, "FetchUniqueByUqUserName"},
      {model::ColumnsKeyIndex, "FetchIndexByUqUserName"},
      {model::ColumnsKeyUniqueIndex, "FetchUniqueIndexByUqUserName"},
      {model::ColumnsKeyDefault, ""},
      {static_cast<model::ColumnsKey>(7), ""},
  };
  for (const auto& [kind, want] : names) {
    EXPECT_EQ(want, model::widthFunctionName(genfunc::FList{kind, "uq_user_name", {}})) << kind;
  }
  // A key name that gives no identifier is rewritten into one.
  EXPECT_EQ("FetchIndexByIDx_user", model::widthFunctionName(genfunc::FList{model::ColumnsKeyIndex, "idx-user", {}}));
}

TEST_F(GenfuncRecords, BuildFListGroupsByName) {
  std::vector<genfunc::FList> list;
  model::buildFList(list, model::ColumnsKeyUnique, "b", "int", "x");
  model::buildFList(list, model::ColumnsKeyUnique, "a", "int", "y");
  model::buildFList(list, model::ColumnsKeyUnique, "b", "string", "z");
  model::buildFList(list, model::ColumnsKeyUnique, "B", "int", "w");
  EXPECT_EQ((std::vector<std::string>{"2 b:x,z", "2 a:y", "2 B:w"}), Keys(list));
  EXPECT_EQ("string", list[0].Kem[1].Type);
  EXPECT_EQ("Z", list[0].Kem[1].ColStructName);
}

TEST_F(GenfuncRecords, NamesAreTheModelFilesNames) {
  // The data-access code names record types, fields and relation fields
  // exactly as the model file declares them, renamed ones included.
  config::Raw().IsTableName = true;
  const auto info = Schema({
      Tab("base", "", {Col("id", "int").Idx(1, false)}),
      Tab("user", "", {Col("id", "int").Idx(1, false)}),
      Tab("user_mgr", "",
          {Col("user_id", "int").Idx(3, true, "i").FK("user", "id"), Col("userId", "int").Idx(3, true, "i").FK("user", "id"),
           Col("user", "int"), Col("table_name", "int").FK("user", "id")}),
  });
  model::Model_ m(info);
  const auto modelPkg = m.GetPackage();
  std::vector<std::string> structs;
  for (size_t t = 0; t < info.TabList.size(); ++t) {
    const auto& st = modelPkg.Structs.at(t);
    structs.push_back(st.Name);
    std::vector<std::string> columnFields, relationFields;
    for (const auto& e : st.Em) (e.ColumnName.empty() ? relationFields : columnFields).push_back(e.Name);
    const auto def = model::genFunDef(m, t, pkg);
    EXPECT_EQ(st.Name, def.StructName);
    std::vector<std::string> em, preload;
    for (const auto& e : def.Em) em.push_back(e.ColStructName);
    for (const auto& p : def.PreloadList) preload.push_back(p.ForeignkeyStructName + (p.IsMulti ? "List" : ""));
    EXPECT_EQ(columnFields, em) << st.Name;
    EXPECT_EQ(relationFields, preload) << st.Name;
    for (const auto& key : def.Index) {
      for (const auto& k : key.Kem) EXPECT_NE(columnFields.end(), std::find(columnFields.begin(), columnFields.end(), k.ColStructName));
    }
  }
  EXPECT_EQ((std::vector<std::string>{"Base_", "User", "UserMgr_"}), structs);
  const auto def = model::genFunDef(m, 2, pkg);
  std::vector<std::string> em;
  for (const auto& e : def.Em) em.push_back(e.ColStructName);
  EXPECT_EQ((std::vector<std::string>{"UserID", "UserID_", "User", "TableName_"}), em);
  ASSERT_EQ(3u, def.PreloadList.size());
  EXPECT_EQ("User2", def.PreloadList[0].ForeignkeyStructName);
  EXPECT_EQ("TableName_", def.PreloadList[2].ColStructName);
  EXPECT_EQ("UserID_", def.Index.at(0).Kem.at(1).ColStructName);
}

TEST_F(GenfuncRecords, MethodsAndParametersOfOneManagerDiffer) {
  // idx_user and idxUser give one fetch name, as do uq_a and uqA; ABC and
  // abc give one parameter name; nil and len would hide what the
  // relation-loading block uses.
  const auto def = Def(Schema({Tab("t", "",
                                   {Col("ABC", "int").Idx(3, true, "idx_user").Idx(2, false, "uq_a"),
                                    Col("abc", "int").Idx(3, true, "idx_user").Idx(3, true, "idxUser").Idx(2, false, "uqA"),
                                    Col("nil", "int").Idx(4, true, "pair"), Col("len", "int").Idx(4, true, "pair")})}));
  const std::string text = model::genLogicText(def);
  for (const char* want : {
           "FetchUniqueByUqA(abc int ) (result T",
           "FetchUniqueByUqA_(abc int ) (result T",
           "FetchUniqueIndexByPair(_nil int ,_len int ) (result T",
           "FetchIndexByIDxUser(abc int ,abc_ int ) (results []*T",
           "FetchIndexByIDxUser_(abc int ) (results []*T",
           ".Where(\"`ABC` = ? AND `abc` = ?\", abc , abc_)",
           "GetFromNil(_nil int)",
           "GetBatchFromLen(_lens []int)",
       }) {
    EXPECT_NE(std::string::npos, text.find(want)) << want << "\n" << text;
  }
  // The fields themselves stay apart: ABC and Abc.
  EXPECT_EQ("ABC", def.Em[0].ColStructName);
  EXPECT_EQ("Abc", def.Em[1].ColStructName);
}

TEST_F(GenfuncRecords, TablePrefix) {
  const genfunc::PreloadInfo user{false, "", "User", "user", "id", "user_id", "UserID", "", "int"};
  const genfunc::PreloadInfo parent{false, "", "Node", "node", "id", "parent_id", "ParentID", "Node", "int"};
  EXPECT_EQ("user", model::GetTablePrefixName("user"));
  EXPECT_NE(std::string::npos, model::GenPreloadList({user}, false).find("Table(\"user\")"));
  // Relations load from where the related table's own manager reads, not
  // from the connection's default database.
  // gorm reads a blank or a backquote as SQL and a dot as database.table:
  // such a name reaches it as a quoted identifier, and so does the prefix.
  const std::vector<std::pair<std::string, std::string>> odd = {
      {"sp ace", "`sp ace`"}, {"tick`mark", "`tick``mark`"}, {"dot.ted", "`dot.ted`"}, {"user_1", "user_1"}};
  for (const auto& [name, want] : odd) EXPECT_EQ(want, model::GetTablePrefixName(name));
  config::SetTablePrefix("shop");
  EXPECT_EQ("shop.user", model::GetTablePrefixName("user"));
  EXPECT_EQ("`shop`.`sp ace`", model::GetTablePrefixName("sp ace"));
  EXPECT_EQ("`shop`.`tick``mark`", model::GetTablePrefixName("tick`mark"));
  EXPECT_EQ("`shop`.`dot.ted`", model::GetTablePrefixName("dot.ted"));
  config::SetTablePrefix("my shop");
  EXPECT_EQ("`my shop`.`user`", model::GetTablePrefixName("user"));
  config::SetTablePrefix("shop");
  for (bool multi : {false, true}) {
    const std::string text = model::GenPreloadList({user, parent}, multi);
    EXPECT_NE(std::string::npos, text.find("obj.relationDB().Table(\"shop.user\").Where(")) << text;
    EXPECT_NE(std::string::npos, text.find("obj.relationDB().Table(\"shop.node\").Where(")) << text;
  }
}

// A foreign key into another database names a table there: a local table of
// the same name is another table, so no relation is made or loaded, and a
// warning says so. One into the database being read stays a relation.
TEST_F(GenfuncRecords, ForeignKeysIntoAnotherDatabaseMakeNoRelation) {
  config::SetForeignKey(true);
  const auto info = Schema({
      Tab("customer", "", {Col("id", "int").Idx(1, false)}),
      Tab("xref", "",
          {Col("id", "int").Idx(1, false), Col("cust_id", "int").FK("customer", "id", "crm"),
           Col("local_id", "int").FK("customer", "id", "shop").FK("customer", "id")}),
  }, "shop");
  std::vector<std::string> loaded;
  for (const auto& p : Def(info, 1).PreloadList) loaded.push_back(p.ColName);
  EXPECT_EQ((std::vector<std::string>{"local_id", "local_id"}), loaded);

  model::Model_ m(info);
  std::vector<std::string> fields;
  const genstruct::GenPackage model = m.GetPackage();
  for (const auto& e : model.Structs.at(1).Em) fields.push_back(e.Name);
  EXPECT_EQ((std::vector<std::string>{"ID", "CustID", "LocalID", "Customer", "Customer2"}), fields);
  EXPECT_EQ((std::vector<std::string>{"table \"xref\": foreign key on column \"cust_id\" references table "
                                      "\"crm.customer\" of another database: no relation field made"}),
            m.Warnings());
}

// gorm expands a byte slice in a map condition into a list of numbers; the
// option of such a column stores a string, which gorm binds as one value.
TEST_F(GenfuncRecords, OptionsOnByteSlicesBindTheWholeValue) {
  const auto info = Schema({Tab("tagged", "",
                                {Col("id", "int").Idx(1, false), Col("tag", "varbinary(8)"), Col("body", "blob"),
                                 Col("flag", "bit(1)"), Col("bits", "bit(8)"), Col("name", "varchar(8)")})});
  const std::string text = model::genLogicText(Def(info));
  for (const char* want : {"o.query[\"tag\"] = string(tag) })", "o.query[\"body\"] = string(body) })",
                           "o.query[\"flag\"] = string(flag) })", "o.query[\"bits\"] = string(bits) })",
                           "o.query[\"id\"] = id })", "o.query[\"name\"] = name })",
                           // The lookups bind the slice itself, as one value.
                           "Where(\"`tag` = ?\", tag)"}) {
    EXPECT_NE(std::string::npos, text.find(want)) << want;
  }
}

TEST_F(GenfuncRecords, FileNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"order_item", "shop.gen.order_item.go"},
      {"Order.Item", "shop.gen.Order.Item.go"},
      {"../../etc/x", "shop.gen..._.._etc_x.go"},
      {"..\\up", "shop.gen..._up.go"},
      {"..", "shop.gen....go"},
      // Control characters (C0, DEL, C1) become "_", one per character.
      {"t\x1b]0;title\x07", "shop.gen.t_]0_title_.go"},  // ";" is no character of a module's file
      {"a\nb\rc\td", "shop.gen.a_b_c_d.go"},
      {std::string("n\0\x7f", 3), "shop.gen.n__.go"},
      {"c1\xC2\x9B" "2J", "shop.gen.c1_2J.go"},  // U+009B in UTF-8
      {"raw\x9B" "2J", "shop.gen.raw_2J.go"},     // the same as a lone byte
      // Letters whose UTF-8 holds bytes 0x80-0x9F stay; a no-break space (no
      // letter) and a byte that is no UTF-8 do not.
      {"\xC4\x80\xE4\xB8\x80\xC2\xA0\xFF", "shop.gen.\xC4\x80\xE4\xB8\x80__.go"},
  };
  for (const auto& [table, want] : cases) {
    const auto out = model::Generate(Schema({Tab(table, "", {Col("x", "int")})}, "shop")).out;
    ASSERT_EQ(3u, out.size()) << table;
    EXPECT_EQ(want, out[2].FileName) << table;
  }
}

TEST_F(GenfuncRecords, OutputFilesAndOrder) {
  config::Raw().OutFileName = "models";
  const auto info = Schema({Tab("b_tab", "", {Col("x", "int")}), Tab("a/tab", "", {Col("y", "int")})}, "shop");
  auto names = [](const std::vector<model::GenOutInfo>& out) {
    std::vector<std::string> n;
    for (const auto& f : out) n.push_back(f.FileName);
    return n;
  };
  EXPECT_EQ((std::vector<std::string>{"models.go", "gen.base.go", "shop.gen.b_tab.go", "shop.gen.a_tab.go"}),
            names(model::Generate(info).out));
  EXPECT_EQ((std::vector<std::string>{"models.go", "gen.base.go"}), names(model::Generate(Schema({})).out));
  config::SetIsOutFunc(false);
  EXPECT_EQ((std::vector<std::string>{"models.go"}), names(model::Generate(info).out));
}

TEST_F(GenfuncRecords, TableFileHoldsPackageImportsAndBody) {
  auto out = model::Generate(Schema({Tab("t", "", {model::BaseModelColumn(), Col("d", "date")})}, "db", "pk"));
  ASSERT_EQ(3u, out.out.size());
  const std::string& text = out.out[2].FileCtx;
  EXPECT_EQ(0u, text.find("package\tpk\t\nimport (\t\n")) << text;
  const std::string gorm = "\"" + std::string(build::kGormImport) + "\"";
  const std::string datatypes = "\"" + std::string(build::kDatatypesImport) + "\"";
  for (const std::string& line : {std::string("\"fmt\""), std::string("\"context\""), std::string("\"time\""), gorm, datatypes}) {
    EXPECT_NE(std::string::npos, text.find("\n" + line + "\t\n")) << line;
  }
  EXPECT_NE(std::string::npos, text.find("func TMgr(db *gorm.DB) *_TMgr {")) << text;
  // The data-access code never shows in the model file's package.
  EXPECT_TRUE(out.m.GetPackage().FuncStrList.empty());
}

}  // namespace
