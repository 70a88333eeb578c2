#include "data/view/driver/driver.h"

#include "data/config/config.h"
#include "data/dlg/dlg.h"
#include "data/view/driver/runprog.h"
#include "data/view/model/gen.h"
#include "data/view/model/genmysql/genmysql.h"
#include "data/view/model/gensqlite/gensqlite.h"
#include "shared/errors/stopsignal.h"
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
  // A stop signal ends the run at any moment, no hidden file of the writes
  // left; a formatter at work is first given its second (RunCapture).
  const stopsignal::EndOnStop stop;
  RunReport report;
  report.line = [](const std::string& text) { logsink::Info(text); };
  report.warning = [](const std::string& text) { logsink::ErrorString(text); };
  report.formatters = {kGoImports, kGoFmt};
  const RunResult result = Run(report);
  // A schema that could not be read, a file that could not be written or a
  // formatter that failed ends with its line and status 2.
  if (result.status != RunStatus::ReadFailed && result.status != RunStatus::WriteFailed &&
      result.status != RunStatus::FormatFailed) {
    return 0;
  }
  logsink::Error(result.failure);
  return 2;
}

RunResult Run(const RunReport& report) {
  model::IModel* reader = readerFor(config::GetDBInfo().Type);
  if (reader == nullptr) {
    logsink::Error("modeldb not fund : please check db_info.type (0:mysql , 1:sqlite , 2:mssql) ");
    return {RunStatus::NoReader, std::nullopt, "", ""};
  }
  std::optional<model::DBInfo> schema = reader->GenModel();
  if (!schema) {
    // The previous output stays as it was: an empty model written over it
    // would wipe the user's files after a mistyped password or path.
    return {RunStatus::ReadFailed, std::nullopt, kReadFailed, reader->Failure()};
  }
  model::GenerateResult result = model::Generate(std::move(*schema));
  const auto& warn = report.warning ? report.warning : report.line;
  for (const std::string& warning : result.m.Warnings()) warn(report.lead + warning);
  // Every file is complete before any old one is replaced, and none is
  // formatted unless all are: a full disk or a read-only folder leaves the
  // last run's files as they were instead of cutting them off.
  std::vector<tools::NewFile> files;
  for (const auto& file : result.out) {
    // Joined as they are: an output directory ending in "/" gives "//".
    files.push_back({config::GetOutDir() + "/" + file.FileName, file.FileCtx + "\r\n"});
  }
  if (const auto failure = tools::ReplaceFiles(files)) {
    return {RunStatus::WriteFailed, std::nullopt,
            failure->Text() + (failure->replaced == 0 ? kNothingWritten : kPartlyWritten), ""};
  }
  if (!report.opening.empty()) report.line(report.opening);
  for (const auto& file : files) {
    for (const auto& formatter : report.formatters) {
      report.line(report.lead + formatter.heading);
      // A stop while it works ends the run once the file is whole again:
      // formatted, or as it was written here. Where it cannot be written
      // again (a full disk, the folder gone), a line says the file is left
      // as the formatter left it; in the interface it is held until the
      // terminal is given back.
      const Capture ran = RunCapture(formatter.program, {"-l", "-w", file.path}, [&] {
        if (const auto failure = tools::ReplaceFiles({file})) {
          logsink::Error(formatter.program + " " + file.path + kNotRewritten + failure->Text());
        }
      });
      report.line(report.lead + ran.output);
      // A formatter rewrites the file in place: one that failed may have
      // left it cut short; the failure line names it and none runs after it.
      if (ran.failure) {
        return {RunStatus::FormatFailed, std::move(result),
                formatter.program + " " + file.path + ": " + ran.failure.Message(), ""};
      }
    }
  }
  if (!report.closing.empty()) report.line(report.closing);
  return {RunStatus::Written, std::move(result), "", ""};
}

}  // namespace mg::driver
