#pragma once
// The data-access generator: from the schema record it builds one funDef per
// table and fills the built-in templates of data/view/genfunc into
// "gen.base.go" and one "<db>.gen.<table>.go" per table. Model_::generateFunc
// (declared with Model_) is the entry point; the pieces below are what it is
// made of, open for tests.
#include <string>
#include <unordered_set>
#include <vector>

#include "data/view/genfunc/genfunc.h"
#include "data/view/genstruct/genstruct.h"
#include "data/view/model/gen.h"
#include "data/view/model/model.h"

namespace mg::model {

// Name of the shared base file.
inline constexpr const char* kGenBaseFileName = "gen.base.go";

// The data-access file name of a table as made: DbName, ".gen.", the table
// name and ".go", joined as they are. Generate then settles it with the other
// names of the run (generate/filenames.h): it lands in the output directory,
// the go tool builds it everywhere, it meets no other name and is not too long.
std::string genFuncFileName(const std::string& dbName, const std::string& tableName);

// The four entries that stand for the base-model pseudo column, in the order
// id, created_at, updated_at, deleted_at.
std::vector<genfunc::EmInfo> getGormModelElement();

// A comment made safe for a generated line comment: characters Go source
// cannot hold dropped, each LF followed by "//".
std::string fixNotes(const std::string& notes);

// Adds the column to the key named `keyName` in `list` (the first entry with
// that name, byte for byte), or appends a new key of kind `key` holding it.
// The column's field is `structName`, or the column name's own Go name when
// left out.
void buildFList(std::vector<genfunc::FList>& list, ColumnsKey key, const std::string& keyName,
                const std::string& type, const std::string& colName, const std::string& structName = "");

// The fetch function's name of a key: FetchByPrimaryKey, FetchUniqueBy<K>,
// FetchIndexBy<K> or FetchUniqueIndexBy<K>; "" for any other kind.
std::string widthFunctionName(const genfunc::FList& key);

// Over the key's columns: 1 the fetch function's name, 2 the parameter list,
// 3 the SQL condition (quoted identifiers, one "?" each), 4 the argument
// list; "" for any other mode. Parameter names are CapLowercase of the
// fields, a name already used by an earlier column of the key, or one of
// `hidden` (names the function body needs), getting "_" appended.
std::string GenFListIndex(const genfunc::FList& key, int status, const std::unordered_set<std::string>& hidden = {});

// A Go name that is a keyword, or one of the names the generated functions
// declare themselves or use (receiver, named results, the option closure's
// parameter, the option types, the gorm package, the predeclared nil and
// len), gets "_" in front.
std::string FilterKeywords(const std::string& name);

// The parameter name for a field name: its first word lower-cased, the rest
// unchanged, through FilterKeywords (UserID -> userID, Type -> _type).
std::string CapLowercase(const std::string& name);

// The table a manager queries, as the managers hand it to gorm: the name, or
// "<prefix>.<name>" with a table prefix configured. Where the name or the
// prefix holds a blank, a backquote or a dot, which gorm would read as SQL or
// as another database, each is a quoted identifier (`sp ace`,
// `shop`.`dot.ted`).
std::string GetTablePrefixName(const std::string& name);

// The relation-loading block for the given relations: the list form when
// `multi`, else the one-row form; "" for an empty list.
std::string GenPreloadList(const std::vector<genfunc::PreloadInfo>& list, bool multi);

// The template data of table `index` of the model's schema, named by the
// model's names(); adds the import lines the table's file needs to `pkg`.
// Reads is_foreign_key; asks `m` about relation targets.
genfunc::funDef genFunDef(const Model_& m, size_t index, genstruct::GenPackage& pkg);

// The text of "gen_base" for the package `packageName`.
std::string genBaseText(const std::string& packageName);
// The text of "gen_logic" for one table. Two keys whose fetch functions
// would share a name: the later one gets "_" appended (Primay, then Index).
std::string genLogicText(const genfunc::funDef& def);

}  // namespace mg::model
