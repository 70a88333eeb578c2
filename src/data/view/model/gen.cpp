#include "data/view/model/gen.h"

#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "data/config/config.h"
#include "data/view/cnf/cnf.h"
#include "data/view/generate/filenames.h"
#include "data/view/generate/gosafe.h"
#include "data/view/model/typename.h"
#include "shared/errors/fatal.h"
#include "shared/namecase/namecase.h"
#include "shared/tools/tools.h"

namespace mg::model {
namespace {

bool IsASCII(const std::string& s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Equality ignoring case under Unicode simple case folding. ASCII names (the
// usual case) are compared directly; others go through RE2's case folding.
bool EqualFold(const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (IsASCII(a) && IsASCII(b)) return EqualFoldASCII(a, b);
  re2::RE2::Options opt;
  opt.set_case_sensitive(false);
  opt.set_log_errors(false);
  re2::RE2 re(re2::RE2::QuoteMeta(b), opt);
  return re.ok() && re2::RE2::FullMatch(a, re);
}

// The web tag's name in the configured naming: snake case, or lower camel
// case; then made a name that the encoders read whole.
std::string WebName(const std::string& name, int64_t webTagType) {
  if (webTagType != 0) return generate::WebTagName(namecase::UnMarshal(name));
  return generate::WebTagName(namecase::UnSmallMarshal(namecase::Marshal(name)));
}

// The strongly connected components of a directed graph given by its
// successor lists: a component number per node. Tarjan's algorithm, kept
// iterative so that a long chain of tables needs no deep recursion.
std::vector<size_t> StrongComponents(const std::vector<std::vector<size_t>>& next) {
  constexpr size_t kNone = static_cast<size_t>(-1);
  const size_t n = next.size();
  std::vector<size_t> index(n, kNone), low(n, 0), comp(n, kNone);
  std::vector<bool> onStack(n, false);
  std::vector<size_t> stack;
  std::vector<std::pair<size_t, size_t>> work;  // node, next successor to look at
  size_t counter = 0, comps = 0;
  const auto visit = [&](size_t v) {
    index[v] = low[v] = counter++;
    stack.push_back(v);
    onStack[v] = true;
    work.emplace_back(v, 0);
  };
  for (size_t root = 0; root < n; ++root) {
    if (index[root] != kNone) continue;
    visit(root);
    while (!work.empty()) {
      const size_t v = work.back().first;
      if (work.back().second < next[v].size()) {
        const size_t w = next[v][work.back().second++];
        if (index[w] == kNone) {
          visit(w);
        } else if (onStack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      work.pop_back();
      if (!work.empty()) low[work.back().first] = std::min(low[work.back().first], low[v]);
      if (low[v] != index[v]) continue;
      size_t w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack[w] = false;
        comp[w] = comps;
      } while (w != v);
      ++comps;
    }
  }
  return comp;
}

// Go's encoders leave out every field of a record whose web name another
// field of it shares, so a web name that meets an earlier field's gets "_"
// appended until it is free. The name is the tag value up to its first ","
// ("-," is the name "-"); "-" alone (not encoded at all) may repeat.
void DistinctWebNames(std::vector<genstruct::GenElement>& el, const std::string& urlTag) {
  std::unordered_set<std::string> taken;
  for (genstruct::GenElement& e : el) {
    auto it = e.Tags.find(urlTag);
    if (it == e.Tags.end() || it->second.empty() || it->second.front() == "-") continue;
    std::string& value = it->second.front();
    const std::string name = generate::FirstFree(value.substr(0, value.find(',')),
                                                 [&](const std::string& n) { return taken.count(n) > 0; });
    taken.insert(name);
    value = name == "-" ? "-," : name;
  }
}

// The name that a relation field to the table of Go name `name` is numbered
// from: every run of "_" made one and, unless "List" follows (`list`), none
// at its end (a Go name begins with a letter, which stays).
std::string RelationStem(const std::string& name, bool list) {
  std::string out;
  for (char c : name) {
    if (c != '_' || out.empty() || out.back() != '_') out.push_back(c);
  }
  while (!list && out.size() > 1 && out.back() == '_') out.pop_back();
  return out;
}

// The package-level names of gen.base.go, declared whenever the data-access
// files are written.
constexpr std::array<std::string_view, 7> kBaseFileNames = {
    "globalIsRelated", "_BaseMgr", "options", "Option", "optionFunc", "OpenRelated", "CloseRelated"};

// The fields that the embedded base model brings into its record type (the
// column-name variable lists the last four as well).
constexpr std::array<std::string_view, 5> kBaseModelFields = {"Model", "ID", "CreatedAt", "UpdatedAt", "DeletedAt"};
// The columns that the embedded base model's fields stand for.
constexpr std::array<std::string_view, 4> kBaseModelColumns = {"id", "created_at", "updated_at", "deleted_at"};
// The field type of deleted_at where a table keeps gorm's soft delete
// without the base model.
constexpr const char* kDeletedAtType = "gorm.DeletedAt";

// Gives every output file the name it is written under (generate/
// filenames.h); a configured model-file name is the user's own and stays.
void SettleFileNames(std::vector<GenOutInfo>& out, bool userModelName) {
  std::vector<std::string> names;
  for (const GenOutInfo& f : out) names.push_back(f.FileName);
  names = generate::OutputFileNames(std::move(names), userModelName ? 1 : 0);
  for (size_t i = 0; i < out.size(); ++i) out[i].FileName = std::move(names[i]);
}

// Whether the ORM reads `name` whole as the column of a relation tag's
// foreignKey or references setting, in every gorm v2 release.
bool RelationKeyCarried(const std::string& name) {
  const std::string setting = "references:" + generate::OrmTagValue(name);
  return generate::OrmKeyNameCarried(name) && generate::OrmTagCarries(setting) &&
         !generate::OrmTagMakesIndex(setting);
}

// Why an ORM tag setting is left out.
constexpr std::string_view kNotReadAsWritten = "as not every gorm v2 release reads it as written";
constexpr std::string_view kReadAsIndex = "as gorm's index reader would read an index the table does not have";

// The warning for an ORM tag setting of `table`.`column` left out, and why
// (`reason`: one of the texts above, or one made for the setting).
std::string LeftOutWarning(const std::string& table, const std::string& column, const std::string& setting,
                           std::string_view reason) {
  return "table \"" + table + "\" column \"" + column + "\": tag setting \"" + setting + "\" left out, " +
         std::string(reason);
}

// The names of the keys of `tab` whose columns the key orders otherwise
// than the table does. gorm orders a key's columns by field order unless
// their tags give each one's place.
std::unordered_set<std::string> ReorderedKeys(const TabInfo& tab) {
  std::map<std::string, std::vector<int>> places;  // key name -> its columns' places, in field order
  for (const ColumnsInfo& col : tab.Em) {
    for (const KList& k : col.Index) {
      if ((k.Key == ColumnsKeyIndex || k.Key == ColumnsKeyUniqueIndex) && !k.KeyName.empty()) {
        places[k.KeyName].push_back(k.Seq);
      }
    }
  }
  std::unordered_set<std::string> out;
  for (const auto& [name, seq] : places) {
    const bool known = std::find(seq.begin(), seq.end(), 0) == seq.end();
    if (known && !std::is_sorted(seq.begin(), seq.end())) out.insert(name);
  }
  return out;
}

// gorm reads a "type:" value that is, in any letter case, one of its own
// type words as its abstract type and writes its own column type for it
// (TIME as a date and time, INT as bigint). Such a text is written in a
// spelling that gorm hands to the database unchanged and that the database
// reads as the same type; every other text stays as it is.
std::string OrmTypeText(const std::string& type) {
  static const std::unordered_map<std::string, std::string> kSpelling = {
      {"int", "integer"},     {"uint", "unsigned int"}, {"bool", "boolean"}, {"float", "float4"},
      {"time", "time(0)"},    {"string", "string(0)"},  {"bytes", "bytes(0)"},
  };
  const auto it = kSpelling.find(tools::LowerASCII(type));
  return it == kSpelling.end() ? type : it->second;
}

// The reader's "default:" setting made of a column default.
constexpr std::string_view kDefaultSetting = "default:";

}  // namespace

std::string GoName(const std::string& dbName) { return generate::GoExportedIdent(namecase::Marshal(dbName)); }

GenerateResult Generate(DBInfo info) {
  Model_ m(std::move(info));
  std::string text = m.generate();
  const std::string outFileName = config::GetOutFileName();
  std::string fileName = (outFileName.empty() ? m.info.DbName : outFileName) + ".go";
  std::vector<GenOutInfo> out;
  out.push_back(GenOutInfo{std::move(fileName), std::move(text)});
  if (config::GetIsOutFunc()) {
    for (GenOutInfo& f : m.generateFunc()) out.push_back(std::move(f));
  }
  SettleFileNames(out, !outFileName.empty());
  return GenerateResult{std::move(out), std::move(m)};
}

std::string Model_::generate() {
  pkg.reset();
  names_.reset();
  buildPackage();
  return pkg->Generate();
}

genstruct::GenPackage Model_::GetPackage() {
  buildPackage();
  return *pkg;
}

void Model_::buildPackage() {
  if (!pkg) {
    // The reader's warnings first, then the builder's own.
    warnings_ = info.Warnings;
    auto built = std::make_shared<genstruct::GenPackage>();
    built->SetPackage(info.PackageName);
    built->Structs.reserve(info.TabList.size());
    for (const TabInfo& tab : info.TabList) {
      genstruct::GenStruct st;
      const TableNames& tn = names().Tables[built->Structs.size()];
      st.SetTableName(tab.Name);
      st.SetStructName(tn.Struct);
      st.SetNotes(tab.Notes);
      st.Em = genTableElement(tab, tn);
      st.SetCreatTableStr(tab.SQLBuildStr);
      built->AddStruct(std::move(st));
    }
    pkg = std::move(built);
  }
}

const Names& Model_::names() const {
  if (!names_) names_ = std::make_shared<const Names>(buildNames());
  return *names_;
}

// A one-row relation: where its name lies in Names (table, column, key) and
// the table it refers to.
struct Model_::OneRow {
  size_t table, column, key, target;
};

Names Model_::buildNames() const {
  Names names;
  names.Tables.resize(info.TabList.size());
  nameRecordTypes(names);
  // Every table's column fields before any relation: whether the ORM reads
  // a relation as meant depends on the field names of both tables.
  std::vector<std::unordered_set<std::string>> taken(info.TabList.size());
  for (size_t t = 0; t < info.TabList.size(); ++t) nameFields(t, names, taken[t]);
  std::vector<OneRow> oneRow;
  for (size_t t = 0; t < info.TabList.size(); ++t) nameRelations(t, names, taken[t], oneRow);
  markRings(names, oneRow);
  return names;
}

void Model_::nameRecordTypes(Names& names) const {
  const bool tableName = config::GetIsTableName();
  const bool outFunc = config::GetIsOutFunc();

  // Package block: the import names of every file (a declaration may not
  // share a name with an import of any file of the package), the base file's
  // declarations, then every table's declarations as they are claimed.
  std::unordered_set<std::string> pkgTaken = {"fmt", "context"};
  for (const auto& [type, line] : cnf::EImportsHead()) {
    if (size_t dot = type.find('.'); dot != std::string::npos) pkgTaken.insert(type.substr(0, dot));
  }
  if (outFunc) {
    for (std::string_view n : kBaseFileNames) pkgTaken.emplace(n);
  }
  const auto declared = [&](const std::string& s) {
    std::vector<std::string> out = {s};
    if (tableName) out.push_back(s + "Columns");
    if (outFunc) {
      out.push_back(s + "Mgr");
      out.push_back("_" + s + "Mgr");
    }
    return out;
  };

  for (size_t t = 0; t < info.TabList.size(); ++t) {
    const std::string s = generate::FirstFree(GoName(info.TabList[t].Name), [&](const std::string& c) {
      for (const std::string& d : declared(c)) {
        if (pkgTaken.count(d)) return true;
      }
      return false;
    });
    for (std::string& d : declared(s)) pkgTaken.insert(std::move(d));
    names.Tables[t].Struct = s;
  }
}

void Model_::nameFields(size_t t, Names& names, std::unordered_set<std::string>& taken) const {
  // The column fields first, so that a column keeps its name against a
  // relation; the relation fields follow in nameRelations.
  const TabInfo& tab = info.TabList[t];
  TableNames& tn = names.Tables[t];
  if (config::GetIsTableName()) taken.insert("TableName");
  for (const ColumnsInfo& col : tab.Em) {
    if (!IsBaseModel(col)) continue;
    for (std::string_view n : kBaseModelFields) taken.emplace(n);
  }
  const auto isTaken = [&](const std::string& c) { return taken.count(c) > 0; };
  tn.Fields.reserve(tab.Em.size());
  for (const ColumnsInfo& col : tab.Em) {
    if (IsBaseModel(col)) {
      tn.Fields.emplace_back();
      continue;
    }
    tn.Fields.push_back(generate::FirstFree(GoName(col.Name), isTaken));
    taken.insert(tn.Fields.back());
  }
  tn.Relations.resize(tab.Em.size());
}

bool Model_::ormFindsField(size_t t, const Names& names, const std::string& name) const {
  // The ORM looks a key name up as a column name, then as a field name.
  const TabInfo& tab = info.TabList[t];
  for (size_t c = 0; c < tab.Em.size(); ++c) {
    if (IsBaseModel(tab.Em[c])) {
      for (std::string_view n : kBaseModelColumns) {
        if (name == n) return true;
      }
      for (std::string_view n : kBaseModelFields) {
        if (n != "Model" && name == n) return true;
      }
    } else if (name == tab.Em[c].Name || name == names.Tables[t].Fields[c]) {
      return true;
    }
  }
  return false;
}

std::string Model_::reversedJoin(size_t t, size_t to, const Names& names, const std::string& own,
                                 const std::string& target, bool isMulti) const {
  // The ORM reads a list as has-many, as meant, also from a table to
  // itself. A one-row field's belongsTo setting has a release that knows it
  // (1.31.2 does) read belongs-to, as meant. A release that ignores it tries
  // such a field as belongs-to first when it points at its own table, as
  // meant; otherwise as has-one first, which it takes when both key names
  // are found on the other side: the target's own-named column joined to
  // this table's target-named one. With one name for both, that is the same
  // join.
  if (isMulti || to == t || own == target || !ormFindsField(to, names, own) || !ormFindsField(t, names, target)) {
    return "";
  }
  return "gorm would join \"" + info.TabList[to].Name + "\".\"" + own + "\" to \"" + info.TabList[t].Name +
         "\".\"" + target + "\" instead";
}

void Model_::nameRelations(size_t t, Names& names, std::unordered_set<std::string>& taken,
                           std::vector<OneRow>& oneRow) const {
  const TabInfo& tab = info.TabList[t];
  TableNames& tn = names.Tables[t];
  if (!config::GetIsForeignKey()) return;
  for (size_t c = 0; c < tab.Em.size(); ++c) {
    for (const ForeignKey& fk : tab.Em[c].ForeignKeyList) {
      const size_t key = tn.Relations[c].size();
      RelationName& rel = tn.Relations[c].emplace_back();
      const ColumnsKeyMulti target = relationTarget(fk);
      if (!target.isFind) continue;
      const size_t to = findTable(fk.TableName);
      if (!RelationKeyCarried(tab.Em[c].Name) || !RelationKeyCarried(fk.ColumnName)) {
        // Without one of its keys the ORM would guess the join.
        rel.Refused = "no gorm tag can carry the column names";
      } else {
        rel.Refused = reversedJoin(t, to, names, tab.Em[c].Name, fk.ColumnName, target.isMulti);
      }
      if (!rel.Refused.empty()) continue;
      // A list relation's field is the name and "List"; the number goes
      // onto the name, so the field stays the name and "List".
      const std::string suffix = target.isMulti ? "List" : "";
      const std::string stem = RelationStem(GoName(fk.TableName), target.isMulti);
      for (size_t n = 2; taken.count(stem + rel.Number + suffix) > 0; ++n) rel.Number = std::to_string(n);
      rel.Field = stem + rel.Number;
      taken.insert(rel.Field + suffix);
      rel.Struct = names.Tables[to].Struct;
      if (!target.isMulti) oneRow.push_back(OneRow{t, c, key, to});
    }
  }
}

void Model_::markRings(Names& names, const std::vector<OneRow>& oneRow) {
  // A record type that would hold itself by value, directly or through other
  // record types, does not compile: every one-row relation between two tables
  // of one strongly connected component (a self-reference included) lies on
  // such a ring and holds a pointer. All other relations stay values.
  std::vector<std::vector<size_t>> holds(names.Tables.size());
  for (const OneRow& r : oneRow) holds[r.table].push_back(r.target);
  const std::vector<size_t> component = StrongComponents(holds);
  for (const OneRow& r : oneRow) {
    names.Tables[r.table].Relations[r.column][r.key].Pointer = component[r.table] == component[r.target];
  }
}

std::vector<genstruct::GenElement> Model_::genTableElement(const TabInfo& tab, const TableNames& names) {
  const std::string dbTag = config::GetDBTag();
  const std::string urlTag = config::GetURLTag();
  const bool webTag = config::GetIsWEBTag();
  const bool pkHidden = config::GetIsWebTagPkHidden();
  const int64_t webTagType = config::GetWebTagType();
  const bool foreignKey = config::GetIsForeignKey();

  const std::unordered_set<std::string> reordered = ReorderedKeys(tab);
  std::vector<genstruct::GenElement> el;
  el.reserve(tab.Em.size());
  for (size_t i = 0; i < tab.Em.size(); ++i) {
    const ColumnsInfo& col = tab.Em[i];
    genstruct::GenElement e;
    e.ColumnName = col.Name;
    if (IsBaseModel(col)) {
      // The embedded base model: no name, no tag, no comment.
      e.SetType(col.Type);
    } else {
      e.SetName(names.Fields[i]);
      e.SetNotes(col.Notes);
      // gorm's soft delete without the base model: the base model's own type.
      e.SetType(col.SoftDelete ? kDeletedAtType : getTypeName(col.Type, col.IsNull));
      for (std::string& setting : columnOrmSettings(tab.Name, col, e.Type, reordered)) e.AddTag(dbTag, setting);
      if (webTag && !col.Name.empty()) {
        bool isPK = false;
        for (const KList& k : col.Index) isPK = isPK || k.Key == ColumnsKeyPrimary;
        e.AddTag(urlTag, isPK && pkHidden ? std::string("-") : WebName(col.Name, webTagType));
      }
    }
    el.push_back(std::move(e));
    if (foreignKey && !col.ForeignKeyList.empty()) {
      for (genstruct::GenElement& rel : genForeignKey(tab.Name, col, names.Relations[i])) el.push_back(std::move(rel));
    }
  }
  if (webTag) DistinctWebNames(el, urlTag);
  return el;
}

bool Model_::keepSetting(const std::string& table, const std::string& column, const std::string& setting,
                         bool carried, bool usersOwn) {
  if (!carried || !generate::OrmTagCarries(setting)) {
    warnings_.push_back(LeftOutWarning(table, column, setting, kNotReadAsWritten));
    return false;
  }
  if (!usersOwn && generate::OrmTagMakesIndex(setting)) {
    warnings_.push_back(LeftOutWarning(table, column, setting, kReadAsIndex));
    return false;
  }
  return true;
}

std::vector<std::string> Model_::columnOrmSettings(const std::string& table, const ColumnsInfo& col,
                                                   const std::string& goType,
                                                   const std::unordered_set<std::string>& reordered) {
  std::vector<std::string> out;
  const auto add = [&](std::string setting, bool carried, bool usersOwn = false) {
    if (keepSetting(table, col.Name, setting, carried, usersOwn)) out.push_back(std::move(setting));
  };
  for (const KList& k : col.Index) {
    const bool named = !k.KeyName.empty();
    const bool fullText = k.KeyType == "FULLTEXT";
    // The column's place in a key whose order the field order would change.
    const std::string priority = named && reordered.count(k.KeyName) ? ",priority:" + std::to_string(k.Seq) : "";
    const std::string options = (fullText ? ",class:FULLTEXT" : "") + priority;
    switch (k.Key) {
      case ColumnsKeyPrimary:
        add("primaryKey", true);
        break;
      case ColumnsKeyUnique:
        // A unique index by its own name: gorm's migrator takes a bare
        // "unique" for a constraint named its way, drops the key and adds
        // that one in its place.
        if (named && generate::OrmIndexNameCarried(k.KeyName, false)) {
          add("uniqueIndex:" + generate::OrmTagValue(k.KeyName), true);
        } else {
          add("unique", true);
        }
        break;
      case ColumnsKeyIndex:
        add((named ? "index:" + generate::OrmTagValue(k.KeyName) : "index") + options,
            generate::OrmIndexNameCarried(k.KeyName, !options.empty()));
        break;
      case ColumnsKeyUniqueIndex:
        add((named ? "uniqueIndex:" + generate::OrmTagValue(k.KeyName) : "uniqueIndex") + priority,
            generate::OrmIndexNameCarried(k.KeyName, !priority.empty()));
        break;
      default:
        break;
    }
  }
  if (col.Name.empty()) return out;
  if (!config::GetSimple()) {
    // Left out, the column setting would have the ORM read the column that
    // its naming rule makes of the field name: another column.
    std::string column = "column:" + generate::OrmTagValue(col.Name);
    if (!generate::OrmTagCarries(column)) {
      fatal::Stop("table \"" + table + "\" column \"" + col.Name +
                  "\": no gorm tag can carry a column name that ends in \"\\\"");
    }
    if (generate::OrmTagMakesIndex(column)) {
      fatal::Stop("table \"" + table + "\" column \"" + col.Name +
                  "\": no gorm tag can carry a column name that gorm's index reader takes for an index");
    }
    out.push_back(std::move(column));
    add("type:" + generate::OrmTagValue(OrmTypeText(col.Type)), true);
    if (!col.IsNull) out.emplace_back("not null");
  }
  // gorm parses a default with the field's type and refuses the whole record
  // type when it does not parse (tinyint(1) DEFAULT 2 on a bool field).
  if (col.TavikIsDefault && col.Tavik.starts_with(kDefaultSetting) &&
      !generate::OrmDefaultParses(std::string_view(col.Tavik).substr(kDefaultSetting.size()), goType)) {
    warnings_.push_back(LeftOutWarning(table, col.Name, col.Tavik,
                                       "as gorm cannot parse it as a default for the field type " + goType));
    return out;
  }
  // The value of the user's own "[@gorm ...]" comment tag is written as the
  // user wrote it, index settings included.
  if (!col.Tavik.empty()) add(col.Tavik, true, !col.TavikIsDefault);
  return out;
}

std::vector<genstruct::GenElement> Model_::genForeignKey(const std::string& table, const ColumnsInfo& col,
                                                         const std::vector<RelationName>& relations) {
  const std::string dbTag = config::GetDBTag();
  const std::string urlTag = config::GetURLTag();
  const bool webTag = config::GetIsWEBTag();
  const int64_t webTagType = config::GetWebTagType();

  std::vector<genstruct::GenElement> el;
  for (size_t i = 0; i < col.ForeignKeyList.size(); ++i) {
    const ForeignKey& fk = col.ForeignKeyList[i];
    if (intoOtherDatabase(fk)) {
      warnings_.push_back("table \"" + table + "\": foreign key on column \"" + col.Name + "\" references table \"" +
                          fk.Schema + "." + fk.TableName + "\" of another database: no relation field made");
      continue;
    }
    const RelationName& rel = relations.at(i);
    if (!rel.Refused.empty()) {
      warnings_.push_back("table \"" + table + "\": foreign key column \"" + col.Name + "\" references table \"" +
                          fk.TableName + "\" column \"" + fk.ColumnName + "\", but " + rel.Refused +
                          ": no relation field made");
    }
    if (rel.Field.empty()) continue;
    const auto [isMulti, isFind, notes] = relationTarget(fk);
    genstruct::GenElement e;
    e.SetNotes(notes);
    // The type is the record type of the table the key resolved to, so it
    // names a declared type.
    if (isMulti) {
      e.SetName(rel.Field + "List");
      e.SetType("[]" + rel.Struct);
    } else {
      e.SetName(rel.Field);
      e.SetType(rel.Pointer ? "*" + rel.Struct : rel.Struct);
    }
    // Both key names are carried (nameRelations made no field otherwise).
    const auto addKey = [&](const char* name, const std::string& key) {
      e.AddTag(dbTag, name + generate::OrmTagValue(key));
    };
    // The ORM reads foreignKey as the column of the side that holds the
    // key and references as the column it points at: this record's column
    // for a one-row relation, the other table's for a list of its rows.
    // A list it reads as has-many. A one-row field it reads as has-one
    // first, taking that when both key names are found on the other side
    // (cust_no referring to cust_no): the other record would hold the key.
    // The belongsTo setting has it read belongs-to, as meant; releases that
    // do not know the setting ignore it.
    if (isMulti) {
      addKey("foreignKey:", fk.ColumnName);
      addKey("references:", col.Name);
    } else {
      addKey("foreignKey:", col.Name);
      addKey("references:", fk.ColumnName);
      e.AddTag(dbTag, "belongsTo");
    }
    if (webTag) {
      // The table's name, the field's number and "list".
      const std::string name = webTagType != 0
                                   ? namecase::UnMarshal(fk.TableName) + rel.Number + "_list"
                                   : namecase::UnSmallMarshal(namecase::Marshal(fk.TableName)) + rel.Number + "List";
      e.AddTag(urlTag, generate::WebTagName(name));
    }
    el.push_back(std::move(e));
  }
  return el;
}

struct Model_::TableIndex {
  std::unordered_map<std::string, size_t> exact;  // name -> first table with it
  std::unordered_map<std::string, size_t> ascii;  // ASCII name, lower-cased -> first table with it
  std::vector<size_t> other;                      // tables whose names are not ASCII, in order
};

const Model_::TableIndex& Model_::tableIndex() const {
  if (!index_) {
    auto idx = std::make_shared<TableIndex>();
    for (size_t i = 0; i < info.TabList.size(); ++i) {
      const std::string& name = info.TabList[i].Name;
      idx->exact.emplace(name, i);  // keeps the first
      if (IsASCII(name)) {
        idx->ascii.emplace(tools::LowerASCII(name), i);
      } else {
        idx->other.push_back(i);
      }
    }
    index_ = std::move(idx);
  }
  return *index_;
}

size_t Model_::findTable(const std::string& tableName) const {
  // A foreign key names its table exactly: tables whose names differ only in
  // case (MySQL keeps them apart) are told apart by that name.
  const TableIndex& idx = tableIndex();
  if (auto it = idx.exact.find(tableName); it != idx.exact.end()) return it->second;
  // Otherwise the first table, in table-list order, whose name equals
  // tableName ignoring case. A non-ASCII name can fold onto an ASCII one (the
  // Kelvin sign onto k), so those are checked by folding, in order.
  size_t found = info.TabList.size();
  if (IsASCII(tableName)) {
    if (auto it = idx.ascii.find(tools::LowerASCII(tableName)); it != idx.ascii.end()) found = it->second;
    for (size_t i : idx.other) {
      if (i >= found) break;
      if (EqualFold(info.TabList[i].Name, tableName)) {
        found = i;
        break;
      }
    }
  } else {
    for (size_t i = 0; i < info.TabList.size(); ++i) {
      if (EqualFold(info.TabList[i].Name, tableName)) {
        found = i;
        break;
      }
    }
  }
  return found;
}

bool Model_::intoOtherDatabase(const ForeignKey& fk) const { return !fk.Schema.empty() && fk.Schema != info.DbName; }

ColumnsKeyMulti Model_::relationTarget(const ForeignKey& fk) const {
  if (intoOtherDatabase(fk)) return {false, false, ""};
  return getColumnsKeyMulti(fk.TableName, fk.ColumnName);
}

ColumnsKeyMulti Model_::getColumnsKeyMulti(const std::string& tableName, const std::string& col) const {
  const size_t found = findTable(tableName);
  if (found == info.TabList.size()) return {false, false, ""};

  const TabInfo& tab = info.TabList[found];
  bool hasBaseModel = false;
  for (const ColumnsInfo& c : tab.Em) {
    if (IsBaseModel(c)) hasBaseModel = true;
    if (!EqualFold(c.Name, col)) continue;
    for (const KList& k : c.Index) {
      const bool unique = k.Key == ColumnsKeyPrimary || k.Key == ColumnsKeyUnique || k.Key == ColumnsKeyUniqueIndex;
      if (unique && !k.Multi) return {false, true, tab.Notes};
    }
    return {true, true, tab.Notes};
  }
  if (hasBaseModel) {
    if (EqualFold(col, "id")) return {false, true, tab.Notes};
    if (EqualFold(col, "created_at") || EqualFold(col, "updated_at") || EqualFold(col, "deleted_at")) {
      return {true, true, tab.Notes};
    }
  }
  return {false, false, ""};
}

}  // namespace mg::model
