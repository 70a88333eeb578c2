#include "data/view/model/model.h"

#include <algorithm>
#include <array>

#include <boost/uuid/detail/sha1.hpp>
#include <fmt/format.h>

#include "data/config/config.h"
#include "shared/tools/tools.h"
#include "shared/tools/utf8.h"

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

namespace {

// Whether gorm would read a name holding `s` other than as that name: a
// blank or a backquote as SQL, a dot as database.table.
bool ReadOtherwise(std::string_view s) { return s.find_first_of(" `.") != std::string_view::npos; }

}  // namespace

bool ManagersQuoteName(std::string_view name) {
  return ReadOtherwise(name) || ReadOtherwise(config::GetTablePrefix());
}

bool GormReadsSoftDelete(std::string_view table) {
  if (table.find('.') != std::string_view::npos) return false;
  const bool quoted = ReadOtherwise(table) || (config::GetIsOutFunc() && ReadOtherwise(config::GetTablePrefix()));
  return !quoted || config::GetIsTableName();
}

std::string GormIndexName(std::string_view table, std::string_view column) {
  std::string name = "idx_" + std::string(table) + "_" + std::string(column);
  std::replace(name.begin(), name.end(), '.', '_');
  constexpr size_t kMaxLength = 64;
  // Characters as Go counts them: each byte of an invalid sequence is one.
  size_t runes = 0;
  for (size_t i = 0; i < name.size(); i += utf8::Decode(name, i).len) ++runes;
  if (runes <= kMaxLength) return name;
  boost::uuids::detail::sha1 sha;
  sha.process_bytes(name.data(), name.size());
  boost::uuids::detail::sha1::digest_type digest;
  sha.get_digest(digest);
  // Go's name[0:56] cuts bytes, not characters.
  return name.substr(0, kMaxLength - 8) + fmt::format("{:08x}", digest[0]);
}

namespace {

// Whether a MySQL column type is bigint unsigned, with or without a display
// width: what gorm makes of the base model's ID.
bool IsBigintUnsigned(const std::string& type) {
  std::string_view s = type;
  std::string_view width;
  return Consume(s, "bigint") && ConsumeWidth(s, width) && s == " unsigned";
}

// Whether the four columns are exactly those gorm.Model describes on MySQL.
bool MySQLBaseModelExactly(const std::string& table, const std::array<const FoldColumn*, 4>& base) {
  const auto [id, created, updated, deleted] = base;
  for (size_t b = 0; b < base.size(); ++b) {
    if (base[b]->Name != kBaseColumns[b]) return false;
  }
  const auto gormTime = [](const FoldColumn* c) { return c->Type == "datetime(3)" && c->IsNull && !c->HasDefault; };
  const std::vector<std::pair<std::string, bool>> ownIndex = {{GormIndexName(table, "deleted_at"), false}};
  return IsBigintUnsigned(id->Type) && id->AutoIncrement && id->Keys.empty() && gormTime(created) &&
         created->Keys.empty() && gormTime(updated) && updated->Keys.empty() && gormTime(deleted) &&
         deleted->Keys == ownIndex;
}

}  // namespace

BaseModelFit FoldBaseModel(const std::string& table, const std::vector<FoldColumn>& cols, TypeDialect dialect,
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
  // The base model's id is an integer key, its three times dates with
  // times, its deleted_at a nullable one that marks soft-deleted rows.
  const bool fits = id && created && updated && deleted && IsIntegerType(id->Type, dialect) && id->WholeKey &&
                    IsDateTimeType(created->Type) && IsDateTimeType(updated->Type) &&
                    IsDateTimeType(deleted->Type) && deleted->IsNull && GormReadsSoftDelete(table);
  BaseModelFit fit = fits ? BaseModelFit::SoftDelete : BaseModelFit::None;
  if (fits) {
    // The base model cannot say that one of the four shares a key with
    // another column: folding would cut such a key down to its other
    // columns (a unique key on (tenant_id, id) to one on tenant_id alone).
    const bool whole = std::none_of(base.begin(), base.end(), [](const FoldColumn* c) { return c->SharesAKey; });
    if (whole && (dialect == TypeDialect::SQLite || MySQLBaseModelExactly(table, base))) fit = BaseModelFit::Fold;
  }
  if (fit == BaseModelFit::Fold) return fit;
  kept.resize(cols.size());
  for (size_t i = 0; i < cols.size(); ++i) kept[i] = i;
  return fit;
}

bool SoftDeleteColumn(BaseModelFit fit, std::string_view column) {
  return fit == BaseModelFit::SoftDelete && EqualFoldASCII(column, kBaseColumns.back());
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
