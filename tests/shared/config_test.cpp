// Configuration record: the YAML text written for a record, the reading
// rules (overlay, nulls, wrong kinds with their lines, bad input), the
// normalising getters, the language choice and the connection string.
// Start-up lookup and saving are checked through the probe program in
// startup_test.cpp.
#include "data/config/config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/env.h"
#include "support/files.h"

namespace mg::config {
namespace {

using testsupport::CaptureFd;
using testsupport::EnvGuard;
using testsupport::TempDir;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The exact text ToYAML gives for a default-built Config: nested keys indented by four blanks,
// empty texts written as "", the empty type map as {}. The bad-input tests compare against it to
// show that a failed read left every setting at its default.
const std::string kDefaultYAML =
    "base:\n"
    "    is_dev: false\n"
    "db_info:\n"
    "    host: 127.0.0.1\n"
    "    port: 3306\n"
    "    username: mavo\n"
    "    password: mavo\n"
    "    database: test\n"
    "    type: 0\n"
    "out_dir: ./model\n"
    "url_tag: json\n"
    "language: \xE4\xB8\xAD \xE6\x96\x87\n"
    "db_tag: gorm\n"
    "simple: false\n"
    "is_web_tag: false\n"
    "is_web_tag_pk_hidden: false\n"
    "is_foreign_key: true\n"
    "is_out_sql: false\n"
    "is_out_func: true\n"
    "is_gui: false\n"
    "is_table_name: false\n"
    "is_null_to_point: false\n"
    "table_prefix: \"\"\n"
    "self_type_define: {}\n"
    "out_file_name: \"\"\n"
    "web_tag_type: 0\n";

// The record is process-wide state reached through Raw() and the getters, so ResetForTest runs
// before and after each test; without it, a setting from one test would leak into the next.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetForTest(); }
  void TearDown() override { ResetForTest(); }

  // Loads `text` from a file onto the current record; returns the error and
  // what was printed on standard output.
  std::pair<errors::Error, std::string> load(const std::string& text) {
    // Every call writes the same file name in the test's folder, so a second load in one test
    // overwrites the first text.
    std::string path = dir_ / "config.yml";
    testsupport::WriteFile(path, text);
    // Standard output is captured only around InitFile, so the returned text holds just what the
    // read printed, such as the "read config file error" line.
    CaptureFd out(1);
    errors::Error err = InitFile(path);
    return {err, out.Take()};
  }

  TempDir dir_;
};

TEST_F(ConfigTest, DefaultsAreWrittenAsTheTwentySixLines) {
  EXPECT_EQ(ToYAML(Config{}), kDefaultYAML);
}

TEST_F(ConfigTest, TypeOverridesAreWrittenInKeyOrder) {
  Config c;
  // The entries are given out of order, and the output lists them sorted by key: "datetime" comes
  // before "tinyint(1)" because 'd' sorts before 't'.
  c.SelfTypeDef = {{"tinyint(1)", "bool"}, {"datetime", "time.Time"}};
  std::string y = ToYAML(c);
  EXPECT_THAT(y, HasSubstr("table_prefix: \"\"\n"
                           "self_type_define:\n"
                           "    datetime: time.Time\n"
                           "    tinyint(1): bool\n"
                           "out_file_name: \"\"\n"));
}

TEST_F(ConfigTest, TextsThatPlainYAMLWouldMisreadAreQuotedAndReadBack) {
  // Each text would otherwise read back as another kind (a boolean, a null or a number) or break
  // the structure through an indicator, blanks, control bytes or great length.
  const std::vector<std::string> texts = {
      "",          "true",  "no",     "ON",         "null",      "~",        "3306",
      "-1",        "0x1F",  "1e3",    ".5",         "1.5",       ".inf",     "key: value",
      "a #hash",   "#x",    "- item", "  padded ",  "line\nfeed", "tab\there", "quote\"s",
      "back\\slash", "{}",  "[1]",    "*alias",     "&anchor",   "!tag",     "%dir",
      "@at",       "`tick", "trailing:", "\xE4\xB8\xAD \xE6\x96\x87", "./model", "127.0.0.1",
      "y",         "=",     "<<",     "'single'",   "\x01ctl",   std::string(3000, 'k'),
  };
  for (const auto& t : texts) {
    Config c;
    c.OutDir = t;
    // The value differs from the key by a trailing x, so a key and value swapped on reading would
    // show.
    c.SelfTypeDef = {{t, t + "x"}};
    ResetForTest();
    // After the reset, out_dir is set to something else so that a key skipped on reading fails the
    // check; otherwise "./model" would pass, since it equals the default.
    Raw().OutDir = "something else";
    auto [err, printed] = load(ToYAML(c));
    EXPECT_FALSE(err) << "[" << t << "] " << err.Message();
    EXPECT_EQ(Raw().OutDir, t) << ToYAML(c);
    EXPECT_EQ(Raw().SelfTypeDef, c.SelfTypeDef) << ToYAML(c);
  }
  // Plain where plain reads back as the same text.
  Config c;
  c.OutDir = "./model";
  c.DB.Host = "127.0.0.1";
  EXPECT_THAT(ToYAML(c), HasSubstr("out_dir: ./model\n"));
  // Only texts that would change meaning unquoted get quotes: "./model" stays plain, and "true" is
  // quoted.
  c.OutDir = "true";
  EXPECT_THAT(ToYAML(c), HasSubstr("out_dir: \"true\"\n"));
}

TEST_F(ConfigTest, PartialFileOverlaysOnlyItsKeys) {
  // An unknown top-level key and an unknown key inside base are ignored without an error or
  // output; only the host changes.
  auto [err, printed] = load("db_info:\n  host: db.example\nunknown_key: 1\nbase:\n  other: x\n");
  EXPECT_FALSE(err) << err.Message();
  EXPECT_EQ(printed, "");
  Config want;
  want.DB.Host = "db.example";
  EXPECT_EQ(ToYAML(Raw()), ToYAML(want));
}

TEST_F(ConfigTest, EveryKeyIsRead) {
  auto [err, printed] = load(
      "base: {is_dev: true}\n"
      "db_info: {host: h, port: 3307, username: u, password: p, database: d, type: 1}\n"
      "out_dir: o\nurl_tag: url\nlanguage: English\ndb_tag: db\nsimple: yes\n"
      "is_web_tag: true\nis_web_tag_pk_hidden: true\nis_foreign_key: false\n"
      "is_out_sql: true\nis_out_func: false\nis_gui: true\nis_table_name: true\n"
      "is_null_to_point: true\ntable_prefix: t_\nself_type_define: {int: int64}\n"
      "out_file_name: f\nweb_tag_type: 1\n");
  ASSERT_FALSE(err) << err.Message();
  EXPECT_EQ(ToYAML(Raw()),
            "base:\n    is_dev: true\n"
            "db_info:\n    host: h\n    port: 3307\n    username: u\n    password: p\n"
            "    database: d\n    type: 1\n"
            "out_dir: o\nurl_tag: url\nlanguage: English\ndb_tag: db\nsimple: true\n"
            "is_web_tag: true\nis_web_tag_pk_hidden: true\nis_foreign_key: false\n"
            "is_out_sql: true\nis_out_func: false\nis_gui: true\nis_table_name: true\n"
            "is_null_to_point: true\ntable_prefix: t_\nself_type_define:\n    int: int64\n"
            "out_file_name: f\nweb_tag_type: 1\n");
}

TEST_F(ConfigTest, NullValuesLeaveSettingsAndClearTheTypeMap) {
  Raw().SelfTypeDef = {{"a", "b"}};
  Raw().OutDir = "kept";
  // A null leaves a setting, or a whole section, as it was. A top-level port key is simply
  // unknown. A null for self_type_define instead empties the map.
  auto [err, printed] = load("out_dir:\nbase: ~\ndb_info: null\nport:\nself_type_define:\n");
  EXPECT_FALSE(err) << err.Message();
  EXPECT_EQ(Raw().OutDir, "kept");
  EXPECT_TRUE(Raw().SelfTypeDef.empty());
  // Entries add to what is there; an entry with an empty value maps to "".
  Raw().SelfTypeDef = {{"a", "b"}};
  // Entries merge into the existing map: a→b survives, and an entry with no value maps to an empty
  // text.
  std::tie(err, printed) = load("self_type_define:\n  c: d\n  e:\n");
  EXPECT_FALSE(err);
  EXPECT_EQ(Raw().SelfTypeDef, (std::map<std::string, std::string>{{"a", "b"}, {"c", "d"}, {"e", ""}}));
}

TEST_F(ConfigTest, WrongKindsAreReportedWithTheirLinesAndTheRestApplied) {
  auto [err, printed] = load(
      "db_info:\n"
      "  host: h2\n"
      "  port: many\n"          // line 3
      "is_gui: sometimes\n"     // line 4
      "out_dir: [a, b]\n"       // line 5
      "web_tag_type: \"1\"\n"   // line 6: a quoted text is not a number
      "simple: true\n"
      "self_type_define: word\n"  // line 8
      "is_out_sql: !!str true\n"   // line 9: explicitly a text
      "is_table_name: !!bool yes\n"
      "web_tag_type: !!int 2\n");
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Message(),
            "yaml: unmarshal errors:\n"
            "  line 3: cannot unmarshal !!str `many` into int64\n"
            "  line 4: cannot unmarshal !!str `sometimes` into bool\n"
            "  line 5: cannot unmarshal !!seq into string\n"
            "  line 6: cannot unmarshal !!str `1` into int64\n"
            "  line 8: cannot unmarshal !!str `word` into map[string]string\n"
            "  line 9: cannot unmarshal !!str `true` into bool");
  // The printed line has two blanks after the colon and ends with one line feed.
  EXPECT_EQ(printed, "read config file error:  " + err.Message() + "\n");
  // Only the valid keys take effect: host, simple, is_table_name (from the explicit bool tag) and
  // web_tag_type 2. Port, is_gui, out_dir, the map and is_out_sql keep their defaults.
  Config want;
  want.DB.Host = "h2";
  want.Simple = true;
  want.IsTableName = true;
  want.WebTagType = 2;
  EXPECT_EQ(ToYAML(Raw()), ToYAML(want));
}

TEST_F(ConfigTest, BadInputGivesTheReadersErrorAndChangesNothing) {
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "[";
  std::string binary = "base:\n  is_dev: true\n";
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
  std::string huge = "out_dir: x\nkey: \"";
  // 32 << 20 is 33,554,432 bytes of 'a' inside a quote that is never closed.
  huge.append(32 << 20, 'a');  // 32 MiB inside an unterminated quoted text
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not yaml", "base:\n  is_dev: true\nout_dir: [unclosed\n"},
      {"bad indentation", "out_dir: a\n  b: c\n d: e\n"},
      {"deep nesting", deep},
      {"binary junk", binary},
      {"huge", huge},
      {"tab indentation", "base:\n\tis_dev: true\n"},
  };
  for (const auto& [name, text] : cases) {
    // Each case starts from defaults. Even where a valid prefix such as "base: is_dev: true" comes
    // first, a reader error applies nothing, unlike the wrong-kind errors above.
    ResetForTest();
    auto [err, printed] = load(text);
    ASSERT_TRUE(err) << name;
    EXPECT_THAT(printed, StartsWith("read config file error:  ")) << name;
    EXPECT_EQ(ToYAML(Raw()), kDefaultYAML) << name;
  }
}

TEST_F(ConfigTest, EmptyFileAndDocumentsWithoutAMapping) {
  auto [err, printed] = load("");
  EXPECT_FALSE(err);
  std::tie(err, printed) = load("# only a comment\n");
  EXPECT_FALSE(err);
  std::tie(err, printed) = load("just a word\n");
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Message(), "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `just a word` into config.Config");
  EXPECT_EQ(ToYAML(Raw()), kDefaultYAML);
}

TEST_F(ConfigTest, UnreadableFiles) {
  CaptureFd out(1);
  // A read error is returned without printing, unlike a parse error. Its message names the
  // operation and the path.
  errors::Error missing = InitFile(dir_ / "nope.yml");
  errors::Error folder = InitFile(dir_.path());
  EXPECT_EQ(out.Take(), "");  // InitFile prints nothing for read errors
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing.Message(), "open " + (dir_ / "nope.yml") + ": no such file or directory");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder.Message(), "read " + dir_.path() + ": is a directory");
  EXPECT_EQ(ToYAML(Raw()), kDefaultYAML);
}

TEST_F(ConfigTest, NormalisingGettersStoreWhatTheyReturn) {
  // Pairs a setter with the getter that normalises what it stored.
  struct Case {
    void (*set)(const std::string&);
    std::string (*get)();
    std::string in, want;
  };
  // In these cases an empty out dir becomes "./model". The URL tag keeps only "url", so "URL" and
  // "" give "json". The DB tag keeps only "db", and "GORM" and "sqlx" both give "gorm".
  const Case cases[] = {
      {&SetOutDir, &GetOutDir, "", "./model"},
      {&SetOutDir, &GetOutDir, "out", "out"},
      {&SetURLTag, &GetURLTag, "URL", "json"},
      {&SetURLTag, &GetURLTag, "url", "url"},
      {&SetURLTag, &GetURLTag, "", "json"},
      {&SetDBTag, &GetDBTag, "GORM", "gorm"},
      {&SetDBTag, &GetDBTag, "db", "db"},
      {&SetDBTag, &GetDBTag, "sqlx", "gorm"},
  };
  for (const auto& c : cases) {
    c.set(c.in);
    EXPECT_EQ(c.get(), c.want) << c.in;
  }
  // The getter writes its normalised value back, so Raw() shows "./model" and "gorm" afterwards.
  SetOutDir("");
  GetOutDir();
  EXPECT_EQ(Raw().OutDir, "./model");
  SetDBTag("GORM");
  GetDBTag();
  EXPECT_EQ(Raw().DbTag, "gorm");
}

TEST_F(ConfigTest, LanguageChoice) {
  struct Case {
    std::string stored;
    std::optional<std::string> lang;
    std::string want;
  };
  const std::string zh = kLanguageChinese;
  // A stored "English" or Chinese choice is kept whatever LANG says. A stored "fr" takes English
  // from an en_ LANG and Chinese from another or an unset LANG.
  const Case cases[] = {
      {"English", "zh_CN.UTF-8", "English"},
      {zh, "en_US.UTF-8", zh},
      {"fr", "en_US.UTF-8", "English"},
      {"fr", "de_DE.UTF-8", zh},
      {"", std::nullopt, zh},
      {"english", "en", "English"},
  };
  for (const auto& c : cases) {
    // LC_ALL is unset so that LANG alone decides, and the guard restores both after each case.
    EnvGuard env({{"LC_ALL", std::nullopt}, {"LANG", c.lang}});
    SetLG(c.stored);
    EXPECT_EQ(GetLG(), c.want) << c.stored;
    // GetLG stores its choice back into the record.
    EXPECT_EQ(Raw().Language, c.want);
  }
}

TEST_F(ConfigTest, ConnectionStringAndSetters) {
  // The default database settings give user:password@tcp(host:port)/database followed by a fixed
  // query text.
  EXPECT_EQ(GetMysqlConStr(),
            "mavo:mavo@tcp(127.0.0.1:3306)/test?charset=utf8&parseTime=True&loc=Local&interpolateParams=True");
  DBInfo info = GetDBInfo();
  info.Host = "db";
  // GetDBInfo returns a copy, so the edit to info reaches the record only through SetDBInfo.
  EXPECT_EQ(GetDBInfo().Host, "127.0.0.1");  // a copy
  info.Port = 13306;
  info.Username = "u";
  // The password is placed unescaped, so the string holds two @ signs.
  info.Password = "p@ss";
  info.Database = "d";
  SetDBInfo(info);
  EXPECT_EQ(GetMysqlConStr(),
            "u:p@ss@tcp(db:13306)/d?charset=utf8&parseTime=True&loc=Local&interpolateParams=True");

  // Each flag setter is checked through its own getter.
  SetIsDev(true);
  SetSimple(true);
  SetForeignKey(false);
  SetIsOutSQL(true);
  SetIsOutFunc(false);
  SetIsGUI(true);
  SetIsTableName(true);
  SetTablePrefix("p_");
  EXPECT_TRUE(GetIsDev());
  EXPECT_TRUE(GetSimple());
  EXPECT_FALSE(GetIsForeignKey());
  EXPECT_TRUE(GetIsOutSQL());
  EXPECT_FALSE(GetIsOutFunc());
  EXPECT_TRUE(GetIsGUI());
  EXPECT_TRUE(GetIsTableName());
  EXPECT_EQ(GetTablePrefix(), "p_");
}

}  // namespace
}  // namespace mg::config
