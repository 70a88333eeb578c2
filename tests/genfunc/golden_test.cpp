// The data-access files as Go source, one folder per case under
// tests/genfunc/golden/<case>/:
//   schema.json  the schema record the readers would return
//   config.yml   the settings of the run (overlaid on the defaults)
//   *.go         the expected data-access files after gofmt
// The model file (first output) is the builder's business and not compared
// here. The generated text is run through the real gofmt before comparing,
// so the goldens read as the files a user gets. Set MG_UPDATE_GOLDEN=1 to
// rewrite the expected files from the current output instead of comparing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "data/config/config.h"
#include "data/view/cnf/cnf.h"
#include "data/view/model/gen.h"
#include "gen/support.h"
#include "shared/namecase/namecase.h"

namespace fs = std::filesystem;
using namespace mg;

namespace {

const fs::path kGoldenDir = fs::path(MG_SOURCE_DIR) / "tests" / "genfunc" / "golden";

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

class GenfuncGolden : public testing::TestWithParam<std::string> {};

TEST_P(GenfuncGolden, DataAccessFiles) {
  const fs::path dir = kGoldenDir / GetParam();
  config::ResetForTest();
  namecase::Init();
  cnf::Init();
  const auto err = config::InitFile((dir / "config.yml").string());
  ASSERT_TRUE(err.empty()) << err.Message();
  const auto schema =
      gentest::SchemaFromJSON(nlohmann::json::parse(gentest::ReadFile((dir / "schema.json").string())));
  const auto result = model::Generate(schema);
  ASSERT_FALSE(result.out.empty());

  // Format each data-access file as the plain run does after writing it.
  const fs::path tmp = fs::path(MG_BINARY_DIR) / "tests" / "genfunc" / ("golden-" + GetParam() + "-" + std::to_string(getpid()));
  fs::remove_all(tmp);
  std::map<std::string, std::string> got;
  for (size_t i = 1; i < result.out.size(); ++i) {
    const auto& f = result.out[i];
    const fs::path file = tmp / f.FileName;
    gentest::WriteFile(file.string(), f.FileCtx + "\r\n");
    const auto [status, output] = gentest::Run("gofmt -w '" + file.string() + "'");
    ASSERT_EQ(0, status) << f.FileName << ":\n" << output;
    got[f.FileName] = gentest::ReadFile(file.string());
  }
  fs::remove_all(tmp);

  if (UpdateMode()) {
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() == ".go") fs::remove(e.path());
    }
    for (const auto& [name, text] : got) gentest::WriteFile((dir / name).string(), text);
    return;
  }

  std::map<std::string, std::string> want;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".go") want[e.path().filename().string()] = gentest::ReadFile(e.path().string());
  }
  std::vector<std::string> wantNames, gotNames;
  for (const auto& [name, _] : want) wantNames.push_back(name);
  for (const auto& [name, _] : got) gotNames.push_back(name);
  ASSERT_EQ(wantNames, gotNames);
  for (const auto& [name, text] : want) EXPECT_EQ(text, got[name]) << "in " << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GenfuncGolden, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
