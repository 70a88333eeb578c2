#pragma once
// The run driver: the mode switch between the terminal interface and the
// plain run, and the plain run itself (read, generate, write, format).
#include <string>

namespace mg::driver {

// The mode switch: the terminal interface when is_gui is on, else the plain
// run. Returns the process exit status.
int Execute();

// The plain run: picks the schema reader by the configured database kind,
// reads the schema, generates the output files, writes each one into the
// output directory and runs goimports and gofmt over it, logging their
// output. An unsupported database kind logs one error and writes nothing.
void showCmd();

// Writes one output file and runs both formatters over it, logging the two
// headings and what each formatter printed.
void WriteAndFormat(const std::string& path, const std::string& text);

}  // namespace mg::driver
