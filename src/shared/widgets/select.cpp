/*
 * Turns the input field into a drop-down choice. NewSelect binds Enter on the field to expandOpt
 * and fills listHandlers, which expandOpt binds to each option view it creates. The choice lives
 * in currentOpt: nextOpt and preOpt move it, and focusOption makes that option's view current and
 * highlighted. closeOpt deletes the option views and writes the choice into the field view, and
 * Draw copies it into the stored field text. Handlers reach the select only through weak pointers.
 */
#include "shared/widgets/select.h"

#include <re2/re2.h>

namespace mg::widgets {

namespace {

// A handler that calls a member of the select while the select lives; the
// select's own handler maps hold these, so they must not own it.
Handler Member(const std::shared_ptr<Select>& s, term::Error (Select::*fn)(term::Gui&, term::View*)) {
  return [w = std::weak_ptr<Select>(s), fn](term::Gui& g, term::View* v) {
    if (auto self = w.lock()) return ((*self).*fn)(g, v);
    return term::Error();
  };
}

// Equality under Unicode simple case folding.
bool EqualFold(const std::string& a, const std::string& b) {
  // Equal bytes match at once. Otherwise b is compiled as a literal, so its regex characters have
  // no meaning, and it must match the whole of a; a pattern RE2 rejects counts as unequal.
  if (a == b) return true;
  RE2::Options opts;
  opts.set_literal(true);
  opts.set_case_sensitive(false);
  opts.set_log_errors(false);
  RE2 re(b, opts);
  return re.ok() && RE2::FullMatch(a, re);
}

}  // namespace

Select::Select(term::Gui& gui, std::string label, std::string name, std::int64_t x, std::int64_t y,
               std::int64_t labelWidth, std::int64_t fieldWidth)
    : InputField(gui, std::move(label), std::move(name), x, y, labelWidth, fieldWidth),
      listColor(std::make_shared<Attributes>(
          Attributes{term::ColorBlack, term::ColorWhite, term::ColorBlack, term::ColorGreen})) {
  // Typing on the field view then leaves its text unchanged.
  field->editable = false;
}

std::shared_ptr<Select> NewSelect(term::Gui& gui, std::string label, std::string name, std::int64_t x, std::int64_t y,
                                  std::int64_t labelWidth, std::int64_t fieldWidth) {
  std::shared_ptr<Select> s(new Select(gui, std::move(label), std::move(name), x, y, labelWidth, fieldWidth));
  // The handlers need the shared pointer for their weak references, so they are added here rather
  // than in the constructor.
  s->AddHandler(term::KeyEnter, Member(s, &Select::expandOpt));
  s->listHandlers[Key::Char(U'j')] = Member(s, &Select::nextOpt);
  s->listHandlers[Key::Char(U'k')] = Member(s, &Select::preOpt);
  s->listHandlers[term::KeyArrowDown] = Member(s, &Select::nextOpt);
  s->listHandlers[term::KeyArrowUp] = Member(s, &Select::preOpt);
  s->listHandlers[term::KeyEnter] = Member(s, &Select::selectOpt);
  return s;
}

Select& Select::AddOptions(const std::vector<std::string>& opts) {
  options.insert(options.end(), opts.begin(), opts.end());
  return *this;
}

Select& Select::AddOption(std::string opt) {
  options.push_back(std::move(opt));
  return *this;
}

Select& Select::AddAttribute(std::uint16_t textColor, std::uint16_t textBgColor, std::uint16_t fgColor,
                             std::uint16_t bgColor) {
  listColor = std::make_shared<Attributes>(Attributes{textColor, textBgColor, fgColor, bgColor});
  return *this;
}

Select& Select::AddListHandler(Key key, Handler handler) {
  listHandlers[key] = std::move(handler);
  return *this;
}

// currentOpt stays in range once options exist, so the check yields empty text only when there are
// none.
std::string Select::GetSelected() const { return currentOpt < options.size() ? options[currentOpt] : std::string(); }

void Select::SetSelected(const std::string& str) {
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (EqualFold(options[i], str)) {
      currentOpt = i;
      return;
    }
  }
}

Position Select::OptionPosition(std::size_t i) const {
  const Position& f = *field->position;
  const auto k = static_cast<std::int64_t>(i);
  // Example: field Y 5 gives option 0 rows 6 to 8 and option 1 rows 7 to 9, one row apart.
  return {f.X, f.Y + k + 1, f.W, f.Y + k + 3};
}

void Select::Draw() {
  if (!options.empty()) field->text = GetSelected();
  InputField::Draw();
}

void Select::focusOption() {
  auto [view, err] = gui->SetCurrentView(options[currentOpt]);
  if (!err) view->highlight = true;
}

term::Error Select::expandOpt(term::Gui&, term::View*) {
  if (options.empty()) return term::Error();
  isExpanded = true;
  gui->cursor = false;
  for (std::size_t i = 0; i < options.size(); ++i) {
    auto [view, createdNow] = CreateOrGetView(*gui, options[i], OptionPosition(i));
    // Option texts name the views, so an existing view, or a second option with the same text, is
    // left as it is: it gets no new colours, text or bindings.
    if (!createdNow) continue;
    view->frame = false;
    view->selFgColor = listColor->textColor;
    view->selBgColor = listColor->textBgColor;
    view->fgColor = listColor->hilightColor;
    view->bgColor = listColor->hilightBgColor;
    BindHandlers(*gui, options[i], listHandlers);
    view->Write(options[i]);
  }
  focusOption();
  return term::Error();
}

term::Error Select::nextOpt(term::Gui&, term::View* view) {
  if (options.empty()) return term::Error();
  // view is the option view that got the key; its highlight is removed before focusOption
  // highlights the new current option.
  if (view) view->highlight = false;
  if (currentOpt + 1 < options.size()) ++currentOpt;
  focusOption();
  return term::Error();
}

term::Error Select::preOpt(term::Gui&, term::View* view) {
  if (options.empty()) return term::Error();
  if (view) view->highlight = false;
  if (currentOpt > 0) --currentOpt;
  focusOption();
  return term::Error();
}

term::Error Select::selectOpt(term::Gui& g, term::View* view) {
  return isExpanded ? closeOpt(g, view) : expandOpt(g, view);
}

void Select::deleteOptionViews() {
  for (const std::string& opt : options) {
    (void)gui->DeleteView(opt);
    gui->DeleteKeybindings(opt);
  }
}

term::Error Select::closeOpt(term::Gui&, term::View*) {
  isExpanded = false;
  gui->cursor = true;
  deleteOptionViews();
  // Only the screen shows the new choice; the stored field text stays.
  auto [view, err] = gui->SetCurrentView(label->text);
  if (!err) {
    view->Clear();
    view->Write(GetSelected());
  }
  return term::Error();
}

void Select::Close() {
  InputField::Close();
  if (isExpanded) deleteOptionViews();
}

}  // namespace mg::widgets
