#pragma once
// Whether Go's strconv parsers accept a text, for the calls the ORM makes on a
// field's default value: each is true exactly when the Go call returns no
// error (a text of the wrong form and a value out of range both fail).
#include <string_view>

namespace mg::generate {

// strconv.ParseBool(s): 1, t, T, TRUE, true, True, 0, f, F, FALSE, false, False.
bool GoParsesBool(std::string_view s);

// strconv.ParseInt(s, 0, 64): an optional sign, then decimal, octal (a leading
// 0, or 0o), hexadecimal (0x) or binary (0b) digits, "_" between digits;
// within the range of int64.
bool GoParsesInt(std::string_view s);

// strconv.ParseUint(s, 0, 64): as GoParsesInt without a sign, within the range
// of uint64.
bool GoParsesUint(std::string_view s);

// strconv.ParseFloat(s, 64): a decimal or hexadecimal (0x, with a "p"
// exponent) floating-point number with an optional sign and "_" between
// digits, or inf, infinity (with a sign) and nan in any letter case; a value
// that rounds beyond the largest float64 is out of range.
bool GoParsesFloat(std::string_view s);

}  // namespace mg::generate
