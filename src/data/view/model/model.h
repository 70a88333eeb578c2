#pragma once
// The schema model: the one value that crosses from the schema readers to the
// generator, and the reader interface IModel.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
};

struct ForeignKey {
  std::string TableName;
  std::string ColumnName;
};

struct ColumnsInfo : BaseInfo {
  bool IsNull = false;
  std::string Type;   // the catalogue's type text, as given
  std::string Tavik;  // extra ORM tag text
  std::vector<KList> Index;
  std::vector<ForeignKey> ForeignKeyList;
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
  // Keeps the first reason of a read (the later ones follow from it).
  void noteFailure(const std::string& reason) {
    if (failure_.empty()) failure_ = reason;
  }
  std::string failure_;
};

// Type text of the base-model pseudo column.
inline constexpr const char* kBaseModelType = "gorm.Model";

// The base-model fold shared by both readers. Given a table's column names in
// order, decides whether id, created_at, updated_at and deleted_at (any letter
// case) are all present while the ORM tag kind is "gorm". When they are, sets
// `kept` to the indices of the other columns, in order, and returns true: the
// reader then builds only those columns and puts BaseModelColumn() first.
// Otherwise `kept` holds every index and the result is false.
bool FoldBaseModel(const std::vector<std::string>& names, std::vector<size_t>& kept);
// FoldBaseModel applied to a reader's own column rows: drops the four
// base-model rows in place and says whether the reader must put
// BaseModelColumn() first.
template <typename Row, typename NameOf>
bool FoldBaseModelRows(std::vector<Row>& rows, NameOf nameOf) {
  std::vector<std::string> names;
  names.reserve(rows.size());
  for (const auto& r : rows) names.push_back(nameOf(r));
  std::vector<size_t> kept;
  if (!FoldBaseModel(names, kept)) return false;
  std::vector<Row> rest;
  rest.reserve(kept.size());
  for (size_t i : kept) rest.push_back(std::move(rows[i]));
  rows = std::move(rest);
  return true;
}
// Equality with ASCII letters compared without regard to case.
bool EqualFoldASCII(std::string_view a, std::string_view b);
// The pseudo column that stands for the four base-model columns.
ColumnsInfo BaseModelColumn();
// True for the pseudo column: Type equals "gorm.Model" ignoring case.
bool IsBaseModel(const ColumnsInfo& col);
// Sorts tables by name in plain byte order.
void SortTables(std::vector<TabInfo>& tabs);
// The package name both readers derive from the configured output directory.
std::string PackageNameFromOutDir(const std::string& outDir);

}  // namespace mg::model
