// The data-access generator: schema record -> funDef per table -> the Go text
// of the built-in templates (data/view/genfunc).
//
// Database names reach the generated Go only through the helpers of
// data/view/generate/gosafe.h: identifiers through GoIdent (ordinary names
// stay as Marshal makes them), string literals through GoQuote, comments
// through fixNotes. Record types, fields and relation fields are the model's
// names() (Model_), the very names the model file declares; fetch functions
// and parameters that would meet inside one manager get "_" appended.
// Column names inside SQL conditions are backquoted identifiers with inner
// backquotes doubled; the condition then sits inside a Go string literal, and
// so does a table name that gorm would read as SQL (GetTablePrefixName).
#include "data/view/model/genfunc.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "data/config/config.h"
#include "data/view/cnf/cnf.h"
#include "data/view/generate/fill.h"
#include "data/view/generate/gosafe.h"
#include "data/view/model/typename.h"
#include "platform/sqldb/sqldb.h"
#include "shared/namecase/namecase.h"
#include "shared/tools/tools.h"

namespace mg::model {
namespace {

using genfunc::EmInfo;
using genfunc::FEm;
using genfunc::FList;
using genfunc::funDef;
using genfunc::PreloadInfo;

constexpr const char* kTimeImport = "\"time\"";

using sqldb::QuoteMySQLIdentifier;

// The Go numeric types, whose zero value is 0.
constexpr std::array<std::string_view, 17> kNumberTypes = {
    "int",    "int8",    "int16",   "int32",   "int64",   "uint",      "uint8",      "uint16", "uint32",
    "uint64", "uintptr", "byte",    "rune",    "float32", "float64",   "complex64", "complex128"};

// The Go condition that `value`, an expression of Go type `type`, holds a
// key: a value other than its type's zero value as gorm's Preload tells it
// (reflect's IsZero), so that both load the same rows. A slice is zero only
// when nil: the MySQL driver reads '' into an empty slice that is not nil,
// and Preload loads by it. `pkg` is the package the condition names, if any.
struct KeyTest {
  std::string cond;
  std::string_view pkg;
};

KeyTest HasKey(const std::string& type, const std::string& value) {
  if (type.starts_with("*")) return {value + " != nil", ""};
  if (type.starts_with("[]") || type == "datatypes.JSON") return {value + " != nil", ""};
  if (type == "string") return {value + " != \"\"", ""};
  if (type == "bool") return {value, ""};
  if (type == "time.Time") return {"!" + value + ".IsZero()", ""};
  if (type == "datatypes.Date") return {"!time.Time(" + value + ").IsZero()", "time"};
  for (std::string_view number : kNumberTypes) {
    if (type == number) return {value + " != 0", ""};
  }
  // A type of the user's own (self_type_define) may be a struct that is not
  // comparable, or an interface: reflect's zero test, gorm's own, through
  // the field's address, so that a nil interface is a valid value too.
  return {"!reflect.ValueOf(&" + value + ").Elem().IsZero()", "reflect"};
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) {
    s.replace(pos, from.size(), to);
  }
  return s;
}

// The import line of the ORM's core package.
std::string GormImport() {
  const auto& heads = cnf::EImportsHead();
  auto it = heads.find(kBaseModelType);
  return it == heads.end() ? std::string() : it->second;
}

// Names that the generated functions declare themselves: a parameter of the
// same name would clash with the receiver or a named result, hide the option
// closure's parameter or the option types, or hide the gorm package and the
// predeclared nil and len that the relation-loading block uses.
constexpr std::array<std::string_view, 10> kGeneratedNames = {
    "obj", "err", "result", "results", "o", "options", "optionFunc", "gorm", "nil", "len"};

// The parameter names of a key's fetch function, in Kem order; none of them
// is one of `hidden`.
std::vector<std::string> KeyParams(const FList& key, const std::unordered_set<std::string>& hidden) {
  std::vector<std::string> out;
  std::unordered_set<std::string> taken = hidden;
  for (const FEm& em : key.Kem) {
    out.push_back(generate::FirstFree(CapLowercase(em.ColStructName),
                                      [&](const std::string& n) { return taken.count(n) > 0; }));
    taken.insert(out.back());
  }
  return out;
}

// The option and lookup functions of every column: With{F}, then GetFrom{F}
// and GetBatchFrom{F}.
struct ColumnFuncs {
  std::string with, from;
};

ColumnFuncs GenColumnFuncs(const funDef& def, const std::unordered_set<std::string>& hidden,
                           const std::string& preloadOne, const std::string& preloadMany) {
  const std::string& S = def.StructName;
  ColumnFuncs out;
  for (const EmInfo& em : def.Em) {
    // The batch function's parameter is this name and "s".
    const std::string param = generate::FirstFree(
        CapLowercase(em.ColStructName), [&](const std::string& n) { return hidden.count(n) || hidden.count(n + "s"); });
    generate::Vars vars = {
        {"struct", S},
        {"field", em.ColStructName},
        {"col", fixNotes(em.ColName)},
        {"notes", em.Notes},
        {"param", param},
        {"type", em.Type},
    };
    generate::Vars with = vars;
    with["col_literal"] = generate::GoQuote(em.ColName);
    // gorm expands a byte slice in a map condition into a list of numbers
    // (tag IN (97,98)); as a string it is bound whole, as GetFrom binds it.
    with["value"] = em.Type == "[]byte" || em.Type == "[]uint8" ? "string(" + param + ")" : param;
    out.with += generate::Fill("gen_logic", genfunc::kGenLogicWith, with);
    vars.insert({
        {"from_results", em.IsMulti ? "results []*" + S : "result " + S},
        {"from_target", em.IsMulti ? "results" : "result"},
        {"from_preload", em.IsMulti ? preloadMany : preloadOne},
        {"eq_literal", generate::GoQuote(QuoteMySQLIdentifier(em.ColName) + " = ?")},
        {"in_literal", generate::GoQuote(QuoteMySQLIdentifier(em.ColName) + " IN (?)")},
        {"preload_many", preloadMany},
    });
    out.from += generate::Fill("gen_logic", genfunc::kGenLogicFrom, vars);
  }
  return out;
}

// The fetch functions of one manager. They are methods of one type: the
// first key keeps its name, a later one meeting it gets "_" appended.
struct FetchFuncs {
  const std::string& S;
  const std::unordered_set<std::string>& hidden;  // names the parameters step aside for
  std::unordered_set<std::string> names;          // fetch function names given so far

  // The functions of `keys` from `text`, whose relation-loading variable
  // `preloadVar` gets `preload`.
  std::string Gen(const std::vector<FList>& keys, std::string_view text, const char* preloadVar,
                  const std::string& preload) {
    std::string out;
    for (const FList& key : keys) {
      const std::string name =
          generate::FirstFree(GenFListIndex(key, 1), [&](const std::string& n) { return names.count(n) > 0; });
      names.insert(name);
      out += generate::Fill("gen_logic", text,
                            {
                                {"struct", S},
                                {"name", name},
                                {"params", GenFListIndex(key, 2, hidden)},
                                {"cond_literal", generate::GoQuote(GenFListIndex(key, 3))},
                                {"args", GenFListIndex(key, 4, hidden)},
                                {preloadVar, preload},
                            });
    }
    return out;
  }
};

}  // namespace

std::string genFuncFileName(const std::string& dbName, const std::string& tableName) {
  return dbName + ".gen." + tableName + ".go";
}

std::vector<EmInfo> getGormModelElement() {
  return {
      {false, "Primary key", "int64", "id", "", "ID"},
      {false, "created time", "time.Time", "created_at", "", "CreatedAt"},
      {false, "updated at", "time.Time", "updated_at", "", "UpdatedAt"},
      {false, "deleted time", "time.Time", "deleted_at", "", "DeletedAt"},
  };
}

std::string fixNotes(const std::string& notes) {
  return ReplaceAll(generate::GoCommentText(notes), "\n", "\n//");
}

void buildFList(std::vector<FList>& list, ColumnsKey key, const std::string& keyName,
                const std::string& type, const std::string& colName, const std::string& structName) {
  FEm em{type, colName, structName.empty() ? GoName(colName) : structName};
  for (FList& l : list) {
    if (l.KeyName == keyName) {
      l.Kem.push_back(std::move(em));
      return;
    }
  }
  list.push_back(FList{key, keyName, {std::move(em)}});
}

std::string widthFunctionName(const FList& key) {
  switch (key.Key) {
    case ColumnsKeyPrimary:
      return "FetchByPrimaryKey";
    case ColumnsKeyUnique:
      return generate::GoIdent("FetchUniqueBy" + namecase::Marshal(key.KeyName));
    case ColumnsKeyIndex:
      return generate::GoIdent("FetchIndexBy" + namecase::Marshal(key.KeyName));
    case ColumnsKeyUniqueIndex:
      return generate::GoIdent("FetchUniqueIndexBy" + namecase::Marshal(key.KeyName));
    default:
      return "";
  }
}

std::string GenFListIndex(const FList& key, int status, const std::unordered_set<std::string>& hidden) {
  std::string out;
  switch (status) {
    case 1:
      return widthFunctionName(key);
    case 2: {
      const std::vector<std::string> params = KeyParams(key, hidden);
      for (size_t i = 0; i < key.Kem.size(); ++i) {
        if (!out.empty()) out += ",";
        out += params[i] + " " + key.Kem[i].Type + " ";
      }
      return out;
    }
    case 3:
      for (const FEm& em : key.Kem) {
        if (!out.empty()) out += " AND ";
        out += QuoteMySQLIdentifier(em.ColName) + " = ?";
      }
      return out;
    case 4:
      for (const std::string& param : KeyParams(key, hidden)) {
        if (!out.empty()) out += " , ";
        out += param;
      }
      return out;
    default:
      return "";
  }
}

std::string FilterKeywords(const std::string& name) {
  for (std::string_view reserved : kGeneratedNames) {
    if (name == reserved) return "_" + name;
  }
  return tools::IsKeywords(name) ? "_" + name : name;
}

std::string CapLowercase(const std::string& name) {
  const std::string snake = namecase::UnMarshal(name);
  const std::string first = snake.substr(0, snake.find('_'));
  // The first word keeps its length when lower-cased, except for a name
  // whose last character is cut by the conversion; then there is no rest.
  const std::string rest = first.size() <= name.size() ? name.substr(first.size()) : "";
  std::string out = FilterKeywords(first + rest);
  if (!generate::IsGoIdent(out)) out = generate::GoIdent(out);
  return out;
}

std::string GetTablePrefixName(const std::string& name) {
  const std::string prefix = config::GetTablePrefix();
  if (!ManagersQuoteName(name)) return prefix.empty() ? name : prefix + "." + name;
  const std::string table = QuoteMySQLIdentifier(name);
  return prefix.empty() ? table : QuoteMySQLIdentifier(prefix) + "." + table;
}

std::string GenPreloadList(const std::vector<PreloadInfo>& list, bool multi) {
  if (list.empty()) return "";
  std::string loads;
  const std::string row = multi ? "results[i]" : "result";
  for (const PreloadInfo& p : list) {
    const std::string field = row + "." + (p.IsMulti ? p.ForeignkeyStructName + "List" : p.ForeignkeyStructName);
    generate::Vars vars = {
        // The related table as its own manager names it: with a table
        // prefix, in the prefixed database, not the connection's default.
        {"table_literal", generate::GoQuote(GetTablePrefixName(p.ForeignkeyTableName))},
        {"cond_literal", generate::GoQuote(QuoteMySQLIdentifier(p.ForeignkeyCol) + " = ?")},
        {"row", row},
        {"own_field", p.ColStructName},
        {"has_key", HasKey(p.ColType, row + "." + p.ColStructName).cond},
        {"field", field},
        {"check", generate::Fill("gen_preload", genfunc::kGenPreloadCheck, {{"notes", p.Notes}})},
    };
    if (p.PointerType.empty()) {
      loads += generate::Fill("gen_preload", genfunc::kGenPreloadLoad, vars);
    } else {
      vars["type"] = p.PointerType;
      loads += generate::Fill("gen_preload", genfunc::kGenPreloadLoadPointer, vars);
    }
  }
  return generate::Fill("gen_preload", genfunc::GetGenPreloadTemp(multi), {{"loads", loads}});
}

funDef genFunDef(const Model_& m, size_t table, genstruct::GenPackage& pkg) {
  const TabInfo& tab = m.Info().TabList.at(table);
  const TableNames& names = m.names().Tables.at(table);
  funDef def;
  def.TableName = tab.Name;
  def.StructName = names.Struct;
  std::vector<FList> primary, unique, uniqueIndex, index;
  const bool foreignKeys = config::GetIsForeignKey();

  for (size_t c = 0; c < tab.Em.size(); ++c) {
    const ColumnsInfo& col = tab.Em[c];
    const std::string& field = names.Fields[c];
    if (IsBaseModel(col)) {
      for (EmInfo& em : getGormModelElement()) def.Em.push_back(std::move(em));
      pkg.AddImport(kTimeImport);
      buildFList(primary, ColumnsKeyPrimary, "", "int64", "id");
      continue;
    }

    const std::string type = getTypeName(col.Type, col.IsNull);
    bool isMulti = col.Index.empty();
    bool isUniquePrimary = false;
    for (const KList& k : col.Index) {
      switch (k.Key) {
        case ColumnsKeyPrimary:
          isUniquePrimary = !k.Multi;
          buildFList(primary, k.Key, k.KeyName, type, col.Name, field);
          break;
        case ColumnsKeyUnique:
          buildFList(unique, k.Key, k.KeyName, type, col.Name, field);
          break;
        case ColumnsKeyIndex:
          buildFList(index, k.Key, k.KeyName, type, col.Name, field);
          break;
        case ColumnsKeyUniqueIndex:
          buildFList(uniqueIndex, k.Key, k.KeyName, type, col.Name, field);
          break;
        default:
          break;
      }
      if (k.Multi) isMulti = true;
    }
    if (isUniquePrimary) isMulti = false;

    def.Em.push_back(EmInfo{isMulti, fixNotes(col.Notes), type, col.Name, QuoteMySQLIdentifier(col.Name), field});
    const auto& heads = cnf::EImportsHead();
    if (auto it = heads.find(type); it != heads.end() && !it->second.empty()) pkg.AddImport(it->second);

    if (!foreignKeys) continue;
    for (size_t f = 0; f < col.ForeignKeyList.size(); ++f) {
      const ForeignKey& fk = col.ForeignKeyList[f];
      const RelationName& rel = names.Relations.at(c).at(f);
      if (rel.Field.empty()) continue;  // no relation field to load into
      const ColumnsKeyMulti target = m.relationTarget(fk);
      def.PreloadList.push_back(PreloadInfo{target.isMulti, fixNotes(target.notes), rel.Field, fk.TableName,
                                            fk.ColumnName, col.Name, field, rel.Pointer ? rel.Struct : "", type});
      if (const std::string_view used = HasKey(type, field).pkg; !used.empty()) {
        pkg.AddImport("\"" + std::string(used) + "\"");
      }
    }
  }

  def.Primay = std::move(primary);
  def.Primay.insert(def.Primay.end(), unique.begin(), unique.end());
  def.Primay.insert(def.Primay.end(), uniqueIndex.begin(), uniqueIndex.end());
  def.Index = std::move(index);
  return def;
}

std::string genBaseText(const std::string& packageName) {
  return generate::Fill("gen_base", genfunc::kGenBase,
                        {{"package", packageName}, {"gorm_import", GormImport()}});
}

std::string genLogicText(const funDef& def) {
  const std::string& S = def.StructName;
  const std::string preloadOne = GenPreloadList(def.PreloadList, false);
  const std::string preloadMany = GenPreloadList(def.PreloadList, true);

  // The relation-loading code names the record types of pointer relations
  // and the packages of its key tests; a parameter of the same name would
  // hide them.
  std::unordered_set<std::string> hidden;
  for (const PreloadInfo& p : def.PreloadList) {
    if (!p.PointerType.empty()) hidden.insert(p.PointerType);
    if (const std::string_view used = HasKey(p.ColType, p.ColStructName).pkg; !used.empty()) hidden.emplace(used);
  }

  const ColumnFuncs columns = GenColumnFuncs(def, hidden, preloadOne, preloadMany);
  FetchFuncs fetch{S, hidden, {}};
  const std::string primaryFuncs = fetch.Gen(def.Primay, genfunc::kGenLogicFetchOne, "preload_one", preloadOne);
  const std::string indexFuncs = fetch.Gen(def.Index, genfunc::kGenLogicFetchMany, "preload_many", preloadMany);
  return generate::Fill(
      "gen_logic", genfunc::kGenLogic,
      {
          {"struct", S},
          {"table_literal", generate::GoQuote(GetTablePrefixName(def.TableName))},
          {"mgr_need_init", generate::GoQuote(S + "Mgr need init by db")},
          {"preload_one", preloadOne},
          {"preload_many", preloadMany},
          {"with_funcs", columns.with},
          {"from_funcs", columns.from},
          {"primary_funcs", primaryFuncs},
          {"index_funcs", indexFuncs},
      });
}

std::vector<GenOutInfo> Model_::generateFunc() {
  std::vector<GenOutInfo> out;
  out.push_back(GenOutInfo{kGenBaseFileName, genBaseText(info.PackageName)});
  const std::string prefix = config::GetTablePrefix();
  for (size_t t = 0; t < info.TabList.size(); ++t) {
    const TabInfo& tab = info.TabList[t];
    // gorm reads a TableName holding one dot as database.table and puts
    // that reading in place of the manager's prefixed table.
    if (!prefix.empty() && config::GetIsTableName() && std::ranges::count(tab.Name, '.') == 1) {
      warnings_.push_back("table \"" + tab.Name + "\": its name holds a dot, so gorm reads it as its TableName says, " +
                          "and its manager reads the connection's database, not \"" + prefix + "\"");
    }
    genstruct::GenPackage pkg;
    pkg.SetPackage(info.PackageName);
    pkg.AddImport("\"fmt\"");
    pkg.AddImport("\"context\"");
    pkg.AddImport(GormImport());
    const funDef def = genFunDef(*this, t, pkg);
    pkg.AddFuncStr(genLogicText(def));
    out.push_back(GenOutInfo{genFuncFileName(info.DbName, tab.Name), pkg.Generate()});
  }
  return out;
}

}  // namespace mg::model
