#pragma once
// The model-file builder: turns the schema record into the model file (one
// record type per table, one field per column, relation fields, tags and
// comments) and, with is_out_func on, appends the data-access files. It
// returns the files as name and text and writes nothing.
#include <memory>
#include <string>
#include <vector>

#include "data/view/genstruct/genstruct.h"
#include "data/view/model/model.h"

namespace mg::model {

// Answer of getColumnsKeyMulti, in this order (structured bindings welcome).
struct ColumnsKeyMulti {
  bool isMulti = false;  // a lookup of the referenced table by the column may give several rows
  bool isFind = false;   // the referenced table and column exist in the schema
  std::string notes;     // the referenced table's comment, unchanged
};

struct GenerateResult;

// The generator's state of one run: the schema record and the model file's
// package, built once and cached. Copies share the cached package.
class Model_ {
 public:
  explicit Model_(DBInfo info) : info(std::move(info)) {}

  // A copy of the model file's package, building and caching it on first use.
  genstruct::GenPackage GetPackage();

  // Whether a relation to `tableName`.`col` is "many" (table and column
  // names compared ignoring case; the first matching table only), whether
  // it was found, and that table's comment.
  ColumnsKeyMulti getColumnsKeyMulti(const std::string& tableName, const std::string& col) const;

  // The data-access files: "gen.base.go", then one file per table in table
  // order. Implemented in genfunc.cpp.
  std::vector<GenOutInfo> generateFunc();

  // The schema record this model was made from.
  const DBInfo& Info() const { return info; }

 private:
  friend GenerateResult Generate(DBInfo info);

  // Builds the package into the cache when it is not there.
  void buildPackage();
  // The model file's text; always rebuilds the cached package first.
  std::string generate();
  // A table's columns to its fields (relation fields right after their column).
  std::vector<genstruct::GenElement> genTableElement(const std::vector<ColumnsInfo>& cols);
  // The relation fields of one column's foreign keys.
  std::vector<genstruct::GenElement> genForeignKey(const ColumnsInfo& col);

  // Index of the table list for name lookups ignoring case, built on first
  // use; keeps relation lookups linear in the size of the schema.
  struct TableIndex;
  const TableIndex& tableIndex() const;

  DBInfo info;
  std::shared_ptr<genstruct::GenPackage> pkg;  // the cache; null until built
  mutable std::shared_ptr<const TableIndex> index_;
};

// What Generate returns: the output files (model file first) and the model.
struct GenerateResult {
  std::vector<GenOutInfo> out;
  Model_ m;
};

// Builds the model file (named out_file_name + ".go", or DbName + ".go") and,
// with is_out_func on, appends generateFunc's files. A column type that no
// mapping matches is a fatal stop before anything is returned.
GenerateResult Generate(DBInfo info);

}  // namespace mg::model
