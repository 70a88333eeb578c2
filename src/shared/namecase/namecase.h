#pragma once
// Name-case conversion between snake case and camel case with the common
// initialisms (ID, URL, HTTP ...) in capitals. Byte-exact: every generated
// identifier depends on these rules.
#include <string>
#include <string_view>

namespace mg::namecase {

// Builds the two replacement tables; part of the ordered start-up.
void Init();

// snake_case -> UpperCamelCase with initialisms in capitals (user_id -> UserID).
std::string Marshal(std::string_view name);
// CamelCase -> lower snake case (UserID -> user_id).
std::string UnMarshal(std::string_view name);
// name -> lowerCamelCase (user_id -> userID).
std::string UnSmallMarshal(std::string_view name);

}  // namespace mg::namecase
