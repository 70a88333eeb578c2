#pragma once
// The fill mechanism of every built-in template: a template is text that reads
// like the Go it produces, with named substitutions written $name$ ("$$" is a
// literal dollar). Repeated and optional parts are separate small templates
// that the caller fills in a loop and passes in as a variable's value.
// A template that names a variable the caller did not give, or that has an
// unclosed "$", is a programming error and stops the run (fatal stop).
#include <map>
#include <string>
#include <string_view>

namespace mg::generate {

using Vars = std::map<std::string, std::string, std::less<>>;

// Fills `text` (named `name` for the error message) with `vars`.
std::string Fill(std::string_view name, std::string_view text, const Vars& vars);

}  // namespace mg::generate
