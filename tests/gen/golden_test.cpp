// End-to-end cases of the model-file builder, one folder per case under
// tests/gen/golden/<case>/:
//   schema.json  the schema record the readers would return
//   config.yml   the settings of the run (overlaid on the defaults)
//   fatal.txt    when present: the run must stop with exactly this message
//   any other    an expected output file, compared byte for byte
// Every output file must also parse (real gofmt) and compile (real Go
// toolchain, the ORM's packages replaced by small local ones). Set MG_UPDATE_GOLDEN=1 to
// rewrite the expected files from the current output instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "data/config/config.h"
#include "data/view/model/gen.h"
#include "gen/support.h"
#include "shared/errors/fatal.h"

namespace fs = std::filesystem;
using namespace mg;

namespace {

const fs::path kGoldenDir = fs::path(MG_SOURCE_DIR) / "tests" / "gen" / "golden";
const std::set<std::string> kInputs = {"schema.json", "config.yml", "fatal.txt"};

std::vector<std::string> Cases() {
  std::vector<std::string> cases;
  for (const auto& e : fs::directory_iterator(kGoldenDir)) {
    if (e.is_directory()) cases.push_back(e.path().filename().string());
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

bool UpdateMode() {
  const char* v = std::getenv("MG_UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, ModelFile) {
  const fs::path dir = kGoldenDir / GetParam();
  config::ResetForTest();
  const auto err = config::InitFile((dir / "config.yml").string());
  ASSERT_TRUE(err.empty()) << err.Message();
  const auto schema = gentest::SchemaFromJSON(nlohmann::json::parse(gentest::ReadFile((dir / "schema.json").string())));

  if (fs::exists(dir / "fatal.txt")) {
    const std::string want = gentest::ReadFile((dir / "fatal.txt").string());
    try {
      model::Generate(schema);
      FAIL() << "the run went through; expected the fatal stop: " << want;
    } catch (const fatal::FatalStop& stop) {
      if (UpdateMode()) {
        gentest::WriteFile((dir / "fatal.txt").string(), std::string(stop.what()) + "\n");
      } else {
        EXPECT_EQ(want, std::string(stop.what()) + "\n");
      }
    }
    return;
  }

  const auto result = model::Generate(schema);
  std::map<std::string, std::string> got;
  for (const auto& f : result.out) got[f.FileName] = f.FileCtx;

  if (UpdateMode()) {
    for (const auto& e : fs::directory_iterator(dir)) {
      if (!kInputs.count(e.path().filename().string())) fs::remove(e.path());
    }
    for (const auto& [name, text] : got) gentest::WriteFile((dir / name).string(), text);
    return;
  }

  std::map<std::string, std::string> want;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (!kInputs.count(name)) want[name] = gentest::ReadFile(e.path().string());
  }
  ASSERT_EQ(want.size(), got.size()) << "output file names differ";
  for (const auto& [name, text] : want) {
    ASSERT_TRUE(got.count(name)) << "no output file " << name;
    EXPECT_EQ(text, got[name]) << "in " << name;
  }

  // The text is unformatted but must be valid Go: gofmt reads it without error.
  const std::string tmp = gentest::TempDir("golden-" + GetParam());
  for (const auto& [name, text] : got) {
    gentest::WriteFile(tmp + "/" + name, text + "\r\n");  // as the file writer leaves it
    const auto [status, output] = gentest::Run("gofmt -e -l '" + tmp + "/" + name + "' >/dev/null");
    EXPECT_EQ(0, status) << name << ": " << output;
    EXPECT_EQ("", output) << name;
  }
  const auto [status, output] = gentest::GoCheck(tmp);
  EXPECT_EQ(0, status) << output;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
