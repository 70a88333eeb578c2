// The interface's message tables and the language chosen at start-up.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "data/config/config.h"
#include "data/dlg/messages.h"
#include "shared/logsink/logsink.h"
#include "shared/messagecatalog/messagecatalog.h"

namespace mg::dlg {
namespace {

// Every ID with the UTF-8 length of its English and Chinese text: a changed
// blank or character in any text shows here.
TEST(MessagesTest, TablesHoldTheSameIDsInOrderWithTheirExactLengths) {
  // Expected ID and byte length, as size() counts them, of each English and Chinese text.
  struct Row {
    const char* id;
    size_t en, zh;
  };
  const Row rows[] = {
      {"menu", 4, 6},
      {"list", 4, 6},
      {"view", 4, 6},
      {"run", 8, 12},
      {"set", 9, 13},
      {"clipboardBtn", 17, 24},
      {"out_dir", 8, 18},
      {"db_type", 9, 22},
      {"db_host", 8, 22},
      {"db_port", 8, 22},
      {"db_usename", 12, 26},
      {"db_pwd", 12, 21},
      {"db_name", 8, 22},
      {"is_dev", 7, 17},
      {"is_simple", 11, 18},
      {"is_out_sql", 12, 18},
      {"is_out_func", 13, 26},
      {"is_foreign_key", 15, 18},
      {"is_gui", 12, 18},
      {"is_table_name", 14, 18},
      {"url_tag", 8, 13},
      {"db_tag", 7, 22},
      {"language", 9, 10},
      {"true", 4, 4},
      {"false", 5, 4},
      {"save", 4, 9},
      {"cancel", 6, 9},
      {"about", 5, 16},
      {"log_run", 172, 216},
      {"log_set", 194, 223},
      {"copy_failed", 12, 18},
  };
  const auto& en = EnglishMessages();
  const auto& zh = ChineseMessages();
  // Sizes are checked first so the indexed loop below stays within both tables.
  ASSERT_EQ(en.size(), std::size(rows));
  ASSERT_EQ(zh.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    // IDs are compared by position, so a reordered table fails here.
    EXPECT_EQ(en[i].ID, rows[i].id) << i;
    EXPECT_EQ(zh[i].ID, rows[i].id) << i;
    EXPECT_EQ(en[i].Other.size(), rows[i].en) << rows[i].id << ": " << en[i].Other;
    EXPECT_EQ(zh[i].Other.size(), rows[i].zh) << rows[i].id << ": " << zh[i].Other;
  }
  // A few whole texts, with their leading and trailing blanks.
  EXPECT_EQ(en[3].Other, "Run \xE2\x8F\xAF ");
  // Byte length: "Set " is 4, the emoji 4, the trailing blank 1, giving the 9 listed for "set".
  EXPECT_EQ(en[4].Other, "Set \xF0\x9F\x9B\xA0 ");
  EXPECT_EQ(zh[23].Other, " \xE6\x98\xAF");
  EXPECT_TRUE(en[28].Other.ends_with("\n \x1b[33;7m Enter to execute \x1b[0m")) << en[28].Other;
  EXPECT_TRUE(zh[29].Other.ends_with(" \x1b[0m\n ")) << zh[29].Other;
}

// Saves LANG and LC_ALL, unsets LC_ALL for each test and restores both afterwards, with the
// configuration reset on both sides.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logsink::InitColor();
    logsink::Init();
    config::ResetForTest();
    savedLang_ = getenvOr("LANG");
    savedAll_ = getenvOr("LC_ALL");
    unsetenv("LC_ALL");
  }
  void TearDown() override {
    restore("LANG", savedLang_);
    restore("LC_ALL", savedAll_);
    config::ResetForTest();
  }
  // The flag keeps an unset variable apart from an empty one, so restore can unset it rather than
  // set it to "".
  static std::pair<bool, std::string> getenvOr(const char* k) {
    const char* v = std::getenv(k);
    return {v != nullptr, v ? v : ""};
  }
  static void restore(const char* k, const std::pair<bool, std::string>& v) {
    if (v.first) {
      setenv(k, v.second.c_str(), 1);
    } else {
      unsetenv(k);
    }
  }
  std::pair<bool, std::string> savedLang_, savedAll_;
};

TEST_F(LanguageTest, ConfiguredLanguagePicksTheTable) {
  struct Case {
    std::string configured;  // interface language in the configuration
    const char* lang;        // LANG of the process
    std::string menu;        // text of "menu" after start-up
    std::string stored;      // interface language stored afterwards
  };
  // The configured language wins over LANG; "english" is stored as "English", and an unknown value
  // such as "fr" falls back to Chinese whatever LANG says.
  const Case cases[] = {
      {config::kLanguageChinese, "en_US.UTF-8", "\xE8\x8F\x9C\xE5\x8D\x95", config::kLanguageChinese},
      {"English", "zh_CN.UTF-8", "Menu", "English"},
      {"english", "en_US.UTF-8", "Menu", "English"},
      {"fr", "de_DE.UTF-8", "\xE8\x8F\x9C\xE5\x8D\x95", config::kLanguageChinese},
  };
  for (const Case& c : cases) {
    // Configuration and catalog are reset each case so no earlier case's language carries over.
    config::ResetForTest();
    config::SetLG(c.configured);
    setenv("LANG", c.lang, 1);
    msgcat::ReSet();
    Init();
    EXPECT_EQ(msgcat::Get("menu"), c.menu) << c.configured;
    EXPECT_EQ(config::GetLG(), c.stored) << c.configured;
  }
}

TEST_F(LanguageTest, EveryIDAnswersInTheCurrentLanguage) {
  msgcat::ReSet();
  Init();  // the built-in setting is Chinese
  for (const char* lg : {"zh", "en"}) {
    // SetLocalLG switches the catalog's language after Init, and each ID of that language's table
    // must answer with its exact text.
    msgcat::SetLocalLG(lg);
    const auto& table = std::string(lg) == "zh" ? ChineseMessages() : EnglishMessages();
    for (const auto& m : table) EXPECT_EQ(msgcat::Get(m.ID), m.Other) << lg << " " << m.ID;
  }
}

}  // namespace
}  // namespace mg::dlg
