/*
 * Reads the catalogue of the configured MySQL database into the schema record. GenModel opens the
 * handle; getPackageInfo asks getTables for the table names and comments, then calls
 * getTableElement per table. getTableElement runs the key listing, the full column listing and,
 * when configured, the foreign-key query, folds base-model columns through filterModel, and turns
 * each column row into a ColumnsInfo with keys, default, comment tags and relations. A statement
 * the server refuses is recorded in the table's Refusals and reading goes on, while a result
 * flagged by broken() ends the whole read with nothing. The two tag patterns are module state that
 * Init must set before any comment is parsed.
 */
#include "data/view/model/genmysql/genmysql.h"

#include <algorithm>
#include <memory>
#include <set>

#include <re2/re2.h>

#include "data/config/config.h"
#include "data/view/generate/gosafe.h"
#include "shared/errors/errors.h"
#include "shared/errors/fatal.h"
#include "shared/logsink/logsink.h"
#include "shared/ormhandle/ormhandle.h"

namespace mg::genmysql {

mysqlModel MySQLModel;

namespace {

// The catalogue statements, in the order they are sent.
constexpr const char* kShowTables = "show tables";
// Bound to the configured database name; its rows fill in the comments of the names from the table
// list and default a NULL comment to "".
constexpr const char* kTableComments =
    "SELECT TABLE_NAME, TABLE_COMMENT FROM information_schema.TABLES WHERE table_schema = ?";
// Identifiers cannot be bound as parameters, so these three prefixes are completed with the
// backtick-quoted name from assemblyTable.
constexpr const char* kShowCreateTable = "SHOW CREATE TABLE ";
constexpr const char* kShowKeys = "SHOW KEYS FROM ";
constexpr const char* kShowFullColumns = "SHOW FULL COLUMNS FROM ";
// The aliases fix the result column names to the lower-case ones the Scan in getTableElement looks
// up by name.
constexpr const char* kForeignKeys =
    "SELECT constraint_name AS constraint_name, table_schema AS table_schema, table_name AS table_name, "
    "column_name AS column_name, referenced_table_schema AS referenced_table_schema, "
    "referenced_table_name AS referenced_table_name, referenced_column_name AS referenced_column_name "
    "FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE "
    "WHERE table_schema = ? AND TABLE_NAME = ? AND REFERENCED_TABLE_NAME IS NOT NULL";

// Comment tags: "[@gorm" or "[@fk", one whitespace character, a value of
// non-whitespace characters, "]", at the very start of the comment. Bytes are
// matched one by one (Latin-1), so every byte of a multi-byte character
// counts as non-whitespace, and \s is exactly tab, LF, FF, CR and space.
std::unique_ptr<RE2> noteRegex;
std::unique_ptr<RE2> foreignKeyRegex;

// Latin-1 makes each byte one character, and logging is off so a bad pattern is reported once,
// through fatal::Stop with RE2's error text.
std::unique_ptr<RE2> compileTag(const char* pattern) {
  RE2::Options opts;
  opts.set_encoding(RE2::Options::EncodingLatin1);
  opts.set_log_errors(false);
  auto re = std::make_unique<RE2>(pattern, opts);
  if (!re->ok()) fatal::Stop(std::string("comment-tag pattern ") + pattern + ": " + re->error());
  return re;
}

// Stops the program rather than dereferencing a null pattern when Init has not run.
const RE2& tagPattern(const std::unique_ptr<RE2>& re) {
  if (!re) fatal::Stop("comment-tag patterns used before genmysql::Init");
  return *re;
}

// Matches `re` at the start of text: the value (group 1) and the text after
// the whole tag.
bool matchTag(const RE2& re, const std::string& text, std::string& value, std::string& rest) {
  re2::StringPiece input(text);
  re2::StringPiece groups[2];
  // UNANCHORED is enough because both patterns begin with ^, so only a tag at the very start of
  // the text matches.
  if (!re.Match(input, 0, input.size(), RE2::UNANCHORED, groups, 2)) return false;
  value.assign(groups[1].data(), groups[1].size());
  // groups[0] points into text's own buffer, so the pointer difference is the tag's offset; rest
  // starts right after "]", keeping any blank that follows (e.g. "[@gorm primary_key] user id"
  // gives value "primary_key" and rest " user id").
  const size_t end = static_cast<size_t>(groups[0].data() - text.data()) + groups[0].size();
  rest = text.substr(end);
  return true;
}


// Whether a row of the key listing is one of the primary key.
bool IsPrimary(const keys& k) { return k.NonUnique == 0 && model::EqualFoldASCII(k.KeyName, "PRIMARY"); }

}  // namespace

// Calling it again replaces both patterns; FixElementTag and FixForeignKeyTag reach them through
// tagPattern.
void Init() {
  noteRegex = compileTag(R"(^\[@gorm\s(\S+)+\])");
  foreignKeyRegex = compileTag(R"(^\[@fk\s(\S+)+\])");
}

std::string assemblyTable(const std::string& name) { return sqldb::QuoteMySQLIdentifier(name); }

model::BaseModelFit filterModel(const std::string& table, std::vector<genColumns>& rows,
                                const std::map<std::string, std::vector<keys>>& keysOf,
                                const std::map<std::string, int>& keyColumns) {
  size_t primaryColumns = 0;
  // Counts the primary-key rows over all columns, i.e. the number of columns in the primary key.
  for (const auto& [column, ks] : keysOf) primaryColumns += std::count_if(ks.begin(), ks.end(), IsPrimary);
  return model::FoldBaseModelRows(table, rows, model::TypeDialect::MySQL, [&](const genColumns& r) {
    model::FoldColumn c;
    c.Name = r.Field;
    c.Type = r.Type;
    c.IsNull = model::EqualFoldASCII(r.Null, "YES");
    c.AutoIncrement = model::EqualFoldASCII(r.Extra, "auto_increment");
    // A NULL default is an absent optional, so it counts as no default.
    c.HasDefault = r.Default.has_value();
    if (auto it = keysOf.find(r.Field); it != keysOf.end()) {
      for (const keys& k : it->second) {
        // at() throws for a key name missing from keyColumns; getTableElement builds both maps
        // from the same rows, so each name is there.
        if (keyColumns.at(k.KeyName) > 1) c.SharesAKey = true;
        if (IsPrimary(k)) {
          // True only for a one-column primary key: PRIMARY KEY(id) gives true, PRIMARY KEY(a,b)
          // gives false for both a and b.
          c.WholeKey = primaryColumns == 1;
        } else {
          // Any other key is kept with its name and whether it is unique (NonUnique == 0).
          c.Keys.emplace_back(k.KeyName, k.NonUnique == 0);
        }
      }
    }
    return c;
  });
}

std::vector<genForeignKey> singleColumnForeignKeys(const std::string& table, std::vector<genForeignKey> rows,
                                                   std::vector<std::string>& warnings) {
  std::map<std::string, size_t> columns;  // constraint name -> its number of columns
  // The first pass counts rows per constraint name, which is the constraint's column count.
  for (const genForeignKey& r : rows) ++columns[r.ConstraintName];
  std::vector<genForeignKey> single;
  std::set<std::string> warned;
  for (const genForeignKey& r : rows) {
    // Single-column constraints are kept in their row order.
    if (columns[r.ConstraintName] == 1) {
      single.push_back(r);
      continue;
    }
    // Each row of a multi-column constraint reaches this point; the set lets only the first one
    // write the warning. For example, fk_ab over a and b keeps neither row and warns once, naming
    // "a", "b".
    if (!warned.insert(r.ConstraintName).second) continue;
    std::string names;
    for (const genForeignKey& c : rows) {
      if (c.ConstraintName != r.ConstraintName) continue;
      names += (names.empty() ? "\"" : ", \"") + c.ColumnName + "\"";
    }
    warnings.push_back("table \"" + table + "\": foreign key \"" + r.ConstraintName + "\" (" + names +
                       ") references table \"" + r.ReferencedTableName +
                       "\" over several columns: no relation field made");
  }
  return single;
}

bool FixElementTag(model::ColumnsInfo& column, const std::string& text) {
  std::string value, rest;
  if (!matchTag(tagPattern(noteRegex), text, value, rest)) {
    // Without a tag the whole text becomes the notes, so Notes is set either way.
    column.Notes = text;
    return false;
  }
  logsink::Infof("get one gorm tag:({}) ==> ({})", column.Name, value);
  column.Notes = rest;
  column.Tavik = value;
  return true;
}

bool FixForeignKeyTag(model::ColumnsInfo& column, const std::string& text) {
  std::string value, rest;
  if (!matchTag(tagPattern(foreignKeyRegex), text, value, rest)) {
    column.Notes = text;
    return false;
  }
  column.Notes = rest;
  logsink::Infof("get one foreign key:({}) ==> ({})", column.Name, value);
  // The value splits at the first dot into table and column, and the column stops at a second dot:
  // "user.id" gives (user, id), "a.b.c" gives (a, b). A value with no dot removes the tag but adds
  // no target.
  const size_t dot = value.find('.');
  if (dot != std::string::npos) {
    const size_t next = value.find('.', dot + 1);
    column.ForeignKeyList.push_back(
        {value.substr(0, dot), value.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1)});
  }
  return true;
}

void FixNotes(model::ColumnsInfo& column, const std::string& comment) {
  // The ORM tag is looked for first, then a foreign-key tag on what is left.
  const bool a = FixElementTag(column, comment);
  const std::string afterFirst = column.Notes;
  const bool b = FixForeignKeyTag(column, afterFirst);
  // When the text starts with the foreign-key tag, an ORM tag right after it is taken too, so
  // "[@fk t.c][@gorm x]" and "[@gorm x][@fk t.c]" give the same result.
  if (!a && b) {
    const std::string afterSecond = column.Notes;
    FixElementTag(column, afterSecond);
  }
}

void fixForeignKey(const std::vector<genForeignKey>& rows, const std::string& columnName, const std::string& dbName,
                   std::vector<model::ForeignKey>& out) {
  for (const auto& r : rows) {
    // Column names are compared ignoring ASCII case, and every matching row adds one target.
    if (!model::EqualFoldASCII(r.ColumnName, columnName)) continue;
    // A key into the database being read names it as the record does: the
    // server may spell the configured name in other letters (a server that
    // stores names in lower case).
    out.push_back({r.ReferencedTableName, r.ReferencedColumnName,
                   r.ReferencedTableSchema == r.TableSchema ? dbName : r.ReferencedTableSchema});
  }
}

std::string mysqlModel::GetDbName() { return config::GetDBInfo().Database; }

std::string mysqlModel::GetPkgName() { return model::PackageNameFromOutDir(config::GetOutDir()); }

std::optional<model::DBInfo> mysqlModel::GenModel() {
  // Cleared first so that a failure noted by an earlier call is not carried into this one.
  failure_.clear();
  const std::string conStr = config::GetMysqlConStr();
  // The handle closes the connection on every way out, a fatal stop included.
  ormhandle::OrmHandle handle = ormhandle::OnInitDBOrm(conStr);
  // After a failed open the handle still holds the object; its table-list
  // statement then fails in turn, which makes the read fail.
  sqldb::DB* db = handle.DB();
  // The open error's cause is noted here. Reading still goes on, and the table-list statement then
  // fails.
  if (handle.OpenError()) noteFailure(errors::Cause(handle.OpenError()).Message());
  model::DBInfo info;
  if (db == nullptr || !getPackageInfo(*db, info)) return std::nullopt;
  info.PackageName = GetPkgName();
  info.DbName = GetDbName();
  handle.OnDestoryDB();
  return info;
}

std::optional<std::map<std::string, std::string>> mysqlModel::getTables(sqldb::DB& db) {
  sqldb::Result tables = db.Raw(kShowTables);
  if (!tables.ok()) {
    model::ReportStatementError(tables.err);
    noteFailure(tables.err.Message());
    return std::nullopt;
  }
  std::map<std::string, std::string> tbDesc;
  for (size_t r = 0; r < tables.rows.size(); ++r) {
    const auto& row = tables.rows[r];
    // NULL cells are skipped. Each name starts with an empty comment, so a table the comment query
    // does not list keeps "".
    if (!row.empty() && row[0]) tbDesc[*row[0]] = "";
  }
  sqldb::Result comments = db.Raw(kTableComments, {GetDbName()});
  // A broken connection ends the read, but a refused comment query only loses the comments: the
  // names are still returned.
  if (broken(comments)) return std::nullopt;
  if (!comments.ok()) {
    model::ReportStatementError(comments.err);
    return tbDesc;
  }
  for (size_t r = 0; r < comments.rows.size(); ++r) {
    const auto& row = comments.rows[r];
    if (row.size() < 2 || !row[0]) continue;
    tbDesc[*row[0]] = row[1].value_or("");
  }
  return tbDesc;
}

bool mysqlModel::getPackageInfo(sqldb::DB& db, model::DBInfo& info) {
  const auto tbDesc = getTables(db);
  if (!tbDesc) return false;
  // Read once for all tables; without it no CREATE TABLE statement is sent.
  const bool outSQL = config::GetIsOutSQL();
  for (const auto& [name, comment] : *tbDesc) {
    model::TabInfo tab;
    tab.Name = name;
    tab.Notes = comment;
    // Refusals are gathered per table and appended to the warnings after that table's columns have
    // been read.
    model::Refusals refused(name);
    if (outSQL) {
      // A view answers with four columns: no CREATE TABLE text for it.
      sqldb::Result create = db.Raw(kShowCreateTable + assemblyTable(name));
      if (broken(create)) return false;
      if (!create.ok()) refused.Add("SHOW CREATE TABLE", "CREATE text", create.err);
      if (create.ok() && !create.rows.empty() && create.rows[0].size() == 2) {
        tab.SQLBuildStr = create.rows[0][1].value_or("");
      }
    }
    auto columns = getTableElement(db, name, info.Warnings, refused);
    if (!columns) return false;
    tab.Em = std::move(*columns);
    refused.AppendTo(info.Warnings);
    info.TabList.push_back(std::move(tab));
  }
  model::SortTables(info.TabList);
  return true;
}

std::optional<std::vector<model::ColumnsInfo>> mysqlModel::getTableElement(sqldb::DB& db, const std::string& table,
                                                                           std::vector<std::string>& warnings,
                                                                           model::Refusals& refused) {
  const std::string quoted = assemblyTable(table);

  // Key listing: every result is read by column name, the server adds more.
  std::map<std::string, int> keyNameCount;
  std::map<std::string, std::vector<keys>> KeyColumnMp;
  sqldb::Result keyRows = db.Raw(kShowKeys + quoted);
  if (broken(keyRows)) return std::nullopt;
  // A refused key listing leaves both key maps empty; the columns are still read, without keys.
  if (!keyRows.ok()) refused.Add("SHOW KEYS", "keys", keyRows.err);
  if (keyRows.ok()) {
    for (auto& k : sqldb::Scan<keys>(keyRows.rows, {{"Non_unique", &keys::NonUnique},
                                                     {"Key_name", &keys::KeyName},
                                                     {"Column_name", &keys::ColumnName},
                                                     {"Index_type", &keys::IndexType},
                                                     {"Seq_in_index", &keys::SeqInIndex}})) {
      // Counts the rows of each key name, which is the number of columns in that key: KEY
      // idx_ab(a,b) gives 2, with one row under "a" and one under "b" in KeyColumnMp.
      ++keyNameCount[k.KeyName];
      KeyColumnMp[k.ColumnName].push_back(std::move(k));
    }
  }

  std::vector<genColumns> columns;
  sqldb::Result colRows = db.Raw(kShowFullColumns + quoted);
  if (broken(colRows)) return std::nullopt;
  if (!colRows.ok()) refused.Add("SHOW FULL COLUMNS", "columns", colRows.err);
  if (colRows.ok()) {
    columns = sqldb::Scan<genColumns>(colRows.rows, {{"Field", &genColumns::Field},
                                                     {"Type", &genColumns::Type},
                                                     {"Comment", &genColumns::Desc},
                                                     {"Null", &genColumns::Null},
                                                     {"Default", &genColumns::Default},
                                                     {"Extra", &genColumns::Extra}});
  }

  // filterModel may shorten columns in place; on Fold the single base-model column goes first,
  // ahead of the remaining rows.
  const model::BaseModelFit fit = filterModel(table, columns, KeyColumnMp, keyNameCount);
  std::vector<model::ColumnsInfo> el;
  if (fit == model::BaseModelFit::Fold) el.push_back(model::BaseModelColumn());

  std::vector<genForeignKey> foreignKeys;
  if (config::GetIsForeignKey()) {
    sqldb::Result fkRows = db.Raw(kForeignKeys, {GetDbName(), table});
    if (broken(fkRows)) return std::nullopt;
    if (!fkRows.ok()) refused.Add("the foreign-key query", "foreign keys", fkRows.err);
    if (fkRows.ok()) {
      foreignKeys = sqldb::Scan<genForeignKey>(
          fkRows.rows, {{"constraint_name", &genForeignKey::ConstraintName},
                        {"table_schema", &genForeignKey::TableSchema},
                        {"table_name", &genForeignKey::TableName},
                        {"column_name", &genForeignKey::ColumnName},
                        {"referenced_table_schema", &genForeignKey::ReferencedTableSchema},
                        {"referenced_table_name", &genForeignKey::ReferencedTableName},
                        {"referenced_column_name", &genForeignKey::ReferencedColumnName}});
      // Only single-column constraints stay; multi-column ones have already added their warning.
      foreignKeys = singleColumnForeignKeys(table, std::move(foreignKeys), warnings);
    }
  }

  for (const auto& v : columns) {
    model::ColumnsInfo tmp;
    tmp.Name = v.Field;
    tmp.Type = v.Type;
    FixNotes(tmp, v.Desc);
    if (v.Default) {
      // The default takes the place of a tag value, written as one ORM tag
      // setting whatever it holds. The server reports the default of a
      // binary(n) column padded to n bytes with zero bytes, which gorm would
      // write into its SQL as they stand; the column pads the value itself.
      std::string value = *v.Default;
      // For example, a binary(4) default reported as "ab" plus two zero bytes becomes "ab".
      if (v.Type.starts_with("binary(")) {
        while (!value.empty() && value.back() == '\0') value.pop_back();
      }
      // An empty default is written as default:'' so it is not lost as an empty tag value.
      tmp.Tavik = value.empty() ? std::string("default:''") : "default:" + generate::OrmTagValue(value);
      tmp.TavikIsDefault = true;
    }
    tmp.SoftDelete = model::SoftDeleteColumn(fit, v.Field);
    if (auto it = KeyColumnMp.find(v.Field); it != KeyColumnMp.end()) {
      for (const auto& k : it->second) {
        model::KList kl;
        const int n = keyNameCount[k.KeyName];
        // A non-unique key is always an Index with Multi set, even when it has one column.
        if (k.NonUnique != 0) {
          kl.Key = model::ColumnsKeyIndex;
          kl.Multi = true;
          kl.KeyName = k.KeyName;
        } else if (IsPrimary(k)) {
          kl.Key = model::ColumnsKeyPrimary;
          kl.Multi = n > 1;
        } else {
          // A unique key over one column is Unique (UNIQUE(email)), and over several it is
          // UniqueIndex with Multi set (UNIQUE(a,b)).
          kl.Key = n > 1 ? model::ColumnsKeyUniqueIndex : model::ColumnsKeyUnique;
          kl.Multi = n > 1;
          kl.KeyName = k.KeyName;
        }
        kl.KeyType = k.IndexType;
        // Seq is the column's position within the key, narrowed from int64_t to int.
        kl.Seq = static_cast<int>(k.SeqInIndex);
        tmp.Index.push_back(std::move(kl));
      }
    }
    tmp.IsNull = model::EqualFoldASCII(v.Null, "YES");
    // Targets from the catalogue are appended after any that the "[@fk ...]" tag added in
    // FixNotes.
    fixForeignKey(foreignKeys, tmp.Name, GetDbName(), tmp.ForeignKeyList);
    el.push_back(std::move(tmp));
  }
  return el;
}

}  // namespace mg::genmysql
