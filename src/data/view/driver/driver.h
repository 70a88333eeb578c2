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
// The end of the line after a run whose files could not all be written: the
// old files are as they were.
inline constexpr const char* kNothingWritten = ": nothing was written";
// The same when a rename failed part-way: the files before it in the list
// are complete new files, it and the rest are the old ones.
inline constexpr const char* kPartlyWritten = ": only the files before it were written";

// The middle of the line after a stop that came while a formatter rewrote
// its file, when the file could not be written again: "<formatter> <path>",
// this, then the step, the path and the system's reason.
inline constexpr const char* kNotRewritten =
    ": stopped while it rewrote the file, which could not be written again and may be cut short: ";

// Where a run reports and what it starts.
struct RunReport {
  std::function<void(const std::string&)> line;  // receives each progress line
  std::string lead;                           // in front of each heading and each output
  std::vector<Formatter> formatters;          // started in this order over each file
  std::string opening;                        // a line before the files ("" for none)
  std::string closing;                        // a line after them ("" for none)
  // Receives each warning of the generator, with `lead` in front, before
  // any file is written; when unset, `line` receives them.
  std::function<void(const std::string&)> warning;
};

// How a run ended.
enum class RunStatus {
  Written,      // the schema was read and the files written and formatted
  NoReader,     // the database kind has no reader: nothing read or written
  ReadFailed,   // the schema could not be read: nothing written
  WriteFailed,  // a file could not be written: the old files kept, nothing formatted
  // Every file was written; a formatter that started ended with a non-zero
  // status or by a signal: its file is as it left it, none ran after it.
  FormatFailed,
};

struct RunResult {
  RunStatus status = RunStatus::Written;
  std::optional<model::GenerateResult> generated;  // set when Written or FormatFailed
  // ReadFailed: kReadFailed; WriteFailed: the step, the path and the
  // system's reason, then kNothingWritten or kPartlyWritten; FormatFailed:
  // the formatter, the path and why (Capture::failure): "goimports
  // ./model/shop.go: exited with status 2: …". The caller reports it.
  std::string failure;
  // ReadFailed: the reader's own reason in the database layer's words ("" when
  // none): "unable to open database file", "Error 1045 (28000): Access denied …".
  std::string readerReason;
};

// The mode switch: the terminal interface when is_gui is on, else the plain
// run. Returns the process exit status.
int Execute();

// The plain run: Run with information lines of the log facade (generator
// warnings as its error lines, not filed), goimports and then gofmt over
// each file, the failure line as an error line. Returns the exit status: 2
// when the schema could not be read, a file could not be written or a
// formatter failed, else 0. A stop signal ends it with 128 + the signal's
// number (stopsignal::EndOnStop): at once, or once the formatter at work
// has finished its file or it has been written again (RunCapture).
int showCmd();

// Picks the schema reader by the configured database kind, reads the schema
// and generates the output files; writes them all into the output directory
// (GetOutDir, "/", the file name, joined as they are) whole or not at all
// (tools::ReplaceFiles); then for each file in order starts each formatter
// over it, reporting the heading and what the formatter printed. An
// unsupported database kind logs one error; a schema that could not be read
// or a file that could not be written ends with the failure line in the
// result. None of them writes, keeps a hidden file or starts anything. A
// formatter that fails ends the run with its failure line, once all files
// are in place (a formatter that cannot be started is not a failure). A
// stop signal while a formatter works ends the program once that file is
// formatted or written again as it was first written (RunCapture); the
// files after it stay as written.
RunResult Run(const RunReport& report);

}  // namespace mg::driver
