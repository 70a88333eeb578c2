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
// parsed or an empty host.
int Execute(int argc, char** argv);

// Runs the program; returns the process exit status. Every fatal stop ends
// here with status 2 after the closers ran.
int Main(int argc, char** argv);

}  // namespace mg::cmd
