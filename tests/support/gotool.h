#pragma once
// The real go tool in a test: offline, with its caches in a folder of the
// test, so it runs the same as root in CI without a home directory.
#include <string>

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

}  // namespace mg::testsupport
