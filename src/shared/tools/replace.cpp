// The writer that replaces a set of files whole or not at all: every file is
// written to a hidden file beside the one it replaces, and the hidden files
// are renamed over the old ones only when all of them are complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <random>
#include <string_view>

#include "shared/errors/stopsignal.h"
#include "shared/tools/tools.h"

namespace mg::tools {
namespace {

// The hidden files of a set and the files they replace. Each hidden file is
// named for the stop handlers from before it is made until it is renamed or
// removed, so that a stop at any moment leaves none behind (a name that is
// found taken is named only for the length of the open that finds it so).
// Those not yet renamed are removed at the end.
class Staged {
 public:
  Staged() = default;
  ~Staged() {
    const stopsignal::Blocked held;
    for (std::size_t i = renamed_; i < hidden_.size(); ++i) ::unlink(hidden_[i].c_str());
    stopsignal::SetPending(nullptr, 0);
  }
  Staged(const Staged&) = delete;
  Staged& operator=(const Staged&) = delete;
  // Adds a hidden file about to be made; its path, kept until the end.
  const std::string& Add(std::string hidden, std::string target) {
    const stopsignal::Blocked held;
    hidden_.push_back(std::move(hidden));
    targets_.push_back(std::move(target));
    publish();
    return hidden_.back();
  }
  // Takes back the last one added: it could not be made.
  void DropLast() {
    const stopsignal::Blocked held;
    hidden_.pop_back();
    targets_.pop_back();
    publish();
  }
  // Renames every hidden file over its target, in order, with the stop
  // signals held back: the number renamed, and 0 or the system's reason why
  // the next one could not be.
  std::pair<std::size_t, int> RenameAll() {
    const stopsignal::Blocked held;
    for (; renamed_ < hidden_.size(); ++renamed_) {
      if (::rename(hidden_[renamed_].c_str(), targets_[renamed_].c_str()) != 0) {
        const int err = errno;
        publish();
        return {renamed_, err};
      }
    }
    publish();
    return {renamed_, 0};
  }

 private:
  // Names the hidden files not yet renamed for the stop handlers.
  void publish() { stopsignal::SetPending(hidden_.data() + renamed_, hidden_.size() - renamed_); }

  std::vector<std::string> hidden_, targets_;
  std::size_t renamed_ = 0;
};

// The folder part of a path by its last "/" (doubled slashes at its end
// dropped): "." when there is none, "/" for a file at the root.
std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  while (slash > 0 && path[slash - 1] == '/') --slash;
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The last element of a path.
std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file the path leads to: a symbolic link in its last element is
// followed (a relative target taken from the link's own folder), as often as
// the system itself would. The path itself when it is no link or cannot be
// looked at (the folder step then says why).
std::string leadsTo(std::string path, int& err) {
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (hops == 40) {
      err = ELOOP;
      return path;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) {
      err = errno;
      return path;
    }
    target.resize(static_cast<std::size_t>(n));
    if (target.empty() || target[0] != '/') {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
    }
    path = std::move(target);
  }
}

// Makes the folder and its missing parents (mode 0777 less the umask): 0, or
// the system's reason with the folder it concerns in `at`.
int makeFolder(const std::string& dir, std::string& at) {
  struct stat st;
  at = dir;
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const std::string parent = folderOf(dir);
  if (parent != dir) {
    if (const int err = makeFolder(parent, at)) return err;
    at = dir;
  }
  if (::mkdir(dir.c_str(), 0777) == 0) return 0;
  const int err = errno;
  if (err == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  return err;
}

// Creates a new hidden file in the folder for the file named `base`: "."
// + the name (cut to fit the 255-byte limit of a name) + "." + six random
// letters and digits, staged for `target`. The descriptor, or -1 with the
// reason in `err`.
int createHidden(Staged& staged, const std::string& folder, const std::string& base, const std::string& target,
                 unsigned mode, int& err) {
  static std::mt19937_64 random{std::random_device{}()};
  constexpr std::string_view kChars = "abcdefghijklmnopqrstuvwxyz0123456789";
  const std::string stem = "." + base.substr(0, 255 - 8) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem;
    for (int i = 0; i < 6; ++i) name += kChars[random() % kChars.size()];
    const std::string& hidden = staged.Add(folder + "/" + name, target);
    // The open is not held back: on a slow disk it may take long.
    const int fd = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0) return fd;
    err = errno;
    staged.DropLast();
    if (err != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

std::optional<ReplaceFailure> ReplaceFiles(const std::vector<NewFile>& files, unsigned newFileMode) {
  Staged staged;
  for (const NewFile& file : files) {
    auto failed = [&](const char* step, int err) { return ReplaceFailure{step, file.path, SysError(err), 0}; };
    int err = 0;
    const std::string target = leadsTo(file.path, err);
    if (err) return failed("open", err);
    const std::string folder = folderOf(target);
    std::string at;
    if ((err = makeFolder(folder, at))) return ReplaceFailure{"mkdir", at, SysError(err), 0};
    struct stat old;
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    // A folder in the file's place would refuse the rename after other files
    // were replaced: refused now, before anything changes.
    if (replacing && S_ISDIR(old.st_mode)) return failed("open", EISDIR);
    Fd fd(createHidden(staged, folder, baseOf(target), target, newFileMode, err));
    if (fd.get() < 0) return failed("open", err);
    if (replacing && ::fchmod(fd.get(), old.st_mode & 07777) != 0) return failed("open", errno);
    if ((err = WriteAll(fd.get(), file.text))) return failed("write", err);
    if ((err = fd.Close())) return failed("close", err);
  }
  if (const auto [renamed, err] = staged.RenameAll(); err) {
    return ReplaceFailure{"rename", files[renamed].path, SysError(err), renamed};
  }
  return std::nullopt;
}

}  // namespace mg::tools
