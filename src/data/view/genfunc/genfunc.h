#pragma once
// The built-in templates of the data-access code and the records they are
// filled from. The generator (data/view/model/genfunc.h) builds one funDef per
// table from the schema; the templates turn it into Go for the gorm ORM.
#include <string>
#include <string_view>
#include <vector>

#include "data/view/model/model.h"

namespace mg::genfunc {

// One column as the templates see it.
struct EmInfo {
  bool IsMulti = false;       // a lookup by this column alone yields a list
  std::string Notes;          // column comment, each LF followed by "//"
  std::string Type;           // Go field type
  std::string ColName;        // column name as the database gives it
  std::string ColNameEx;      // column name as a quoted identifier (no template reads it)
  std::string ColStructName;  // Go field name
};

// One column of a key.
struct FEm {
  std::string Type;
  std::string ColName;
  std::string ColStructName;
};

// One key with its columns, in table column order.
struct FList {
  model::ColumnsKey Key = model::ColumnsKeyDefault;
  std::string KeyName;  // empty for the primary key
  std::vector<FEm> Kem;
};

// One relation loaded after every query.
struct PreloadInfo {
  bool IsMulti = false;              // the relation field is the list field
  std::string Notes;                 // referenced table's comment, as EmInfo::Notes
  std::string ForeignkeyStructName;  // relation field name (without "List")
  std::string ForeignkeyTableName;   // referenced table name
  std::string ForeignkeyCol;         // referenced column name
  std::string ColName;               // own column name
  std::string ColStructName;         // own field whose value is looked up
  // The record type the relation field points to when it is a pointer (a
  // one-row relation inside a ring of record types): the field gets a value
  // only when a row was found. Empty when the field holds the row itself.
  std::string PointerType;
  std::string ColType;  // Go type of the own field
};

// The data of one table's data-access file.
struct funDef {
  std::string StructName;  // the model file's record type of the table
  std::string TableName;   // table name as the database gives it
  std::vector<PreloadInfo> PreloadList;
  std::vector<EmInfo> Em;
  std::vector<FList> Primay;  // one-row keys: primary, unique, unique over several columns
  std::vector<FList> Index;   // plain indexes
};

// "gen_base": the shared base file gen.base.go. Variables: package, gorm_import.
extern const std::string_view kGenBase;

// "gen_logic": the body of one table's file. Variables: struct, table_literal,
// mgr_need_init, preload_one, preload_many, with_funcs, from_funcs,
// primary_funcs, index_funcs (the last four are the parts below, filled once
// per column or key and joined).
extern const std::string_view kGenLogic;
// With{F}. Variables: struct, field, col, notes, param, type, col_literal.
extern const std::string_view kGenLogicWith;
// GetFrom{F} and GetBatchFrom{F}. Variables: struct, field, col, notes, param,
// type, from_results, from_target, from_preload, eq_literal, in_literal,
// preload_many.
extern const std::string_view kGenLogicFrom;
// A fetch function of Primay (one row) or Index (list). Variables: struct,
// name, params, cond_literal, args, and preload_one or preload_many.
extern const std::string_view kGenLogicFetchOne;
extern const std::string_view kGenLogicFetchMany;

// "gen_preload": the relation-loading block, one-row form and list form.
// Variables: loads (the filled kGenPreloadLoad or kGenPreloadLoadPointer of
// every relation).
extern const std::string_view kGenPreloadOne;
extern const std::string_view kGenPreloadMany;
// One relation statement that loads into a field holding the row itself,
// run only when the own field holds a key, then its error test. Variables:
// has_key (the Go condition that the own field is not its type's zero
// value), table_literal, cond_literal, row, own_field, field (the relation
// field), check (the filled kGenPreloadCheck).
extern const std::string_view kGenPreloadLoad;
// The same for a pointer field: the rows load into a list of their own, and
// the field points to the first only when there is one, so that it stays nil
// when no row was found. Variables: as kGenPreloadLoad, and type (the record
// type the field points to).
extern const std::string_view kGenPreloadLoadPointer;
// The error test after a relation statement. Variables: notes.
extern const std::string_view kGenPreloadCheck;

// The relation template of the given form: the list form when multi.
std::string_view GetGenPreloadTemp(bool multi);

}  // namespace mg::genfunc
