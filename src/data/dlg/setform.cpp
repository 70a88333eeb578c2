// The settings form: seventeen settings of the configuration record (six
// text inputs, eleven selects) and Save, Cancel and About. Save stores the
// entries through the setters and writes config.yml; a Save that fails
// (a bad port, a file that cannot be written) leaves the record as it was.
#include <charconv>

#include "data/config/config.h"
#include "data/dlg/dlg.h"
#include "shared/tools/tools.h"

namespace mg::dlg {
namespace {

using term::Error;
using term::Gui;
using term::View;

// U+662F after one blank: the Chinese text of message "true".
constexpr const char* kChineseTrue = " \xE6\x98\xAF";

// The two options of a yes/no select and the text that shows a value.
std::vector<std::string> yesNo() { return {SLocalize("true"), SLocalize("false")}; }
std::string yesNoText(bool value) { return SLocalize(tools::AsString(value)); }

// A button of the form that Enter and a click both run.
void addButton(widgets::Form& form, const std::string& id, term::Handler handler) {
  form.AddButton(id, SLocalize(id), handler)->AddHandler(term::KeyMouseLeft, handler);
}

// Gives the focus back to the open form's item that was active last.
void refocusForm() {
  if (auto& form = State().form) form->SetCurrentItem(form->GetCurrentItem());
}

}  // namespace

bool requireValidator(const std::string& text) { return !text.empty(); }

std::vector<std::string> getDBTypeList() { return {"mysql", "sqlite", "mssql"}; }

std::string GetDBTypeStr(std::int64_t type) {
  switch (type) {
    case 1: return "sqlite";
    case 2: return "mssql";
    default: return "mysql";
  }
}

std::int64_t GetDBTypeID(const std::string& text) {
  if (text == "mssql") return 2;
  if (text == "sqlite") return 1;
  return 0;
}

bool getBool(const std::string& text) { return text == "true" || text == kChineseTrue; }

bool parsePort(const std::string& text, std::int64_t* port) {
  std::string_view digits = text;
  // from_chars takes a leading '-' but no '+'; a '+' may not be followed by
  // another sign.
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') return false;
  }
  if (digits.empty()) return false;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  *port = value;
  return true;
}

Error enterSet(Gui& g, View*) {
  DialogState& st = State();
  // One form at a time: a second request returns to the open one, keeping
  // what the user has entered there.
  if (st.form) {
    refocusForm();
    return Error();
  }
  const int maxX = g.Size().x;
  (void)setlog(g, "");
  const std::int64_t x0 = division(maxX, uiPart[0]) + 2;
  st.form = widgets::NewForm(g, "set_ui", "Sign Up", x0, 2, 0, 0);
  widgets::Form& form = *st.form;

  const config::DBInfo db = config::GetDBInfo();
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {"out_dir", config::GetOutDir()},  {"db_host", db.Host},     {"db_port", tools::AsString(db.Port)},
      {"db_usename", db.Username},       {"db_pwd", db.Password},  {"db_name", db.Database},
  };
  for (const auto& [id, value] : inputs) {
    auto in = form.AddInputField(id, SLocalize(id), formPart[0], formPart[1]);
    in->SetText(value);
    if (id == "db_pwd") in->SetMask().SetMaskKeybinding(term::KeyCtrlA);
    in->AddValidate("required input", requireValidator);
  }

  struct SelectItem {
    std::string id;
    std::vector<std::string> options;
    std::string value;
  };
  const std::vector<SelectItem> selects = {
      {"db_type", getDBTypeList(), GetDBTypeStr(db.Type)},
      {"is_dev", yesNo(), yesNoText(config::GetIsDev())},
      {"is_simple", yesNo(), yesNoText(config::GetSimple())},
      {"is_out_sql", yesNo(), yesNoText(config::GetIsOutSQL())},
      {"is_out_func", yesNo(), yesNoText(config::GetIsOutFunc())},
      {"is_foreign_key", yesNo(), yesNoText(config::GetIsForeignKey())},
      {"is_gui", yesNo(), yesNoText(config::GetIsGUI())},
      {"is_table_name", yesNo(), yesNoText(config::GetIsTableName())},
      {"url_tag", {"json", "url"}, tools::AsString(config::GetURLTag())},
      {"db_tag", {"gorm", "db"}, config::GetDBTag()},
      {"language", {config::kLanguageEnglish, config::kLanguageChinese}, config::GetLG()},
  };
  for (const auto& item : selects) {
    auto sel = form.AddSelect(item.id, SLocalize(item.id), formPart[0], formPart[2]);
    sel->AddOptions(item.options);
    sel->SetSelected(item.value);
  }

  addButton(form, "save", buttonSave);
  addButton(form, "cancel", buttonCancel);
  addButton(form, "about", about);

  form.Draw();
  return Error();
}

Error buttonSave(Gui& g, View*) {
  DialogState& st = State();
  if (!st.form) return Error();
  const std::map<std::string, std::string> texts = st.form->GetFieldTexts();
  auto text = [&](const std::string& id) {
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  };

  // A new connection record: nothing of the old one carries over. The port
  // is checked before anything is stored, so a refused Save changes nothing.
  config::DBInfo db{.Host = text("db_host"), .Port = 0, .Username = "", .Password = "", .Database = "", .Type = 0};
  if (!parsePort(text("db_port"), &db.Port)) {
    showBox(g, "port error", true, [](Gui&, View*) { refocusForm(); });
    return Error();
  }
  db.Username = text("db_usename");
  db.Password = text("db_pwd");
  db.Database = text("db_name");

  const std::map<std::string, std::string> choices = st.form->GetSelectedOpts();
  auto choice = [&](const std::string& id) {
    auto it = choices.find(id);
    return it == choices.end() ? std::string() : it->second;
  };
  db.Type = GetDBTypeID(choice("db_type"));

  // The record as it was, put back when config.yml cannot be written: the
  // entries reach the record only with a Save that succeeds.
  const config::Config before = config::Raw();
  config::SetOutDir(text("out_dir"));
  config::SetDBInfo(db);

  config::SetIsDev(getBool(choice("is_dev")));
  config::SetSimple(getBool(choice("is_simple")));
  config::SetIsOutSQL(getBool(choice("is_out_sql")));
  config::SetIsOutFunc(getBool(choice("is_out_func")));
  config::SetForeignKey(getBool(choice("is_foreign_key")));
  config::SetIsGUI(getBool(choice("is_gui")));
  config::SetIsTableName(getBool(choice("is_table_name")));
  config::SetURLTag(choice("url_tag"));
  config::SetDBTag(choice("db_tag"));
  config::SetLG(choice("language"));

  // A file that cannot be written is reported like a bad port: the red box,
  // then back to the form, whose entries are kept there (not in the record).
  if (const errors::Error err = config::SaveToFile()) {
    config::Raw() = before;
    showBox(g, err.Message(), true, [](Gui&, View*) { refocusForm(); });
    return Error();
  }
  showBox(g, "save success", false, [](Gui& g, View* v) { (void)buttonCancel(g, v); });
  return Error();
}

Error buttonCancel(Gui& g, View* v) {
  menuFocusButton(g);
  DialogState& st = State();
  if (!st.form) return Error();
  std::shared_ptr<widgets::Form> form = std::move(st.form);
  st.form.reset();
  return form->Close(g, v);
}

}  // namespace mg::dlg
