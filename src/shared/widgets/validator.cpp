/*
 * Holds a field's rules and its message view. NewValidator puts the message row one row below the
 * field, AddValidate appends rules, and Validate runs them, calling DispValidateMsg on the first
 * failure and CloseValidateMsg after each rule that passes.
 */
#include "shared/widgets/validator.h"

namespace mg::widgets {

Validator::Validator(term::Gui& g, std::string n, Position pos)
    : gui(&g), name(std::move(n)), position(std::make_shared<Position>(pos)) {}

std::shared_ptr<Validator> NewValidator(term::Gui& gui, std::string name, std::int64_t x, std::int64_t y,
                                        std::int64_t w, std::int64_t h) {
  return std::make_shared<Validator>(gui, std::move(name), Position{x, y + 1, w, h + 1});
}

void Validator::AddValidate(std::string msg, std::function<bool(const std::string&)> validate) {
  const auto len = static_cast<std::int64_t>(msg.size());
  validates.push_back({std::move(msg), std::move(validate)});
  // The row grows by the whole length, not just to the message's end.
  if (position->X + len > position->W) position->W += len;
}

void Validator::Validate(const std::string& value) {
  for (const widgets::Validate& rule : validates) {
    // An empty test counts as failing. With no rules the loop does nothing, so isValid and any
    // shown message keep their last state.
    if (!rule.Do || !rule.Do(value)) {
      errMsg = rule.ErrMsg;
      isValid = false;
      DispValidateMsg();
      return;
    }
    isValid = true;
    CloseValidateMsg();
  }
}

void Validator::DispValidateMsg() {
  auto [view, createdNow] = CreateOrGetView(*gui, name, *position);
  if (createdNow) {
    view->frame = false;
    view->fgColor = term::ColorRed;
    view->bgColor = term::ColorDefault;
  }
  // Colours are set only when the view is created; the text is replaced on every call.
  view->Clear();
  view->Write(errMsg);
}

void Validator::CloseValidateMsg() { (void)gui->DeleteView(name); }

}  // namespace mg::widgets
