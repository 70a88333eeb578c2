#pragma once
// Keeping names and values that come from the database from breaking a
// generated Go file. Every generator (model file and data-access files) puts
// database text into Go source only through these helpers:
//   identifiers        -> GoIdent (the package name: GoPackageName)
//   string literals    -> GoQuote (interpreted) or GoTagLiteral (struct tags;
//                         each tag value inside is itself GoQuote'd, as
//                         reflect.StructTag expects)
//   // line comments   -> GoCommentText (the caller handles line feeds)
//   /* block comments */ -> GoBlockCommentText
//   ORM tag settings   -> OrmTagValue for each value; OrmTagCarries,
//                         OrmIndexNameCarried and OrmKeyNameCarried say
//                         whether the ORM reads the setting back at all;
//                         OrmDefaultParses whether it can parse a default
//   output file names  -> FileNamePart (through OutputFileNames, filenames.h)
// Ordinary input (a valid identifier, text without the characters named
// below) comes out byte for byte unchanged.
#include <functional>
#include <string>
#include <string_view>

namespace mg::generate {

// True when `name` is a valid Go identifier: a Unicode letter or "_" first,
// then letters, "_" and decimal digits; not a keyword.
bool IsGoIdent(std::string_view name);

// `name` unchanged when it is a valid identifier; otherwise a deterministic
// valid one: every character that an identifier cannot hold (and every byte
// of invalid UTF-8) becomes "_", and a result that does not begin with a
// letter (a digit or such a "_") gets "X" in front; an empty name becomes
// "X" and a keyword gets "_" appended.
std::string GoIdent(std::string_view name);

// `name` unchanged when it can stand in a package clause: a valid identifier
// other than the blank "_". Otherwise GoIdent's rewrite, which makes "_"
// "X_" (my-models -> my_models, 123models -> X123models, type -> type_).
std::string GoPackageName(std::string_view name);

// GoIdent, and "X" in front when its first character is not an upper-case
// letter (a letter without case, as in Chinese, or a lower-case one outside
// ASCII): the name of a declared record type or field, which the ORM, the
// encoders and other packages only see when it is exported.
std::string GoExportedIdent(std::string_view name);

// A name from the database as the name in a web tag (json or url) that
// encoding/json reads whole as the name: every character it does not take in
// a name (all but letters, digits, blank and !#$%&()*+-./:;<=>?@[]^_{|}~;
// so also ",", which starts the options, the quote and the backslash) becomes
// "_"; an empty name becomes "_", and "-" alone, which leaves the field out,
// is written "-," (the name "-"). Ordinary names pass unchanged.
std::string WebTagName(std::string_view name);

// `s` as an interpreted Go string literal, double quotes included: "\\",
// "\"", C0 control characters, DEL, the byte-order mark and every byte of
// invalid UTF-8 are escaped; the C1 controls and the bidirectional controls
// (utf8::IsBidiControl) are written as strconv.Quote writes them, "\u" and
// four hex digits ("\u009b", "\u202e"); all other text is copied.
std::string GoQuote(std::string_view s);

// True when a raw (backquoted) string literal can hold `s` unchanged: no
// backquote, control character but tab (CR and NUL included), bidirectional
// control, byte-order mark or invalid UTF-8.
bool RawStringSafe(std::string_view s);

// A struct tag literal: `tag` between backquotes when RawStringSafe, else
// GoQuote(tag). Both forms give the same tag value to the Go compiler.
std::string GoTagLiteral(std::string_view tag);

// The first of `name`, name + "_", name + "__", ... for which `taken` says
// false: how a generated name that meets another declaration is made
// distinct. The caller records the result as taken.
std::string FirstFree(std::string name, const std::function<bool(const std::string&)>& taken);

// Text for a comment that drives no terminal and reorders no editor's view:
// the control characters (C0 but tab, line feed and carriage return; DEL; C1)
// written visibly as the console writes them, "\x" and two hex digits per
// byte ("\x1b", "\xc2\x9b"); the bidirectional controls (utf8::
// IsBidiControl) as "\u" and four hex digits ("\u202e"); a carriage return
// that is not followed by a line feed as "\r"; byte-order marks dropped;
// each byte of invalid UTF-8 replaced by U+FFFD. Tabs, line feeds and CR LF
// pairs are kept: a CR LF pair is one line break, as a line feed is.
std::string GoCommentText(std::string_view s);

// A value from the database as the value of one ORM tag setting. The ORM
// splits its tag at ";" and joins a piece that ends in "\" to the next one,
// dropping that "\"; so every ";" of the value is written "\;" and the ORM
// reads the value back whole. Nothing else is changed (":" needs nothing:
// only the first one ends a setting's name). A value that ends in "\" cannot
// be read back whole: see OrmTagCarries.
std::string OrmTagValue(std::string_view value);

// Whether every gorm v2 release reads `setting` (one setting of an ORM tag,
// its value through OrmTagValue) back as written, wherever it stands in the
// tag. A setting that ends in "\" joins the setting after it; as the last
// one, releases before 1.31.1 read past the end of the tag and panic, while
// later ones keep it. No place in a tag carries such a setting.
bool OrmTagCarries(std::string_view setting);

// Whether the ORM's index reader takes `name` as the name of an index or
// unique index: it splits the raw tag at every ";" (without the "\" rule
// above) and ends the name at its first ",", reading the rest as index
// options. A name holding ";" or "," is read as another name. With
// `withOptions` (the name is followed by options such as ",class:FULLTEXT")
// a name ending in "\" is not carried either: releases 1.20.0 to 1.23.3
// read the name and its options together as settings split at ",", where a
// piece ending in "\" takes the next one on, so the options are lost.
bool OrmIndexNameCarried(std::string_view name, bool withOptions);

// Whether the ORM's index reader would find an index in `setting` (one
// setting of an ORM tag, its value through OrmTagValue) that the setting is
// not: the reader splits the raw tag at every ";", the "\;" of a value
// included, and takes each piece whose text before its first ":", upper-cased
// and trimmed of white space, is INDEX or UNIQUEINDEX for an index. Only the
// pieces after the setting's first are looked at: the first is the setting's
// own name.
bool OrmTagMakesIndex(std::string_view setting);

// Whether gorm takes `value` (the value of a "default:" setting as the tag
// holds it, through OrmTagValue) as the default of a field of Go type
// `goType`. gorm reads the value back (each "\;" as ";", each "\"" as a
// double quote), trims white space off it and, unless the rest is empty,
// "null" in any letter case or holds both "(" and ")", parses it with the
// field's type (after its pointers): strconv.ParseBool for bool, ParseInt
// (base from the prefix, 64 bits) for the signed integers, ParseUint likewise
// for the unsigned ones, ParseFloat (64 bits) for the floats. A value that
// does not parse makes gorm refuse the whole record type. Values of other
// types are never parsed and always taken.
bool OrmDefaultParses(std::string_view value, std::string_view goType);

// Whether the ORM reads `name` as the one column of a foreignKey or
// references setting: it splits those values into a column list at ","
// and trims white space off each column.
bool OrmKeyNameCarried(std::string_view name);

// An output file name made from database names, with only the characters
// that the go command takes in a file of a module (a module zip, a module
// fetched as a dependency) and every system can check out: ASCII letters,
// digits, blank and !#$%&()+,-.=@[]^_{}~, and non-ASCII letters (Unicode
// category L). Every other character becomes "_": path separators, so the
// file lands in the output directory; controls, so its name cannot steer a
// terminal that lists it; combining marks and other non-letters. Each byte
// of invalid UTF-8 becomes "_" too.
std::string FileNamePart(std::string_view name);

// GoCommentText, and every "*/" broken into "* /" so that the text cannot
// close the block comment that holds it.
std::string GoBlockCommentText(std::string_view s);

}  // namespace mg::generate
