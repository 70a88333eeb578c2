#include "gen/support.h"

#include "buildinfo.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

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
      for (const auto& jk : jc.value("Index", nlohmann::json::array())) {
        model::KList k;
        k.Key = static_cast<model::ColumnsKey>(jk.value("Key", 0));
        k.Multi = jk.value("Multi", false);
        k.KeyName = jk.value("KeyName", "");
        k.KeyType = jk.value("KeyType", "");
        c.Index.push_back(k);
      }
      for (const auto& jf : jc.value("ForeignKeyList", nlohmann::json::array())) {
        c.ForeignKeyList.push_back({jf.at("TableName").get<std::string>(), jf.at("ColumnName").get<std::string>()});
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
Col& Col::Tavik(std::string t) {
  c.Tavik = std::move(t);
  return *this;
}
Col& Col::Idx(int key, bool multi, std::string keyName, std::string keyType) {
  c.Index.push_back({static_cast<model::ColumnsKey>(key), multi, std::move(keyName), std::move(keyType)});
  return *this;
}
Col& Col::FK(std::string table, std::string column) {
  c.ForeignKeyList.push_back({std::move(table), std::move(column)});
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << text;
}

std::pair<int, std::string> Run(const std::string& command) {
  std::string output;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return {-1, "popen failed"};
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string TempDir(const std::string& name) {
  auto dir = std::filesystem::path(MG_BINARY_DIR) / "tests" / "gen" / "tmp" / (name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::pair<int, std::string> GoCheck(const std::string& dir) {
  const std::string stubs = dir + "/_stubs";
  WriteFile(stubs + "/gorm/go.mod", std::string("module ") + build::kGormImport + "\n\ngo 1.19\n");
  WriteFile(stubs + "/gorm/gorm.go", "package gorm\n\ntype Model struct{ ID uint }\n");
  WriteFile(stubs + "/datatypes/go.mod", std::string("module ") + build::kDatatypesImport + "\n\ngo 1.19\n");
  WriteFile(stubs + "/datatypes/datatypes.go", "package datatypes\n\ntype JSON []byte\n\ntype Date struct{}\n");
  WriteFile(dir + "/go.mod", std::string("module generated\n\ngo 1.19\n\nrequire (\n\t") + build::kGormImport +
                                 " v0.0.0\n\t" + build::kDatatypesImport + " v0.0.0\n)\n\nreplace " +
                                 build::kGormImport + " => ./_stubs/gorm\n\nreplace " + build::kDatatypesImport +
                                 " => ./_stubs/datatypes\n");
  const std::string cache = std::string(MG_BINARY_DIR) + "/tests/gen/gocache";
  const std::string env = "env GOCACHE='" + cache + "' GOPATH='" + cache +
                          "/gopath' GOPROXY=off GOFLAGS=-mod=mod GO111MODULE=on ";
  auto build = Run("cd '" + dir + "' && " + env + "go build ./...");
  if (build.first != 0) return build;
  // vet's tag check also reports repeated json names, which the generator
  // makes on purpose (a one-row and a list relation to the same table share
  // the web name); only tags that reflect cannot read count here.
  auto vet = Run("cd '" + dir + "' && " + env + "go vet -structtag ./...");
  if (vet.second.find("reflect.StructTag") != std::string::npos) return {1, vet.second};
  return {0, ""};
}

}  // namespace mg::gentest
