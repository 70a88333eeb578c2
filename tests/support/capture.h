#pragma once
// Capture of what the code under test writes on a standard stream, at the
// file-descriptor level (so C stdio, iostreams and raw writes all count).
#include <string>

namespace mg::testsupport {

// Redirects a file descriptor (1 or 2) into a temporary file until Take().
class CaptureFd {
 public:
  explicit CaptureFd(int fd);
  ~CaptureFd();
  CaptureFd(const CaptureFd&) = delete;
  CaptureFd& operator=(const CaptureFd&) = delete;
  // Stops the capture and returns what was written.
  std::string Take();

 private:
  void restore();
  int fd_;
  int file_ = -1;
  int saved_ = -1;
  std::string name_;
};

}  // namespace mg::testsupport
