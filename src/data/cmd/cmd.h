#pragma once
// The entry point: the ordered start-up, then the top-level command.
namespace mg::cmd {

// The program's start-up, in order (before any argument is read):
// colour decision, logger, utilities, configuration with config.yml and the
// development flag, type tables, name-case tables, comment-tag patterns,
// message catalogue, interface message tables and language, command flags.
void Startup();

// Runs the top-level command with the process's arguments (all but the
// program's name); returns the exit status: 0, 1 after a flag that cannot be
// parsed or an empty host, 2 when the schema could not be read.
int Execute(int argc, char** argv);

// Runs the program; returns the process exit status. Every fatal stop and
// every other exception ends here after the closers ran: status 2, or 128 +
// the signal's number after a stop signal in the interface.
int Main(int argc, char** argv);

}  // namespace mg::cmd
