#pragma once
// Validation of an input field's text: rules checked in order, and a red
// message row under the field that shows the first failing rule's message
// while a rule fails.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/widgets/component.h"

namespace mg::widgets {

// One rule: the message shown when it fails, and the test (true = passes).
struct Validate {
  std::string ErrMsg;
  std::function<bool(const std::string&)> Do;
};

class Validator {
 public:
  // Prefer NewValidator.
  Validator(term::Gui& gui, std::string name, Position position);

  // Appends a rule. A message that does not fit the message row widens the
  // row by its length in bytes.
  void AddValidate(std::string errMsg, std::function<bool(const std::string&)> validate);
  // Runs the rules on value in order, up to the first that fails: its
  // message is shown; when every rule passes no message view exists.
  void Validate(const std::string& value);
  // Creates or finds the message view and writes the last failing message.
  void DispValidateMsg();
  // Deletes the message view; any error is ignored.
  void CloseValidateMsg();
  bool IsValid() const { return isValid; }

  term::Gui* gui;      // the toolkit handle
  std::string name;    // the message view's name
  std::string errMsg;  // message of the last failing rule
  bool isValid = true;
  std::vector<widgets::Validate> validates;  // in the order added
  std::shared_ptr<Position> position;        // the message view's rectangle
};

// A validator named `name` with no rules for a field at (x, y, w, h): its
// message row lies one row lower than the field, as wide as the field.
std::shared_ptr<Validator> NewValidator(term::Gui& gui, std::string name, std::int64_t x, std::int64_t y,
                                        std::int64_t w, std::int64_t h);

}  // namespace mg::widgets
