#pragma once
// A message box: a frameless coloured box ("modal") with a wrapped text
// ("textArea") and a row of buttons along its bottom, drawn above
// everything else. The last button gets the focus; Tab moves it on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/widgets/button.h"
#include "shared/widgets/component.h"

namespace mg::widgets {

// The text of a message box and its view.
struct textArea {
  term::Gui* gui;    // the toolkit handle
  std::string name;  // "textArea"
  std::string text;
  std::shared_ptr<Attributes> attributes;
  std::shared_ptr<Position> position;
};

class Modal : public std::enable_shared_from_this<Modal> {
 public:
  // Sets the text and grows the box and the text area by its rows. Call
  // before adding the first button, which is placed from the box's bottom.
  Modal& SetText(std::string text);
  // Foreground and background of the text.
  Modal& SetTextColor(std::uint16_t textColor);
  Modal& SetBgColor(std::uint16_t textColor);
  // Adds a button: the first at the bottom right of the box (which grows by
  // two rows), later ones to the left of the one before. Tab on it moves
  // the focus on; `key` runs `handler`. Returns the button.
  std::shared_ptr<Button> AddButton(std::string id, std::string label, Key key, Handler handler);
  // The box rectangle.
  Position& GetPosition() { return *position; }

  // Creates the box, the text area (when there is a text) and the buttons,
  // then focuses the last button.
  void Draw();
  // Deletes the box and text views and closes every button.
  void Close();

  // Key handler: focus the next button, wrapping. Always an empty error.
  term::Error nextButton(term::Gui& gui, term::View* view);

  term::Gui* gui;    // the toolkit handle
  std::string name;  // "modal"
  std::shared_ptr<widgets::textArea> textArea;
  std::size_t activeButton = 0;
  std::vector<std::shared_ptr<Button>> buttons;
  std::shared_ptr<Attributes> attributes;
  std::shared_ptr<Position> position;

 private:
  Modal(term::Gui& gui, std::int64_t x, std::int64_t y, std::int64_t w);
  friend std::shared_ptr<Modal> NewModal(term::Gui&, std::int64_t, std::int64_t, std::int64_t);
};

// A box from column x to column w (the right edge) and rows y to y + 3,
// white on blue, its text area one cell inside each edge.
std::shared_ptr<Modal> NewModal(term::Gui& gui, std::int64_t x, std::int64_t y, std::int64_t w);

// Steps num up to the next multiple of 10^-places: the fraction is cut
// towards zero, then one step is added (for positive values and +0) or
// taken away (for negative values and -0). A whole number also moves.
double roundUp(double num, int places);

}  // namespace mg::widgets
