/*
 * Keeps the view stack, the current view and the binding list, and drives the backend. Flush
 * repaints all views into a fresh grid and presents it with the cursor. HandleEvent sends keys to
 * the current view and clicks to the topmost view under the pointer, and RunBindings runs the
 * matching handlers or else the view's editor. MainLoop repeats Flush, PollEvent and HandleEvent
 * until a handler or closed input gives an error. The closed_ flag keeps Flush, Close and MainLoop
 * from calling the backend once closed.
 */
#include "platform/term/gui.h"

#include <algorithm>

namespace mg::term {

namespace {

// Modifiers must be equal. A key code matches only events that carry no character, and a character
// key only events that carry one; a key of neither kind matches nothing.
bool Matches(const Key& key, Mod bmod, const Event& ev) {
  if (bmod != ev.mod) return false;
  if (key.IsCode()) return ev.ch == 0 && ev.key == key.value();
  if (key.IsChar()) return ev.ch != 0 && ev.ch == key.value();
  return false;
}

}  // namespace

// A null backend starts the Gui closed, so Close, Flush and MainLoop never reach it.
Gui::Gui(std::unique_ptr<Backend> backend) : backend_(std::move(backend)), closed_(backend_ == nullptr) {}

Gui::~Gui() { Close(); }

void Gui::Close() {
  if (closed_) return;
  // The flag is set before the backend closes, so a repeated Close returns at once.
  closed_ = true;
  backend_->Close();
}

// Once closed, the size is that of the last painted grid.
Point Gui::Size() const { return closed_ ? Point{screen_.width(), screen_.height()} : backend_->Size(); }

std::shared_ptr<View> Gui::Find(const std::string& name) const {
  for (const auto& v : views_)
    if (v->Name() == name) return v;
  return nullptr;
}

std::pair<View*, Error> Gui::SetView(const std::string& name, int x0, int y0, int x1, int y1) {
  if (name.empty()) return {nullptr, Error(ErrorCode::InvalidName)};
  if (x0 >= x1 || y0 >= y1) return {nullptr, Error(ErrorCode::InvalidDimensions)};
  if (auto v = Find(name)) {
    // An existing view keeps its colours, editor and place in the stack; only its corners change.
    v->Move(x0, y0, x1, y1);
    return {v.get(), Error()};
  }
  auto v = std::make_shared<View>(name, x0, y0, x1, y1);
  v->fgColor = fgColor;
  v->bgColor = bgColor;
  v->selFgColor = selFgColor;
  v->selBgColor = selBgColor;
  v->editor = DefaultEditor();
  views_.push_back(v);
  // NewView comes back together with the view, so the caller can set up a view made just now; it
  // is not a failure.
  return {v.get(), Error(ErrorCode::NewView)};
}

std::pair<View*, Error> Gui::GetView(const std::string& name) const {
  if (auto v = Find(name)) return {v.get(), Error()};
  return {nullptr, Error(ErrorCode::UnknownView)};
}

Error Gui::DeleteView(const std::string& name) {
  auto it = std::find_if(views_.begin(), views_.end(), [&](const auto& v) { return v->Name() == name; });
  if (it == views_.end()) return Error(ErrorCode::UnknownView);
  // The current view is released with it, so keys then go to no view.
  if (current_ == *it) current_.reset();
  views_.erase(it);
  return Error();
}

std::pair<View*, Error> Gui::SetCurrentView(const std::string& name) {
  auto v = Find(name);
  if (!v) return {nullptr, Error(ErrorCode::UnknownView)};
  current_ = v;
  return {v.get(), Error()};
}

std::vector<View*> Gui::Views() const {
  std::vector<View*> out;
  for (const auto& v : views_) out.push_back(v.get());
  return out;
}

Error Gui::SetKeybinding(const std::string& viewName, Key key, Mod mod, Handler handler) {
  if (key.kind() == Key::Kind::None) return Error(ErrorCode::InvalidKey);
  bindings_.push_back({viewName, key, mod, std::move(handler)});
  return Error();
}

void Gui::DeleteKeybindings(const std::string& viewName) {
  std::erase_if(bindings_, [&](const Binding& b) { return b.viewName == viewName; });
}

int Gui::KeybindingCount(const std::string& viewName) const {
  return static_cast<int>(
      std::count_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.viewName == viewName; }));
}

void Gui::Flush() {
  if (closed_) return;
  Point size = backend_->Size();
  // A fresh grid each time leaves nothing of the previous frame; a negative size becomes an empty
  // grid.
  screen_ = CellGrid(std::max(size.x, 0), std::max(size.y, 0));
  for (const auto& v : views_) {
    bool focused = highlight && v == current_;
    // Views paint in stack order, so later ones cover earlier ones.
    v->Draw(screen_, focused ? selFgColor : fgColor, focused ? selBgColor : bgColor, asciiFrame);
  }
  std::optional<Point> at;
  if (cursor && current_) {
    Point c = current_->Cursor();
    Point s = current_->Size();
    // The inside starts one cell past the frame: a view at (10,2) with its cursor at (3,0) puts
    // the terminal cursor at (14,3), and only when that cell lies inside both the view and the
    // screen.
    Point p{current_->X0() + 1 + c.x, current_->Y0() + 1 + c.y};
    if (c.x < s.x && c.y < s.y && screen_.Contains(p.x, p.y)) at = p;
  }
  // mouseShown_ starts empty, so the first Flush always sends the setting and later ones send it
  // only on a change.
  if (mouseShown_ != mouse) {
    backend_->SetMouse(mouse);
    mouseShown_ = mouse;
  }
  backend_->Present(screen_, at);
}

Error Gui::RunBindings(const Event& event, std::shared_ptr<View> target) {
  // The matching handlers are taken first and `target` is held by value: a
  // handler may delete views and bindings or change the current view, and
  // none of that changes what this event runs or the view the rest are given.
  std::vector<Handler> matched;
  for (const Binding& b : bindings_) {
    if (!Matches(b.key, b.mod, event)) continue;
    // A binding with an empty view name applies to any target, even none.
    if (!b.viewName.empty() && !(target && target->Name() == b.viewName)) continue;
    matched.push_back(b.handler);
  }
  for (const Handler& h : matched) {
    if (!h) continue;
    // The first handler error stops the remaining handlers and is returned.
    if (Error err = h(*this, target.get())) return err;
  }
  // The editor gets the key only when no binding matched, not even one with an empty handler;
  // mouse events never reach it.
  if (matched.empty() && event.type == Event::Type::Key && target && target->editable && target->editor) {
    auto editor = target->editor;  // keep it alive while it runs
    editor->Edit(*target, event.key, event.ch, event.mod);
  }
  return Error();
}

Error Gui::HandleEvent(const Event& event) {
  switch (event.type) {
    case Event::Type::Key:
      return RunBindings(event, current_);
    case Event::Type::Mouse: {
      // The topmost view whose inside holds the pointer takes the click.
      for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        std::shared_ptr<View> v = *it;
        // Strict comparisons leave out the frame, so a click on a border goes to a view below.
        if (event.x > v->X0() && event.x < v->X1() && event.y > v->Y0() && event.y < v->Y1()) {
          // The cursor moves to the click before any binding runs, in inside coordinates as in
          // Flush.
          v->SetCursor(event.x - v->X0() - 1, event.y - v->Y0() - 1);
          return RunBindings(event, v);  // bindings see the mouse key like a key
        }
      }
      return Error();
    }
    case Event::Type::Resize:
      return Error();
    case Event::Type::Closed:
      return Error(ErrorCode::InputClosed);
  }
  return Error();
}

Error Gui::MainLoop() {
  for (;;) {
    if (closed_) return Error(ErrorCode::InputClosed);
    Flush();
    Event ev = backend_->PollEvent();
    if (Error err = HandleEvent(ev)) {
      // This last flush shows what the final handler changed before the loop ends.
      Flush();
      return err;
    }
  }
}

}  // namespace mg::term
