#include "data/view/genstruct/genstruct.h"

#include <string_view>
#include <unordered_set>

#include "data/config/config.h"
#include "data/view/cnf/cnf.h"
#include "data/view/generate/fill.h"
#include "data/view/generate/gosafe.h"
#include "data/view/generate/printatom.h"
#include "platform/sqldb/sqldb.h"
#include "shared/tools/tools.h"

namespace mg::genstruct {
namespace {

// "gen_tnf": the TableName method of a record type. $TableName$ arrives as a
// Go string literal.
constexpr std::string_view kTableNameTemplate = R"(
// TableName get sql table name.获取数据库表名
func (m *$StructName$) TableName() string {
	return $TableName$
}
)";

// "gen_tnc": the column-name variable of a record type. Written line by line
// because the trailing blanks are part of the output. $Fields$ and $Values$
// are the repeated parts below, filled once per column.
constexpr std::string_view kColumnNameTemplate =
    "\n"
    "// $StructName$Columns get sql column name.获取数据库列名\n"
    "var $StructName$Columns = struct { $Fields$    \n"
    "\t}{ $Values$           \n"
    "\t}\n";
constexpr std::string_view kColumnNameField = "\n\t$Name$ string";
constexpr std::string_view kColumnNameValue = "\n\t\t$Name$:$Column$,  ";

// Terminal colours of the preview.
constexpr std::string_view kGreen = "\x1b[32;1m ";
constexpr std::string_view kRed = "\x1b[31;1m ";
constexpr std::string_view kReset = " \x1b[0m";

std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

// The text on one line: each line break, a line feed or a CR LF pair, becomes
// ",". A CR on its own is no line break and stays.
std::string OneLine(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out.push_back(s[i] == '\n' ? ',' : s[i]);
  }
  return out;
}

// A field comment stays on its line.
std::string LineComment(const std::string& notes) { return generate::GoCommentText(OneLine(notes)); }

// Calls fn(element) for each element whose Name has not occurred before:
// in a record block the first field of a name wins.
template <typename Fn>
void ForEachFirstName(const std::vector<GenElement>& em, Fn fn) {
  std::unordered_set<std::string_view> seen;
  seen.reserve(em.size());
  for (const GenElement& e : em) {
    if (seen.insert(e.Name).second) fn(e);
  }
}

// The embedded base model's type, "gorm.Model" in any letter case (the text
// is ASCII, so ASCII folding is the whole of case folding here).
bool IsBaseModelType(const std::string& type) { return tools::LowerASCII(type) == "gorm.model"; }

}  // namespace

void GenElement::SetNotes(const std::string& notes) { Notes = OneLine(notes); }

void GenElement::AddTag(const std::string& k, const std::string& v) { Tags[k].push_back(v); }

std::string GenElement::TagCell() const {
  if (Tags.empty()) return "";
  std::string tag;
  for (const auto& [key, values] : Tags) {
    if (!tag.empty()) tag.push_back(' ');
    std::string joined;
    for (size_t i = 0; i < values.size(); ++i) {
      if (i > 0) joined.push_back(';');
      joined += values[i];
    }
    // The value is a Go string literal inside the tag, so reflect's tag
    // lookup reads back exactly the joined text; ordinary text is unchanged.
    tag += key;
    tag.push_back(':');
    tag += generate::GoQuote(joined);
  }
  return generate::GoTagLiteral(tag);
}

std::string GenElement::Generate() const {
  generate::PrintAtom p;
  const std::string tag = TagCell();
  if (Notes.empty()) {
    p.Add({Name, Type, tag});
  } else {
    p.Add({Name, Type, tag, "// " + LineComment(Notes)});
  }
  return p.Generates()[0];
}

std::string GenElement::GenerateColor() const {
  generate::PrintAtom p;
  const std::string type = Cat({kGreen, Type, kReset});
  const std::string tag = Cat({kRed, TagCell(), kReset});
  if (Notes.empty()) {
    p.Add({Name, type, tag});
  } else {
    p.Add({Name, type, tag, Cat({"\x1b[32;1m // ", LineComment(Notes), kReset})});
  }
  return p.Generates()[0];
}

void GenStruct::SetNotes(const std::string& notes) {
  const std::string text = Name + " " + (notes.empty() ? std::string("[...]") : generate::GoCommentText(notes));
  // One comment line per line of the text; a CR LF pair is one line break
  // (GoCommentText has written every other CR visibly).
  Notes.clear();
  size_t start = 0;
  while (true) {
    const size_t lf = text.find('\n', start);
    size_t end = lf == std::string::npos ? text.size() : lf;
    if (end > start && text[end - 1] == '\r') --end;
    if (start > 0) Notes += "\r\n";
    Notes += "// ";
    Notes.append(text, start, end - start);
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
}

void GenStruct::AddElement(const std::vector<GenElement>& list) { Em.insert(Em.end(), list.begin(), list.end()); }

std::vector<std::string> GenStruct::Generates() const {
  generate::PrintAtom p;
  if (config::GetIsOutSQL()) {
    p.Add({"/******sql******"});
    p.Add({generate::GoBlockCommentText(SQLBuildStr)});
    p.Add({"******sql******/"});
  }
  p.Add({Notes});
  p.Add({"type", Name, "struct {"});
  ForEachFirstName(Em, [&](const GenElement& e) { p.Add({e.Generate()}); });
  p.Add({"}"});
  return p.Generates();
}

std::vector<std::string> GenStruct::GeneratesColor() const {
  generate::PrintAtom p;
  if (config::GetIsOutSQL()) {
    p.Add({"\x1b[32;1m /******sql******\x1b[0m"});
    p.Add({generate::GoBlockCommentText(SQLBuildStr)});
    p.Add({"\x1b[32;1m ******sql******/ \x1b[0m"});
  }
  p.Add({Cat({kGreen, Notes, kReset})});
  p.Add({"\x1b[34;1m type \x1b[0m", Name, "\x1b[34;1m struct \x1b[0m {"});
  ForEachFirstName(Em, [&](const GenElement& e) { p.Add({" \t\t" + e.GenerateColor()}); });
  p.Add({" }"});
  return p.Generates();
}

std::vector<std::string> GenStruct::GenerateTableName() const {
  // gorm reads a table name holding a dot as database.table, unless it is a
  // quoted identifier; a blank or a backquote it reads as written here.
  const std::string name =
      TableName.find('.') == std::string::npos ? TableName : sqldb::QuoteMySQLIdentifier(TableName);
  return {generate::Fill("gen_tnf", kTableNameTemplate,
                         {{"StructName", Name}, {"TableName", generate::GoQuote(name)}})};
}

std::vector<std::string> GenStruct::GenerateColumnName() const {
  std::string fields;
  std::string values;
  const auto pair = [&](const std::string& column, const std::string& name) {
    fields += generate::Fill("gen_tnc", kColumnNameField, {{"Name", name}});
    values += generate::Fill("gen_tnc", kColumnNameValue, {{"Name", name}, {"Column", generate::GoQuote(column)}});
  };
  for (const GenElement& e : Em) {
    if (IsBaseModelType(e.Type)) {
      pair("id", "ID");
      pair("created_at", "CreatedAt");
      pair("updated_at", "UpdatedAt");
      pair("deleted_at", "DeletedAt");
    } else if (!e.ColumnName.empty()) {
      pair(e.ColumnName, e.Name);
    }
  }
  return {generate::Fill("gen_tnc", kColumnNameTemplate,
                         {{"StructName", Name}, {"Fields", fields}, {"Values", values}})};
}


void GenPackage::genimport() {
  const auto& head = cnf::EImportsHead();
  for (const GenStruct& st : Structs) {
    for (const GenElement& e : st.Em) {
      auto it = head.find(e.Type);
      if (it != head.end() && !it->second.empty()) Imports.insert(it->second);
    }
  }
}

std::string GenPackage::Generate() {
  genimport();
  generate::PrintAtom p;
  p.Add({"package", Name});
  if (!Imports.empty()) {
    p.Add({"import ("});
    for (const std::string& line : Imports) p.Add({line});
    p.Add({")"});
  }
  const bool tableName = config::GetIsTableName();
  for (const GenStruct& st : Structs) {
    for (const std::string& line : st.Generates()) p.Add({line});
    if (tableName) {
      p.Add({st.GenerateTableName()[0]});
      p.Add({st.GenerateColumnName()[0]});
    }
  }
  for (const std::string& text : FuncStrList) p.Add({text});

  size_t size = 0;
  for (const std::string& line : p.Generates()) size += line.size() + 1;
  std::string out;
  out.reserve(size);
  for (const std::string& line : p.Generates()) {
    out += line;
    out.push_back('\n');
  }
  return out;
}

}  // namespace mg::genstruct
