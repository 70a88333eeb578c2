#pragma once
// The terminal cell-grid toolkit: named views stacked in creation order, key
// and mouse bindings, a focused (current) view and a main loop that redraws
// after each event. It draws through a Backend: the real terminal
// (ncurses_backend.h) or an in-memory grid (memory_backend.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/term/backend.h"
#include "platform/term/types.h"
#include "platform/term/view.h"

namespace mg::term {

class Gui;

// A binding's handler: the toolkit and the view the event concerns (the
// current view for keys, possibly none; the clicked view for clicks).
// An empty error lets the main loop go on; Error::Quit() ends it normally.
using Handler = std::function<Error(Gui&, View*)>;

class Gui {
 public:
  explicit Gui(std::unique_ptr<Backend> backend);
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // Restores the terminal; later draws do nothing and the main loop ends at
  // once. Safe to repeat. The backend itself lives as long as the Gui.
  void Close();

  // Terminal width and height in cells.
  Point Size() const;

  // Toolkit-wide settings. The four colours are also the defaults a new view
  // takes; fgColor/bgColor paint frames and titles, selFgColor/selBgColor the
  // frame of the current view when `highlight` is on.
  Attribute fgColor = ColorDefault;
  Attribute bgColor = ColorDefault;
  Attribute selFgColor = ColorDefault;
  Attribute selBgColor = ColorDefault;
  bool highlight = false;   // highlight the current view's frame
  bool cursor = false;      // show the terminal cursor in the current view
  bool mouse = false;       // report left clicks
  bool asciiFrame = false;  // frames of '-', '|' and '+'

  // Creates the view or moves it. A new view (result ErrorCode::NewView) has
  // its frame on, the default editor and the toolkit's default colours, and
  // lies above all earlier views. Refused: empty name, x0 >= x1, y0 >= y1.
  std::pair<View*, Error> SetView(const std::string& name, int x0, int y0, int x1, int y1);
  // The named view, or ErrorCode::UnknownView.
  std::pair<View*, Error> GetView(const std::string& name) const;
  // Deletes the named view (ErrorCode::UnknownView when there is none). Its
  // bindings stay until deleted by name.
  Error DeleteView(const std::string& name);
  // Makes the named view current (the one that receives keys).
  std::pair<View*, Error> SetCurrentView(const std::string& name);
  View* CurrentView() const { return current_.get(); }
  // The views from bottom to top.
  std::vector<View*> Views() const;

  // Binds a handler to a key for a view name ("" binds globally). Bindings
  // run in registration order. Refused only for a key of no kind.
  Error SetKeybinding(const std::string& viewName, Key key, Mod mod, Handler handler);
  // Deletes every binding of the view name.
  void DeleteKeybindings(const std::string& viewName);
  // Number of bindings registered for the view name (for checks).
  int KeybindingCount(const std::string& viewName) const;

  // Paints every view, then the cursor, and shows the result.
  void Flush();
  // The grid painted by the last Flush.
  const CellGrid& Screen() const { return screen_; }

  // Dispatches one event (see MainLoop); returns the first handler error.
  Error HandleEvent(const Event& event);
  // Redraws, waits for an event, dispatches it; again until a handler returns
  // an error (Error::Quit() for a normal end) or the input ends.
  Error MainLoop();

 private:
  struct Binding {
    std::string viewName;
    Key key;
    Mod mod;
    Handler handler;
  };

  std::shared_ptr<View> Find(const std::string& name) const;
  Error RunBindings(const Event& event, std::shared_ptr<View> target);

  std::unique_ptr<Backend> backend_;
  std::vector<std::shared_ptr<View>> views_;
  std::shared_ptr<View> current_;
  std::vector<Binding> bindings_;
  CellGrid screen_;
  std::optional<bool> mouseShown_;
  bool closed_;
};

}  // namespace mg::term
