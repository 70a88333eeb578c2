// Message catalogue: language matching from Accept-Language-style texts,
// the fallback to a language that holds the ID, and the fatal stop for an ID
// that no language holds.
#include "shared/messagecatalog/messagecatalog.h"

#include <gtest/gtest.h>

#include "shared/errors/fatal.h"
#include "support/env.h"

namespace mg::msgcat {
namespace {

using testsupport::EnvGuard;

class MsgCatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReSet();
    AddMessages("zh", {{"run", "运行"}, {"only_zh", "仅中文"}, {"blank_en", "中文"}});
    AddMessages("en", {{"run", "Run"}, {"blank_en", ""}});
  }
};

TEST_F(MsgCatTest, PreferredLanguagePicksTheTable) {
  struct Case {
    std::string lg, want;
  };
  const Case cases[] = {
      {"zh", "运行"},
      {"en", "Run"},
      {"fr", "Run"},                  // no match: the default language
      {"zh-CN", "运行"},              // same primary language
      {"ZH_cn", "运行"},
      {"fr;q=0.9, zh;q=0.8", "运行"},
      {"en;q=0.1, zh", "运行"},       // higher quality first
      {"zh;q=0, en", "Run"},          // quality 0: not acceptable
      {"*", "Run"},
      {"not a tag!", "Run"},          // does not parse: no preferences
  };
  for (const auto& c : cases) {
    SetLocalLG(c.lg);
    EXPECT_EQ(Get("run"), c.want) << c.lg;
  }
}

TEST_F(MsgCatTest, FallsBackToALanguageThatHoldsTheID) {
  AddMessages("en", {{"only_en", "Only English"}});
  AddMessages("ja", {{"run", "å®è¡"}});
  // The matched language lacks the ID: the match is redone over the default
  // language and the languages that hold it.
  SetLocalLG("zh");
  EXPECT_EQ(Get("only_en"), "Only English");
  SetLocalLG("ja, zh;q=0.5");
  EXPECT_EQ(Get("only_zh"), "仅中文");
  EXPECT_EQ(Get("run"), "å®è¡");
  // The matched language holds the ID with an empty text: that text.
  SetLocalLG("en");
  EXPECT_EQ(Get("blank_en"), "");
  SetLocalLG("zh");
  EXPECT_EQ(Get("blank_en"), "中文");
  // Preferring the default language gives no fallback to another one.
  SetLocalLG("en");
  EXPECT_THROW(Get("only_zh"), fatal::FatalStop);
}

TEST_F(MsgCatTest, MissingIDIsAFatalStop) {
  SetLocalLG("zh");
  try {
    Get("no_such \"id\"");
    FAIL() << "no fatal stop";
  } catch (const fatal::FatalStop& stop) {
    EXPECT_STREQ(stop.what(), "message \"no_such \\\"id\\\"\" not found");
  }
}

TEST_F(MsgCatTest, EmptyLanguageMeansTheSystemLanguage) {
  {
    EnvGuard env({{"LC_ALL", std::nullopt}, {"LANG", "en_US.UTF-8"}});
    SetLocalLG("");
    EXPECT_EQ(Get("run"), "Run");
  }
  {
    EnvGuard env({{"LC_ALL", std::nullopt}, {"LANG", std::nullopt}});
    SetLocalLG("");
    EXPECT_EQ(Get("run"), "运行");
    // ReSet also reads the system language, and starts an empty bundle.
    ReSet();
    EXPECT_THROW(Get("run"), fatal::FatalStop);
  }
}

TEST_F(MsgCatTest, OnlyTheDefaultLanguageRegistered) {
  ReSet();
  AddMessages("en", {{"run", "Run"}});
  SetLocalLG("zh");
  EXPECT_EQ(Get("run"), "Run");
  EXPECT_THROW(Get("other"), fatal::FatalStop);
  EXPECT_TRUE(AddMessages("bad tag", {}));
}

}  // namespace
}  // namespace mg::msgcat
