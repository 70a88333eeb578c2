#include "data/view/model/model.h"

#include <algorithm>
#include <array>

#include "data/config/config.h"
#include "shared/tools/tools.h"

namespace mg::model {

bool EqualFoldASCII(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (tools::LowerASCII(a[i]) != tools::LowerASCII(b[i])) return false;
  }
  return true;
}

namespace {

// Takes `word` off the front of `s` when it is there.
bool Consume(std::string_view& s, std::string_view word) {
  if (s.substr(0, word.size()) != word) return false;
  s.remove_prefix(word.size());
  return true;
}

// Takes a "(digits)" off the front of `s` when it is there; `digits` gets
// them (empty when there is none). False for a "(" not so closed.
bool ConsumeWidth(std::string_view& s, std::string_view& digits) {
  digits = {};
  if (s.empty() || s.front() != '(') return true;
  size_t n = 1;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  if (n == 1 || n >= s.size() || s[n] != ')') return false;
  digits = s.substr(1, n - 1);
  s.remove_prefix(n + 1);
  return true;
}

// The MySQL integer type forms (lower case): the type word, a display width,
// then " unsigned" and " zerofill" each at most once, in this order. Sets
// `boolean` for tinyint(1), MySQL's BOOLEAN.
bool IsMySQLIntegerForm(std::string_view s, bool& boolean) {
  boolean = false;
  std::string_view word;
  for (std::string_view w : {"tinyint", "smallint", "mediumint", "bigint", "integer", "int"}) {
    if (Consume(s, w)) {
      word = w;
      break;
    }
  }
  std::string_view width;
  if (word.empty() || !ConsumeWidth(s, width)) return false;
  Consume(s, " unsigned");
  Consume(s, " zerofill");
  boolean = word == "tinyint" && width == "1";
  return s.empty();
}

constexpr std::array<const char*, 4> kBaseColumns = {"id", "created_at", "updated_at", "deleted_at"};

}  // namespace

bool IsIntegerType(const std::string& type, TypeDialect dialect) {
  const std::string lower = tools::LowerASCII(type);
  bool boolean = false;
  const bool form = IsMySQLIntegerForm(lower, boolean);
  if (boolean) return false;
  // SQLite's first affinity rule: a declared type that contains "INT".
  return dialect == TypeDialect::SQLite ? lower.find("int") != std::string::npos : form;
}

bool IsDateTimeType(const std::string& type) {
  const std::string lower = tools::LowerASCII(type);
  std::string_view s = lower;
  if (!Consume(s, "datetime") && !Consume(s, "timestamp") && !Consume(s, "date")) return false;
  std::string_view precision;
  return ConsumeWidth(s, precision) && s.empty();
}

bool ManagersQuoteName(std::string_view name) {
  constexpr std::string_view kReadAsSQL = " `.";
  return name.find_first_of(kReadAsSQL) != std::string_view::npos ||
         config::GetTablePrefix().find_first_of(kReadAsSQL) != std::string::npos;
}

bool FoldBaseModel(const std::string& table, const std::vector<FoldColumn>& cols, TypeDialect dialect,
                   std::vector<size_t>& kept) {
  kept.clear();
  const bool gorm = config::GetDBTag() == "gorm";
  // Which of id, created_at, updated_at and deleted_at each column is
  // (column names are unique without regard to case).
  std::array<const FoldColumn*, kBaseColumns.size()> base{};
  for (size_t i = 0; i < cols.size(); ++i) {
    bool isBase = false;
    for (size_t b = 0; gorm && b < kBaseColumns.size(); ++b) {
      if (EqualFoldASCII(cols[i].Name, kBaseColumns[b])) {
        base[b] = &cols[i];
        isBase = true;
      }
    }
    if (!isBase) kept.push_back(i);
  }
  const auto [id, created, updated, deleted] = base;
  // The base model's id is an unsigned integer key, its three times dates
  // with times, its deleted_at a nullable one that marks soft-deleted rows;
  // it holds no key of other columns, and its table's name reaches gorm as
  // it is.
  const bool fits = !ManagersQuoteName(table) && id && created && updated && deleted &&
                    IsIntegerType(id->Type, dialect) && id->WholeKey &&
                    IsDateTimeType(created->Type) && IsDateTimeType(updated->Type) &&
                    IsDateTimeType(deleted->Type) && deleted->IsNull &&
                    std::none_of(base.begin(), base.end(), [](const FoldColumn* c) { return c->SharesAKey; });
  if (fits) return true;
  kept.resize(cols.size());
  for (size_t i = 0; i < cols.size(); ++i) kept[i] = i;
  return false;
}

ColumnsInfo BaseModelColumn() {
  ColumnsInfo col;
  col.Type = kBaseModelType;
  return col;
}

// The type text is ASCII, so ASCII folding equals Unicode simple folding here:
// no non-ASCII character folds onto a letter of "gorm.model".
bool IsBaseModel(const ColumnsInfo& col) { return EqualFoldASCII(col.Type, kBaseModelType); }

void SortTables(std::vector<TabInfo>& tabs) {
  std::stable_sort(tabs.begin(), tabs.end(),
                   [](const TabInfo& a, const TabInfo& b) { return a.Name < b.Name; });
}

}  // namespace mg::model
