#include "gen/support.h"

#include "buildinfo.h"

#include <unistd.h>

#include <filesystem>

#include <re2/re2.h>

#include "support/gotool.h"
#include "support/process.h"

namespace mg::gentest {

model::DBInfo SchemaFromJSON(const nlohmann::json& j) {
  model::DBInfo info;
  info.DbName = j.value("DbName", "");
  info.PackageName = j.value("PackageName", "model");
  for (const auto& jt : j.value("TabList", nlohmann::json::array())) {
    model::TabInfo t;
    t.Name = jt.at("Name").get<std::string>();
    t.Notes = jt.value("Notes", "");
    t.SQLBuildStr = jt.value("SQLBuildStr", "");
    for (const auto& jc : jt.value("Em", nlohmann::json::array())) {
      model::ColumnsInfo c;
      c.Name = jc.value("Name", "");
      c.Notes = jc.value("Notes", "");
      c.IsNull = jc.value("IsNull", false);
      c.Type = jc.value("Type", "");
      c.Tavik = jc.value("Tavik", "");
      c.TavikIsDefault = jc.value("TavikIsDefault", false);
      c.SoftDelete = jc.value("SoftDelete", false);
      for (const auto& jk : jc.value("Index", nlohmann::json::array())) {
        model::KList k;
        k.Key = static_cast<model::ColumnsKey>(jk.value("Key", 0));
        k.Multi = jk.value("Multi", false);
        k.KeyName = jk.value("KeyName", "");
        k.KeyType = jk.value("KeyType", "");
        k.Seq = jk.value("Seq", 0);
        c.Index.push_back(k);
      }
      for (const auto& jf : jc.value("ForeignKeyList", nlohmann::json::array())) {
        c.ForeignKeyList.push_back({jf.at("TableName").get<std::string>(), jf.at("ColumnName").get<std::string>(),
                                    jf.value("Schema", "")});
      }
      t.Em.push_back(std::move(c));
    }
    info.TabList.push_back(std::move(t));
  }
  return info;
}

Col::Col(std::string name, std::string type) {
  c.Name = std::move(name);
  c.Type = std::move(type);
}
Col& Col::Null() {
  c.IsNull = true;
  return *this;
}
Col& Col::Notes(std::string notes) {
  c.Notes = std::move(notes);
  return *this;
}
Col& Col::TavikDefault(std::string t) {
  c.Tavik = std::move(t);
  c.TavikIsDefault = true;
  return *this;
}

Col& Col::Tavik(std::string t) {
  c.Tavik = std::move(t);
  return *this;
}
Col& Col::Idx(int key, bool multi, std::string keyName, std::string keyType, int seq) {
  c.Index.push_back({static_cast<model::ColumnsKey>(key), multi, std::move(keyName), std::move(keyType), seq});
  return *this;
}
Col& Col::FK(std::string table, std::string column, std::string schema) {
  c.ForeignKeyList.push_back({std::move(table), std::move(column), std::move(schema)});
  return *this;
}

model::TabInfo Tab(std::string name, std::string notes, std::vector<model::ColumnsInfo> cols) {
  model::TabInfo t;
  t.Name = std::move(name);
  t.Notes = std::move(notes);
  t.Em = std::move(cols);
  return t;
}

model::DBInfo Schema(std::vector<model::TabInfo> tabs, std::string db, std::string pkg) {
  model::DBInfo info;
  info.DbName = std::move(db);
  info.PackageName = std::move(pkg);
  info.TabList = std::move(tabs);
  return info;
}

std::string TempDir(const std::string& name) {
  auto dir = std::filesystem::path(MG_BINARY_DIR) / "tests" / "gen" / "tmp" / (name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

namespace {

// The record types of the Go files in `dir`: every struct type declared at
// the start of a line, but the managers' own (named with a leading "_") and
// their options.
std::vector<std::string> RecordTypes(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".go") continue;
    const std::string text = ReadFile(entry.path().string());
    re2::StringPiece in(text);
    std::string name;
    while (RE2::FindAndConsume(&in, R"((?m)^type\s+(\S+)\s+struct\b)", &name)) {
      if (name[0] != '_' && name != "options") out.push_back(name);
    }
  }
  return out;
}

// The go.mod of the package: the released ORM modules where this checkout
// has them and the package is written for their import paths, otherwise the
// stand-in of their API. Returns whether the released ones are used.
bool WriteGoMod(const std::string& dir) {
  const std::string modules = testsupport::RealOrmModules();
  if (!modules.empty() && std::string(build::kGormImport) == "gorm.io/gorm" &&
      std::string(build::kDatatypesImport) == "gorm.io/datatypes") {
    WriteFile(dir + "/go.mod", testsupport::RealOrmGoMod("generated", {testsupport::kRealGorm,
                                                                      testsupport::kRealDatatypes}, modules));
    return true;
  }
  const std::string standIn = std::string(MG_SOURCE_DIR) + "/tests/genfunc/gomod";
  WriteFile(dir + "/go.mod", std::string("module generated\n\ngo 1.19\n\nrequire (\n\t") + build::kGormImport +
                                 " v0.0.0\n\t" + build::kDatatypesImport + " v0.0.0\n)\n\nreplace " +
                                 build::kGormImport + " => " + standIn + "/gorm\n\nreplace " +
                                 build::kDatatypesImport + " => " + standIn + "/datatypes\n");
  return false;
}

}  // namespace

std::string GoEnv() {
  // One cache for the whole build tree: the ORM's packages are compiled once
  // for every check of a test run.
  const std::string cache = std::string(MG_BINARY_DIR) + "/tests/gen/gocache";
  return "env GOCACHE='" + cache + "' GOPATH='" + cache +
         "/gopath' GOPROXY=off GOSUMDB=off GOFLAGS=-mod=mod GO111MODULE=on GOTOOLCHAIN=local CGO_ENABLED=0 ";
}

std::pair<int, std::string> GoCheck(const std::string& dir) {
  const bool real = WriteGoMod(dir);
  const std::string env = GoEnv();
  auto build = testsupport::Shell("cd '" + dir + "' && " + env + "go build ./...");
  if (build.first != 0) return build;
  // Every vet check, the struct-tag check included (tags that reflect cannot
  // read, repeated web names, web names with spaces after the options);
  // any message is a failure.
  auto vet = testsupport::Shell("cd '" + dir + "' && " + env + "go vet ./...");
  if (vet.first != 0 || !vet.second.empty()) return {1, vet.second.empty() ? "go vet failed" : vet.second};
  // No file of the package is left out of it on this system (a name the go
  // tool reads as a build constraint, or one it ignores).
  auto list = testsupport::Shell("cd '" + dir + "' && " + env +
                                 "go list -f '{{.ImportPath}}: {{join .IgnoredGoFiles \" \"}}' ./...");
  if (list.first != 0) return list;
  if (!RE2::FullMatch(list.second, "([^\n]*: \n)*")) return {1, "go list: files left out:\n" + list.second};
  if (!real) return {0, ""};
  // The ORM's own reading of every record type and relation field. The
  // program lives in a folder that "./..." skips and goes when it has run.
  const std::vector<std::string> types = RecordTypes(dir);
  if (types.empty()) return {0, ""};
  std::string records;
  for (const std::string& t : types) records += "\t&g." + t + "{},\n";
  std::string program = ReadFile(std::string(MG_SOURCE_DIR) + "/tests/gen/gormcheck/main.go.in");
  program.replace(program.find("@RECORDS@"), 9, records);
  const std::string checkDir = dir + "/_gormcheck";
  std::filesystem::create_directories(checkDir);
  WriteFile(checkDir + "/main.go", program);
  auto parsed = testsupport::Shell("cd '" + dir + "' && " + env + "go run ./_gormcheck 2>&1");
  std::filesystem::remove_all(checkDir);
  if (parsed.first != 0) return {1, "gorm's reading of the records:\n" + parsed.second};
  return {0, ""};
}

}  // namespace mg::gentest
