#pragma once
// The message catalogue: one bundle of messages per language tag and one
// localizer for the active language; Get turns a message ID into its text.
#include <string>
#include <utility>
#include <vector>

#include "shared/errors/errors.h"

namespace mg::msgcat {

struct Message {
  std::string ID;
  std::string Other;
};

// New empty bundle with English as default language, then SetLocalLG("").
void ReSet();
// Preferences read from an Accept-Language-style text; "" means the short
// system language.
void SetLocalLG(const std::string& lg);
errors::Error AddMessages(const std::string& tag, const std::vector<Message>& messages);
// The text of Key in the active language; a Key no language holds is a fatal
// stop with: message "Key" not found.
std::string Get(const std::string& Key);

}  // namespace mg::msgcat
