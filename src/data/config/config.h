#pragma once
// The process-wide configuration record, its built-in defaults, config.yml
// lookup, loading and saving, getters (four of them normalising) and setters.
#include <cstdint>
#include <map>
#include <string>

#include "shared/errors/errors.h"

namespace mg::config {

struct CfgBase {
  bool IsDev = false;  // YAML/JSON key is_dev
};

// Connection settings (not the schema record model::DBInfo).
struct DBInfo {
  std::string Host = "127.0.0.1";  // MySQL host, or the SQLite file's path
  int64_t Port = 3306;
  std::string Username = "mavo";
  std::string Password = "mavo";
  std::string Database = "test";
  int64_t Type = 0;  // 0 MySQL, 1 SQLite, 2 SQL Server (no reader)
};

struct Config {
  CfgBase Base;                 // base
  DBInfo DB;                    // db_info
  std::string OutDir = "./model";
  std::string URLTag = "json";
  std::string Language = "\xE4\xB8\xAD \xE6\x96\x87";  // "中 文"
  std::string DbTag = "gorm";
  bool Simple = false;
  bool IsWEBTag = false;
  bool IsWebTagPkHidden = false;
  bool IsForeignKey = true;
  bool IsOutSQL = false;
  bool IsOutFunc = true;
  bool IsGUI = false;
  bool IsTableName = false;
  bool IsNullToPoint = false;
  std::string TablePrefix;
  std::map<std::string, std::string> SelfTypeDef;  // ordered: saved in key order
  std::string OutFileName;
  int64_t WebTagType = 0;
};

inline constexpr const char* kLanguageEnglish = "English";
inline constexpr const char* kLanguageChinese = "\xE4\xB8\xAD \xE6\x96\x87";

// Start-up of the configuration: lookup beside the executable, then in the
// working directory, load, then the development flag. Runs once from the
// program's ordered start-up.
void Init();

// Reads the file and overlays it on the record (see the reading rules).
errors::Error InitFile(const std::string& filename);
// Writes the whole record to the chosen config.yml path; an error when the
// file could not be written (the writer has logged why).
errors::Error SaveToFile();
// The YAML text SaveToFile writes (LF line ends, ending in LF).
std::string ToYAML(const Config& cfg);

// Path chosen at start ("" before Init).
const std::string& ConfigPath();

// Whole-record access for tests, the start-up and the settings form (which
// puts the record back after a Save that could not be written); everything
// else uses the getters and setters below.
Config& Raw();
void ResetForTest();

std::string GetMysqlConStr();
std::string GetLG();

std::string GetOutDir();
std::string GetURLTag();
std::string GetDBTag();
DBInfo GetDBInfo();
bool GetIsDev();
bool GetSimple();
bool GetIsWEBTag();
bool GetIsWebTagPkHidden();
bool GetIsForeignKey();
bool GetIsOutSQL();
bool GetIsOutFunc();
bool GetIsGUI();
bool GetIsTableName();
bool GetIsNullToPoint();
std::string GetTablePrefix();
std::map<std::string, std::string> GetSelfTypeDef();
std::string GetOutFileName();
int64_t GetWebTagType();

void SetDBInfo(const DBInfo& info);
void SetOutDir(const std::string& outDir);
void SetURLTag(const std::string& s);
void SetDBTag(const std::string& s);
void SetLG(const std::string& s);
void SetIsDev(bool b);
void SetSimple(bool b);
void SetForeignKey(bool b);
void SetIsOutSQL(bool b);
void SetIsOutFunc(bool b);
void SetIsGUI(bool b);
void SetIsTableName(bool b);
void SetTablePrefix(const std::string& t);

}  // namespace mg::config
