#include "support/gotool.h"

#include <filesystem>

#include "support/files.h"
#include "support/process.h"

namespace mg::testsupport {
namespace {

// Packs the files of a folder into a module zip as the proxy protocol serves
// it: every file under "<module>@<version>/", the module's go.mod included.
// Standard library only, so `go run` needs nothing from the network.
constexpr const char* kPackZip = R"(package main

import (
	"archive/zip"
	"os"
	"path/filepath"
)

func must(err error) {
	if err != nil {
		panic(err)
	}
}

// pack <folder> <module@version> <go.mod file> <zip file>
func main() {
	src, prefix, mod, out := os.Args[1], os.Args[2], os.Args[3], os.Args[4]
	f, err := os.Create(out)
	must(err)
	w := zip.NewWriter(f)
	add := func(name, file string) {
		data, err := os.ReadFile(file)
		must(err)
		zw, err := w.Create(prefix + "/" + name)
		must(err)
		_, err = zw.Write(data)
		must(err)
	}
	add("go.mod", mod)
	entries, err := os.ReadDir(src)
	must(err)
	for _, e := range entries {
		if e.Type().IsRegular() && e.Name() != "go.mod" {
			add(e.Name(), filepath.Join(src, e.Name()))
		}
	}
	must(w.Close())
	must(f.Close())
}
)";

}  // namespace

std::string RealOrmGoMod(const std::string& module, const std::vector<std::string>& required,
                         const std::string& modules) {
  std::string mod = "module " + module + "\n\ngo 1.19\n\nrequire (\n";
  for (const auto& r : required) mod += "\t" + r + "\n";
  mod += ")\n\n";
  // replace.txt names each module's folder below the placeholder GOMOD.
  const std::string replaces = ReadFile(modules + "/replace.txt");
  size_t at = 0;
  while (at < replaces.size()) {
    size_t end = replaces.find('\n', at);
    if (end == std::string::npos) end = replaces.size();
    std::string line = replaces.substr(at, end - at);
    if (const auto p = line.find("GOMOD"); p != std::string::npos) line.replace(p, 5, modules);
    if (!line.empty()) mod += line + "\n";
    at = end + 1;
  }
  return mod;
}

std::pair<int, std::string> GoFetchAsModule(const std::string& dir, const std::string& work) {
  const std::string versions = work + "/proxy/example.com/generated/@v";
  const std::string goMod = "module example.com/generated\n\ngo 1.19\n";
  std::filesystem::create_directories(versions);
  WriteFile(versions + "/list", "v1.0.0\n");
  WriteFile(versions + "/v1.0.0.info", "{\"Version\":\"v1.0.0\"}\n");
  WriteFile(versions + "/v1.0.0.mod", goMod);
  WriteFile(work + "/pack/main.go", kPackZip);
  WriteFile(work + "/use/go.mod", "module example.com/use\n\ngo 1.19\n");
  // The unpacked module is read-only in the module cache: cleaned up by the
  // go command itself, so that the folder can be removed.
  return Shell(GoShell(work) + "go run ./pack/main.go '" + dir + "' example.com/generated@v1.0.0 '" + versions +
               "/v1.0.0.mod' '" + versions + "/v1.0.0.zip' && cd use && GOPROXY='file://" + work +
               "/proxy' go mod download example.com/generated@v1.0.0; s=$?; go clean -modcache; exit $s");
}

}  // namespace mg::testsupport
