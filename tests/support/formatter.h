#pragma once
// A stand-in formatter for the tests of a stop while the formatters run: a
// shell script that rewrites its file in place as goimports does (Go's
// os.WriteFile: the file cut to nothing, then the new text). gofmt first
// writes a backup copy beside the file (name.go.<digits>), then rewrites the
// file the same way and removes the copy: its file is cut for the same
// moment.
#include <sys/types.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"

namespace mg::testsupport {

// What the stand-in puts after the text when it finishes its file.
inline constexpr const char* kFormattedMark = "// formatted\n";

// The script's lines after its "#!/bin/sh" line. Started as the formatters
// are ("-l", "-w", the file), it keeps the text it was given in
// "<itself>.text", cuts the file to nothing, starts a helper process (a
// long sleep) and writes its own process number and the helper's to
// "<itself>.pids" (whole, by a rename): the file is cut from then on. Then
// it hangs; or, unless `hangs`, it waits until "<itself>.go" exists, writes
// the text back with kFormattedMark after it, ends its helper and exits 0.
inline std::string CuttingFormatter(bool hangs) {
  std::string script =
      "PATH=/usr/bin:/bin\ncp \"$3\" \"$0.text\"\n: >\"$3\"\nsleep 600 &\n"
      "echo \"$$ $!\" >\"$0.pids.new\"\nmv \"$0.pids.new\" \"$0.pids\"\n";
  if (hangs) return script + "wait\n";
  return script + "while [ ! -e \"$0.go\" ]; do sleep 0.01; done\n{ cat \"$0.text\"; printf '" + kFormattedMark +
         "'; } >\"$3\"\nkill $!\n";
}

// The process numbers a CuttingFormatter wrote to its ".pids" file: its own
// and its helper's.
inline std::vector<pid_t> FormatterProcesses(const std::filesystem::path& pids) {
  std::istringstream in(ReadFile(pids));
  std::vector<pid_t> numbers;
  for (pid_t pid = 0; in >> pid;) numbers.push_back(pid);
  return numbers;
}

}  // namespace mg::testsupport
