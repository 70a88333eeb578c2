#include "data/view/model/model.h"

#include <algorithm>
#include <array>

#include "data/config/config.h"

namespace mg::model {

bool EqualFoldASCII(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

namespace {

constexpr std::array<const char*, 4> kBaseColumns = {"id", "created_at", "updated_at", "deleted_at"};

bool IsBaseColumnName(const std::string& name) {
  return std::any_of(kBaseColumns.begin(), kBaseColumns.end(),
                     [&](const char* c) { return EqualFoldASCII(name, c); });
}

}  // namespace

bool FoldBaseModel(const std::vector<std::string>& names, std::vector<size_t>& kept) {
  kept.clear();
  const bool gorm = config::GetDBTag() == "gorm";
  size_t matches = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (gorm && IsBaseColumnName(names[i])) {
      ++matches;
    } else {
      kept.push_back(i);
    }
  }
  if (matches >= kBaseColumns.size()) return true;
  kept.resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) kept[i] = i;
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
