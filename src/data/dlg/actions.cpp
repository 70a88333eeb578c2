// The actions behind the main window's bindings: the Run action, the list of
// record types with its selection moves, the coloured preview, the copy to
// the clipboard with its confirmation box, and About.
#include <algorithm>

#include "buildinfo.h"
#include "data/dlg/dlg.h"
#include "data/dlg/extprog.h"
#include "data/view/driver/driver.h"
#include "data/view/model/gen.h"
#include "platform/term/text.h"
#include "shared/logsink/console.h"
#include "shared/logsink/logsink.h"

namespace mg::dlg {
namespace {

using term::Error;
using term::Gui;
using term::View;

// The list panel: the view the event came with, else the one by name.
View* listView(Gui& g, View* v) {
  if (v && v->Name() == "list") return v;
  return g.GetView("list").first;
}

// Columns of text in a box of showBox: its 30 columns less the text
// area's place one cell inside each edge.
constexpr int kBoxTextWidth = 27;

// The text in lines of at most `width` cells, broken at the last blank
// that fits (the blank dropped; a word longer than a line is cut), each
// line ended by LF. A message box grows by a row for every LF, so a text
// of any length shows whole.
std::string wrapForBox(const std::string& text, int width) {
  std::string out;
  std::u32string line;
  int cells = 0;
  auto endLine = [&] {
    out += term::Utf8Encode(line) + "\n";
    line.clear();
    cells = 0;
  };
  for (char32_t ch : term::Utf8Decode(text)) {
    if (ch == U'\n') {
      endLine();
      continue;
    }
    const int w = term::CellWidth(ch);
    if (cells + w > width) {
      if (ch == U' ') {
        endLine();
        continue;
      }
      const std::size_t blank = line.find_last_of(U' ');
      std::u32string rest;
      if (blank != std::u32string::npos && blank > 0) {
        rest = line.substr(blank + 1);
        line.resize(blank);
      }
      endLine();
      line = rest;
      for (char32_t r : rest) cells += term::CellWidth(r);
    }
    line.push_back(ch);
    cells += w;
  }
  if (!line.empty()) endLine();
  return out;
}

}  // namespace

// ---- Run ---------------------------------------------------------------------

Error enterRun(Gui& g, View* v) {
  generate(g, v);
  return Error();
}

void generate(Gui& g, View* v) {
  (void)setlog(g, "run .... ing");
  driver::RunReport report;
  report.line = [&g](const std::string& text) { (void)addlog(g, text); };
  report.lead = " ";
  report.formatters = {driver::kGoImports};
  report.opening = "\n \x1b[32;7m 开 始 : begin \x1b[0m\n";
  report.closing = "\x1b[32;7m 所 有 已 完 成 :  ALL completed!! \x1b[0m\n";
  driver::RunResult result = driver::Run(report);
  // Only a Run that wrote its files replaces the list: every other end
  // keeps the record types of the last one.
  switch (result.status) {
    case driver::RunStatus::Written: break;
    case driver::RunStatus::NoReader: return;
    case driver::RunStatus::ReadFailed:
      // The reader's own words say why (its log line is held until the
      // interface closes); they come from the database, so made visible.
      if (!result.readerReason.empty()) (void)addlog(g, console::Visible(result.readerReason));
      (void)addlog(g, result.failure);
      return;
    case driver::RunStatus::WriteFailed:
      // Shown here and filed like every error line; the path comes from the
      // configuration and the database's names.
      (void)addlog(g, console::Visible(result.failure));
      logsink::Error(result.failure);
      return;
    case driver::RunStatus::FormatFailed:
      // The files are in place: shown and filed as above, and listed below.
      (void)addlog(g, console::Visible(result.failure));
      logsink::Error(result.failure);
      break;
  }

  State().gPkg = result.generated->m.GetPackage();
  (void)buildList(g, v);
}

// ---- list and preview --------------------------------------------------------

Error buildList(Gui& g, View*) {
  View* list = g.GetView("list").first;
  if (!list) return Error();
  list->Clear();
  // Each Run's list shows from its first record type, which is selected: a
  // position kept from a longer list could lie past the new one's end.
  (void)list->SetOrigin(0, 0);
  (void)list->SetCursor(0, 0);
  for (const auto& st : State().gPkg.Structs) list->Write(st.Name + "\n");
  return Error();
}

Error listDown(Gui& g, View* v) {
  View* list = listView(g, v);
  if (!list) return Error();
  const term::Point cur = list->Cursor();
  const term::Point org = list->Origin();
  const auto count = static_cast<std::int64_t>(State().gPkg.Structs.size());
  if (org.y + cur.y >= count - 1) return Error();
  if (list->SetCursor(cur.x, cur.y + 1)) (void)list->SetOrigin(org.x, org.y + 1);
  return Error();
}

Error listUp(Gui& g, View* v) {
  View* list = listView(g, v);
  if (!list) return Error();
  const term::Point cur = list->Cursor();
  const term::Point org = list->Origin();
  if (list->SetCursor(cur.x, cur.y - 1) && org.y > 0) (void)list->SetOrigin(org.x, org.y - 1);
  return Error();
}

Error viewDown(Gui&, View* v) {
  if (v) v->MoveRows(1);
  return Error();
}

Error viewUp(Gui&, View* v) {
  if (v) v->MoveRows(-1);
  return Error();
}

Error showStruct(Gui& g, View* v) {
  std::string name;
  if (View* list = listView(g, v)) name = list->Line(list->Origin().y + list->Cursor().y).first;

  std::vector<std::string> colored, plain;
  const auto& structs = State().gPkg.Structs;
  auto it = std::find_if(structs.begin(), structs.end(), [&](const auto& st) { return st.Name == name; });
  if (it != structs.end()) {
    colored = it->GeneratesColor();
    plain = it->Generates();
  }

  (void)setlog(g, "\n\n\n");
  // A preview is read from its first line down: the panel stops following
  // its newest line (the next text written by setlog follows again) and
  // starts at the top, where the arrow and page keys move from.
  if (View* panel = g.GetView("view").first) {
    panel->autoscroll = false;
    (void)panel->SetOrigin(0, 0);
    (void)panel->SetCursor(0, 0);
  }
  for (const auto& line : colored) (void)addlog(g, line);

  std::string text;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i) text += "\n";
    text += plain[i];
  }
  State().copyInfo = std::move(text);
  return Error();
}

// ---- clipboard and about -----------------------------------------------------

void showBox(Gui& g, const std::string& text, bool red, std::function<void(Gui&, View*)> then) {
  const std::int64_t q = division(g.Size().x, uiPart[0]);
  auto box = widgets::NewModal(g, q + 5, 10, q + 35);
  if (red) box->SetTextColor(term::ColorRed);
  box->SetText(text);
  // The state keeps the box while it is shown; its button's handler only
  // refers to it, so nothing owns itself.
  std::weak_ptr<widgets::Modal> weak = box;
  term::Handler ok = [weak, then](Gui& g, View* v) {
    if (auto shown = weak.lock()) {
      shown->Close();
      std::erase(State().boxes, shown);
      if (then) then(g, v);
    }
    return Error();
  };
  box->AddButton("ok", "OK", term::KeyEnter, ok)->AddHandler(term::KeyMouseLeft, ok);
  State().boxes.push_back(box);
  box->Draw();
}

Error enterClipboard(Gui& g, View*) {
  const errors::Error err = WriteClipboard(State().copyInfo);
  g.mouse = true;
  if (err) {
    // The same box says that nothing was copied and why; the log keeps the
    // line (held until the interface has closed).
    logsink::Error("copy to the clipboard failed: " + err.Message());
    showBox(g, wrapForBox(SLocalize("copy_failed") + " \n " + err.Message(), kBoxTextWidth), true);
    return Error();
  }
  showBox(g, "copy success \n 已 复 制 到 剪 切 板 ", true);
  return Error();
}

Error about(Gui&, View*) {
  openURL(build::kHomeURL);
  return Error();
}

void openURL(const std::string& address) { (void)OpenAddress(address); }

}  // namespace mg::dlg
