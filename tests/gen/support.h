#pragma once
// Shared pieces of the generator tests: schema records from JSON fixtures,
// small builders for schema records in code, a shell command, a build-tree
// folder and the Go type check; files come from tests/support.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "data/view/model/model.h"
#include "support/files.h"

namespace mg::gentest {

// A schema record from a JSON fixture. Keys are the record's field names;
// every key but Name may be left out (Key in KList is the number 1 to 4).
model::DBInfo SchemaFromJSON(const nlohmann::json& j);

// Builds one column in code: Col("user_id", "int(11)").Null().Idx(3, true, "idx_user").
struct Col {
  model::ColumnsInfo c;
  Col(std::string name, std::string type);
  Col& Null();
  Col& Notes(std::string notes);
  Col& Tavik(std::string t);
  // A Tavik that the reader made of the column default.
  Col& TavikDefault(std::string t);
  // A key membership; `seq` is the column's place in the key (0: not read).
  Col& Idx(int key, bool multi, std::string keyName = "", std::string keyType = "BTREE", int seq = 0);
  // A foreign key; `schema` names the referenced table's database.
  Col& FK(std::string table, std::string column, std::string schema = "");
  operator model::ColumnsInfo() const { return c; }
};

model::TabInfo Tab(std::string name, std::string notes, std::vector<model::ColumnsInfo> cols);
model::DBInfo Schema(std::vector<model::TabInfo> tabs, std::string db = "db", std::string pkg = "model");

using testsupport::ReadFile;
using testsupport::WriteFile;

// A fresh empty directory below the build directory.
std::string TempDir(const std::string& name);

// Type-checks the Go files in `dir` as one package with the real Go
// toolchain (offline), then vets it with every check on, the struct-tag
// check included (any vet message fails), and lists it (no file of the
// package left out on this system). Where this checkout has the released ORM
// modules (testsupport::RealOrmModules()), the package is built on them and
// a program then parses every record type with the ORM's schema parser and
// checks that each relation field joins the columns its tag names (one-row:
// foreignKey is the own column, references the other table's; list: the
// other way round). Otherwise the ORM's two packages are replaced by the
// stand-in of their API in tests/genfunc/gomod, so model files and
// data-access files still build. Returns the exit status and output.
std::pair<int, std::string> GoCheck(const std::string& dir);

// The environment (an "env ..." prefix) of the go tool for GoCheck and the
// tests that run generated code: offline, one build cache per build tree.
std::string GoEnv();

}  // namespace mg::gentest
