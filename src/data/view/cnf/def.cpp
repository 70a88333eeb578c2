#include "data/view/cnf/cnf.h"

#include <re2/re2.h>

#include <mutex>

#include "buildinfo.h"
#include "shared/errors/fatal.h"

namespace mg::cnf {
namespace {

struct Tables {
  std::map<std::string, std::string> imports;
  std::map<std::string, std::string> exact;
  std::vector<TypeMatch> patterns;
};

Tables& tables() {
  static Tables t;
  return t;
}

std::once_flag& initOnce() {
  static std::once_flag once;
  return once;
}

std::string Quoted(const char* path) { return std::string("\"") + path + "\""; }

void Fill(Tables& t) {
  t.imports = {
      {"time.Time", Quoted("time")},
      {"gorm.Model", Quoted(build::kGormImport)},
      {"gorm.DeletedAt", Quoted(build::kGormImport)},
      {"datatypes.JSON", Quoted(build::kDatatypesImport)},
      {"datatypes.Date", Quoted(build::kDatatypesImport)},
  };

  // Whole type texts as MySQL (and SQLite declarations) give them.
  t.exact = {
      {"smallint", "int16"},          {"text", "string"},
      {"smallint unsigned", "uint16"}, {"timestamp", "time.Time"},
      {"int", "int"},                  {"double", "float64"},
      {"int unsigned", "uint"},        {"double unsigned", "float64"},
      {"bigint", "int64"},             {"mediumtext", "string"},
      {"bigint unsigned", "uint64"},   {"longtext", "string"},
      {"varchar", "string"},           {"float", "float32"},
      {"char", "string"},              {"float unsigned", "float32"},
      {"date", "datatypes.Date"},      {"tinytext", "string"},
      {"datetime", "time.Time"},       {"enum", "string"},
      {"bit(1)", "[]uint8"},           {"time", "string"},
      {"tinyint", "int8"},             {"tinyblob", "[]byte"},
      {"tinyint unsigned", "uint8"},   {"blob", "[]byte"},
      {"tinyint(1)", "bool"},          {"mediumblob", "[]byte"},
      {"tinyint(1) unsigned", "bool"}, {"longblob", "[]byte"},
      {"json", "datatypes.JSON"},      {"integer", "int64"},
  };

  // Tried in this order; the first match wins. Unsigned forms come before
  // their signed prefixes, which would match them too.
  static const std::pair<const char*, const char*> kPatterns[] = {
      {R"(^(tinyint)[(]\d+[)] unsigned)", "uint8"},
      {R"(^(smallint)[(]\d+[)] unsigned)", "uint16"},
      {R"(^(int)[(]\d+[)] unsigned)", "uint32"},
      {R"(^(bigint)[(]\d+[)] unsigned)", "uint64"},
      {R"(^(float)[(]\d+,\d+[)] unsigned)", "float64"},
      {R"(^(double)[(]\d+,\d+[)] unsigned)", "float64"},
      {R"(^(tinyint)[(]\d+[)])", "int8"},
      {R"(^(smallint)[(]\d+[)])", "int16"},
      {R"(^(int)[(]\d+[)])", "int"},
      {R"(^(bigint)[(]\d+[)])", "int64"},
      {R"(^(char)[(]\d+[)])", "string"},
      {R"(^(enum)[(](.)+[)])", "string"},
      {R"(^(varchar)[(]\d+[)])", "string"},
      {R"(^(varbinary)[(]\d+[)])", "[]byte"},
      {R"(^(blob)[(]\d+[)])", "[]byte"},
      {R"(^(binary)[(]\d+[)])", "[]byte"},
      {R"(^(decimal)[(]\d+,\d+[)])", "float64"},
      {R"(^(mediumint)[(]\d+[)])", "string"},
      {R"(^(double)[(]\d+,\d+[)])", "float64"},
      {R"(^(float)[(]\d+,\d+[)])", "float64"},
      {R"(^(datetime)[(]\d+[)])", "time.Time"},
      {R"(^(bit)[(]\d+[)])", "[]uint8"},
      {R"(^(text)[(]\d+[)])", "string"},
      {R"(^(integer)[(]\d+[)])", "int"},
      {R"(^(timestamp)[(]\d+[)])", "time.Time"},
      // The MySQL driver gives a TIME value as text, a duration of up to
      // "838:59:59" rather than a time of day, parseTime or not.
      {R"(^(time)[(]\d+[)])", "string"},
  };
  t.patterns.clear();
  for (const auto& [key, value] : kPatterns) {
    auto re = std::make_shared<const re2::RE2>(key, re2::RE2::Quiet);
    if (!re->ok()) fatal::Stop("type pattern " + std::string(key) + ": " + re->error());
    t.patterns.push_back(TypeMatch{key, value, std::move(re)});
  }
}

// The tables are filled by the start-up's Init(); a reader that comes first
// (a test, a tool) fills them on first use instead.
const Tables& ready() {
  Init();
  return tables();
}

}  // namespace

void Init() {
  std::call_once(initOnce(), [] { Fill(tables()); });
}

const std::map<std::string, std::string>& EImportsHead() { return ready().imports; }
const std::map<std::string, std::string>& TypeMysqlDicMp() { return ready().exact; }
const std::vector<TypeMatch>& TypeMysqlMatchList() { return ready().patterns; }

}  // namespace mg::cnf
