#pragma once
// The model-file builder: turns the schema record into the model file (one
// record type per table, one field per column, relation fields, tags and
// comments) and, with is_out_func on, appends the data-access files. It
// returns the files as name and text and writes nothing.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/view/genstruct/genstruct.h"
#include "data/view/model/model.h"

namespace mg::model {

// The Go name of a database name (record type, field, relation field): the
// name-case conversion, then a rewrite into a valid exported Go identifier for
// names that do not give one (ordinary names pass unchanged).
std::string GoName(const std::string& dbName);

// Answer of getColumnsKeyMulti, in this order (structured bindings welcome).
struct ColumnsKeyMulti {
  bool isMulti = false;  // a lookup of the referenced table by the column may give several rows
  bool isFind = false;   // the referenced table and column exist in the schema
  std::string notes;     // the referenced table's comment, unchanged
};

// The Go names that the generated package declares from the schema. One
// package holds the model file and the data-access files, so both take every
// name from here and always agree. A name that is ordinary and meets nothing
// is the name-case conversion's (through GoExportedIdent: every declared
// record type and field is exported); one that meets a name
// declared before it gets "_" appended until it is free: tables in table
// order, then per table its column fields in column order. Its relation
// fields come last and get a number instead (Customer, Customer2, ...; see
// RelationName). The fixed declarations (base file, TableName method, the
// embedded base model's fields, import names) are reserved and never renamed.
// Tags, table names in TableName(), column-name strings and SQL conditions
// keep the database's own names.
struct RelationName {
  // Relation field name, without the "List" of a list relation: the Go name
  // of the table it refers to, with every run of "_" made one and, for a
  // one-row relation, none at its end; then, when that meets a field named
  // before it, the first number from 2 that makes it free. gorm names the
  // columns of a joined relation <field>__<column> and splits them at "__",
  // so a name holding "__" or ending in "_" would not be joined.
  std::string Field;
  std::string Number;  // the number that Field carries ("" for none); the web name carries it too
  std::string Struct;  // record type of the table the foreign key refers to
  // A one-row relation inside a ring of one-row relations (a table referring
  // to itself, two referring to each other, any longer ring): the field holds
  // a pointer to Struct, as a record type cannot contain itself by value.
  bool Pointer = false;
  // Why no relation field is made although the target is in the schema (the
  // ORM would join it on other columns than the foreign key's); empty when
  // the field is made or the target is missing.
  std::string Refused;
};

struct TableNames {
  std::string Struct;               // record type; also names {S}Columns, {S}Mgr and _{S}Mgr
  std::vector<std::string> Fields;  // per column, in column order; empty for the base-model pseudo column
  // Per column, per foreign key, in list order (none when relation output is
  // off); an empty Field when no relation field is made: the target is not
  // in the schema, or the ORM would read the field on other columns.
  std::vector<std::vector<RelationName>> Relations;
};

struct Names {
  std::vector<TableNames> Tables;  // in table-list order
};

struct GenerateResult;

// The generator's state of one run: the schema record and the model file's
// package, built once and cached. Copies share the cached package.
class Model_ {
 public:
  explicit Model_(DBInfo info) : info(std::move(info)) {}

  // A copy of the model file's package, building and caching it on first use.
  genstruct::GenPackage GetPackage();

  // Whether a relation to `tableName`.`col` is "many", whether it was found,
  // and that table's comment. The table is the one of that exact name, else
  // the first whose name equals it ignoring case; only that table is
  // searched, its columns compared ignoring case.
  ColumnsKeyMulti getColumnsKeyMulti(const std::string& tableName, const std::string& col) const;

  // Whether a foreign key refers to a table of another database than the one
  // read: its Schema is set and is not DbName.
  bool intoOtherDatabase(const ForeignKey& fk) const;
  // getColumnsKeyMulti of the table and column a foreign key refers to. A key
  // into another database finds nothing: a local table of the same name is
  // another table.
  ColumnsKeyMulti relationTarget(const ForeignKey& fk) const;

  // The data-access files: "gen.base.go", then one file per table in table
  // order. Implemented in genfunc.cpp.
  std::vector<GenOutInfo> generateFunc();

  // The schema record this model was made from.
  const DBInfo& Info() const { return info; }

  // The warnings of the last build of the package: the schema record's own
  // (what the reader passed over), then one line per ORM tag setting left
  // out, naming table and column.
  const std::vector<std::string>& Warnings() const { return warnings_; }

  // The Go names of this run, made on first use from the schema and the
  // settings is_table_name, is_out_func and is_foreign_key; generate()
  // makes them afresh.
  const Names& names() const;

 private:
  friend GenerateResult Generate(DBInfo info);

  // Builds the package into the cache when it is not there.
  void buildPackage();
  // The model file's text; always rebuilds the cached package first.
  std::string generate();
  // A table's columns to its fields (relation fields right after their
  // column), named by `names`.
  std::vector<genstruct::GenElement> genTableElement(const TabInfo& tab, const TableNames& names);
  // The ORM tag settings of one column of `table`, whose field has the Go
  // type `goType`: its keys (with each column's place in a key named in
  // `reordered`), then (unless simple) column, type and not null,
  // then its comment tag or default. A setting that not every gorm v2 release
  // reads back as written, that gorm's index reader would take for an index,
  // or a default that gorm cannot parse for the field's type, is left out
  // with a warning; a column name that no tag can carry is a fatal stop.
  std::vector<std::string> columnOrmSettings(const std::string& table, const ColumnsInfo& col,
                                             const std::string& goType,
                                             const std::unordered_set<std::string>& reordered);
  // Whether a setting of `table`.`column` goes into its tag: `carried` (what
  // the caller knows of the ORM's reading of its value), no trailing "\"
  // and, unless it is `usersOwn` (the user's comment tag), no piece that the
  // ORM's index reader takes for an index; otherwise it is left out and a
  // warning says which of the two it is.
  bool keepSetting(const std::string& table, const std::string& column, const std::string& setting, bool carried,
                   bool usersOwn);
  // The relation fields of one column's foreign keys, named by `relations`;
  // a key setting that cannot be carried is left out with a warning.
  std::vector<genstruct::GenElement> genForeignKey(const std::string& table, const ColumnsInfo& col,
                                                   const std::vector<RelationName>& relations);
  // The naming pass behind names(): record types, then the fields of each
  // table, then the pointers on rings.
  Names buildNames() const;
  struct OneRow;
  // The record type of every table, in table order, each free of every name
  // of the package block claimed before it.
  void nameRecordTypes(Names& names) const;
  // The column fields of table `t`, each name put into `taken`.
  void nameFields(size_t t, Names& names, std::unordered_set<std::string>& taken) const;
  // The relation fields of table `t`, free of `taken`; appends its one-row
  // relations to `oneRow`. A relation that the ORM would read on other
  // columns gets no field and the reason in Refused.
  void nameRelations(size_t t, Names& names, std::unordered_set<std::string>& taken,
                     std::vector<OneRow>& oneRow) const;
  // Whether the ORM finds `name`, as a key name of a relation tag, in the
  // record type of table `t`: a column name or a field name.
  bool ormFindsField(size_t t, const Names& names, const std::string& name) const;
  // Why the ORM would join the relation of table `t`'s column `own` to table
  // `to`'s column `target` on other columns than these; "" when it joins
  // them as meant.
  std::string reversedJoin(size_t t, size_t to, const Names& names, const std::string& own,
                           const std::string& target, bool isMulti) const;
  // Makes pointers of the one-row relations that lie on a ring of them.
  static void markRings(Names& names, const std::vector<OneRow>& oneRow);
  // Index of the first table named exactly `tableName`, else of the first
  // whose name equals it ignoring case; the size of the table list when
  // there is none.
  size_t findTable(const std::string& tableName) const;

  // Index of the table list for name lookups, exact and ignoring case, built
  // on first use; keeps relation lookups linear in the size of the schema.
  struct TableIndex;
  const TableIndex& tableIndex() const;

  DBInfo info;
  std::shared_ptr<genstruct::GenPackage> pkg;  // the cache; null until built
  std::vector<std::string> warnings_;          // of the last build of the package
  mutable std::shared_ptr<const TableIndex> index_;
  mutable std::shared_ptr<const Names> names_;  // null until made
};

// What Generate returns: the output files (model file first) and the model,
// whose Warnings() the caller reports.
struct GenerateResult {
  std::vector<GenOutInfo> out;
  Model_ m;
};

// Builds the model file (named out_file_name + ".go", or DbName + ".go") and,
// with is_out_func on, appends generateFunc's files. Every file name but a
// configured out_file_name then goes through generate::OutputFileNames, so
// the plain run and the interface write the same, safe names. A column type
// that no mapping matches, or a column name that no ORM tag can carry, is a
// fatal stop before anything is returned.
GenerateResult Generate(DBInfo info);

}  // namespace mg::model
