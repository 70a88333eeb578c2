/*
 * Makes tmpfs and read-only bind mounts inside a private mount namespace, which is entered once
 * per process through a function-local static. Each ScopedMount lazily detaches its folder when
 * destroyed; a moved-from one holds an empty path and unmounts nothing.
 */
#include "support/mounts.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace mg::testsupport {
namespace {

void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// Once per process: a mount namespace of its own whose mounts do not
// propagate back to the system's.
void ownNamespace() {
  static const bool entered = [] {
    if (::unshare(CLONE_NEWNS) != 0) fail("unshare(CLONE_NEWNS)");
    // Without marking every mount private, mounts made here could propagate back into the
    // namespace they were copied from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail("mount --make-rprivate /");
    return true;
  }();
  (void)entered;
}

}  // namespace

void OwnMountNamespace() { ownNamespace(); }

ScopedMount ScopedMount::Tmpfs(const std::string& where, std::size_t bytes) {
  ownNamespace();
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    fail("mount tmpfs on " + where);
  }
  return ScopedMount(where);
}

ScopedMount ScopedMount::ReadOnly(const std::string& where) {
  ownNamespace();
  if (::mount(where.c_str(), where.c_str(), nullptr, MS_BIND, nullptr) != 0) fail("mount --bind " + where);
  // Made before the remount so that, if the remount throws, its destructor takes the bind mount
  // down again.
  ScopedMount mounted(where);
  // A bind mount becomes read-only only through this second, remount call.
  if (::mount(nullptr, where.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    fail("mount -o remount,ro " + where);
  }
  return mounted;
}

ScopedMount::~ScopedMount() {
  if (!where_.empty()) ::umount2(where_.c_str(), MNT_DETACH);
}

}  // namespace mg::testsupport
