#pragma once
// A check box: a label view named by the id, showing the id, and to its
// right a one-cell box view (id + "box") that Enter or Space ticks ("X")
// and clears.
#include <cstdint>
#include <memory>
#include <string>

#include "shared/widgets/component.h"

namespace mg::widgets {

// The box part.
struct box {
  std::string name;  // the label followed by "box"
  std::shared_ptr<Position> position;
  std::shared_ptr<Attributes> attributes;
};

class CheckBox : public Component {
 public:
  // Ticks an empty box or clears a ticked one; the state follows the view's
  // text. Always returns an empty error.
  term::Error Check(term::Gui& gui, term::View* view);
  // Puts the handler into the map bound to the box view.
  CheckBox& AddHandler(Key key, Handler handler);
  void AddHandlerOnly(Key key, Handler handler) override;
  // The label gets a new record with these two colours and 0 highlight.
  CheckBox& AddAttribute(std::uint16_t textColor, std::uint16_t textBgColor);
  bool IsChecked() const { return isChecked; }
  std::string GetLabel() const override { return label; }
  // The box view's rectangle.
  Position& GetPosition() override { return *box->position; }
  ComponentType GetType() const override { return ctype; }

  // Creates the label and box views or moves them; the handlers are bound
  // only when the box view is created now.
  void Draw() override;
  // Cursor on and the box view current.
  void Focus() override;
  // Cursor off.
  void UnFocus() override;
  // Deletes both views and the box view's bindings.
  void Close() override;

  term::Gui* gui;     // the toolkit handle
  std::string label;  // the id: the label view's name and text
  bool isChecked = false;
  std::shared_ptr<widgets::box> box;
  ComponentType ctype = TypeCheckBox;
  std::shared_ptr<Position> position;  // the label view's rectangle
  std::shared_ptr<Attributes> attributes;
  Handlers handlers;

 private:
  CheckBox(term::Gui& gui, std::string label, std::int64_t x, std::int64_t y, std::int64_t labelWidth);
  friend std::shared_ptr<CheckBox> NewCheckBox(term::Gui&, std::string, std::int64_t, std::int64_t, std::int64_t);
};

// A check box at (x, y); the label is as wide as the larger of labelWidth
// and the label's length in bytes. Enter and Space tick and clear it.
std::shared_ptr<CheckBox> NewCheckBox(term::Gui& gui, std::string label, std::int64_t x, std::int64_t y,
                                      std::int64_t labelWidth);

}  // namespace mg::widgets
