// The main window: start and end of the interface, the layout, the menu,
// the key and mouse bindings, the focus cycle and the output panel writers.
#include <ctime>

#include <fmt/format.h>

#include "buildinfo.h"
#include "data/dlg/dlg.h"
#include "platform/term/ncurses_backend.h"
#include "shared/errors/fatal.h"
#include "shared/messagecatalog/messagecatalog.h"

namespace mg::dlg {
namespace {

using term::Error;
using term::Gui;
using term::View;

// The text as one log line: local date and time in front.
std::string logLine(const std::string& text) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &tm);
  return std::string(stamp) + " " + text;
}

// Binds a handler; the toolkit refusing it ends the program.
void bind(Gui& g, const std::string& view, term::Key key, term::Handler handler) {
  if (Error err = g.SetKeybinding(view, key, term::Mod::None, std::move(handler))) fatal::Stop(logLine(err.Message()));
}

// A view of the layout pass: the rectangle, and on creation the caller's
// settings. Returns the toolkit's error other than "created now".
template <class Settings>
Error layoutView(Gui& g, const std::string& name, int x0, int y0, int x1, int y1, Settings settings) {
  auto [v, err] = g.SetView(name, x0, y0, x1, y1);
  if (err.Is(term::ErrorCode::NewView)) {
    settings(*v);
    return Error();
  }
  return err;
}

// Handlers of the menu buttons reach the menu through the state, so the
// buttons (which the menu owns) never own the menu.
Error menuNext(Gui& g, View* v) { return State().menuDlg ? State().menuDlg->nextButton(g, v) : Error(); }
Error menuPrev(Gui& g, View* v) { return State().menuDlg ? State().menuDlg->prevButton(g, v) : Error(); }

// The active menu button, or nullptr before the menu exists.
widgets::Button* activeButton() {
  auto& menu = State().menuDlg;
  if (!menu || menu->btnList.empty()) return nullptr;
  return menu->btnList[static_cast<std::size_t>(menu->active)].get();
}

}  // namespace

DialogState& State() {
  static DialogState state;
  return state;
}

std::string SLocalize(const std::string& id) { return msgcat::Get(id); }

std::int64_t division(std::int64_t a, float b) {
  return static_cast<std::int64_t>(static_cast<float>(a) / b);
}

// ---- start and end -----------------------------------------------------------

void WinMain() {
  msgcat::SetLocalLG("en");
  OnInitDialog();
}

void OnInitDialog() {
  auto [gui, err] = term::NewTerminalGui();
  if (err) fatal::Stop(logLine(err.Message()));
  Error loop = RunDialog(*gui);
  gui->Close();
  // The widgets of the state point at this toolkit; drop them with it.
  State() = DialogState{};
  if (!loop.IsQuit()) fatal::Stop(logLine(loop.Message()));
}

Error Setup(Gui& g) {
  State() = DialogState{};
  g.asciiFrame = true;
  g.cursor = false;
  g.mouse = true;
  g.highlight = true;
  g.selFgColor = term::ColorGreen;
  if (Error err = mainLayout(g)) return err;
  keybindings(g);
  return Error();
}

Error RunDialog(Gui& g) {
  if (Error err = Setup(g)) {
    // Only a part of the window exists; running on it would fail at the
    // first Tab, so the interface stops here with the reason.
    term::Point size = g.Size();
    fatal::Stop(logLine(fmt::format("the terminal ({}x{}) is too small for the interface, which needs at least 8x15: {}",
                                    size.x, size.y, err.Message())));
  }
  return g.MainLoop();
}

// ---- layout ------------------------------------------------------------------

Error mainLayout(Gui& g) {
  const term::Point size = g.Size();
  const int maxX = size.x;
  const int maxY = size.y;

  Error err = layoutView(g, "main_title", maxX / 2 - 16, -1, maxX / 2 + 16, 1, [](View& v) {
    v.highlight = true;
    v.selFgColor = term::AttrUnderline | term::ColorGreen;
    v.Write(std::string(build::kHomeURL) + "\n");
  });
  if (err) return err;

  const int q = static_cast<int>(division(maxX, uiPart[0]));
  const int r = static_cast<int>(division(maxY, uiPart[1]));

  err = layoutView(g, "menu", 0, 1, q - 1, r - 1, [](View& v) {
    v.title = SLocalize("menu");
    v.wrap = true;
    v.autoscroll = true;
  });
  if (err) return err;

  err = layoutView(g, "list", 0, r, q - 1, maxY - 1, [](View& v) {
    v.title = SLocalize("list");
    v.highlight = true;
    v.selFgColor = term::ColorBlack;
    v.selBgColor = term::ColorGreen;
  });
  if (err) return err;

  err = layoutView(g, "view", q, 1, maxX - 1, maxY - 3, [](View& v) {
    v.title = SLocalize("view");
    v.wrap = true;
    v.autoscroll = true;
    v.editable = true;
  });
  if (err) return err;

  nemuLayOut(g);
  return Error();
}

void nemuLayOut(Gui& g) {
  DialogState& st = State();
  st.menuDlg = std::make_shared<menuDetails>();
  const term::Point size = g.Size();
  const std::int64_t q = division(size.x, uiPart[0]);

  const std::string runCaption = SLocalize("run");
  auto run = widgets::NewButton(g, "run", runCaption, 0, 2, widgets::CharCount(runCaption) + 1);
  run->SetTextColor(term::AttrReverse | term::ColorRed, term::ColorWhite);
  run->SetHilightColor(term::AttrBold | term::ColorBlue, term::ColorGreen);
  run->AddHandler(term::KeyArrowUp, menuPrev)
      .AddHandler(term::KeyArrowDown, menuNext)
      .AddHandler(term::KeyEnter, enterRun)
      .AddHandler(term::KeyMouseLeft, enterRun);
  st.menuDlg->btnList.push_back(run);

  const std::string setCaption = SLocalize("set");
  auto set = widgets::NewButton(g, "set", setCaption, 0, 4, widgets::CharCount(setCaption) + 1);
  set->AddHandler(term::KeyArrowUp, menuPrev)
      .AddHandler(term::KeyArrowDown, menuNext)
      .AddHandler(term::KeyEnter, enterSet)
      .AddHandler(term::KeyMouseLeft, enterSet);
  st.menuDlg->btnList.push_back(set);

  const std::string copyCaption = SLocalize("clipboardBtn");
  st.clipboardBtn =
      widgets::NewButton(g, "clipboardBtn", copyCaption, q + 2, size.y - 3, widgets::CharCount(copyCaption) + 1);
  st.clipboardBtn->AddHandler(term::KeyEnter, enterClipboard).AddHandler(term::KeyMouseLeft, enterClipboard);

  st.clipboardBtn->Draw();
  st.menuDlg->Draw();
  menuFocusButton(g);
}

void keybindings(Gui& g) {
  bind(g, "", term::KeyCtrlC, OnDestroy);
  bind(g, "", term::KeyTab, nextView);
  bind(g, "", term::KeyEsc, buttonCancel);
  bind(g, "", term::KeyCtrlQ, buttonCancel);
  bind(g, "main_title", term::KeyMouseLeft, about);
  bind(g, "list", term::KeyArrowDown, listDown);
  bind(g, "list", term::KeyArrowUp, listUp);
  bind(g, "list", term::KeyEnter, showStruct);
  bind(g, "list", term::KeyMouseLeft, showStruct);
  bind(g, "view", term::KeyArrowDown, viewDown);
  bind(g, "view", term::KeyArrowUp, viewUp);
}

// ---- menu and focus ----------------------------------------------------------

void menuDetails::Draw() {
  for (const auto& b : btnList) b->Draw();
}

Error menuDetails::nextButton(Gui& g, View*) {
  if (btnList.empty()) return Error();
  btnList[static_cast<std::size_t>(active)]->UnFocus();
  active = (active + 1) % static_cast<std::int64_t>(btnList.size());
  menuFocusButton(g);
  return Error();
}

Error menuDetails::prevButton(Gui& g, View*) {
  if (btnList.empty()) return Error();
  btnList[static_cast<std::size_t>(active)]->UnFocus();
  if (active == 0) active = static_cast<std::int64_t>(btnList.size());
  active -= 1;
  menuFocusButton(g);
  return Error();
}

void menuFocusButton(Gui& g) {
  widgets::Button* button = activeButton();
  if (!button) return;
  (void)setlog(g, SLocalize(btnLogArr[static_cast<std::size_t>(State().menuDlg->active)]));
  button->Focus();
}

Error nextView(Gui& g, View*) {
  DialogState& st = State();
  const int next = (st.mainIndex + 1) % static_cast<int>(mainViewArr.size());
  const std::string& name = mainViewArr[static_cast<std::size_t>(next)];
  if (auto [v, err] = g.SetCurrentView(name); err) return err;
  g.selFgColor = term::ColorGreen;
  g.fgColor = term::ColorWhite;
  if (widgets::Button* button = activeButton()) {
    if (name == "menu") {
      button->Focus();
    } else {
      button->UnFocus();
    }
  }
  st.mainIndex = next;
  return Error();
}

Error OnDestroy(Gui&, View*) { return Error::Quit(); }

// ---- output panel ------------------------------------------------------------

Error setlog(Gui& g, const std::string& text) {
  auto [v, err] = g.GetView("view");
  if (err) return err;
  v->Clear();
  v->autoscroll = true;  // help texts and a Run's progress keep their newest line in sight
  v->Write(text + "\n");
  return Error();
}

Error addlog(Gui& g, const std::string& text) {
  auto [v, err] = g.GetView("view");
  if (err) return err;
  v->Write(text + "\n");
  return Error();
}

}  // namespace mg::dlg
