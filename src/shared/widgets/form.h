#pragma once
// A form: input fields, selects and check boxes stacked one under the other
// inside a framed, titled view, push buttons side by side under them; Tab
// and the arrow keys move the focus between the items, and the entered data
// comes out as maps keyed by the items' ids.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shared/widgets/button.h"
#include "shared/widgets/checkbox.h"
#include "shared/widgets/component.h"
#include "shared/widgets/inputfield.h"
#include "shared/widgets/select.h"

namespace mg::widgets {

// What a form holds: input id -> text, check-box label -> ticked, select id
// -> chosen option; `radio` is always empty.
struct FormData {
  std::map<std::string, std::string> inputs;
  std::map<std::string, bool> checkBoxs;
  std::map<std::string, std::string> selects;
  std::map<std::string, std::string> radio;
};

class Form : public std::enable_shared_from_this<Form> {
 public:
  // Adding items. Input fields, selects and check boxes go one under the
  // other at the form's left edge + 1; buttons go side by side under them.
  std::shared_ptr<InputField> AddInputField(std::string label, std::string name, std::int64_t labelWidth,
                                            std::int64_t fieldWidth);
  std::shared_ptr<Select> AddSelect(std::string label, std::string name, std::int64_t labelWidth,
                                    std::int64_t listWidth);
  std::shared_ptr<CheckBox> AddCheckBox(std::string label, std::int64_t width);
  // A button with id `id` and caption `label`; Enter on it runs handler.
  std::shared_ptr<Button> AddButton(std::string id, std::string label, Handler handler);
  // A function that Close calls after closing the items.
  void AddCloseFunc(std::function<term::Error()> function);

  // Creates the framed view, grows it to hold every item, gives every item
  // the navigation keys, draws the items and focuses the first.
  void Draw();
  // Deletes the view, closes every item, then calls the close functions in
  // the order added. Shaped like a key handler; always an empty error.
  term::Error Close(term::Gui& gui, term::View* view);
  // Key handlers: focus the next / previous item, wrapping around.
  term::Error NextItem(term::Gui& gui, term::View* view);
  term::Error PreItem(term::Gui& gui, term::View* view);
  // Makes the item at index the active one and focuses it (the item
  // focused before is not unfocused). An index outside the items is ignored.
  Form& SetCurrentItem(std::size_t index);
  std::size_t GetCurrentItem() const { return activeItem; }
  // Validates every input field, also after one has failed; true when all
  // are valid.
  bool Validate();

  std::map<std::string, std::string> GetFieldTexts() const;
  // Empty text when no input field has the id.
  std::string GetFieldText(const std::string& target) const;
  std::map<std::string, bool> GetCheckBoxStates() const;
  // False when no check box has the label.
  bool GetCheckBoxState(const std::string& target) const;
  std::map<std::string, std::string> GetSelectedOpts() const;
  // Empty text when no select has the id.
  std::string GetSelectedOpt(const std::string& target) const;
  std::string GetSelectedRadio(const std::string& target) const;
  FormData GetFormData() const;

  const std::vector<std::shared_ptr<InputField>>& GetInputs() const { return inputs; }
  const std::vector<std::shared_ptr<CheckBox>>& GetCheckBoxs() const { return checkBoxs; }
  const std::vector<std::shared_ptr<Button>>& GetButtons() const { return buttons; }
  const std::vector<std::shared_ptr<Select>>& GetSelects() const { return selects; }
  const std::vector<std::shared_ptr<Component>>& GetItems() const { return components; }
  // True when the form has items and the last one is a button.
  bool isButtonLastView() const;
  Position& GetPosition() { return *position; }

  term::Gui* gui;  // the toolkit handle
  std::size_t activeItem = 0;
  std::size_t activeRadio = 0;  // not used by any operation
  std::string id;               // the view's name
  std::string name;             // the view's title
  std::vector<std::shared_ptr<InputField>> inputs;
  std::vector<std::shared_ptr<CheckBox>> checkBoxs;
  std::vector<std::shared_ptr<Button>> buttons;
  std::vector<std::shared_ptr<Select>> selects;
  std::vector<std::shared_ptr<Component>> components;  // every item, in the order added
  std::vector<std::function<term::Error()>> closeFuncs;
  std::shared_ptr<Position> position;

 private:
  Form(term::Gui& gui, std::string id, std::string name, std::int64_t x, std::int64_t y, std::int64_t w,
       std::int64_t h);
  // Top edge for the next stacked item: `first` on an empty form, else the
  // last item's bottom edge.
  std::int64_t nextTop(std::int64_t first) const;
  friend std::shared_ptr<Form> NewForm(term::Gui&, std::string, std::string, std::int64_t, std::int64_t, std::int64_t,
                                       std::int64_t);
};

// An empty form named id with title name at (x, y), w columns wide and h
// rows high before it grows to its items.
std::shared_ptr<Form> NewForm(term::Gui& gui, std::string id, std::string name, std::int64_t x, std::int64_t y,
                              std::int64_t w, std::int64_t h);

}  // namespace mg::widgets
