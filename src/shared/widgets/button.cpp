/*
 * Builds and drives a one-line terminal button. The constructor fixes its box and colours, Draw
 * creates its view once and binds the handlers stored by AddHandler, Focus and UnFocus switch the
 * view's highlight, and Close removes the view and its key bindings. Everything finds the view by
 * the button's label, so Draw must run before the others do anything.
 */
#include "shared/widgets/button.h"

namespace mg::widgets {

Button::Button(term::Gui& g, std::string id, std::string caption, std::int64_t x, std::int64_t y, std::int64_t width)
    : gui(&g), label(std::move(id)), name(std::move(caption)) {
  // If the label is at least as long as the requested width, the width becomes CharCount(name) + 1
  // instead: label "ok" with width 2 and caption "Save" gives CharCount("Save") + 1.
  if (static_cast<std::int64_t>(label.size()) >= width) width = CharCount(name) + 1;
  // The box reaches width + 2 columns right of x and two rows below y: x=1, y=1, width=5 gives
  // (1,1) to (8,3).
  position = std::make_shared<Position>(Position{x, y, x + width + 2, y + 2});
  attributes = std::make_shared<Attributes>(Attributes{
      term::AttrBold | term::ColorWhite, term::ColorBlue, term::AttrBold | term::ColorBlue, term::ColorGreen});
}

std::shared_ptr<Button> NewButton(term::Gui& gui, std::string label, std::string name, std::int64_t x, std::int64_t y,
                                  std::int64_t width) {
  return std::make_shared<Button>(gui, std::move(label), std::move(name), x, y, width);
}

Button& Button::AddHandler(Key key, Handler handler) {
  // A second handler for the same key replaces the first.
  handlers[key] = std::move(handler);
  return *this;
}

void Button::AddHandlerOnly(Key key, Handler handler) { AddHandler(key, std::move(handler)); }

Button& Button::SetTextColor(std::uint16_t fgColor, std::uint16_t bgColor) {
  attributes->textColor = fgColor;
  attributes->textBgColor = bgColor;
  return *this;
}

Button& Button::SetHilightColor(std::uint16_t fgColor, std::uint16_t bgColor) {
  attributes->hilightColor = fgColor;
  attributes->hilightBgColor = bgColor;
  return *this;
}

void Button::Draw() {
  auto [view, createdNow] = CreateOrGetView(*gui, label, *position);
  // Setup and caption are written only for a new view, so repeated Draw calls do not write the
  // caption again; the handlers are bound again on every call.
  if (createdNow) {
    view->frame = false;
    view->fgColor = attributes->textColor;
    view->bgColor = attributes->textBgColor;
    view->selFgColor = attributes->hilightColor;
    view->selBgColor = attributes->hilightBgColor;
    view->Write(" " + name + " ");
  }
  BindHandlers(*gui, label, handlers);
}

void Button::Focus() {
  gui->cursor = false;
  // A button that is not drawn has no view to focus; nothing happens then.
  auto [view, err] = gui->SetCurrentView(label);
  if (!err) view->highlight = true;
}

void Button::UnFocus() {
  auto [view, err] = gui->GetView(label);
  if (!err) view->highlight = false;
}

void Button::Close() {
  DeleteView(*gui, label);
  // Removing the view alone would leave the label's key bindings in place.
  gui->DeleteKeybindings(label);
}

}  // namespace mg::widgets
