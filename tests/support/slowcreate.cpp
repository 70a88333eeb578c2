// A slow disk, for the tests of a stop during the writes: preloaded
// (LD_PRELOAD) into the program, it makes every creation of a hidden file
// (an open with O_CREAT and O_EXCL of a file named "." + name + "." + six
// characters) wait a minute once the file exists, as a creation on a slow or
// hung network disk does. The tests stop the program during that wait and
// expect it to end at once: a minute is far beyond their generous bounds
// (20 s), so a program that waits out the creation fails them even on a
// loaded machine, while one that ends at once never waits it out. Every
// other open goes straight through.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>
#include <time.h>

#include <cerrno>

namespace {

// The last element of the path looks like ".name.XXXXXX".
bool hiddenFile(const char* path) {
  const char* base = strrchr(path, '/');
  base = base ? base + 1 : path;
  const size_t n = strlen(base);
  return n >= 9 && base[0] == '.' && base[n - 7] == '.';
}

void slowly(int flags, const char* path, int fd) {
  if (fd < 0 || (flags & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL) || !hiddenFile(path)) return;
  const int saved = errno;
  timespec left{60, 0};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  errno = saved;
}

using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);

mode_t modeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, unsigned)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  static const auto real = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  const int fd = real(path, flags, mode);
  slowly(flags, path, fd);
  return fd;
}

// The same function on a 64-bit system.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int dir, const char* path, int flags, ...) {
  static const auto real = reinterpret_cast<OpenatFn>(dlsym(RTLD_NEXT, "openat"));
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  const int fd = real(dir, path, flags, mode);
  slowly(flags, path, fd);
  return fd;
}

}  // extern "C"
