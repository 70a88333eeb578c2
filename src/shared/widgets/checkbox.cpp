/*
 * Builds a check box from two frameless views. The label view is named and filled by the id, and a
 * one-cell box view named id + "box" sits at the label's right edge. The constructor is private,
 * so NewCheckBox is the only way to make one; it installs the Enter and Space handlers that call
 * Check. Draw creates or finds both views, but it colours the box, makes it current and binds the
 * handler map only on the pass that creates the box. Check flips the state from what the box view
 * shows.
 */
#include "shared/widgets/checkbox.h"

#include <algorithm>

namespace mg::widgets {

CheckBox::CheckBox(term::Gui& g, std::string l, std::int64_t x, std::int64_t y, std::int64_t labelWidth)
    : gui(&g), label(std::move(l)) {
  // m is at least the label's byte length. For example, x 2, labelWidth 3 and "Agree" (5 bytes)
  // give m 5 and a rectangle {2, y, 8, y+2}, which is one content row of 5 columns.
  const std::int64_t m = std::max(labelWidth, static_cast<std::int64_t>(label.size()));
  position = std::make_shared<Position>(Position{x, y, x + m + 1, y + 2});
  attributes = std::make_shared<Attributes>(Attributes{term::AttrBold | term::ColorYellow, term::ColorDefault, 0, 0});
  box = std::make_shared<widgets::box>();
  box->name = label + "box";
  // The box starts on the label's right edge, so the two share that frame column. Two columns make
  // one content cell; with the numbers above the box is {8, y, 10, y+2}.
  box->position = std::make_shared<Position>(Position{position->W, position->Y, position->W + 2, position->H});
  box->attributes = std::make_shared<Attributes>(Attributes{term::ColorBlack, term::ColorCyan, 0, 0});
}

std::shared_ptr<CheckBox> NewCheckBox(term::Gui& gui, std::string label, std::int64_t x, std::int64_t y,
                                      std::int64_t labelWidth) {
  std::shared_ptr<CheckBox> c(new CheckBox(gui, std::move(label), x, y, labelWidth));
  // The box's own map must not own the box.
  Handler check = [w = std::weak_ptr<CheckBox>(c)](term::Gui& g, term::View* v) {
    // Once the check box is gone, the key does nothing and returns an empty error.
    if (auto self = w.lock()) return self->Check(g, v);
    return term::Error();
  };
  c->handlers[term::KeyEnter] = check;
  c->handlers[term::KeySpace] = check;
  return c;
}

term::Error CheckBox::Check(term::Gui&, term::View* view) {
  if (!view) return term::Error();
  // Any text in the view counts as ticked, so the state follows the view rather than isChecked.
  if (!view->Buffer().empty()) {
    view->Clear();
    isChecked = false;
  } else {
    view->Write("X");
    isChecked = true;
  }
  return term::Error();
}

CheckBox& CheckBox::AddHandler(Key key, Handler handler) {
  handlers[key] = std::move(handler);
  return *this;
}

void CheckBox::AddHandlerOnly(Key key, Handler handler) { AddHandler(key, std::move(handler)); }

CheckBox& CheckBox::AddAttribute(std::uint16_t textColor, std::uint16_t textBgColor) {
  attributes = std::make_shared<Attributes>(Attributes{textColor, textBgColor, 0, 0});
  return *this;
}

void CheckBox::Draw() {
  auto [lv, labelNew] = CreateOrGetView(*gui, label, *position);
  if (labelNew) {
    lv->frame = false;
    lv->fgColor = attributes->textColor;
    lv->bgColor = attributes->textBgColor;
    lv->Write(label);
  }
  auto [bv, boxNew] = CreateOrGetView(*gui, box->name, *box->position);
  // Later Draws only move the box and bind nothing here, so handlers added after the first Draw
  // are not bound by this method.
  if (!boxNew) return;
  bv->frame = false;
  bv->fgColor = box->attributes->textColor;
  bv->bgColor = box->attributes->textBgColor;
  // Each newly created box becomes current, so the last check box drawn holds the focus until
  // something else is focused.
  gui->SetCurrentView(box->name);
  BindHandlers(*gui, box->name, handlers);
}

void CheckBox::Focus() {
  gui->cursor = true;
  gui->SetCurrentView(box->name);
}

void CheckBox::UnFocus() { gui->cursor = false; }

void CheckBox::Close() {
  DeleteView(*gui, label);
  DeleteView(*gui, box->name);
  gui->DeleteKeybindings(box->name);
}

}  // namespace mg::widgets
