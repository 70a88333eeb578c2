/*
 * Looks a column type up in three sources in turn and passes whatever Go type is found through
 * PointerRule, so the pointer rule applies the same way whichever source matched.
 */
#include "data/view/model/typename.h"

#include <re2/re2.h>

#include "buildinfo.h"
#include "data/config/config.h"
#include "data/view/cnf/cnf.h"
#include "shared/errors/fatal.h"

namespace mg::model {
namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Nullable numbers become pointers when is_null_to_point is on; only the
// beginning of the type text is looked at.
std::string PointerRule(std::string tp, bool isNull) {
  if (isNull && config::GetIsNullToPoint() &&
      (StartsWith(tp, "uint") || StartsWith(tp, "int") || StartsWith(tp, "float"))) {
    // E.g. a nullable column whose Go type is "uint8" becomes "*uint8" with the option on, but
    // stays "uint8" when the column is not nullable.
    return "*" + tp;
  }
  return tp;
}

}  // namespace

std::string getTypeName(const std::string& name, bool isNull) {
  const auto self = config::GetSelfTypeDef();
  if (auto it = self.find(name); it != self.end()) return PointerRule(it->second, isNull);

  const auto& exact = cnf::TypeMysqlDicMp();
  if (auto it = exact.find(name); it != exact.end()) return PointerRule(it->second, isNull);

  for (const auto& row : cnf::TypeMysqlMatchList()) {
    // Rows are tried in list order, and PartialMatch finds the pattern anywhere in the name, so
    // the first row whose pattern occurs wins.
    if (re2::RE2::PartialMatch(name, *row.Re)) return PointerRule(row.Value, isNull);
  }

  fatal::Stop("type (" + name + ") not match in any way.maybe need to add on (" + build::kTypeTableURL + ")");
}

}  // namespace mg::model
