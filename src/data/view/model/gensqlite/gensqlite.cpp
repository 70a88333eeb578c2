#include "data/view/model/gensqlite/gensqlite.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "data/config/config.h"
#include "shared/errors/errors.h"
#include "shared/errors/fatal.h"
#include "shared/logsink/logsink.h"

namespace mg::gensqlite {

sqliteModel SQLiteModel;

namespace {

// Returns every table, SQLite's own included; getTables filters them out.
constexpr const char* kTables = "SELECT name FROM sqlite_master WHERE type='table'";
// A row is used only when both columns come back, and only sql, the second column, is read from
// it.
constexpr const char* kCreateSQL = "SELECT tbl_name, sql FROM sqlite_master WHERE type='table' AND name=?";
// Used when is_out_sql is off, so a table's CREATE text is read only when one of its columns needs
// it.
constexpr const char* kCreateTextOnly = "SELECT sql FROM sqlite_master WHERE type='table' AND name=?";
constexpr std::string_view kInternalPrefix = "sqlite_";
// How a warning names the read of a table's CREATE text.
constexpr const char* kCreateTextRead = "the read of its CREATE text in sqlite_master";


// Uses the same six capital names as DeclaredType. Any match means the CREATE text must be read to
// restore the written spelling.
bool hasStandardType(const std::vector<genColumns>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const genColumns& r) {
    return r.Type == "INT" || r.Type == "INTEGER" || r.Type == "REAL" || r.Type == "TEXT" || r.Type == "BLOB" ||
           r.Type == "ANY";
  });
}

}  // namespace

model::BaseModelFit filterModel(const std::string& table, std::vector<genColumns>& rows) {
  const bool multiPk = std::any_of(rows.begin(), rows.end(), [](const genColumns& r) { return r.Pk >= 2; });
  // The primary key is the only key read: a column of one with several
  // columns is not WholeKey, which already keeps the fold away.
  return model::FoldBaseModelRows(table, rows, model::TypeDialect::SQLite, [&](const genColumns& r) {
    model::FoldColumn c;
    c.Name = r.Name;
    c.Type = r.Type;
    c.IsNull = r.NotNull != 1;
    // SharesAKey, AutoIncrement, HasDefault and Keys keep their defaults, since this reader reads
    // no key but the primary key.
    c.WholeKey = r.Pk == 1 && !multiPk;
    return c;
  });
}

std::string sqliteModel::GetPkgName() { return model::PackageNameFromOutDir(config::GetOutDir()); }

std::string sqliteModel::GetDbName() {
  std::string host = config::GetDBInfo().Host;
  // Backslashes become slashes and one trailing slash is dropped. Both "C:\data\app.db" and
  // "dir/app.db/" reduce to the last element "app.db".
  std::replace(host.begin(), host.end(), '\\', '/');
  if (!host.empty() && host.back() == '/') host.pop_back();
  const size_t slash = host.rfind('/');
  std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
  // The name is cut at its first dot: "my.app.db" gives "my". A name that starts with a dot gives
  // "" and stops the run.
  name = name.substr(0, name.find('.'));
  if (name.empty()) fatal::Stop(name + " : db host config err.must file dir");
  return name;
}

std::optional<model::DBInfo> sqliteModel::GenModel() {
  // Cleared first so that Failure reports only this call's reason.
  failure_.clear();
  const std::string path = config::GetDBInfo().Host;
  auto opened = sqldb::Open(sqldb::Dialect::SQLite, path);
  if (opened.err) {
    logsink::Error(opened.err);
    noteFailure(errors::Cause(opened.err).Message());
    return std::nullopt;
  }
  // Closed on every way out (the DB's destructor), a fatal stop included.
  std::unique_ptr<sqldb::DB> db = std::move(opened.db);
  model::DBInfo info;
  // On failure the reason has already been noted, and db closes through its destructor.
  if (!getPackageInfo(*db, info)) return std::nullopt;
  // Both come from configuration, not from the file. GetDbName may stop the run.
  info.PackageName = GetPkgName();
  info.DbName = GetDbName();
  db->Close();
  return info;
}

std::optional<std::map<std::string, std::string>> sqliteModel::getTables(sqldb::DB& db) {
  sqldb::Result res = db.Raw(kTables);
  // Without the table list nothing can be read, so the whole read fails here.
  if (!res.ok()) {
    model::ReportStatementError(res.err);
    noteFailure(res.err.Message());
    return std::nullopt;
  }
  std::map<std::string, std::string> tbDesc;
  for (size_t r = 0; r < res.rows.size(); ++r) {
    const auto& row = res.rows[r];
    // Rows with no value or a NULL name are skipped.
    if (row.empty() || !row[0]) continue;
    // SQLite keeps its own tables (sqlite_sequence, the sqlite_stat tables of
    // ANALYZE, ...) under names that begin with "sqlite_" in any case, a
    // prefix it refuses for the user's tables.
    if (model::EqualFoldASCII(std::string_view(*row[0]).substr(0, kInternalPrefix.size()), kInternalPrefix)) continue;
    // The comment stays empty because SQLite stores none.
    tbDesc[*row[0]] = "";
  }
  return tbDesc;
}

bool sqliteModel::getPackageInfo(sqldb::DB& db, model::DBInfo& info) {
  const auto tbDesc = getTables(db);
  if (!tbDesc) return false;
  const bool outSQL = config::GetIsOutSQL();
  for (const auto& [name, comment] : *tbDesc) {
    model::TabInfo tab;
    tab.Name = name;
    tab.Notes = comment;
    std::optional<std::string> createSQL;
    model::Refusals refused(name);
    if (outSQL) {
      sqldb::Result res = db.Raw(kCreateSQL, {name});
      // A broken connection aborts the whole read. Any other refusal is recorded, and the table is
      // kept without its CREATE text.
      if (broken(res)) return false;
      if (!res.ok()) refused.Add(kCreateTextRead, "CREATE text", res.err);
      // A NULL sql still sets createSQL to "", which counts as known text, so getTableElement does
      // not query it again.
      if (res.ok() && !res.rows.empty() && res.rows[0].size() == 2) {
        tab.SQLBuildStr = res.rows[0][1].value_or("");
        createSQL = tab.SQLBuildStr;
      }
    }
    // Passing the text already read avoids a second query; nullptr lets getTableElement fetch it
    // only if a column needs it.
    auto columns = getTableElement(db, name, createSQL ? &*createSQL : nullptr, refused);
    if (!columns) return false;
    tab.Em = std::move(*columns);
    // This table's refusals join the schema's warnings even when its columns were read.
    refused.AppendTo(info.Warnings);
    info.TabList.push_back(std::move(tab));
  }
  model::SortTables(info.TabList);
  return true;
}

std::optional<std::vector<model::ColumnsInfo>> sqliteModel::getTableElement(sqldb::DB& db, const std::string& table,
                                                                            const std::string* createSQL,
                                                                            model::Refusals& refused) {
  std::vector<genColumns> rows;
  // The name is spliced in as a string literal by QuoteSQLString rather than bound as a parameter.
  sqldb::Result res = db.Raw("PRAGMA table_info(" + sqldb::QuoteSQLString(table) + ")");
  if (broken(res)) return std::nullopt;
  if (!res.ok()) refused.Add("PRAGMA table_info", "columns", res.err);
  if (res.ok()) {
    rows = sqldb::Scan<genColumns>(res.rows, {{"name", &genColumns::Name},
                                              {"type", &genColumns::Type},
                                              {"pk", &genColumns::Pk},
                                              {"notnull", &genColumns::NotNull}});
  }
  // Computed before filterModel can drop rows, so it covers every primary-key column, id included.
  const bool multiPk = std::any_of(rows.begin(), rows.end(), [](const genColumns& r) { return r.Pk >= 2; });

  // The standard type names come back in capitals: look up the CREATE text
  // (only when a column needs it) to pass each type on as it was written.
  std::map<std::string, std::string> written;
  if (hasStandardType(rows)) {
    std::string sql;
    if (createSQL) {
      sql = *createSQL;
    } else {
      sqldb::Result c = db.Raw(kCreateTextOnly, {table});
      if (broken(c)) return std::nullopt;
      if (!c.ok()) refused.Add(kCreateTextRead, "CREATE text", c.err);
      if (c.ok() && !c.rows.empty() && !c.rows[0].empty()) sql = c.rows[0][0].value_or("");
    }
    written = DeclaredTypeWords(sql);
  }

  std::vector<model::ColumnsInfo> el;
  // On Fold, filterModel removes the four base-model rows, so the loop below builds only the
  // remaining columns.
  const model::BaseModelFit fit = filterModel(table, rows);
  // The pseudo column goes first, in place of the four removed rows.
  if (fit == model::BaseModelFit::Fold) el.push_back(model::BaseModelColumn());
  for (const auto& v : rows) {
    model::ColumnsInfo tmp;
    tmp.Name = v.Name;
    tmp.Type = DeclaredType(v.Type, v.Name, written);
    // Each primary-key column gets one primary KList, and Multi marks every one of them when the
    // key spans several columns.
    if (v.Pk >= 1) {
      model::KList kl;
      kl.Key = model::ColumnsKeyPrimary;
      kl.Multi = multiPk;
      tmp.Index.push_back(kl);
    }
    // notnull is 1 for NOT NULL; any other value counts as nullable.
    tmp.IsNull = v.NotNull != 1;
    // True only for deleted_at, and only when the fit is SoftDelete.
    tmp.SoftDelete = model::SoftDeleteColumn(fit, v.Name);
    el.push_back(std::move(tmp));
  }
  return el;
}

}  // namespace mg::gensqlite
