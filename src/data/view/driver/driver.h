#pragma once
// The run driver: the mode switch between the terminal interface and the
// plain run, and the run that both of them perform (read, generate, write,
// format), which differs between them only in where its lines go and which
// formatters it starts.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/view/model/gen.h"

namespace mg::driver {

// An external source formatter: the program, started with "-l", "-w" and the
// file's path, and the heading written before what it printed.
struct Formatter {
  std::string program;
  std::string heading;
};
inline const Formatter kGoImports{"goimports", "formatting differs from goimport's:"};
inline const Formatter kGoFmt{"gofmt", "formatting differs from gofmt's:"};

// The line after a run whose schema could not be read.
inline constexpr const char* kReadFailed = "could not read the database schema: nothing was written";

// Where a run reports and what it starts.
struct RunReport {
  std::function<void(const std::string&)> line;     // receives each progress line
  std::function<void(const std::string&)> failure;  // receives kReadFailed
  std::string lead;                              // in front of each heading and each output
  std::vector<Formatter> formatters;             // started in this order over each file
  std::string opening;                           // a line before the files ("" for none)
  std::string closing;                           // a line after them ("" for none)
  // Receives each warning of the generator, with `lead` in front, before
  // any file is written; when unset, `line` receives them.
  std::function<void(const std::string&)> warning;
};

// How a run ended.
enum class RunStatus {
  Written,     // the schema was read and the files written and formatted
  NoReader,    // the database kind has no reader: nothing read or written
  ReadFailed,  // the schema could not be read: nothing written
};

struct RunResult {
  RunStatus status = RunStatus::Written;
  std::optional<model::GenerateResult> generated;  // set when Written
};

// The mode switch: the terminal interface when is_gui is on, else the plain
// run. Returns the process exit status.
int Execute();

// The plain run: Run with information lines of the log facade (generator
// warnings as its error lines, not filed), goimports and then gofmt over
// each file, the failure line as an error line. Returns the exit status: 2
// when the schema could not be read, else 0.
int showCmd();

// Picks the schema reader by the configured database kind, reads the schema
// and generates the output files; then for each file in order: writes it
// into the output directory (GetOutDir, "/", the file name, joined as they
// are) and starts each formatter over it, reporting the heading and what the
// formatter printed. An unsupported database kind logs one error; a schema
// that could not be read reports kReadFailed through `failure`. Neither
// writes or starts anything.
RunResult Run(const RunReport& report);

}  // namespace mg::driver
