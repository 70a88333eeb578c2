#pragma once
// A select: an input field whose field is not editable and shows the chosen
// option. Enter on the field opens a drop-down list under it, one view per
// option (named by the option text); 'j'/'k' and the arrow keys move through
// it and Enter closes it, writing the chosen option into the field.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/widgets/inputfield.h"

namespace mg::widgets {

class Select : public InputField {
 public:
  // Appends options in their order.
  Select& AddOptions(const std::vector<std::string>& opts);
  Select& AddOption(std::string opt);
  // Colours of the option views: a new record with these four values.
  Select& AddAttribute(std::uint16_t textColor, std::uint16_t textBgColor, std::uint16_t fgColor,
                       std::uint16_t bgColor);
  // Puts the handler into the option views' map; it reaches option views
  // created later.
  Select& AddListHandler(Key key, Handler handler);
  // The option chosen now; empty text when there are no options.
  std::string GetSelected() const;
  // Chooses the first option equal to str when letter case is ignored
  // (Unicode case folding); without one the choice stays.
  void SetSelected(const std::string& str);
  ComponentType GetType() const override { return ctype; }

  // Shows the chosen option in the field, then draws the input field.
  void Draw() override;
  // The input field's Close, then the open list's views and bindings.
  void Close() override;

  // Key handlers; each always returns an empty error.
  term::Error expandOpt(term::Gui& gui, term::View* view);  // open the list
  term::Error closeOpt(term::Gui& gui, term::View* view);   // close it, show the choice
  term::Error selectOpt(term::Gui& gui, term::View* view);  // close when open, else open
  term::Error nextOpt(term::Gui& gui, term::View* view);    // one option down, no wrap
  term::Error preOpt(term::Gui& gui, term::View* view);     // one option up, no wrap

  // The rectangle of option i: as wide as the field, the first on the row
  // under the field's text.
  Position OptionPosition(std::size_t i) const;

  std::vector<std::string> options;
  std::size_t currentOpt = 0;
  bool isExpanded = false;
  ComponentType ctype = TypeSelect;
  std::shared_ptr<Attributes> listColor;
  Handlers listHandlers;  // bound to every option view when it is created

 private:
  Select(term::Gui& gui, std::string label, std::string name, std::int64_t x, std::int64_t y, std::int64_t labelWidth,
         std::int64_t fieldWidth);
  void focusOption();
  void deleteOptionViews();
  friend std::shared_ptr<Select> NewSelect(term::Gui&, std::string, std::string, std::int64_t, std::int64_t,
                                           std::int64_t, std::int64_t);
};

// A select with id label and caption name at (x, y), as NewInputField;
// no options yet.
std::shared_ptr<Select> NewSelect(term::Gui& gui, std::string label, std::string name, std::int64_t x, std::int64_t y,
                                  std::int64_t labelWidth, std::int64_t fieldWidth);

}  // namespace mg::widgets
