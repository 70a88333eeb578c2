#pragma once
// The SQLite schema reader: opens the database file named by the configured
// host and reads its tables, their columns, declared types, nullability and
// primary key (an SQLite catalogue gives no comments, defaults, other keys
// or foreign keys).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/view/model/model.h"
#include "data/view/model/readfail.h"
#include "platform/sqldb/sqldb.h"

namespace mg::gensqlite {

// One row of the table_info pragma.
struct genColumns {
  std::string Name;     // name
  std::string Type;     // type
  int64_t Pk = 0;       // pk: 0 outside the primary key, else its position from 1
  int64_t NotNull = 0;  // notnull
};

class sqliteModel : public model::IModel {
 public:
  std::optional<model::DBInfo> GenModel() override;
  // The database file's name up to its first "."; an empty one stops the run.
  std::string GetDbName() override;
  // The package name from the output directory (the MySQL reader's rule).
  std::string GetPkgName() override;

  // Table names (each with an empty comment), SQLite's own tables (every
  // name that begins with "sqlite_", ignoring case) left out;
  // nothing when the table list could not be read.
  std::optional<std::map<std::string, std::string>> getTables(sqldb::DB& db);
  // Fills and sorts info.TabList; false when the table list could not be
  // read or the file failed part-way.
  bool getPackageInfo(sqldb::DB& db, model::DBInfo& info);
  // The columns of one table; `createSQL` is its CREATE text when known.
  // The statements SQLite refused go to `refused`; nothing when the file
  // failed.
  std::optional<std::vector<model::ColumnsInfo>> getTableElement(sqldb::DB& db, const std::string& table,
                                                                 const std::string* createSQL,
                                                                 model::Refusals& refused);
};

// The reader's one value.
extern sqliteModel SQLiteModel;

// The base-model fold on the pragma rows of `table` (shortened in place on
// BaseModelFit::Fold).
model::BaseModelFit filterModel(const std::string& table, std::vector<genColumns>& rows);

// The type of each column as written in a CREATE TABLE text: column name to
// the first word after the name (empty map for text that has no column list).
std::map<std::string, std::string> DeclaredTypeWords(const std::string& createSQL);

// SQLite (3.37 and later) reports the standard type names INT, INTEGER, REAL,
// TEXT, BLOB and ANY in capitals whatever the definition wrote. For such a
// column the word as written is taken from the CREATE text; any other type,
// or a column the text does not show, keeps the pragma's text.
std::string DeclaredType(const std::string& pragmaType, const std::string& column,
                         const std::map<std::string, std::string>& written);

}  // namespace mg::gensqlite
