#pragma once
// The schema model: the one value that crosses from the schema readers to the
// generator, and the reader interface IModel.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mg::sqldb {
struct Result;
}

namespace mg::model {

struct BaseInfo {
  std::string Name;
  std::string Notes;
};

enum ColumnsKey : int32_t {
  ColumnsKeyDefault = 0,      // no kind; never produced by a reader
  ColumnsKeyPrimary = 1,      // member of the primary key
  ColumnsKeyUnique = 2,       // the column alone forms a unique key
  ColumnsKeyIndex = 3,        // member of a plain index
  ColumnsKeyUniqueIndex = 4,  // member of a unique key over several columns
};

// One key membership of a column.
struct KList {
  ColumnsKey Key = ColumnsKeyDefault;
  bool Multi = false;     // a lookup by this column alone may give several rows
  std::string KeyName;    // empty for the primary key and from SQLite
  std::string KeyType;    // index type as the catalogue reports it
  int Seq = 0;            // the column's place in the key, from 1; 0 where not read
};

struct ForeignKey {
  std::string TableName;
  std::string ColumnName;
  // The database that holds TableName; empty when the key names none (a
  // comment tag), which means the database being read. (Initialised, so that
  // a key written as {table, column} stays complete.)
  std::string Schema{};
};

struct ColumnsInfo : BaseInfo {
  bool IsNull = false;
  std::string Type;   // the catalogue's type text, as given
  std::string Tavik;  // extra ORM tag text
  // Tavik is the "default:" setting the reader made of the column default,
  // not the value of the user's own "[@gorm ...]" comment tag.
  bool TavikIsDefault = false;
  std::vector<KList> Index;
  std::vector<ForeignKey> ForeignKeyList;
  // deleted_at of a table that keeps gorm's soft delete without the base
  // model (BaseModelFit::SoftDelete): its field is a gorm.DeletedAt.
  bool SoftDelete = false;
};

struct TabInfo : BaseInfo {
  std::string SQLBuildStr;  // CREATE text, only with is_out_sql
  std::vector<ColumnsInfo> Em;
};

// The schema of one database (not the connection settings config::DBInfo).
struct DBInfo {
  std::string DbName;
  std::string PackageName;
  std::vector<TabInfo> TabList;  // sorted by Name, plain byte order
  // What the reader passed over and the user should know, one line each
  // (a foreign key over several columns); reported with the generator's.
  std::vector<std::string> Warnings;
};

// One output file of the generator: its name relative to the output
// directory and its whole text.
struct GenOutInfo {
  std::string FileName;
  std::string FileCtx;
};

// The schema reader, one implementation per database kind.
class IModel {
 public:
  virtual ~IModel() = default;
  // Reads the configured database's schema. Nothing when the database could
  // not be opened or its table list could not be read (the reader has
  // logged why); a database that holds no tables gives an empty TabList.
  virtual std::optional<DBInfo> GenModel() = 0;
  virtual std::string GetDbName() = 0;
  virtual std::string GetPkgName() = 0;
  // Why the last GenModel gave nothing, in the words of the database layer
  // ("" after a read that gave a schema).
  const std::string& Failure() const { return failure_; }

 protected:
  // True when the failed statement ends the read: the connection or file
  // failed under it (see ReadBroken). Its reason is kept.
  bool broken(const sqldb::Result& res);
  // Keeps the first reason of a read (the later ones follow from it).
  void noteFailure(const std::string& reason) {
    if (failure_.empty()) failure_ = reason;
  }
  std::string failure_;
};

// Type text of the base-model pseudo column.
inline constexpr const char* kBaseModelType = "gorm.Model";

// How a table's columns id, created_at, updated_at and deleted_at reach its
// record type.
enum class BaseModelFit {
  None,        // ordinary fields, as every other column
  SoftDelete,  // ordinary fields, deleted_at a gorm.DeletedAt
  Fold,        // the embedded gorm.Model in their place
};

// What the base-model fold looks at in one column row of a table.
struct FoldColumn {
  std::string Name;
  std::string Type;       // the catalogue's type text
  bool IsNull = false;
  bool WholeKey = false;  // the column alone is the table's whole primary key
  bool SharesAKey = false;  // it belongs to a key or index that holds another column
  // What only the MySQL reader reads (TypeDialect::MySQL):
  bool AutoIncrement = false;
  bool HasDefault = false;  // a default other than NULL
  // The keys and indexes on the column, the primary key left out: their
  // names and whether each is unique.
  std::vector<std::pair<std::string, bool>> Keys;
};

// How a reader's catalogue spells column types.
enum class TypeDialect {
  MySQL,   // the server's column type: int(11) unsigned, datetime(3), ...
  SQLite,  // the declared type as written, in any letter case
};

// The base-model fold shared by both readers, while the ORM tag kind is
// "gorm". A table fits the base model when its columns named id,
// created_at, updated_at and deleted_at (any letter case) are all present:
// id holds integers and is the whole primary key, created_at and updated_at
// hold dates or dates and times, deleted_at does too and may be NULL. Such
// a table gets gorm's soft delete where gorm reads its condition on the
// table's name (GormReadsSoftDelete):
// - Fold, when gorm.Model describes the four columns exactly as the table
//   has them, so that gorm's migrator finds nothing to change. From MySQL:
//   the names in lower case, id a bigint unsigned auto_increment, the three
//   times nullable datetime(3) with no default, no key on the four but the
//   primary key and gorm's own index on deleted_at alone
//   (GormIndexName(table, "deleted_at")). From SQLite, which reads only the
//   primary key, a table that fits folds unless one of the four shares a
//   key with another column.
// - SoftDelete otherwise: the four stay fields with their own types and
//   keys, deleted_at a gorm.DeletedAt.
// Every other table gets None. On Fold, sets `kept` to the indices of the
// other columns, in order: the reader then builds only those and puts
// BaseModelColumn() first. Otherwise `kept` holds every index.
BaseModelFit FoldBaseModel(const std::string& table, const std::vector<FoldColumn>& cols, TypeDialect dialect,
                           std::vector<size_t>& kept);
// FoldBaseModel applied to a reader's own column rows of `table` (`facts`
// gives a row's FoldColumn): on Fold drops the four base-model rows in place,
// and the reader must put BaseModelColumn() first.
template <typename Row, typename Facts>
BaseModelFit FoldBaseModelRows(const std::string& table, std::vector<Row>& rows, TypeDialect dialect, Facts facts) {
  std::vector<FoldColumn> cols;
  cols.reserve(rows.size());
  for (const auto& r : rows) cols.push_back(facts(r));
  std::vector<size_t> kept;
  const BaseModelFit fit = FoldBaseModel(table, cols, dialect, kept);
  if (fit != BaseModelFit::Fold) return fit;
  std::vector<Row> rest;
  rest.reserve(kept.size());
  for (size_t i : kept) rest.push_back(std::move(rows[i]));
  rows = std::move(rest);
  return fit;
}
// Whether `column` of a table whose base-model columns `fit` is the one whose
// field is a gorm.DeletedAt (ColumnsInfo::SoftDelete).
bool SoftDeleteColumn(BaseModelFit fit, std::string_view column);
// Whether gorm reads the soft-delete condition it adds for `table`
// (`table`.`deleted_at` IS NULL) on the table the statement reads. gorm
// names the table there by its own reading of the name: a name with a dot
// it splits at the dot, never right; a name gorm would read as SQL (a blank
// or a backquote, in the name or, with data-access output, in the table
// prefix, where the managers hand gorm the quoted identifier) it takes from
// the record type's TableName, so only with is_table_name.
bool GormReadsSoftDelete(std::string_view table);
// The name gorm's naming gives the index of `table` on `column` alone:
// idx_<table>_<column> with every dot made "_", cut to 56 bytes and the
// first 8 hex digits of its SHA-1 when over 64 characters.
std::string GormIndexName(std::string_view table, std::string_view column);
// Whether a column type holds integers: for MySQL the integer types
// (tinyint to bigint, with display width, unsigned, zerofill), but not
// tinyint(1), the spelling of BOOLEAN; for SQLite a declared type with
// integer affinity (it contains "INT" in any case), likewise not tinyint(1).
bool IsIntegerType(const std::string& type, TypeDialect dialect);
// Whether a column type holds a date or a date and time: date, datetime or
// timestamp, in any case, with or without a precision such as datetime(3).
bool IsDateTimeType(const std::string& type);
// Equality with ASCII letters compared without regard to case.
bool EqualFoldASCII(std::string_view a, std::string_view b);
// Whether the managers hand gorm the table `name` as a quoted identifier
// (GetTablePrefixName): the name or the configured table prefix holds a
// blank or a backquote, which gorm would read as SQL, or a dot, which it
// would read as database.table.
bool ManagersQuoteName(std::string_view name);
// The pseudo column that stands for the four base-model columns.
ColumnsInfo BaseModelColumn();
// True for the pseudo column: Type equals "gorm.Model" ignoring case.
bool IsBaseModel(const ColumnsInfo& col);
// Sorts tables by name in plain byte order.
void SortTables(std::vector<TabInfo>& tabs);
// The package name both readers derive from the configured output directory:
// its last element, made a valid Go package name when it is not one.
std::string PackageNameFromOutDir(const std::string& outDir);

}  // namespace mg::model
