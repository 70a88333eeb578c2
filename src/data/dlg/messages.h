#pragma once
// The terminal interface's message tables (English and Chinese, the same IDs
// in the same order) and the choice of the catalogue's language.
#include <vector>

#include "shared/errors/errors.h"
#include "shared/messagecatalog/messagecatalog.h"

namespace mg::dlg {

// The two tables, in registration order.
const std::vector<msgcat::Message>& EnglishMessages();
const std::vector<msgcat::Message>& ChineseMessages();

// Register a table with the catalogue under "en" or "zh".
errors::Error addEnglish();
errors::Error addChinese();

// Start-up step of the interface: registers the Chinese table, then the
// English one, then sets the catalogue's language from the configured
// interface language ("en" for exactly "English", else "zh").
void Init();

}  // namespace mg::dlg
