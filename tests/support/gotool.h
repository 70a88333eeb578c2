#pragma once
// The real go tool in a test: offline, with its caches in a folder of the
// test, so it runs the same as root in CI without a home directory.
#include <string>
#include <utility>
#include <vector>

namespace mg::testsupport {

// A shell line that enters `dir` and sets up the go tool there; append the
// go commands. The caches go into `dir`/.gocache (a folder the go tool skips).
inline std::string GoShell(const std::string& dir) {
  return "cd '" + dir + "' && export GOPROXY=off GOSUMDB=off GOFLAGS=-mod=mod GO111MODULE=on GOENV=off" +
         " GOTOOLCHAIN=local CGO_ENABLED=0 GOCACHE='" + dir + "/.gocache' GOPATH='" + dir + "/.gocache/path'" +
         " HOME='" + dir + "/.gocache' && ";
}

// A shell loop that prints `go list -find -f format .` once for every system and
// architecture pair that the go tool can build for; it stops at a failure.
inline std::string GoListEveryPlatform(const std::string& format) {
  return "for p in $(go tool dist list); do GOOS=${p%/*} GOARCH=${p#*/} go list -find -f '" + format +
         "' . || exit 1; done";
}

// Publishes every regular file of `dir` (but a go.mod) as version v1.0.0 of
// the module example.com/generated, with a go.mod of its own, in a module
// proxy folder below `work`, and has the go command fetch that version from
// there, offline. Unpacking a fetched module, the go command checks each file
// name as for any dependency: a name a module cannot hold fails the fetch
// with "malformed file path", two names alike ignoring case with
// "case-insensitive file name collision". Returns the exit status and the
// output of the go commands.
std::pair<int, std::string> GoFetchAsModule(const std::string& dir, const std::string& work);

// The folder of the released ORM modules (gorm.io/gorm v1.31.2, gorm.io/datatypes
// v1.2.7, gorm.io/driver/mysql v1.6.0 and what they need), laid out as a module
// cache, or "" when this checkout has none. Tests that include this header
// get MG_GOMOD_DIR from the build (tests/CMakeLists.txt).
#ifdef MG_GOMOD_DIR
inline std::string RealOrmModules() { return MG_GOMOD_DIR; }
#endif

// The real ORM's modules and the versions a test module requires.
inline constexpr const char* kRealGorm = "gorm.io/gorm v1.31.2";
inline constexpr const char* kRealDatatypes = "gorm.io/datatypes v1.2.7";
inline constexpr const char* kRealMysqlDriver = "gorm.io/driver/mysql v1.6.0";

// The go.mod of a test module `module` that requires `required` (lines such
// as kRealGorm) from the offline folder `modules` (RealOrmModules()): every
// module of the folder is replaced by its directory, so the go command,
// offline, takes the released sources and fetches nothing.
std::string RealOrmGoMod(const std::string& module, const std::vector<std::string>& required,
                         const std::string& modules);

}  // namespace mg::testsupport
