// Type mapping: the exact table, the ordered patterns, user overrides, the
// pointer rule and the fatal stop for a type nothing matches.
#include <gtest/gtest.h>

#include "buildinfo.h"
#include "data/config/config.h"
#include "data/view/cnf/cnf.h"
#include "data/view/model/typename.h"
#include "shared/errors/fatal.h"

using namespace mg;

namespace {

// Each test starts from reset settings and a fresh cnf::Init; tests then change fields of
// config::Raw(), and the per-test SetUp keeps those changes from reaching the next test.
class TypeMap : public testing::Test {
 protected:
  void SetUp() override {
    config::ResetForTest();
    cnf::Init();
  }
};

// One mapping case. The pointer form needs both isNull and nullToPoint: "int(11)" gives "*int"
// with true/true but "int" with true/false. Rows such as "datetime", "tinyint(1)" and "longblob"
// show that some types never take a pointer.
struct Row {
  const char* type;
  bool isNull;
  bool nullToPoint;
  const char* want;
};

// Exact entries and patterns are checked one against the other: "integer" is an exact row giving
// int64, while "integer(8)" falls to a pattern giving int. Likewise "int unsigned" gives uint, but
// "int(11) unsigned" gives uint32.
TEST_F(TypeMap, TablesAndPatterns) {
  // Rows that differ between near entries, exact rows against patterns, and
  // the pointer rule on and off.
  const Row rows[] = {
      {"int", false, false, "int"},
      {"int(11)", false, false, "int"},
      {"int(11)", true, true, "*int"},
      {"int(11)", true, false, "int"},
      {"int unsigned", false, false, "uint"},
      {"int(11) unsigned", false, false, "uint32"},
      {"int(10) unsigned zerofill", false, false, "uint32"},
      {"int(10) unsigned", true, true, "*uint32"},
      {"bigint(20) unsigned", false, false, "uint64"},
      {"bigint(20)", false, false, "int64"},
      {"tinyint(1)", false, false, "bool"},
      {"tinyint(1)", true, true, "bool"},
      {"tinyint(1) unsigned", false, false, "bool"},
      {"tinyint(4)", false, false, "int8"},
      {"tinyint(3) unsigned", false, false, "uint8"},
      {"smallint(6)", false, false, "int16"},
      {"smallint unsigned", false, false, "uint16"},
      {"float unsigned", false, false, "float32"},
      {"float", true, true, "*float32"},
      {"float(10,2) unsigned", false, false, "float64"},
      {"float(10,2)", true, true, "*float64"},
      {"double", false, false, "float64"},
      {"decimal(10,2)", false, false, "float64"},
      {"decimal(10,2) unsigned", false, false, "float64"},
      {"mediumint(8)", false, false, "string"},
      {"varchar(255)", false, false, "string"},
      {"varchar", false, false, "string"},
      {"char(2)", false, false, "string"},
      {"enum('a','b')", false, false, "string"},
      {"datetime", true, true, "time.Time"},
      {"datetime(3)", true, true, "time.Time"},
      {"timestamp(6)", false, false, "time.Time"},
      {"date", false, false, "datatypes.Date"},
      {"json", false, false, "datatypes.JSON"},
      {"bit(1)", false, false, "[]uint8"},
      {"bit(8)", false, false, "[]uint8"},
      {"varbinary(16)", false, false, "[]byte"},
      {"longblob", true, true, "[]byte"},
      {"text(100)", false, false, "string"},
      {"integer", false, false, "int64"},
      {"integer", true, true, "*int64"},
      {"integer(8)", false, false, "int"},
      // The remaining exact rows, each a whole type text.
      {"smallint", true, true, "*int16"},
      {"bigint", false, false, "int64"},
      {"bigint unsigned", true, true, "*uint64"},
      {"tinyint", false, false, "int8"},
      {"tinyint unsigned", false, false, "uint8"},
      {"char", false, false, "string"},
      {"text", false, false, "string"},
      {"tinytext", false, false, "string"},
      {"mediumtext", false, false, "string"},
      {"longtext", false, false, "string"},
      {"enum", false, false, "string"},
      {"timestamp", true, true, "time.Time"},
      // The MySQL driver gives TIME as text, a duration rather than a time
      // of day, with or without fractional seconds.
      {"time", false, false, "string"},
      {"time", true, true, "string"},
      {"time(3)", false, false, "string"},
      {"time(6)", true, true, "string"},
      {"double unsigned", true, true, "*float64"},
      {"tinyblob", false, false, "[]byte"},
      {"blob", false, false, "[]byte"},
      {"mediumblob", false, false, "[]byte"},
      // The remaining patterns; an unsigned form is found before the signed
      // pattern that would match it too.
      {"smallint(5) unsigned", false, false, "uint16"},
      {"double(10,2) unsigned", false, false, "float64"},
      {"double(10,2)", true, true, "*float64"},
      {"blob(10)", false, false, "[]byte"},
      {"binary(16)", false, false, "[]byte"},
  };
  for (const Row& r : rows) {
    // The setting is written before every call because neighbouring rows need different values.
    // getTypeName reads it when called, so otherwise the previous row's value would still apply.
    config::Raw().IsNullToPoint = r.nullToPoint;
    EXPECT_EQ(r.want, model::getTypeName(r.type, r.isNull))
        << r.type << " null=" << r.isNull << " point=" << r.nullToPoint;
  }
}

// Overrides are matched on the whole type text and win over the built-in tables. "decimal(12,4)"
// and "time(6)" are not keys, so they keep their default types. "INTEGER" and "TEXT" map only
// through an override; without one, they stop the run below.
TEST_F(TypeMap, UserOverridesComeFirst) {
  config::Raw().SelfTypeDef = {{"decimal(10,2)", "decimal.Decimal"}, {"INTEGER", "int64"}, {"TEXT", "string"},
                               {"time(3)", "time.Duration"}};
  config::Raw().IsNullToPoint = true;
  EXPECT_EQ("decimal.Decimal", model::getTypeName("decimal(10,2)", true));
  EXPECT_EQ("*int64", model::getTypeName("INTEGER", true));  // pointer rule applies to overrides too
  EXPECT_EQ("string", model::getTypeName("TEXT", true));
  EXPECT_EQ("float64", model::getTypeName("decimal(12,4)", false));  // exact key only
  EXPECT_EQ("time.Duration", model::getTypeName("time(3)", false));
  EXPECT_EQ("string", model::getTypeName("time(6)", false));
}

// SelfTypeDef is empty here after the reset. Matching is case-sensitive ("INTEGER", "TIME(3)",
// "Int(11)"), and incomplete or bare texts such as "time(", "mediumint" and "decimal" match
// neither table. The message is "type (" + type + tail.
TEST_F(TypeMap, UnmatchedTypeStopsTheRun) {
  const std::string tail = std::string(") not match in any way.maybe need to add on (") + build::kTypeTableURL + ")";
  for (const char* type : {"INTEGER", "TEXT", "time(", "TIME(3)", "year", "set('a','b')", "mediumint", "decimal", "real",
                           "point", "Int(11)", ""}) {
    // getTypeName throws FatalStop instead of exiting, so the message can be checked. ADD_FAILURE,
    // unlike FAIL, lets the loop go on to the remaining types.
    try {
      model::getTypeName(type, false);
      ADD_FAILURE() << type << " was mapped";
    } catch (const fatal::FatalStop& stop) {
      EXPECT_EQ(std::string("type (") + type + tail, stop.what());
    }
  }
}

TEST_F(TypeMap, FatalStopWritesStandardErrorAndGivesStatusTwo) {
  try {
    model::getTypeName("year", false);
    FAIL() << "year was mapped";
  } catch (const fatal::FatalStop& stop) {
    // Only the Handle call is captured: it writes the stop's message plus a newline to standard
    // error and returns the process status, 2.
    testing::internal::CaptureStderr();
    const int status = fatal::Handle(stop);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(2, status);
    EXPECT_EQ(std::string("type (year) not match in any way.maybe need to add on (") + build::kTypeTableURL + ")\n",
              err);
  }
}

// The import table maps a Go type to its quoted import path, ready for an import block. The two
// gorm types share one path, and the two datatypes types share another.
TEST_F(TypeMap, ImportTable) {
  const auto& head = cnf::EImportsHead();
  ASSERT_EQ(5u, head.size());
  EXPECT_EQ("\"time\"", head.at("time.Time"));
  EXPECT_EQ(std::string("\"") + build::kGormImport + "\"", head.at("gorm.Model"));
  EXPECT_EQ(head.at("gorm.Model"), head.at("gorm.DeletedAt"));
  EXPECT_EQ(std::string("\"") + build::kDatatypesImport + "\"", head.at("datatypes.JSON"));
  EXPECT_EQ(head.at("datatypes.JSON"), head.at("datatypes.Date"));
  // These counts fix the size of the exact table and of the ordered pattern list; adding or
  // removing an entry means changing these numbers.
  EXPECT_EQ(32u, cnf::TypeMysqlDicMp().size());
  EXPECT_EQ(26u, cnf::TypeMysqlMatchList().size());
}

}  // namespace
