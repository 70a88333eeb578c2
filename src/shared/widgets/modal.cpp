/*
 * Builds and drives a message box. The constructor lays out the box and a text area inside it,
 * SetText grows both by the text's rows, AddButton places buttons from the box's current edges,
 * and Draw creates the views and focuses the last button. SetText must come before the first
 * AddButton, whose row is read from the box height. Tab on any button runs nextButton, which walks
 * activeButton round the list.
 */
#include "shared/widgets/modal.h"

#include <algorithm>
#include <cmath>

namespace mg::widgets {

Modal::Modal(term::Gui& g, std::int64_t x, std::int64_t y, std::int64_t w) : gui(&g), name("modal") {
  position = std::make_shared<Position>(Position{x, y, w, y + 3});
  attributes = std::make_shared<Attributes>(Attributes{term::ColorWhite, term::ColorBlue, 0, 0});
  textArea = std::make_shared<widgets::textArea>();
  textArea->gui = &g;
  textArea->name = "textArea";
  textArea->attributes = std::make_shared<Attributes>(Attributes{term::ColorWhite, term::ColorBlue, 0, 0});
  textArea->position =
      std::make_shared<Position>(Position{position->X + 1, position->Y + 1, position->W - 1, position->H - 1});
}

std::shared_ptr<Modal> NewModal(term::Gui& gui, std::int64_t x, std::int64_t y, std::int64_t w) {
  return std::shared_ptr<Modal>(new Modal(gui, x, y, w));
}

double roundUp(double num, int places) {
  const double p = std::pow(10.0, places);
  const double v = num * p;
  const double step = std::signbit(v) ? -1.0 : 1.0;
  // Example: num 2.0 with places 0 gives (2 + 1) / 1 = 3; num -2.4 gives (-2 - 1) / 1 = -3.
  return (std::trunc(v) + step) / p;
}

Modal& Modal::SetText(std::string text) {
  textArea->text = std::move(text);
  const std::string& t = textArea->text;
  // A box without width counts as one column wide.
  const std::int64_t width = std::max<std::int64_t>(position->W - position->X, 1);
  const std::int64_t q = static_cast<std::int64_t>(t.size()) / width;
  const auto lineFeeds = static_cast<std::int64_t>(std::count(t.begin(), t.end(), '\n'));
  // q comes from integer division, so it is a whole number and roundUp gives q + 1. Example: 60
  // bytes in a box with X 25 and W 55 gives width 30, q 2 and three rows, unless the text holds
  // more line feeds.
  const std::int64_t n = std::max(static_cast<std::int64_t>(roundUp(static_cast<double>(q), 0)), lineFeeds);
  textArea->position->H += n;
  position->H += n;
  return *this;
}

Modal& Modal::SetTextColor(std::uint16_t textColor) {
  textArea->attributes->textColor = textColor;
  return *this;
}

Modal& Modal::SetBgColor(std::uint16_t textColor) {
  textArea->attributes->textBgColor = textColor;
  return *this;
}

std::shared_ptr<Button> Modal::AddButton(std::string id, std::string label, Key key, Handler handler) {
  const auto length = static_cast<std::int64_t>(label.size());
  std::int64_t x = 0;
  std::int64_t y = 0;
  if (buttons.empty()) {
    // Example: W 55 and label "OK" give x 48; with H 15 the button's row is 14, and the box grows
    // to 17 to hold it.
    x = position->W - length - 5;
    y = position->H - 1;
    position->H += 2;
  } else {
    const Position& prev = buttons.back()->GetPosition();
    // prev.W is the previous button's right edge, so each later button sits to the left of it on
    // the same row.
    x = prev.W - length - 10;
    y = prev.Y;
  }
  auto button = NewButton(*gui, std::move(id), std::move(label), x, y, length);
  // The button's map must not own the box.
  button->AddHandler(term::KeyTab, [w = weak_from_this()](term::Gui& g, term::View* v) {
    if (auto self = w.lock()) return self->nextButton(g, v);
    return term::Error();
  });
  button->AddHandler(key, std::move(handler));
  button->SetTextColor(term::ColorWhite, term::ColorBlack);
  button->SetHilightColor(term::ColorBlack, term::ColorWhite);
  buttons.push_back(button);
  return button;
}

void Modal::Draw() {
  auto [box, boxNew] = CreateOrGetView(*gui, name, *position);
  if (boxNew) {
    box->frame = false;
    box->fgColor = attributes->textColor;
    box->bgColor = attributes->textBgColor;
  }
  if (!textArea->text.empty()) {
    auto [tv, textNew] = CreateOrGetView(*gui, textArea->name, *textArea->position);
    if (textNew) {
      tv->frame = false;
      tv->wrap = true;
      tv->fgColor = textArea->attributes->textColor;
      tv->bgColor = textArea->attributes->textBgColor;
      // The text is written only when the view is created; a later SetText does not reach a view
      // that already exists.
      tv->Write(textArea->text);
    }
  }
  for (const auto& b : buttons) b->Draw();
  if (!buttons.empty()) {
    // Every Draw resets activeButton to the last button, whichever button had the focus before.
    activeButton = buttons.size() - 1;
    buttons[activeButton]->Focus();
  }
}

term::Error Modal::nextButton(term::Gui&, term::View*) {
  if (buttons.empty()) return term::Error();
  buttons[activeButton]->UnFocus();
  activeButton = (activeButton + 1) % buttons.size();
  buttons[activeButton]->Focus();
  return term::Error();
}

void Modal::Close() {
  DeleteView(*gui, name);
  DeleteView(*gui, textArea->name);
  for (const auto& b : buttons) b->Close();
}

}  // namespace mg::widgets
