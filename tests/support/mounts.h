#pragma once
// Hard places for the tests, built for real: a small tmpfs that fills up and
// a folder mounted read-only. The test process first moves into a mount
// namespace of its own (private propagation), so its mounts are seen only by
// it and the programs it starts, and none outlives it; each mount is also
// taken down when its value ends.
#include <cstddef>
#include <string>
#include <utility>

namespace mg::testsupport {

// Moves the test process into its mount namespace now (the mounts below do
// so themselves): a program it starts afterwards sees the mounts it makes
// later; one started before would not.
void OwnMountNamespace();

class ScopedMount {
 public:
  // A tmpfs of `bytes` (whole pages) over the folder `where`.
  static ScopedMount Tmpfs(const std::string& where, std::size_t bytes);
  // The folder `where` mounted over itself, read-only: what it holds stays
  // readable, nothing in it can be made, changed or removed.
  static ScopedMount ReadOnly(const std::string& where);

  ~ScopedMount();
  ScopedMount(ScopedMount&& other) noexcept : where_(std::move(other.where_)) { other.where_.clear(); }
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  ScopedMount& operator=(ScopedMount&&) = delete;

 private:
  explicit ScopedMount(std::string where) : where_(std::move(where)) {}
  std::string where_;
};

}  // namespace mg::testsupport
