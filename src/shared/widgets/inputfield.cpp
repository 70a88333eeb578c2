/*
 * Builds an input field from two views. The label view is named labelPrefix + label text and shows
 * name; the field view is named by the label text itself and sits to the right, starting on the
 * label's right edge. The Add and Set methods only record colours, margins, flags, text and
 * validators, and Draw turns them into views shifted by the margins, rebinding the field's
 * handlers on every call. Each key the view's editor receives goes through Edit, which changes the
 * view, copies its text into field->text and revalidates it.
 */
#include "shared/widgets/inputfield.h"

#include <algorithm>

#include "shared/errors/fatal.h"

namespace mg::widgets {

namespace {

// The view's whole text as one line: every line feed removed.
std::string cutNewline(std::string text) {
  // For example, "ab\ncd\n" becomes "abcd".
  std::erase(text, '\n');
  return text;
}

std::string LabelViewName(const std::string& id) { return std::string(labelPrefix) + id; }

}  // namespace

InputField::InputField(term::Gui& g, std::string labelText, std::string name, std::int64_t x, std::int64_t y,
                       std::int64_t labelWidth, std::int64_t fieldWidth)
    : gui(&g) {
  // The cursor flag belongs to the whole toolkit, so constructing a field turns the cursor on for
  // every view.
  gui->cursor = true;
  // For example, x 2, y 4, labelWidth 10 and fieldWidth 20 give a label {2,4,13,6} with 10 content
  // columns and a field {13,4,33,6} with 19.
  Position lp{x, y, x + labelWidth + 1, y + 2};
  Position fp{lp.W, lp.Y, lp.W + fieldWidth, lp.H};

  label = std::make_shared<Label>();
  label->text = labelText;
  label->name = std::move(name);
  label->width = labelWidth;
  label->position = std::make_shared<Position>(lp);
  label->attributes = std::make_shared<Attributes>(Attributes{term::ColorYellow, term::ColorDefault, 0, 0});
  label->margin = std::make_shared<Margin>();

  field = std::make_shared<Field>();
  field->width = fieldWidth;
  field->margin = std::make_shared<Margin>();
  field->position = std::make_shared<Position>(fp);
  field->attributes = std::make_shared<Attributes>(Attributes{term::ColorBlack, term::ColorCyan, 0, 0});
  // The validator gets the field's rectangle and is named by the id followed by "validator".
  field->validator = NewValidator(g, labelText + "validator", fp.X, fp.Y, fp.W, fp.H);
}

std::shared_ptr<InputField> NewInputField(term::Gui& gui, std::string labelText, std::string name, std::int64_t x,
                                          std::int64_t y, std::int64_t labelWidth, std::int64_t fieldWidth) {
  return std::shared_ptr<InputField>(
      new InputField(gui, std::move(labelText), std::move(name), x, y, labelWidth, fieldWidth));
}

InputField& InputField::AddFieldAttribute(std::uint16_t textColor, std::uint16_t textBgColor, std::uint16_t fgColor,
                                          std::uint16_t bgColor) {
  field->attributes = std::make_shared<Attributes>(Attributes{textColor, textBgColor, fgColor, bgColor});
  return *this;
}

InputField& InputField::AddLabelAttribute(std::uint16_t textColor, std::uint16_t textBgColor) {
  label->attributes = std::make_shared<Attributes>(Attributes{textColor, textBgColor, 0, 0});
  return *this;
}

InputField& InputField::AddHandler(Key key, Handler handler) {
  field->handlers[key] = std::move(handler);
  return *this;
}

void InputField::AddHandlerOnly(Key key, Handler handler) { AddHandler(key, std::move(handler)); }

InputField& InputField::AddMarginTop(std::int64_t top) {
  // Margins add up, so two AddMarginTop(1) calls shift both parts down by 2.
  label->margin->top += top;
  field->margin->top += top;
  return *this;
}

InputField& InputField::AddMarginLeft(std::int64_t left) {
  label->margin->left += left;
  field->margin->left += left;
  return *this;
}

InputField& InputField::AddValidate(std::string errMsg, std::function<bool(const std::string&)> validate) {
  field->validator->AddValidate(std::move(errMsg), std::move(validate));
  return *this;
}

InputField& InputField::SetLabelBorder() {
  label->drawFrame = true;
  return *this;
}

InputField& InputField::SetFieldBorder() {
  field->drawFrame = true;
  return *this;
}

InputField& InputField::SetMask() {
  field->mask = true;
  return *this;
}

InputField& InputField::SetMaskKeybinding(Key key) {
  // This binds at once on the field view (named by the id). Each press XORs the mask with '*', so
  // a mask of 0 or '*' toggles between the two.
  BindHandler(*gui, label->text, key, [](term::Gui&, term::View* v) {
    if (v) v->mask ^= U'*';
    return term::Error();
  });
  return *this;
}

InputField& InputField::SetText(std::string text) {
  field->text = std::move(text);
  return *this;
}

InputField& InputField::SetCursor(bool b) {
  gui->cursor = b;
  return *this;
}

InputField& InputField::SetEditable(bool b) {
  field->editable = b;
  return *this;
}

bool InputField::Validate() {
  // Validate stores the result in the validator, and IsValid reads it back.
  field->validator->Validate(field->text);
  return field->validator->IsValid();
}

Position InputField::DrawPosition(DrawPart part) const {
  const Position* pos = nullptr;
  const Margin* m = nullptr;
  switch (part) {
    case DrawPart::Label:
      pos = label->position.get();
      m = label->margin.get();
      break;
    case DrawPart::Field:
      pos = field->position.get();
      m = field->margin.get();
      break;
    default:
      // Any part other than Label or Field stops the program.
      fatal::Stop("Unkown type");
  }
  // Margins move the rectangle without resizing it: left 2 shifts {2,4,13,6} to {4,4,15,6}.
  return {pos->X + m->left, pos->Y + m->top, pos->W + m->left, pos->H + m->top};
}

void InputField::Draw() {
  const std::string& id = label->text;
  auto [lv, labelNew] = CreateOrGetView(*gui, LabelViewName(id), DrawPosition(DrawPart::Label));
  if (labelNew) {
    lv->frame = label->drawFrame;
    // The label text is always bold on top of its chosen colour.
    lv->fgColor = static_cast<term::Attribute>(label->attributes->textColor | term::AttrBold);
    lv->bgColor = label->attributes->textBgColor;
    lv->Write(label->name);
  }

  auto [fv, fieldNew] = CreateOrGetView(*gui, id, DrawPosition(DrawPart::Field));
  if (fieldNew) {
    fv->frame = field->drawFrame;
    fv->fgColor = field->attributes->textColor;
    fv->bgColor = field->attributes->textBgColor;
    fv->editable = field->editable;
    // The view holds its editor, so the input field lives as long as its view.
    fv->editor = shared_from_this();
    if (field->mask) fv->mask = U'*';
    // Preset text reaches the view only on the creation pass; a later SetText changes field->text
    // but not a view that already exists.
    if (!field->text.empty()) fv->Write(field->text);
    gui->cursor = true;
    // Each newly created field becomes current, so the last one created holds the cursor until
    // something else is focused.
    gui->SetCurrentView(id);
  }

  // This binds again on every Draw, so handlers added after the first Draw take effect at the next
  // one.
  BindHandlers(*gui, id, field->handlers);
}

void InputField::Focus() {
  gui->cursor = true;
  // The field view carries label->text as its name, so the field, not the label, becomes current.
  gui->SetCurrentView(label->text);
}

void InputField::UnFocus() { gui->cursor = false; }

void InputField::Close() {
  DeleteView(*gui, label->text);
  DeleteView(*gui, LabelViewName(label->text));
  gui->DeleteKeybindings(label->text);
  // This also removes any message the validator is showing.
  field->validator->CloseValidateMsg();
}

void InputField::Edit(term::View& view, std::uint16_t key, char32_t ch, term::Mod mod) {
  // A plain character is inserted as it is. A key with no character, or a character typed with a
  // modifier, goes to the switch and changes the view only if its key code is listed there.
  if (ch != 0 && mod == term::Mod::None) {
    view.EditWrite(ch);
  } else {
    switch (key) {
      case term::KeySpace:
        view.EditWrite(U' ');
        break;
      case term::KeyBackspace:
      case term::KeyBackspace2:
        view.EditDelete(true);
        break;
      case term::KeyArrowLeft:
        view.MoveCursor(-1, 0);
        break;
      case term::KeyArrowRight:
        view.MoveCursor(1, 0);
        break;
      default:
        break;  // Enter, Delete, Home, End, modified characters: no edit
    }
  }
  // The text is read back from the view after every key, even one that changed nothing, so
  // field->text and the validator always follow the buffer.
  field->text = cutNewline(view.Buffer());
  field->validator->Validate(field->text);
}

}  // namespace mg::widgets
