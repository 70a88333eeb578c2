#pragma once
// The names of the generated files. A name made from the database can hold a
// path separator, a control character or another character that a Go module
// or some file system refuses, can be one that the go tool leaves
// out of the package (on some systems or in every ordinary build), can meet
// another generated name (also when letter case is ignored, which the go tool
// refuses) and can be longer than a file system allows. OutputFileNames
// settles the whole list of a run at once; an ordinary name comes out byte
// for byte unchanged.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mg::generate {

// The longest file name (in bytes) that the usual file systems accept.
inline constexpr size_t kMaxFileNameBytes = 255;

// True when the go tool builds a file of this name into its package on every
// system and in ordinary builds: the name does not begin with "_" or ".",
// does not end in "_test.go", and its part before the first dot does not end
// in "_" and a known system or architecture name (see filenames.cpp).
bool GoBuildsEverywhere(std::string_view fileName);

// The name under which the go tool compares file names ignoring letter case:
// each character replaced by the smallest one of its simple case folding
// (A-Z then lower-cased), each byte of invalid UTF-8 by U+FFFD. Two names
// with the same key cannot stand in one package.
std::string FileNameFold(std::string_view fileName);

// The output files' names, in list order, as they are written. The first
// `kept` names are the user's own and stay as written (they still take their
// name). Every other name
//   - has every character that a module cannot hold in a file name replaced
//     (FileNamePart),
//   - is made one that GoBuildsEverywhere: "X" before a leading "_" or ".",
//     "_" after the part before the first dot when that part names a system
//     or architecture, "_" before ".go" after "_test",
//   - gets "_" after the part before the first dot when that part is a
//     Windows device name (con, prn, aux, nul, com1-com9, lpt1-lpt9, in any
//     case): "aux.go" becomes "aux_.go",
//   - is cut, when longer than kMaxFileNameBytes, on a character boundary,
//     followed by "_", a hash of the whole name (eight hex digits) and ".go",
//   - gets "_" before ".go" (before the cut) while it meets an earlier name
//     ignoring case; a cut name then takes the hash of the longer name.
std::vector<std::string> OutputFileNames(std::vector<std::string> names, size_t kept);

}  // namespace mg::generate
