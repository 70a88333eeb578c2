#pragma once
// The full-screen terminal interface: a title line with the project's web
// address, a menu (Run, Set), the list of the record types of the last run,
// an output panel for help texts, run progress and previews, a copy button,
// and the settings form that edits and saves config.yml.
//
// Everything here runs on the toolkit's main loop, one handler at a time;
// the package state below is touched only from there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/view/genstruct/genstruct.h"
#include "platform/term/gui.h"
#include "shared/widgets/button.h"
#include "shared/widgets/form.h"
#include "shared/widgets/modal.h"

namespace mg::dlg {

// ---- constant tables ---------------------------------------------------------

// Divisors of the terminal width (left column) and height (menu panel).
inline constexpr float uiPart[2] = {4.0F, 5.0F};
// The panels in Tab order.
inline const std::vector<std::string> mainViewArr = {"menu", "list", "view"};
// Message ID of each menu button's help text, by button index.
inline const std::vector<std::string> btnLogArr = {"log_run", "log_set"};
// Settings form: caption width, text input width, select width.
inline constexpr std::int64_t formPart[3] = {14, 28, 10};

// ---- package state -----------------------------------------------------------

// The menu: its buttons (Run, then Set) and which one is active.
struct menuDetails {
  std::int64_t active = 0;
  std::vector<std::shared_ptr<widgets::Button>> btnList;

  // Draws each button in list order (which also binds its handlers).
  void Draw();
  // Move the active button forward or back, wrapping; always no error.
  term::Error nextButton(term::Gui& g, term::View* v);
  term::Error prevButton(term::Gui& g, term::View* v);
};

struct DialogState {
  int mainIndex = 0;                                  // panel that Tab reached last
  std::shared_ptr<menuDetails> menuDlg;               // the menu
  std::shared_ptr<widgets::Button> clipboardBtn;      // the copy button
  std::string copyInfo;                               // plain text of the last preview
  genstruct::GenPackage gPkg;                         // record types of the last run
  std::shared_ptr<widgets::Form> form;                // the open settings form, or none
  std::vector<std::shared_ptr<widgets::Modal>> boxes; // message boxes on screen
};

// The process-wide state of the interface.
DialogState& State();

// ---- main window ---------------------------------------------------------------

// Entry of the interface: English texts, then OnInitDialog. Returns when the
// user quits with Ctrl+C. A terminal that cannot start, one too small for
// the layout, or a handler failure is a fatal stop.
void WinMain();

// Starts the real terminal, runs the interface on it and closes it.
void OnInitDialog();

// Everything OnInitDialog does between starting and closing the toolkit:
// fresh state, toolkit settings, the layout and the bindings; then the main
// loop until it ends. Returns the loop's error (Quit after Ctrl+C). A
// terminal too small for the layout is a fatal stop before the loop runs.
term::Error RunDialog(term::Gui& g);

// The window without the main loop: fresh state, toolkit settings, layout
// and bindings. Returns the layout's error (then no binding is made).
term::Error Setup(term::Gui& g);

// Creates the title line and the three panels, then the menu; returns the
// first toolkit error other than "created now".
term::Error mainLayout(term::Gui& g);
// Creates the menu and the copy button and focuses the active menu button.
void nemuLayOut(term::Gui& g);
// The global and panel bindings (a refused binding is a fatal stop).
void keybindings(term::Gui& g);
// Shows the active menu button's help text and focuses the button.
void menuFocusButton(term::Gui& g);
// Tab: focus the next panel.
term::Error nextView(term::Gui& g, term::View* v);
// Ctrl+C: the toolkit's quit value.
term::Error OnDestroy(term::Gui& g, term::View* v);

// Empties the output panel, which then follows its newest line again (a
// preview stops that), and writes text + LF / appends text + LF.
// UnknownView when the panel does not exist.
term::Error setlog(term::Gui& g, const std::string& text);
term::Error addlog(term::Gui& g, const std::string& text);

// The text of a message ID in the catalogue's active language.
std::string SLocalize(const std::string& id);
// a / b in single precision, truncated toward zero.
std::int64_t division(std::int64_t a, float b);

// ---- run, list, preview, copy, about ---------------------------------------

// Enter or a click on Run: generate; always no error.
term::Error enterRun(term::Gui& g, term::View* v);
// Reads the schema, generates and writes the files, runs goimports over
// each, reports in the output panel and lists the record types.
void generate(term::Gui& g, term::View* v);
// Refills the list panel from gPkg, shown from its first line, selected.
term::Error buildList(term::Gui& g, term::View* v);
// Selection moves in the list panel; never past the last record type.
term::Error listDown(term::Gui& g, term::View* v);
term::Error listUp(term::Gui& g, term::View* v);
// Previews the selected record type in colour from its first line (the
// panel stops following its end) and keeps its plain text.
term::Error showStruct(term::Gui& g, term::View* v);
// Up and Down on the focused output panel scroll it by a line: its cursor
// is not shown, so moving only the cursor would show nothing.
term::Error viewDown(term::Gui& g, term::View* v);
term::Error viewUp(term::Gui& g, term::View* v);
// Copies the last preview to the clipboard and confirms with a box; when
// the copy fails, the box and an error line say so and why.
term::Error enterClipboard(term::Gui& g, term::View* v);
// Opens the project's web page; always no error.
term::Error about(term::Gui& g, term::View* v);
// Hands an address to the system's default handler (not waited for).
void openURL(const std::string& address);

// A message box from column q + 5 to q + 35 at row 10 (q from the terminal
// width now) with the text, red when `red`, and one OK button; Enter or a
// click on OK closes it and then runs `then` (when given).
void showBox(term::Gui& g, const std::string& text, bool red,
             std::function<void(term::Gui&, term::View*)> then = nullptr);

// ---- settings form -----------------------------------------------------------

// Enter or a click on Set: opens the form (or refocuses the open one).
term::Error enterSet(term::Gui& g, term::View* v);
// Save: stores the entries through the setters and writes config.yml; a
// port that does not parse or a file that cannot be written leaves the
// configuration record as it was.
term::Error buttonSave(term::Gui& g, term::View* v);
// Cancel, Esc, Ctrl+Q: menu button focused, the form closed if open.
term::Error buttonCancel(term::Gui& g, term::View* v);

// True when the text holds at least one byte.
bool requireValidator(const std::string& text);
// "mysql", "sqlite", "mssql".
std::vector<std::string> getDBTypeList();
// Option text of a database kind (anything but 1 and 2 is "mysql").
std::string GetDBTypeStr(std::int64_t type);
// Database kind of an option text (anything unknown is 0).
std::int64_t GetDBTypeID(const std::string& text);
// True for exactly "true" or " 是".
bool getBool(const std::string& text);
// A signed decimal integer (optional sign, digits, 64-bit range); false for
// anything else.
bool parsePort(const std::string& text, std::int64_t* port);

}  // namespace mg::dlg
