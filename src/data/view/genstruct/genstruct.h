#pragma once
// The text emitter's records of one generated Go file: GenElement (one struct
// field), GenStruct (one record type) and GenPackage (one file: package
// clause, import block, record types, ready function texts). The model-file
// builder fills all three; the data-access generator uses GenPackage alone.
// Output is unformatted: cells end with a TAB, lines end with LF, and CR LF
// stands only between the lines of a record comment; goimports and gofmt
// rewrite the file afterwards.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mg::genstruct {

// One field of a record type.
struct GenElement {
  std::string Name;        // field name; empty for the embedded base model
  std::string ColumnName;  // column name; empty for relations and the base model
  std::string Type;        // Go type text
  std::string Notes;       // comment text, without "// "
  std::map<std::string, std::vector<std::string>> Tags;  // tag key -> values (sorted keys)

  void SetName(const std::string& name) { Name = name; }
  void SetType(const std::string& tp) { Type = tp; }
  // Stores `notes` with every "\n" replaced by ",".
  void SetNotes(const std::string& notes);
  // Appends `v` to the values of tag key `k`.
  void AddTag(const std::string& k, const std::string& v);

  // The tag literal: `key:"v1;v2" key2:"..."` (keys sorted), or "" without tags.
  std::string TagCell() const;
  // The field line: Name, Type, tag cell and, with notes, "// " notes; each cell + TAB.
  std::string Generate() const;
  // The same line with terminal colour sequences (interface preview).
  std::string GenerateColor() const;
};

// One record type.
struct GenStruct {
  std::string SQLBuildStr;  // the table's CREATE text
  std::string TableName;    // table name as read
  std::string Name;         // record type name
  std::string Notes;        // finished comment: lines "// ...", joined by CR LF
  std::vector<GenElement> Em;

  void SetCreatTableStr(const std::string& sql) { SQLBuildStr = sql; }
  void SetTableName(const std::string& name) { TableName = name; }
  void SetStructName(const std::string& name) { Name = name; }
  // Builds the comment from Name (set it first) and `notes` ("[...]" when empty).
  void SetNotes(const std::string& notes);
  // Appends all given elements to Em.
  void AddElement(const std::vector<GenElement>& list);

  // The lines of the record block (optional SQL comment, comment, type, fields, "}").
  std::vector<std::string> Generates() const;
  // The same block with terminal colour sequences (interface preview).
  std::vector<std::string> GeneratesColor() const;
  // One text: the TableName method (template "gen_tnf").
  std::vector<std::string> GenerateTableName() const;
  // One text: the column-name variable (template "gen_tnc").
  std::vector<std::string> GenerateColumnName() const;
};

// One output file.
struct GenPackage {
  std::string Name;                  // package name
  std::set<std::string> Imports;     // import lines, each a quoted path ("\"time\"")
  std::vector<GenStruct> Structs;
  std::vector<std::string> FuncStrList;  // ready texts placed after the record types

  void SetPackage(const std::string& name) { Name = name; }
  // Adds an import line (a quoted package path); a line already present stays once.
  void AddImport(const std::string& line) { Imports.insert(line); }
  void AddStruct(const GenStruct& st) { Structs.push_back(st); }
  void AddStruct(GenStruct&& st) { Structs.push_back(std::move(st)); }
  void AddFuncStr(const std::string& text) { FuncStrList.push_back(text); }

  // The whole file text. Collects the field types' import lines first.
  std::string Generate();

 private:
  void genimport();
};

}  // namespace mg::genstruct
