#pragma once
// What every terminal widget shares: rectangles, colours, keys, handlers,
// the Component interface a form drives, and the create-or-get, bind and
// delete steps with the layer's failure policy (toolkit errors other than
// "created now" and "no such view" stop the program).
#include <cstdint>
#include <map>
#include <string>

#include "platform/term/gui.h"
#include "platform/term/types.h"

namespace mg::widgets {

// A view rectangle by its four edges: W and H are the right and bottom
// edges, not a width and a height. The frame lies on the edges, the content
// strictly inside. Valid only when X < W and Y < H.
struct Position {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  std::int64_t W = 0;
  std::int64_t H = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

// Colours of a widget: terminal attributes (colour number | style bits).
struct Attributes {
  std::uint16_t textColor = 0;
  std::uint16_t textBgColor = 0;
  std::uint16_t hilightColor = 0;
  std::uint16_t hilightBgColor = 0;
  friend bool operator==(const Attributes&, const Attributes&) = default;
};

enum ComponentType : int {
  TypeInputField = 0,
  TypeSelect = 1,
  TypeButton = 2,
  TypeCheckBox = 3,
  TypeRadio = 4,
  TypeTable = 5,
};

// A key code or a character (never equal to each other).
using Key = term::Key;
// Called with the toolkit and the view the key arrived on; empty on success.
using Handler = term::Handler;
// One handler per key; adding a handler for a bound key replaces it.
using Handlers = std::map<Key, Handler>;

// The interface through which a form handles its items.
class Component {
 public:
  virtual ~Component() = default;
  // Puts the pair into the handler map; it takes effect at the next Draw.
  virtual void AddHandlerOnly(Key key, Handler handler) = 0;
  // Deletes the widget's views and key bindings.
  virtual void Close() = 0;
  // Creates or finds the widget's views.
  virtual void Draw() = 0;
  // Makes the widget the one that receives keys.
  virtual void Focus() = 0;
  // The widget's id, from which the names of its views are made.
  virtual std::string GetLabel() const = 0;
  // The rectangle a form uses for layout (the widget's own record).
  virtual Position& GetPosition() = 0;
  virtual ComponentType GetType() const = 0;
  // Undoes the visible part of Focus.
  virtual void UnFocus() = 0;
};

// Create-or-get of a view at a rectangle. Returns the view and whether it
// was created now; any other toolkit error stops the program.
struct DrawnView {
  term::View* view;
  bool createdNow;
};
DrawnView CreateOrGetView(term::Gui& gui, const std::string& name, const Position& pos);

// Binds every handler of the map to its key on the view name, modifier
// none; a refused binding stops the program.
void BindHandlers(term::Gui& gui, const std::string& viewName, const Handlers& handlers);
void BindHandler(term::Gui& gui, const std::string& viewName, Key key, Handler handler);

// Deletes a view; a missing view is fine, any other error stops the program.
void DeleteView(term::Gui& gui, const std::string& name);

// Number of characters (code points) of a UTF-8 text.
std::int64_t CharCount(const std::string& text);

}  // namespace mg::widgets
