/*
 * Redirects a descriptor into a fresh temporary file with dup2, keeping a duplicate of the
 * original so that restore can put it back; Take or the destructor restores it, and the file is
 * unlinked at destruction.
 */
#include "support/capture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "support/files.h"

namespace mg::testsupport {

CaptureFd::CaptureFd(int fd) : fd_(fd) {
  std::fflush(nullptr);
  std::string pattern = (std::filesystem::temp_directory_path() / "mgcapture.XXXXXX").string();
  file_ = ::mkstemp(pattern.data());
  if (file_ < 0) throw std::runtime_error("mkstemp failed for " + pattern);
  name_ = pattern;
  saved_ = ::dup(fd_);
  ::dup2(file_, fd_);
}

CaptureFd::~CaptureFd() {
  restore();
  ::unlink(name_.c_str());
}

std::string CaptureFd::Take() {
  restore();
  return ReadFile(name_);
}

void CaptureFd::restore() {
  // Restoring a second time, as Take followed by the destructor does, returns here and changes
  // nothing.
  if (saved_ < 0) return;
  std::fflush(nullptr);
  ::dup2(saved_, fd_);
  ::close(saved_);
  ::close(file_);
  saved_ = -1;
}

}  // namespace mg::testsupport
