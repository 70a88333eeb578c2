/*
 * Implements the create-or-get, bind and delete steps over the toolkit, and ends the program
 * through fatal::Stop on any error that is not expected. It also counts characters by decoding
 * UTF-8.
 */
#include "shared/widgets/component.h"

#include <limits>

#include "platform/term/text.h"
#include "shared/errors/fatal.h"

namespace mg::widgets {

namespace {

// Toolkit coordinates are ints; far-out values saturate.
int ToCell(std::int64_t v) {
  // For example, 3000000000 is above int's maximum and becomes that maximum; -3000000000 becomes
  // int's minimum.
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

}  // namespace

DrawnView CreateOrGetView(term::Gui& gui, const std::string& name, const Position& pos) {
  auto [view, err] = gui.SetView(name, ToCell(pos.X), ToCell(pos.Y), ToCell(pos.W), ToCell(pos.H));
  // SetView reports a first creation with the NewView code, so here it counts as success and
  // becomes createdNow.
  if (err && !err.Is(term::ErrorCode::NewView)) fatal::Stop(err.Message());
  return {view, err.Is(term::ErrorCode::NewView)};
}

void BindHandler(term::Gui& gui, const std::string& viewName, Key key, Handler handler) {
  if (term::Error err = gui.SetKeybinding(viewName, key, term::Mod::None, std::move(handler))) fatal::Stop(err.Message());
}

void BindHandlers(term::Gui& gui, const std::string& viewName, const Handlers& handlers) {
  for (const auto& [key, handler] : handlers) BindHandler(gui, viewName, key, handler);
}

void DeleteView(term::Gui& gui, const std::string& name) {
  term::Error err = gui.DeleteView(name);
  if (err && !err.Is(term::ErrorCode::UnknownView)) fatal::Stop(err.Message());
}

// This counts code points, not bytes: "héllo" is 6 bytes but 5 characters.
std::int64_t CharCount(const std::string& text) { return static_cast<std::int64_t>(term::Utf8Decode(text).size()); }

}  // namespace mg::widgets
