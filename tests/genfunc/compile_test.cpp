// The generated package must be Go that builds: the model file and the
// data-access files of tests/genfunc/gocheck/schema.json (a folded table,
// composite and unique keys, indexes, relations one and many, nullable and
// keyword-named columns, names holding quotes, backslashes and backquotes)
// are written as the file writer leaves them, formatted by the real gofmt,
// then built, vetted and tested with the real Go tool chain against a
// stand-in of the ORM's API (tests/genfunc/gomod), offline. The Go test
// gocheck/behaviour_test.go checks what the generated managers do. The same
// holds for gocheck-names/schema.json, whose names meet each other and the
// fixed declarations; gocheck-names/names_test.go checks the names given.
// gocheck-rings/schema.json holds record types on rings of one-row relations
// (a self-reference, a pair, a ring of three, a pair whose column is named
// like the table it points at), a record with two relations
// to one table and two columns meeting in one web name, and tag values
// holding ";"; gocheck-rings/rings_test.go loads rows along the rings,
// encodes the record as JSON and reads the tags back as the ORM does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "buildinfo.h"
#include "data/config/config.h"
#include "data/view/cnf/cnf.h"
#include "data/view/model/gen.h"
#include "gen/support.h"
#include "support/process.h"
#include "shared/namecase/namecase.h"

namespace fs = std::filesystem;
using namespace mg;

namespace {

const fs::path kFixtures = fs::path(MG_SOURCE_DIR) / "tests" / "genfunc";

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Generates the package of fixture folder `name` (config.yml, schema.json),
// expecting `files` output files, and formats, builds, vets and tests it
// together with the folder's Go test file `goTest`.
void FormatBuildVetAndTest(const std::string& name, size_t files, const std::string& goTest) {
  config::ResetForTest();
  namecase::Init();
  cnf::Init();
  const auto err = config::InitFile((kFixtures / name / "config.yml").string());
  ASSERT_TRUE(err.empty()) << err.Message();
  const auto schema =
      gentest::SchemaFromJSON(nlohmann::json::parse(gentest::ReadFile((kFixtures / name / "schema.json").string())));
  const auto result = model::Generate(schema);
  ASSERT_EQ(files, result.out.size());

  const fs::path root = fs::path(MG_BINARY_DIR) / "tests" / "genfunc" / (name + "-" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path pkg = root / "src" / "model";
  fs::create_directories(pkg);
  for (const auto& f : result.out) {
    gentest::WriteFile((pkg / f.FileName).string(), f.FileCtx + "\r\n");  // as the file writer leaves it
    const auto [status, output] = testsupport::Shell("gofmt -l -w " + Quoted(pkg / f.FileName));
    ASSERT_EQ(0, status) << f.FileName << ":\n" << output;
  }
  fs::copy_file(kFixtures / name / goTest, pkg / goTest);
  gentest::WriteFile((root / "src" / "go.mod").string(),
                     "module example.com/gocheck\n\ngo 1.19\n\n"
                     "require (\n\t" + std::string(build::kGormImport) + " v1.25.0\n\t" +
                         build::kDatatypesImport + " v1.2.0\n)\n\n"
                     "replace " + build::kGormImport + " => " + (kFixtures / "gomod" / "gorm").string() + "\n\n"
                     "replace " + build::kDatatypesImport + " => " + (kFixtures / "gomod" / "datatypes").string() + "\n");

  // Offline and self-contained: no proxy, no checksum database, caches in
  // the temporary folder (works as root in CI without a home directory).
  const std::string env = "cd " + Quoted(root / "src") + " && env GOPROXY=off GOSUMDB=off GOFLAGS=-mod=mod" +
                          " GO111MODULE=on GOENV=off CGO_ENABLED=0 GOTOOLCHAIN=local" +
                          " GOCACHE=" + Quoted(root / "gocache") + " GOPATH=" + Quoted(root / "gopath") +
                          " HOME=" + Quoted(root) + " ";
  // vet runs every check, the struct-tag check included, over the model
  // file's tags too; any message it prints fails.
  for (const char* step : {"go build ./...", "go vet ./...", "go test -vet=off -count=1 ./..."}) {
    const auto [status, output] = testsupport::Shell(env + step);
    ASSERT_EQ(0, status) << step << ":\n" << output;
    if (std::string(step).rfind("go vet", 0) == 0) {
      EXPECT_EQ("", output) << step;
    }
  }
  if (!testing::Test::HasFailure()) {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
}

TEST(GenfuncPackage, FormatsBuildsVetsAndBehaves) {
  FormatBuildVetAndTest("gocheck", 5, "behaviour_test.go");  // model file, base file, three tables
}

TEST(GenfuncPackage, NamesThatMeetStillBuild) {
  FormatBuildVetAndTest("gocheck-names", 17, "names_test.go");  // model file, base file, fifteen tables
}

TEST(GenfuncPackage, RingsWebNamesAndTagValues) {
  FormatBuildVetAndTest("gocheck-rings", 13, "rings_test.go");  // model file, base file, eleven tables
}

}  // namespace
