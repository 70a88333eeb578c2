/*
 * Lays out and runs a form. Each Add method places its item relative to the last item added and
 * records it both in its typed list and in components, whose order is the focus order. Draw
 * creates the framed view, grows it to cover the items and gives each item Tab and arrow handlers
 * that reach the form through weak pointers. It then draws the items and focuses the first.
 * NextItem and PreItem step activeItem through components. The Get methods turn the typed lists
 * into maps keyed by each item's label, and Close removes the views, closes the items and then
 * runs the close functions.
 */
#include "shared/widgets/form.h"

#include <algorithm>

namespace mg::widgets {

namespace {

// A handler that calls a member of the form while the form lives; the
// items, which the form owns, hold these, so they must not own the form.
Handler Member(const std::weak_ptr<Form>& w, term::Error (Form::*fn)(term::Gui&, term::View*)) {
  return [w, fn](term::Gui& g, term::View* v) {
    if (auto self = w.lock()) return ((*self).*fn)(g, v);
    return term::Error();
  };
}

template <class Map>
typename Map::mapped_type Lookup(const Map& m, const std::string& key) {
  auto it = m.find(key);
  // A missing key yields a value-initialised result: an empty string or false.
  return it == m.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

Form::Form(term::Gui& g, std::string i, std::string n, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
    : gui(&g),
      id(std::move(i)),
      name(std::move(n)),
      position(std::make_shared<Position>(Position{x, y, x + w, y + h})) {}

std::shared_ptr<Form> NewForm(term::Gui& gui, std::string id, std::string name, std::int64_t x, std::int64_t y,
                              std::int64_t w, std::int64_t h) {
  return std::shared_ptr<Form>(new Form(gui, std::move(id), std::move(name), x, y, w, h));
}

std::int64_t Form::nextTop(std::int64_t first) const {
  // Stacked items touch: the next top edge is the last item's bottom edge, so the two share a
  // frame row. For example, an item with Y 4 and H 6 puts the next one's top at 6.
  return components.empty() ? first : components.back()->GetPosition().H;
}

std::shared_ptr<InputField> Form::AddInputField(std::string label, std::string name, std::int64_t labelWidth,
                                                std::int64_t fieldWidth) {
  // Only input fields start one row below the form's top edge on an empty form; selects and check
  // boxes start on the top edge itself.
  auto item = NewInputField(*gui, std::move(label), std::move(name), position->X + 1, nextTop(position->Y + 1),
                            labelWidth, fieldWidth);
  inputs.push_back(item);
  components.push_back(item);
  return item;
}

std::shared_ptr<Select> Form::AddSelect(std::string label, std::string name, std::int64_t labelWidth,
                                        std::int64_t listWidth) {
  auto item =
      NewSelect(*gui, std::move(label), std::move(name), position->X + 1, nextTop(position->Y), labelWidth, listWidth);
  selects.push_back(item);
  components.push_back(item);
  return item;
}

std::shared_ptr<CheckBox> Form::AddCheckBox(std::string label, std::int64_t width) {
  auto item = NewCheckBox(*gui, std::move(label), position->X + 1, nextTop(position->Y), width);
  checkBoxs.push_back(item);
  components.push_back(item);
  return item;
}

std::shared_ptr<Button> Form::AddButton(std::string buttonId, std::string label, Handler handler) {
  std::int64_t bx = position->X;
  std::int64_t by = position->Y;
  // A button after a button stays on the same row. x starts at the previous button's right edge,
  // and y starts one above its top, which the +1 below undoes. For example, a last button
  // {10,8,17,10} puts the new one at (18, 8).
  if (isButtonLastView()) {
    const Position& last = components.back()->GetPosition();
    bx = last.W;
    by = last.Y - 1;
  } else if (!components.empty()) {
    by = components.back()->GetPosition().H;
  }
  // The caption "Save" gives n 4 and a width of 5.
  const std::int64_t n = CharCount(label);
  auto item = NewButton(*gui, std::move(buttonId), std::move(label), bx + 1, by + 1, n + 1);
  item->AddHandler(term::KeyEnter, std::move(handler));
  buttons.push_back(item);
  components.push_back(item);
  return item;
}

void Form::AddCloseFunc(std::function<term::Error()> function) { closeFuncs.push_back(std::move(function)); }

bool Form::isButtonLastView() const { return !components.empty() && components.back()->GetType() == TypeButton; }

void Form::Draw() {
  Position& p = *position;
  // The frame is drawn one column and one row beyond the stored rectangle; the title is set only
  // when the view is created now.
  auto [view, createdNow] = CreateOrGetView(*gui, id, {p.X, p.Y, p.W + 1, p.H + 1});
  if (createdNow) view->title = name;

  std::weak_ptr<Form> self = weak_from_this();
  for (const auto& item : components) {
    const Position& ip = item->GetPosition();
    // p refers to the form's own record, so the rectangle keeps its largest extent across Draws
    // and never shrinks.
    p.W = std::max(p.W, ip.W);
    p.H = std::max(p.H, ip.H);
    // These handlers are added on every Draw, but each key replaces its earlier entry in the
    // item's map, so repeated Draws do not pile them up.
    item->AddHandlerOnly(term::KeyTab, Member(self, &Form::NextItem));
    item->AddHandlerOnly(term::KeyArrowDown, Member(self, &Form::NextItem));
    item->AddHandlerOnly(term::KeyArrowUp, Member(self, &Form::PreItem));
    item->Draw();
  }
  // Reach one column and one row beyond the furthest item; the rectangle
  // only grew, so the toolkit takes it.
  (void)gui->SetView(id, static_cast<int>(p.X), static_cast<int>(p.Y), static_cast<int>(p.W + 1),
                     static_cast<int>(p.H + 1));

  // Focus goes to the first item while activeItem keeps its value.
  if (!components.empty()) components.front()->Focus();
}

term::Error Form::NextItem(term::Gui&, term::View*) {
  if (components.empty()) return term::Error();
  // The modulo keeps the index in range. With 3 items, activeItem 2 unfocuses item 2 and the step
  // wraps to 0.
  components[activeItem % components.size()]->UnFocus();
  activeItem = (activeItem + 1) % components.size();
  components[activeItem]->Focus();
  return term::Error();
}

term::Error Form::PreItem(term::Gui&, term::View*) {
  if (components.empty()) return term::Error();
  components[activeItem % components.size()]->UnFocus();
  // Stepping back from 0 wraps to the last item, so with 3 items 0 becomes 2; an index past the
  // end also lands on the last item.
  activeItem = activeItem == 0 || activeItem > components.size() ? components.size() - 1 : activeItem - 1;
  components[activeItem]->Focus();
  return term::Error();
}

Form& Form::SetCurrentItem(std::size_t index) {
  if (index >= components.size()) return *this;
  activeItem = index;
  components[index]->Focus();
  return *this;
}

bool Form::Validate() {
  bool valid = true;
  // in->Validate() is called before the &&, so every field is validated even after one has failed.
  for (const auto& in : inputs) valid = in->Validate() && valid;
  return valid;
}

std::map<std::string, std::string> Form::GetFieldTexts() const {
  std::map<std::string, std::string> out;
  for (const auto& in : inputs) out[in->GetLabel()] = in->GetFieldText();
  return out;
}

std::string Form::GetFieldText(const std::string& target) const { return Lookup(GetFieldTexts(), target); }

std::map<std::string, bool> Form::GetCheckBoxStates() const {
  std::map<std::string, bool> out;
  for (const auto& c : checkBoxs) out[c->GetLabel()] = c->IsChecked();
  return out;
}

bool Form::GetCheckBoxState(const std::string& target) const { return Lookup(GetCheckBoxStates(), target); }

std::map<std::string, std::string> Form::GetSelectedOpts() const {
  std::map<std::string, std::string> out;
  for (const auto& s : selects) out[s->GetLabel()] = s->GetSelected();
  return out;
}

std::string Form::GetSelectedOpt(const std::string& target) const { return Lookup(GetSelectedOpts(), target); }

std::string Form::GetSelectedRadio(const std::string& target) const { return GetSelectedOpt(target); }

// The radio map is always left empty.
FormData Form::GetFormData() const { return {GetFieldTexts(), GetCheckBoxStates(), GetSelectedOpts(), {}}; }

term::Error Form::Close(term::Gui&, term::View*) {
  DeleteView(*gui, id);
  for (const auto& item : components) item->Close();
  // The close functions run after the items are closed; empty functions are skipped and their
  // returned errors are dropped.
  for (const auto& fn : closeFuncs) {
    if (fn) (void)fn();
  }
  return term::Error();
}

}  // namespace mg::widgets
