#pragma once
// The Go field type of a database column type.
#include <string>

namespace mg::model {

// Go type for the database type text `name`: the user's self_type_define
// first, then the exact table, then the ordered patterns (cnf). Nullable
// numbers (a result beginning with "uint", "int" or "float") get a "*" when
// is_null_to_point is on. A type that nothing matches is a fatal stop with
// the message naming the type and the type-table address.
std::string getTypeName(const std::string& name, bool isNull);

}  // namespace mg::model
