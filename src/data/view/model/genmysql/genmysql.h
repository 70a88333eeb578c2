#pragma once
// The MySQL schema reader: connects through the database handle, reads the
// configured database's catalogue with a fixed set of read-only statements
// and returns the schema record. Also holds the comment-tag rules
// ("[@gorm ...]", "[@fk table.column]") and the package-name rule.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/view/model/model.h"
#include "data/view/model/readfail.h"
#include "platform/sqldb/sqldb.h"

namespace mg::genmysql {

// Start-up step: compiles the comment-tag patterns. Runs once, before any read.
void Init();

// One row of the key listing (SHOW KEYS).
struct keys {
  int64_t NonUnique = 0;   // Non_unique
  std::string KeyName;     // Key_name
  std::string ColumnName;  // Column_name
  std::string IndexType;   // Index_type
  int64_t SeqInIndex = 0;  // Seq_in_index
};

// One row of the full column listing (SHOW FULL COLUMNS).
struct genColumns {
  std::string Field;                   // Field
  std::string Type;                    // Type
  std::string Desc;                    // Comment
  std::string Null;                    // Null
  std::optional<std::string> Default;  // Default; absent for a NULL default
  std::string Extra;                   // Extra
};

// One row of the foreign-key query: one column of a constraint.
struct genForeignKey {
  std::string ConstraintName;
  std::string TableSchema;
  std::string TableName;
  std::string ColumnName;
  std::string ReferencedTableSchema;
  std::string ReferencedTableName;
  std::string ReferencedColumnName;
};

class mysqlModel : public model::IModel {
 public:
  std::optional<model::DBInfo> GenModel() override;
  // The configured database name, unchanged.
  std::string GetDbName() override;
  // The package name from the output directory.
  std::string GetPkgName() override;

  // Table name to comment (statements 1 and 2); nothing when the table
  // list (statement 1) could not be read.
  std::optional<std::map<std::string, std::string>> getTables(sqldb::DB& db);
  // Fills and sorts info.TabList; false when the table list could not be
  // read or the connection failed part-way.
  bool getPackageInfo(sqldb::DB& db, model::DBInfo& info);
  // The columns of one table with their keys, defaults, tags and foreign
  // keys; what it passes over is added to `warnings`, the statements the
  // server refused to `refused`. Nothing when the connection failed.
  std::optional<std::vector<model::ColumnsInfo>> getTableElement(sqldb::DB& db, const std::string& table,
                                                                 std::vector<std::string>& warnings,
                                                                 model::Refusals& refused);
};

// The reader's one value.
extern mysqlModel MySQLModel;

// The base-model fold on the column rows of `table` (shortened in place on
// BaseModelFit::Fold). `keysOf` holds each column's rows of the key listing,
// `keyColumns` the number of columns of each key by name.
model::BaseModelFit filterModel(const std::string& table, std::vector<genColumns>& rows,
                                const std::map<std::string, std::vector<keys>>& keysOf,
                                const std::map<std::string, int>& keyColumns);
// The foreign-key rows that make relations: those of constraints over one
// column. A constraint over several columns (rows sharing its name) gives no
// relation, as relations are made per column; it gives one line in
// `warnings`, naming `table`, the constraint, its columns and the table it
// refers to.
std::vector<genForeignKey> singleColumnForeignKeys(const std::string& table, std::vector<genForeignKey> rows,
                                                   std::vector<std::string>& warnings);
// Takes the leading comment tags off `comment` into the column: sets Notes,
// may set Tavik and add to ForeignKeyList.
void FixNotes(model::ColumnsInfo& column, const std::string& comment);
// An ORM tag at the very start of `text`: true when found.
bool FixElementTag(model::ColumnsInfo& column, const std::string& text);
// A foreign-key tag at the very start of `text`: true when found.
bool FixForeignKeyTag(model::ColumnsInfo& column, const std::string& text);
// Appends the constraint targets of the column (names compared ignoring
// case), each with the database of its table: `dbName` (the database being
// read) when it is the constrained table's own, else the one the row names.
void fixForeignKey(const std::vector<genForeignKey>& rows, const std::string& columnName, const std::string& dbName,
                   std::vector<model::ForeignKey>& out);
// The table name as a backtick-quoted identifier, inner backticks doubled.
std::string assemblyTable(const std::string& name);

}  // namespace mg::genmysql
