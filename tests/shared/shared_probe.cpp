// Runs the start-up steps of the shared services in their order, then the
// commands on its command line, one per argument pair:
//   debug TEXT | info TEXT | error TEXT | errorstring TEXT | saveerror CATEGORY:TEXT
//   save -   (writes config.yml)       dump -  (prints the record's YAML on stdout)
//   path -   (prints the config path)  lg -    (prints GetLG())
//   setoutdir TEXT                     writefile PATH:TEXT
//   panic TEXT                         fatal TEXT (ends the process)
//   fatalf TEXT  (Fatalf("stopped: {}", TEXT); ends the process)
//   closer TEXT  (registers a fatal-stop closer that prints TEXT on stdout)
#include <cstdio>
#include <string>

#include "data/config/config.h"
#include "data/config/dev.h"
#include "shared/errors/fatal.h"
#include "shared/logsink/logsink.h"
#include "shared/messagecatalog/messagecatalog.h"
#include "shared/namecase/namecase.h"
#include "shared/tools/tools.h"

namespace {
void print(const std::string& s) {
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fflush(stdout);
}

std::pair<std::string, std::string> splitColon(const std::string& s) {
  auto c = s.find(':');
  return {s.substr(0, c), c == std::string::npos ? "" : s.substr(c + 1)};
}
}  // namespace

int main(int argc, char** argv) {
  using namespace mg;
  logsink::InitColor();
  logsink::Init();
  tools::Init();
  config::Init();
  namecase::Init();
  msgcat::ReSet();

  for (int i = 1; i + 1 < argc; i += 2) {
    std::string cmd = argv[i], arg = argv[i + 1];
    if (cmd == "debug") logsink::Debug(arg);
    else if (cmd == "info") logsink::Info(arg);
    else if (cmd == "error") logsink::Error(errors::New(arg));
    else if (cmd == "errorstring") logsink::ErrorString(arg);
    else if (cmd == "saveerror") {
      auto [flag, text] = splitColon(arg);
      logsink::SaveError(text, flag);
    } else if (cmd == "save") {
      auto err = config::SaveToFile();
      if (err) print("save failed: " + err.Message() + "\n");
    } else if (cmd == "dump") print(config::ToYAML(config::Raw()));
    else if (cmd == "path") print(config::ConfigPath() + "\n");
    else if (cmd == "lg") print(config::GetLG() + "\n");
    else if (cmd == "setoutdir") config::SetOutDir(arg);
    else if (cmd == "panic") logsink::Get().Panic({arg});
    else if (cmd == "fatal") logsink::Fatal(arg);
    else if (cmd == "fatalf") logsink::Fatalf("stopped: {}", arg);
    else if (cmd == "closer") fatal::AddCloser([arg] { print(arg + "\n"); });
    else if (cmd == "writefile") {
      auto [path, text] = splitColon(arg);
      print(tools::WriteFile(path, {text}, true) ? "written\n" : "not written\n");
    } else {
      print("unknown command " + cmd + "\n");
      return 3;
    }
  }
  return 0;
}
