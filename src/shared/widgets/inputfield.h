#pragma once
// A one-line input field: a caption view ("label" + id) and, to its right,
// an editable field view named by the id whose line editor is the input
// field itself. Its validator checks the text after every edit and shows the
// first failing rule's message in red on the row under the field.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/term/view.h"
#include "shared/widgets/component.h"
#include "shared/widgets/validator.h"

namespace mg::widgets {

// Prefix of the caption view's name; the field view is named by the id.
inline constexpr std::string_view labelPrefix = "label";

// Offsets added to a view's rectangle when it is drawn: top to Y and H,
// left to X and W.
struct Margin {
  std::int64_t top = 0;
  std::int64_t left = 0;
};

// The caption part.
struct Label {
  std::string text;        // the input field's id
  std::string name;        // the caption
  std::int64_t width = 0;  // caption width given at construction
  bool drawFrame = false;
  std::shared_ptr<Position> position;
  std::shared_ptr<Attributes> attributes;
  std::shared_ptr<Margin> margin;
};

// The editing part.
struct Field {
  std::string text;        // as the line editor last left it, or SetText
  std::int64_t width = 0;  // field width given at construction
  bool drawFrame = false;
  Handlers handlers;  // bound to the field view by Draw
  std::shared_ptr<Margin> margin;
  bool mask = false;     // show '*' for every character
  bool editable = true;  // whether the field view takes typed text
  ComponentType ctype = TypeInputField;
  std::shared_ptr<Position> position;
  std::shared_ptr<Attributes> attributes;
  std::shared_ptr<Validator> validator;
};

// Which part's drawn rectangle to compute.
enum class DrawPart : std::uint8_t { Label, Field };

class InputField : public Component, public term::Editor, public std::enable_shared_from_this<InputField> {
 public:
  // The field gets a new record with these four colours.
  InputField& AddFieldAttribute(std::uint16_t textColor, std::uint16_t textBgColor, std::uint16_t fgColor,
                                std::uint16_t bgColor);
  // The caption gets a new record with these two colours and 0 highlight.
  InputField& AddLabelAttribute(std::uint16_t textColor, std::uint16_t textBgColor);
  // Puts the handler into the field's map; bound by the next Draw.
  InputField& AddHandler(Key key, Handler handler);
  void AddHandlerOnly(Key key, Handler handler) override;
  // Add to both margins (caption and field); the message row never moves.
  InputField& AddMarginTop(std::int64_t top);
  InputField& AddMarginLeft(std::int64_t left);
  InputField& AddValidate(std::string errMsg, std::function<bool(const std::string&)> validate);
  InputField& SetLabelBorder();
  InputField& SetFieldBorder();
  InputField& SetMask();
  // Binds at once on the field view a key that switches the mask character
  // of the view on and off; the stored mask flag and the text stay.
  InputField& SetMaskKeybinding(Key key);
  // Stores the text; it reaches the screen only when the view is created.
  InputField& SetText(std::string text);
  // The toolkit's terminal-cursor flag.
  InputField& SetCursor(bool b);
  InputField& SetEditable(bool b);

  std::string GetFieldText() const { return field->text; }
  std::string GetLabel() const override { return label->text; }
  // The field's rectangle, without margin.
  Position& GetPosition() override { return *field->position; }
  ComponentType GetType() const override { return field->ctype; }
  // Runs the validator on the field's text; true when every rule passed.
  bool Validate();
  bool IsValid() const { return field->validator->IsValid(); }

  // Creates the caption and field views or moves them; binds the field's
  // handlers on every call.
  void Draw() override;
  // Cursor on and the field view current.
  void Focus() override;
  // Cursor off.
  void UnFocus() override;
  // Deletes both views, the bindings of the field view and the message.
  void Close() override;

  // The line editor of the field view: characters and Space insert,
  // Backspace deletes back, the left and right arrows move; then the stored
  // text follows the view and is validated, whatever the key.
  void Edit(term::View& view, std::uint16_t key, char32_t ch, term::Mod mod) override;

  // The drawn rectangle of a part: its rectangle plus its margin.
  Position DrawPosition(DrawPart part) const;

  term::Gui* gui;  // the toolkit handle
  std::shared_ptr<Label> label;
  std::shared_ptr<Field> field;

 protected:
  InputField(term::Gui& gui, std::string labelText, std::string name, std::int64_t x, std::int64_t y,
             std::int64_t labelWidth, std::int64_t fieldWidth);
  friend std::shared_ptr<InputField> NewInputField(term::Gui&, std::string, std::string, std::int64_t, std::int64_t,
                                                   std::int64_t, std::int64_t);
};

// An input field with id labelText and caption name at (x, y): caption
// columns x .. x + labelWidth + 1, field columns from there + fieldWidth,
// one content row at y + 1. Turns the terminal cursor on.
std::shared_ptr<InputField> NewInputField(term::Gui& gui, std::string labelText, std::string name, std::int64_t x,
                                          std::int64_t y, std::int64_t labelWidth, std::int64_t fieldWidth);

}  // namespace mg::widgets
