#pragma once
// A one-line push button: a frameless view named by the button's id that
// shows the caption with one blank on each side.
#include <cstdint>
#include <memory>
#include <string>

#include "shared/widgets/component.h"

namespace mg::widgets {

class Button : public Component {
 public:
  // Prefer NewButton. The rectangle is one content row high; `width` is
  // replaced by the caption's character count + 1 when the id has at least
  // `width` bytes.
  Button(term::Gui& gui, std::string label, std::string name, std::int64_t x, std::int64_t y, std::int64_t width);

  // Puts the handler into the map under the key; returns the button.
  Button& AddHandler(Key key, Handler handler);
  void AddHandlerOnly(Key key, Handler handler) override;
  // Text and highlight colours; they reach the screen when the view is made.
  Button& SetTextColor(std::uint16_t fgColor, std::uint16_t bgColor);
  Button& SetHilightColor(std::uint16_t fgColor, std::uint16_t bgColor);

  std::string GetLabel() const override { return label; }
  Position& GetPosition() override { return *position; }
  ComponentType GetType() const override { return ctype; }

  // Creates or moves the view; binds the handlers on every call.
  void Draw() override;
  // Hides the terminal cursor, makes the view current, highlights it.
  void Focus() override;
  void UnFocus() override;
  // Deletes the view and every binding of its name.
  void Close() override;

  term::Gui* gui;         // the toolkit handle
  std::string label;      // the id, also the view's name
  std::string name;       // the caption
  Handlers handlers;      // bound to the view by Draw
  ComponentType ctype = TypeButton;
  std::shared_ptr<Position> position;
  std::shared_ptr<Attributes> attributes;
};

std::shared_ptr<Button> NewButton(term::Gui& gui, std::string label, std::string name, std::int64_t x, std::int64_t y,
                                  std::int64_t width);

}  // namespace mg::widgets
