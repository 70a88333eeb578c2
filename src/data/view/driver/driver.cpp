#include "data/view/driver/driver.h"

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
  return showCmd();
}

int showCmd() {
  RunReport report;
  report.line = [](const std::string& text) { logsink::Info(text); };
  report.failure = [](const std::string& text) { logsink::Error(text); };
  report.warning = [](const std::string& text) { logsink::ErrorString(text); };
  report.formatters = {kGoImports, kGoFmt};
  // A schema that could not be read ends like a stop that writes nothing.
  return Run(report).status == RunStatus::ReadFailed ? 2 : 0;
}

RunResult Run(const RunReport& report) {
  model::IModel* reader = readerFor(config::GetDBInfo().Type);
  if (reader == nullptr) {
    logsink::Error("modeldb not fund : please check db_info.type (0:mysql , 1:sqlite , 2:mssql) ");
    return {RunStatus::NoReader, std::nullopt};
  }
  std::optional<model::DBInfo> schema = reader->GenModel();
  if (!schema) {
    // The previous output stays as it was: an empty model written over it
    // would wipe the user's files after a mistyped password or path.
    report.failure(kReadFailed);
    return {RunStatus::ReadFailed, std::nullopt};
  }
  model::GenerateResult result = model::Generate(std::move(*schema));
  const auto& warn = report.warning ? report.warning : report.line;
  for (const std::string& warning : result.m.Warnings()) warn(report.lead + warning);
  if (!report.opening.empty()) report.line(report.opening);
  for (const auto& file : result.out) {
    // Joined as they are: an output directory ending in "/" gives "//".
    const std::string path = config::GetOutDir() + "/" + file.FileName;
    tools::WriteFile(path, {file.FileCtx}, true);
    for (const auto& formatter : report.formatters) {
      report.line(report.lead + formatter.heading);
      report.line(report.lead + RunCapture(formatter.program, {"-l", "-w", path}));
    }
  }
  if (!report.closing.empty()) report.line(report.closing);
  return {RunStatus::Written, std::move(result)};
}

}  // namespace mg::driver
