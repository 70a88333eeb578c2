// Name-case conversion: every generated identifier goes through these three
// rules, so they are checked byte for byte against tables of names.
#include "shared/namecase/namecase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mg::namecase {
namespace {

struct Case {
  std::string in;
  std::string want;
};

class NameCaseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Init(); }
};

TEST_F(NameCaseTest, MarshalTable) {
  const std::vector<Case> cases = {
      {"user_id", "UserID"},       {"created_at", "CreatedAt"},
      {"https_url", "HTTPsURL"},   {"api_key", "APIKey"},
      {"uid", "UId"},              {"uuid", "UUID"},
      {"identity_card", "IDentityCard"}, {"slave_host", "SLAveHost"},
      {"ramp", "RAMp"},            {"ips", "IPs"},
      {"user__id", "UserID"},      {"_id", "ID"},
      {"userId", "UserID"},        {"u_id", "UID"},
      {"1st_name", "1stName"},     {"utf8_text", "UTF8Text"},
      {"status", "Status"},        {"width", "Width"},
      // edges: empty, one letter, underscores only, trailing underscore,
      // non-ASCII first byte left alone, earliest table entry wins.
      {"", ""},                    {"a", "A"},
      {"___", ""},                 {"order_", "Order"},
      {"\xC3\xA9t\xC3\xA9_x", "\xC3\xA9t\xC3\xA9X"},
      {"http_server", "HTTPServer"}, {"xml_http", "XMLHTTP"},
      {"cpu_ui_vm", "CPUUIVM"},
  };
  for (const auto& c : cases) EXPECT_EQ(Marshal(c.in), c.want) << "input: " << c.in;
}

TEST_F(NameCaseTest, UnMarshalTable) {
  const std::vector<Case> cases = {
      {"UserID", "user_id"},          {"HTTPServer", "http_server"},
      {"HTTPS", "http_s"},            {"UID", "ui_d"},
      {"ID", "id"},                   {"aB", "ab"},
      {"abC", "ab_c"},                {"aBC", "abc"},
      {"aBc", "a_bc"},                {"ABTest", "ab_test"},
      {"iPhone", "i_phone"},          {"userName", "user_name"},
      {"XMLHttpRequest", "xml_http_request"}, {"IPAddress", "ip_address"},
      {"UserIDs", "user_ids"},        {"user_ID", "user_id"},
      {"A_B", "a__b"},                {"Version2", "version2"},
      {"Address2Line", "address2_line"}, {"A1B2", "a1_b2"},
      {"already_snake", "already_snake"},
      // edges: empty, one character, the last byte after "_", a multi-byte
      // character inside the name (the next character never counts as
      // upper case), and one at the end, which stays whole.
      {"", ""},                       {"A", "a"},
      {"a", "a"},                     {"ab_C", "ab__c"},
      {"\xC3\xA9" "Bc", "\xC3\xA9" "bc"},    {"aB\xC3\xA9", "a_b\xC3\xA9"},
      {"Caf\xC3\xA9", "caf\xC3\xA9"},
      // U+FFFD written out at the end is a character like any other; a
      // stray byte inside becomes U+FFFD, one at the end stays as it is.
      {"Ab\xEF\xBF\xBD", "ab\xEF\xBF\xBD"}, {"A\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"Ab\xFF", "ab\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnMarshal(c.in), c.want) << "input: " << c.in;
}

TEST_F(NameCaseTest, UnSmallMarshalTable) {
  const std::vector<Case> cases = {
      {"UserID", "userId"},       {"HTTPS", "httpS"},       {"ID", "id"},
      {"UID", "uiD"},             {"URLTag", "urlTag"},     {"IPAddress", "ipAddress"},
      {"CreatedAt", "createdAt"}, {"already_snake", "already_snake"},
      {"", ""},                   {"A", "a"},               {"user_id", "user_id"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnSmallMarshal(c.in), c.want) << "input: " << c.in;
}

// The rules compose the way the generator uses them: a column name made
// into a field name and back into a snake-case tag.
TEST_F(NameCaseTest, RoundTripsOfTypicalColumnNames) {
  const std::vector<Case> cases = {
      {"user_id", "user_id"}, {"created_at", "created_at"}, {"api_key", "api_key"},
      {"uuid", "uuid"},       {"status", "status"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnMarshal(Marshal(c.in)), c.want) << "input: " << c.in;
}

}  // namespace
}  // namespace mg::namecase
