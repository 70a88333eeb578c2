#include "data/cmd/cmd.h"

#include <signal.h>

#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/config/config.h"
#include "data/dlg/messages.h"
#include "data/view/cnf/cnf.h"
#include "data/view/driver/driver.h"
#include "data/view/model/genmysql/genmysql.h"
#include "shared/errors/fatal.h"
#include "shared/flagmerge/flagmerge.h"
#include "shared/logsink/logsink.h"
#include "shared/messagecatalog/messagecatalog.h"
#include "shared/namecase/namecase.h"
#include "shared/tools/tools.h"

namespace mg::cmd {
namespace {

// The top-level command, one per process, set up by Startup.
flagmerge::Command& topCmd() {
  static flagmerge::Command cmd("main", "gorm mysql reflect tools",
                                "base on gorm tools for mysql database to golang struct");
  return cmd;
}

// The record validator's message for a failed rule.
std::string validationError(const std::string& record, const std::string& field, const std::string& tag) {
  return fmt::format("Key: '{}.{}' Error:Field validation for '{}' failed on the '{}' tag", record, field, field,
                     tag);
}

// Copies the flags that were given into the configuration record.
void MergeDBInfo() {
  const flagmerge::Command& cmd = topCmd();
  config::DBInfo info = config::GetDBInfo();
  flagmerge::IfReplace(cmd, "database", &info.Database);
  flagmerge::IfReplace(cmd, "host", &info.Host);
  flagmerge::IfReplace(cmd, "password", &info.Password);
  flagmerge::IfReplace(cmd, "port", &info.Port);
  flagmerge::IfReplace(cmd, "user", &info.Username);
  config::SetDBInfo(info);

  std::string urlTag = config::GetURLTag();
  flagmerge::IfReplace(cmd, "url", &urlTag);
  config::SetURLTag(urlTag);

  std::string outDir = config::GetOutDir();
  flagmerge::IfReplace(cmd, "outdir", &outDir);
  config::SetOutDir(outDir);

  bool foreignKey = config::GetIsForeignKey();
  flagmerge::IfReplace(cmd, "foreign", &foreignKey);
  config::SetForeignKey(foreignKey);

  bool outFunc = config::GetIsOutFunc();
  flagmerge::IfReplace(cmd, "fun", &outFunc);
  config::SetIsOutFunc(outFunc);

  bool gui = config::GetIsGUI();
  flagmerge::IfReplace(cmd, "gui", &gui);
  config::SetIsGUI(gui);

  std::string prefix = config::GetTablePrefix();
  flagmerge::IfReplace(cmd, "table_prefix", &prefix);
  config::SetTablePrefix(prefix);
}

// Runs after the flags were parsed: merges them, checks that a host is set
// and echoes the connection settings (never the password). Returns the exit
// status to end with, 0 to go on.
int initConfig() {
  MergeDBInfo();
  const config::DBInfo info = config::GetDBInfo();
  if (info.Host.empty()) {
    // The opening parenthesis is the full-width one (U+FF08), the closing one ASCII.
    logsink::Info("Can't read cmd: using \xEF\xBC\x88-h, --help) to get more info");
    logsink::Error(validationError("DBInfo", "Host", "required"));
    return 1;
  }
  logsink::Info("using database info:");
  nlohmann::ordered_json echo;
  echo["Host"] = info.Host;
  echo["Port"] = info.Port;
  echo["Username"] = info.Username;
  echo["Database"] = info.Database;
  echo["Type"] = info.Type;
  logsink::JSON(echo);
  return 0;
}

// Registers the initializer and the twelve flags, in this order.
void registerFlags() {
  using flagmerge::Kind;
  flagmerge::Command& cmd = topCmd();
  cmd.OnInitialize(initConfig);
  cmd.SetRun([](const std::vector<std::string>&) { return driver::Execute(); });
  cmd.AddFlag("host", 'H', Kind::Text, "", "数据库地址.(注意-H为大写)");
  cmd.AddFlag("user", 'u', Kind::Text, "", "用户名.");
  cmd.AddFlag("password", 'p', Kind::Text, "", "密码.");
  cmd.SetSecret("password");  // kept out of the process list
  cmd.AddFlag("database", 'd', Kind::Text, "", "数据库名");
  cmd.AddFlag("outdir", 'o', Kind::Text, "", "输出目录");
  cmd.AddFlag("singular", 's', Kind::Bool, "true", "是否禁用表名复数");
  cmd.AddFlag("foreign", 'f', Kind::Bool, "false", "是否导出外键关联");
  cmd.AddFlag("fun", 'F', Kind::Bool, "false", "是否导出函数");
  cmd.AddFlag("gui", 'g', Kind::Bool, "false", "是否ui显示模式");
  cmd.AddFlag("url", 'l', Kind::Text, "", "url标签(json,url)");
  cmd.AddFlag("port", 0, Kind::Int, "3306", "端口号");
  cmd.AddFlag("table_prefix", 't', Kind::Text, "", "表前缀");
}

}  // namespace

void Startup() {
  // A parent that ignores SIGCHLD would have the system reap every child
  // itself, and no formatter's status could be read.
  ::signal(SIGCHLD, SIG_DFL);
  logsink::InitColor();
  logsink::Init();
  tools::Init();
  config::Init();
  cnf::Init();
  namecase::Init();
  genmysql::Init();
  msgcat::ReSet();
  dlg::Init();
  registerFlags();
}

int Execute(int argc, char** argv) { return topCmd().Execute(argc, argv); }

int Main(int argc, char** argv) {
  return fatal::Guard([&] {
    Startup();
    return Execute(argc, argv);
  });
}

}  // namespace mg::cmd
