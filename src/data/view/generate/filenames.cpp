#include "data/view/generate/filenames.h"

#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>

#include "data/view/generate/gosafe.h"
#include "shared/tools/tools.h"
#include "shared/tools/utf8.h"

namespace mg::generate {
namespace {

// The systems and architectures that the go tool reads from file names: the
// lists knownOS and knownArch of Go's src/go/build/syslist.go (Go 1.19),
// which hold past and future ports too, plus "wasip1", known from Go 1.21 on.
constexpr std::array<std::string_view, 18> kKnownOS = {
    "aix",   "android", "darwin",  "dragonfly", "freebsd", "hurd",    "illumos", "ios",     "js",
    "linux", "nacl",    "netbsd",  "openbsd",   "plan9",   "solaris", "wasip1",  "windows", "zos"};
constexpr std::array<std::string_view, 24> kKnownArch = {
    "386",      "amd64",  "amd64p32",  "arm",         "armbe", "arm64",   "arm64be", "loong64",
    "mips",     "mipsle", "mips64",    "mips64le",    "mips64p32", "mips64p32le", "ppc", "ppc64",
    "ppc64le",  "riscv",  "riscv64",   "s390",        "s390x", "sparc",   "sparc64", "wasm"};

bool KnownSystemOrArch(std::string_view piece) {
  return std::find(kKnownOS.begin(), kKnownOS.end(), piece) != kKnownOS.end() ||
         std::find(kKnownArch.begin(), kKnownArch.end(), piece) != kKnownArch.end();
}

// The go tool's own test (goodOSArchFile): take the name up to its first dot,
// from its first "_" on; split it at "_"; drop a last piece "test"; the file
// is built only on one system (or architecture) when the last piece left
// names one. The pieces before the first "_" never count ("linux.go" is built
// everywhere).
bool SystemSpecific(std::string_view name) {
  name = name.substr(0, name.find('.'));
  const size_t first = name.find('_');
  if (first == std::string_view::npos) return false;
  std::string_view rest = name.substr(first);  // begins with "_"
  std::string_view last = rest.substr(rest.rfind('_') + 1);
  if (last == "test") {
    rest.remove_suffix(last.size() + 1);
    if (rest.empty()) return false;
    last = rest.substr(rest.rfind('_') + 1);
  }
  return KnownSystemOrArch(last);
}

// The names that Windows keeps for its devices. No file can be made there
// whose name up to its first dot is one of them, in any letter case, so the
// go command refuses such a name in a module too.
constexpr std::array<std::string_view, 22> kWindowsDevices = {
    "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
    "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};

bool WindowsDevice(std::string_view name) {
  const std::string stem = tools::LowerASCII(std::string(name.substr(0, name.find('.'))));
  return std::find(kWindowsDevices.begin(), kWindowsDevices.end(), stem) != kWindowsDevices.end();
}

// The fewest insertions that make GoBuildsEverywhere true and keep the name
// off the Windows devices.
std::string GoBuildable(std::string name) {
  if (!name.empty() && (name.front() == '_' || name.front() == '.')) name.insert(0, "X");
  if (WindowsDevice(name)) name.insert(std::min(name.find('.'), name.size()), "_");
  if (SystemSpecific(name)) name.insert(std::min(name.find('.'), name.size()), "_");
  if (name.ends_with("_test.go")) name.insert(name.size() - 3, "_");
  return name;
}

// FNV-1a, 32 bits: short, and stable across runs and builds.
std::string ShortHash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, h >>= 4) out[i] = kHex[h & 0xF];
  return out;
}

// `stem` + `ext` when that is short enough; else the longest start of stem
// that ends on a character boundary and leaves room for "_", the hash of the
// whole name and ext. The cut name ends in the hash, which names no system
// and is no "test", so what GoBuildable did still holds.
std::string FitLength(const std::string& stem, std::string_view ext) {
  std::string whole = stem + std::string(ext);
  if (whole.size() <= kMaxFileNameBytes) return whole;
  const std::string tail = "_" + ShortHash(whole) + std::string(ext);
  const size_t room = kMaxFileNameBytes - tail.size();
  size_t cut = 0;
  while (cut < stem.size()) {
    const size_t len = utf8::Decode(stem, cut).len;
    if (cut + len > room) break;
    cut += len;
  }
  return stem.substr(0, cut) + tail;
}

}  // namespace

bool GoBuildsEverywhere(std::string_view fileName) {
  if (fileName.starts_with('_') || fileName.starts_with('.')) return false;
  return !fileName.ends_with("_test.go") && !SystemSpecific(fileName);
}

std::string FileNameFold(std::string_view fileName) {
  std::string key;
  key.reserve(fileName.size());
  bool ascii = true;
  for (size_t i = 0; i < fileName.size();) {
    const utf8::Rune r = utf8::Decode(fileName, i);
    utf8::Append(key, r.valid ? r.cp : utf8::kReplacement);
    ascii = ascii && r.valid && r.cp < 0x80;
    i += r.len;
  }
  if (!ascii) {
    // RE2 folds case by the same Unicode simple folding as Go. Every string
    // that the literal matches ignoring case is one choice per character from
    // that character's folding set, and UTF-8 keeps the order of code points,
    // so the smallest match is the smallest member of each set in turn.
    RE2::Options opt;
    opt.set_literal(true);
    opt.set_case_sensitive(false);
    opt.set_log_errors(false);
    const RE2 re(key, opt);
    std::string min, max;
    if (re.ok() && re.PossibleMatchRange(&min, &max, static_cast<int>(key.size()))) key = std::move(min);
  }
  return tools::LowerASCII(std::move(key));
}

std::vector<std::string> OutputFileNames(std::vector<std::string> names, size_t kept) {
  std::unordered_set<std::string> taken;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i >= kept) {
      std::string name = GoBuildable(FileNamePart(names[i]));
      const std::string_view ext = name.ends_with(".go") ? ".go" : "";
      name.resize(name.size() - ext.size());
      name = FirstFree(std::move(name),
                       [&](const std::string& stem) { return taken.count(FileNameFold(FitLength(stem, ext))) > 0; });
      names[i] = FitLength(name, ext);
    }
    taken.insert(FileNameFold(names[i]));
  }
  return names;
}

}  // namespace mg::generate
