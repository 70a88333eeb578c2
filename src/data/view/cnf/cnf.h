#pragma once
// The type-mapping and import tables. Filled once by Init() during the
// ordered start-up (before any schema is read) and only read afterwards.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace re2 {
class RE2;
}

namespace mg::cnf {

// One row of the ordered pattern list: a RE2 pattern (search semantics,
// every pattern anchored at the start only) and the Go type it gives.
struct TypeMatch {
  std::string Key;
  std::string Value;
  std::shared_ptr<const re2::RE2> Re;  // Key, compiled
};

// Fills the three tables and compiles the patterns. Idempotent; a pattern
// that does not compile is a fatal stop (cannot happen with the fixed texts).
void Init();

// Go type -> import line (quoted package path) for the types that need one:
// time.Time, gorm.Model, datatypes.JSON, datatypes.Date.
const std::map<std::string, std::string>& EImportsHead();
// Exact, case-sensitive lookup of the whole database type text.
const std::map<std::string, std::string>& TypeMysqlDicMp();
// Patterns tried in order after the exact table.
const std::vector<TypeMatch>& TypeMysqlMatchList();

}  // namespace mg::cnf
