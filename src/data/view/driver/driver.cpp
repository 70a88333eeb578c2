#include "data/view/driver/driver.h"

#include <cstdio>

#include "data/config/config.h"
#include "data/dlg/dlg.h"
#include "data/view/driver/runprog.h"
#include "data/view/model/gen.h"
#include "data/view/model/genmysql/genmysql.h"
#include "data/view/model/gensqlite/gensqlite.h"
#include "shared/logsink/logsink.h"
#include "shared/tools/tools.h"

namespace mg::driver {
namespace {

// The schema reader of a database kind, or nullptr when there is none.
model::IModel* readerFor(int64_t type) {
  switch (type) {
    case 0: return &genmysql::MySQLModel;
    case 1: return &gensqlite::SQLiteModel;
    default: return nullptr;
  }
}

}  // namespace

int Execute() {
  if (config::GetIsGUI()) {
    // The terminal interface runs until the user leaves it with Ctrl+C.
    dlg::WinMain();
    return 0;
  }
  showCmd();
  return 0;
}

void WriteAndFormat(const std::string& path, const std::string& text) {
  tools::WriteFile(path, {text}, true);
  logsink::Info("formatting differs from goimport's:");
  logsink::Info(RunCapture("goimports", {"-l", "-w", path}));
  logsink::Info("formatting differs from gofmt's:");
  logsink::Info(RunCapture("gofmt", {"-l", "-w", path}));
}

void showCmd() {
  model::IModel* reader = readerFor(config::GetDBInfo().Type);
  if (reader == nullptr) {
    logsink::Error("modeldb not fund : please check db_info.type (0:mysql , 1:sqlite , 2:mssql) ");
    return;
  }
  model::DBInfo info = reader->GenModel();
  model::GenerateResult result = model::Generate(std::move(info));
  for (const auto& file : result.out) {
    // Joined as they are: an output directory ending in "/" gives "//".
    WriteAndFormat(config::GetOutDir() + "/" + file.FileName, file.FileCtx);
  }
}

}  // namespace mg::driver
