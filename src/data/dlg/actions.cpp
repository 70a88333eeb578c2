// The actions behind the main window's bindings: the Run action, the list of
// record types with its selection moves, the coloured preview, the copy to
// the clipboard with its confirmation box, and About.
#include <algorithm>

#include "buildinfo.h"
#include "data/dlg/dlg.h"
#include "data/dlg/extprog.h"
#include "data/view/driver/driver.h"
#include "data/view/model/gen.h"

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
  report.failure = report.line;
  report.lead = " ";
  report.formatters = {driver::kGoImports};
  report.opening = "\n \x1b[32;7m 开 始 : begin \x1b[0m\n";
  report.closing = "\x1b[32;7m 所 有 已 完 成 :  ALL completed!! \x1b[0m\n";
  driver::RunResult result = driver::Run(report);
  // No reader for the database kind, or a schema that could not be read:
  // nothing was written, and the list keeps the previous record types.
  if (!result.generated) return;

  State().gPkg = result.generated->m.GetPackage();
  (void)buildList(g, v);
}

// ---- list and preview --------------------------------------------------------

Error buildList(Gui& g, View*) {
  View* list = g.GetView("list").first;
  if (!list) return Error();
  list->Clear();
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
  // Emptying the panel keeps its scroll position; after a long run that
  // would leave the preview out of sight, so it starts at its first line.
  if (View* panel = g.GetView("view").first) (void)panel->SetOrigin(0, 0);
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
  // A failed copy is not reported: the box confirms in every case.
  (void)WriteClipboard(State().copyInfo);
  g.mouse = true;
  showBox(g, "copy success \n 已 复 制 到 剪 切 板 ", true);
  return Error();
}

Error about(Gui&, View*) {
  openURL(build::kHomeURL);
  return Error();
}

void openURL(const std::string& address) { (void)OpenAddress(address); }

}  // namespace mg::dlg
