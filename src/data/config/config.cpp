#include "data/config/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include "data/config/dev.h"
#include "shared/logsink/console.h"
#include "shared/logsink/logsink.h"
#include "shared/tools/tools.h"

namespace mg::config {
namespace {

Config _map;
std::string configPath;

std::string sysError(int err) {
  std::string s = std::strerror(err);
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

// Prints the operands joined by one blank and a line feed on standard output,
// at once (the log lines on standard error must not overtake it).
void println(const std::string& a, const std::string& b) {
  console::Write(1, console::Visible(a + " " + b + "\n"));
}

// ---- Reading -------------------------------------------------------------

bool isBoolWord(std::string_view s, bool* value) {
  static constexpr std::string_view kTrue[] = {"y", "Y", "yes", "Yes", "YES", "on", "On", "ON",
                                               "true", "True", "TRUE"};
  static constexpr std::string_view kFalse[] = {"n", "N", "no", "No", "NO", "off", "Off", "OFF",
                                                "false", "False", "FALSE"};
  for (auto w : kTrue) {
    if (s == w) {
      if (value) *value = true;
      return true;
    }
  }
  for (auto w : kFalse) {
    if (s == w) {
      if (value) *value = false;
      return true;
    }
  }
  return false;
}

bool isNullWord(std::string_view s) { return s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL"; }

bool allOf(std::string_view s, std::string_view set) {
  return !s.empty() && s.find_first_not_of(set) == std::string_view::npos;
}

// Integer forms a YAML reader resolves: decimal, 0x, 0o, 0b, a leading-zero
// octal, underscores between digits. Sets *out when it fits in 64 bits.
bool parseInt(std::string_view s, int64_t* out, bool* overflow) {
  *overflow = false;
  std::string_view body = s;
  bool neg = false;
  if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
    neg = body[0] == '-';
    body.remove_prefix(1);
  }
  int base = 10;
  std::string_view digits = body;
  if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    base = 16;
    digits = body.substr(2);
    if (!allOf(digits, "0123456789abcdefABCDEF_")) return false;
  } else if (body.size() > 2 && body[0] == '0' && (body[1] == 'o' || body[1] == 'O')) {
    base = 8;
    digits = body.substr(2);
    if (!allOf(digits, "01234567_")) return false;
  } else if (body.size() > 2 && body[0] == '0' && (body[1] == 'b' || body[1] == 'B')) {
    base = 2;
    digits = body.substr(2);
    if (!allOf(digits, "01_")) return false;
  } else if (body.size() > 1 && body[0] == '0' && allOf(body, "01234567_")) {
    base = 8;
    digits = body.substr(1);
  } else {
    if (!allOf(body, "0123456789_") || body[0] == '_') return false;
  }
  unsigned __int128 acc = 0;
  bool any = false;
  for (char c : digits) {
    if (c == '_') continue;
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
    acc = acc * base + static_cast<unsigned>(d);
    any = true;
    if (acc > (static_cast<unsigned __int128>(1) << 64)) {
      *overflow = true;
      return true;
    }
  }
  if (!any) return false;
  const unsigned __int128 limit = static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max()) + (neg ? 1 : 0);
  if (acc > limit) {
    *overflow = true;
    return true;
  }
  *out = neg ? static_cast<int64_t>(-static_cast<__int128>(acc)) : static_cast<int64_t>(acc);
  return true;
}

// Float forms: [-+]?(.digits|digits[.digits])([eE][-+]?digits)?, and the
// .inf / .nan words.
bool isFloatText(std::string_view s) {
  std::string_view b = s;
  if (!b.empty() && (b[0] == '-' || b[0] == '+')) b.remove_prefix(1);
  if (b == ".inf" || b == ".Inf" || b == ".INF") return true;
  if (s == ".nan" || s == ".NaN" || s == ".NAN") return true;
  size_t i = 0;
  size_t intDigits = 0, fracDigits = 0;
  while (i < b.size() && b[i] >= '0' && b[i] <= '9') ++i, ++intDigits;
  bool dot = false;
  if (i < b.size() && b[i] == '.') {
    dot = true;
    ++i;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9') ++i, ++fracDigits;
  }
  if (intDigits == 0 && fracDigits == 0) return false;
  if (intDigits == 0 && !dot) return false;
  if (i < b.size() && (b[i] == 'e' || b[i] == 'E')) {
    ++i;
    if (i < b.size() && (b[i] == '-' || b[i] == '+')) ++i;
    size_t e = 0;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9') ++i, ++e;
    if (e == 0) return false;
  }
  return i == b.size();
}

constexpr std::string_view kTagPrefix = "tag:yaml.org,2002:";

// A scalar whose kind comes from its text: plain, without an explicit tag.
bool untagged(const YAML::Node& n) { return n.Tag() == "?" || n.Tag().empty(); }

// Whether a scalar may be read as the kind `kind` ("bool", "int"): plain, or
// explicitly tagged with that kind.
bool readableAs(const YAML::Node& n, std::string_view kind) {
  if (untagged(n)) return true;
  const std::string& t = n.Tag();
  return t.size() == kTagPrefix.size() + kind.size() && t.compare(0, kTagPrefix.size(), kTagPrefix) == 0 &&
         t.compare(kTagPrefix.size(), kind.size(), kind) == 0;
}

// The YAML kind a node would be read as, in the reader's tag notation.
std::string tagOf(const YAML::Node& n) {
  if (n.IsMap()) return "!!map";
  if (n.IsSequence()) return "!!seq";
  if (n.IsNull()) return "!!null";
  if (n.Tag() == "!") return "!!str";  // quoted
  if (n.Tag().compare(0, kTagPrefix.size(), kTagPrefix) == 0) return "!!" + n.Tag().substr(kTagPrefix.size());
  if (!untagged(n)) return n.Tag();
  const std::string& s = n.Scalar();
  int64_t v;
  bool of;
  if (isBoolWord(s, nullptr)) return "!!bool";
  if (parseInt(s, &v, &of)) return "!!int";
  if (isFloatText(s)) return "!!float";
  return "!!str";
}

// Reads a mapping onto a record; wrong kinds are collected as reader-style
// messages naming their lines, and the rest is still applied.
class Decoder {
 public:
  std::vector<std::string> errs;

  void kindError(const YAML::Node& n, const char* into) {
    std::string what = tagOf(n);
    if (n.IsScalar()) what += " `" + shorten(n.Scalar()) + "`";
    errs.push_back(fmt::format("line {}: cannot unmarshal {} into {}", n.Mark().line + 1, what, into));
  }

  void text(const YAML::Node& n, std::string& field) {
    if (n.IsNull()) return;
    if (!n.IsScalar()) return kindError(n, "string");
    field = n.Scalar();
  }

  void boolean(const YAML::Node& n, bool& field) {
    if (n.IsNull()) return;
    bool v;
    if (n.IsScalar() && readableAs(n, "bool") && isBoolWord(n.Scalar(), &v)) {
      field = v;
      return;
    }
    kindError(n, "bool");
  }

  void integer(const YAML::Node& n, int64_t& field) {
    if (n.IsNull()) return;
    if (n.IsScalar() && readableAs(n, "int")) {
      int64_t v = 0;
      bool overflow = false;
      if (parseInt(n.Scalar(), &v, &overflow) && !overflow) {
        field = v;
        return;
      }
      // A float with an integral value that fits is taken as that integer.
      if (!overflow && isFloatText(n.Scalar())) {
        double d = std::strtod(n.Scalar().c_str(), nullptr);
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 &&
            d < 9223372036854775808.0) {
          field = static_cast<int64_t>(d);
          return;
        }
      }
    }
    kindError(n, "int64");
  }

  void base(const YAML::Node& n, CfgBase& b) {
    if (n.IsNull()) return;
    if (!n.IsMap()) return kindError(n, "config.CfgBase");
    for (const auto& kv : n) {
      if (!kv.first.IsScalar()) continue;
      if (kv.first.Scalar() == "is_dev") boolean(kv.second, b.IsDev);
    }
  }

  void dbInfo(const YAML::Node& n, DBInfo& d) {
    if (n.IsNull()) return;
    if (!n.IsMap()) return kindError(n, "config.DBInfo");
    for (const auto& kv : n) {
      if (!kv.first.IsScalar()) continue;
      const std::string& k = kv.first.Scalar();
      const YAML::Node& v = kv.second;
      if (k == "host") text(v, d.Host);
      else if (k == "port") integer(v, d.Port);
      else if (k == "username") text(v, d.Username);
      else if (k == "password") text(v, d.Password);
      else if (k == "database") text(v, d.Database);
      else if (k == "type") integer(v, d.Type);
    }
  }

  void typeMap(const YAML::Node& n, std::map<std::string, std::string>& m) {
    if (n.IsNull()) {
      m.clear();
      return;
    }
    if (!n.IsMap()) return kindError(n, "map[string]string");
    for (const auto& kv : n) {
      std::string key, value;
      if (!kv.first.IsNull()) {
        if (!kv.first.IsScalar()) {
          kindError(kv.first, "string");
          continue;
        }
        key = kv.first.Scalar();
      }
      if (!kv.second.IsNull()) {
        if (!kv.second.IsScalar()) {
          kindError(kv.second, "string");
          continue;
        }
        value = kv.second.Scalar();
      }
      m[key] = value;
    }
  }

  void config(const YAML::Node& n, Config& c) {
    if (n.IsNull()) return;
    if (!n.IsMap()) return kindError(n, "config.Config");
    for (const auto& kv : n) {
      if (!kv.first.IsScalar()) continue;
      const std::string& k = kv.first.Scalar();
      const YAML::Node& v = kv.second;
      if (k == "base") base(v, c.Base);
      else if (k == "db_info") dbInfo(v, c.DB);
      else if (k == "out_dir") text(v, c.OutDir);
      else if (k == "url_tag") text(v, c.URLTag);
      else if (k == "language") text(v, c.Language);
      else if (k == "db_tag") text(v, c.DbTag);
      else if (k == "simple") boolean(v, c.Simple);
      else if (k == "is_web_tag") boolean(v, c.IsWEBTag);
      else if (k == "is_web_tag_pk_hidden") boolean(v, c.IsWebTagPkHidden);
      else if (k == "is_foreign_key") boolean(v, c.IsForeignKey);
      else if (k == "is_out_sql") boolean(v, c.IsOutSQL);
      else if (k == "is_out_func") boolean(v, c.IsOutFunc);
      else if (k == "is_gui") boolean(v, c.IsGUI);
      else if (k == "is_table_name") boolean(v, c.IsTableName);
      else if (k == "is_null_to_point") boolean(v, c.IsNullToPoint);
      else if (k == "table_prefix") text(v, c.TablePrefix);
      else if (k == "self_type_define") typeMap(v, c.SelfTypeDef);
      else if (k == "out_file_name") text(v, c.OutFileName);
      else if (k == "web_tag_type") integer(v, c.WebTagType);
    }
  }

 private:
  // Long values are cut in messages so one bad line cannot flood the console.
  static std::string shorten(const std::string& s) {
    if (s.size() <= 80) return s;
    return s.substr(0, 77) + "...";
  }
};

// Whether a path's status is one the reader takes on: a regular file, or a
// folder, whose read then fails as usual. A FIFO would block the start for
// good and a device such as /dev/zero would be read until memory runs out.
bool readableKind(const struct stat& st) { return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode); }

// Reads the whole file; the error names the failing step and the path.
errors::Error readWhole(const std::string& filename, std::string* out) {
  const errors::Error notRegular = errors::New("read " + filename + ": not a regular file");
  // The status follows links. A path that cannot be examined is left to the
  // open, which reports why.
  struct stat st;
  if (::stat(filename.c_str(), &st) == 0 && !readableKind(st)) return notRegular;
  // Opening without waiting for a FIFO's writer, in case one took the path's
  // place meanwhile; what was opened is checked again.
  int fd = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errors::New("open " + filename + ": " + sysError(errno));
  if (::fstat(fd, &st) == 0 && !readableKind(st)) {
    ::close(fd);
    return notRegular;
  }
  std::string data;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return errors::New("read " + filename + ": " + sysError(e));
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  *out = std::move(data);
  return {};
}

// ---- Writing -------------------------------------------------------------

// Whether plain YAML reads s back as the same text (otherwise it is quoted).
bool plainSafe(const std::string& s) {
  if (s.empty()) return false;
  if (isNullWord(s) || isBoolWord(s, nullptr) || isFloatText(s)) return false;
  int64_t v;
  bool of;
  if (parseInt(s, &v, &of)) return false;
  if (s == "<<" || s == "=") return false;
  static constexpr std::string_view kIndicators = "-?:,[]{}#&*!|>'\"%@`";
  if (kIndicators.find(s.front()) != std::string_view::npos) return false;
  if (s.front() == ' ' || s.back() == ' ' || s.back() == ':') return false;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  if (s.find(": ") != std::string::npos || s.find(" #") != std::string::npos) return false;
  return true;
}

std::string doubleQuoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += fmt::format("\\x{:02x}", c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string yamlText(const std::string& s) { return plainSafe(s) ? s : doubleQuoted(s); }
constexpr std::size_t kMaxImplicitKey = 1000;

const char* yamlBool(bool b) { return b ? "true" : "false"; }

}  // namespace

std::string ToYAML(const Config& c) {
  std::string y;
  auto top = [&](const char* key, const std::string& value) { y += fmt::format("{}: {}\n", key, value); };
  auto sub = [&](const char* key, const std::string& value) { y += fmt::format("    {}: {}\n", key, value); };
  y += "base:\n";
  sub("is_dev", yamlBool(c.Base.IsDev));
  y += "db_info:\n";
  sub("host", yamlText(c.DB.Host));
  sub("port", std::to_string(c.DB.Port));
  sub("username", yamlText(c.DB.Username));
  sub("password", yamlText(c.DB.Password));
  sub("database", yamlText(c.DB.Database));
  sub("type", std::to_string(c.DB.Type));
  top("out_dir", yamlText(c.OutDir));
  top("url_tag", yamlText(c.URLTag));
  top("language", yamlText(c.Language));
  top("db_tag", yamlText(c.DbTag));
  top("simple", yamlBool(c.Simple));
  top("is_web_tag", yamlBool(c.IsWEBTag));
  top("is_web_tag_pk_hidden", yamlBool(c.IsWebTagPkHidden));
  top("is_foreign_key", yamlBool(c.IsForeignKey));
  top("is_out_sql", yamlBool(c.IsOutSQL));
  top("is_out_func", yamlBool(c.IsOutFunc));
  top("is_gui", yamlBool(c.IsGUI));
  top("is_table_name", yamlBool(c.IsTableName));
  top("is_null_to_point", yamlBool(c.IsNullToPoint));
  top("table_prefix", yamlText(c.TablePrefix));
  if (c.SelfTypeDef.empty()) {
    top("self_type_define", "{}");
  } else {
    y += "self_type_define:\n";
    for (const auto& [k, v] : c.SelfTypeDef) {
      std::string key = yamlText(k);
      if (key.size() > kMaxImplicitKey) {
        // A YAML reader takes at most 1024 characters as an implicit key;
        // longer ones are written as explicit "? key" / ": value" entries.
        y += fmt::format("    ? {}\n    : {}\n", key, yamlText(v));
      } else {
        sub(key.c_str(), yamlText(v));
      }
    }
  }
  top("out_file_name", yamlText(c.OutFileName));
  top("web_tag_type", std::to_string(c.WebTagType));
  return y;
}

void Init() {
  _map.SelfTypeDef.clear();
  configPath = tools::JoinPath(tools::GetCurrentDirectory(), "config.yml");
  if (!tools::CheckFileIsExist(configPath)) {
    configPath = tools::JoinPath(tools::GetModelPath(), "config.yml");
    if (!tools::CheckFileIsExist(configPath)) {
      logsink::ErrorString("config.yml not exit. using default config");
    }
  }
  // onInit: load whether or not a file was found; a failure leaves the
  // defaults (and whatever could be applied) in place.
  if (auto err = InitFile(configPath)) println("Load config file error: ", err.Message());
  dev::OnSetDev(_map.Base.IsDev);
}

errors::Error InitFile(const std::string& filename) {
  std::string text;
  if (auto err = readWhole(filename, &text)) return err;
  YAML::Node doc;
  try {
    doc = YAML::Load(text);
  } catch (const YAML::Exception& e) {
    auto err = errors::New(e.what());
    println("read config file error: ", err.Message());
    return err;
  }
  Decoder d;
  d.config(doc, _map);
  if (!d.errs.empty()) {
    std::string msg = "yaml: unmarshal errors:";
    for (const auto& e : d.errs) msg += "\n  " + e;
    auto err = errors::New(msg);
    println("read config file error: ", err.Message());
    return err;
  }
  return {};
}

errors::Error SaveToFile() {
  std::string text = ToYAML(_map);
  // Written whole beside the file the path leads to, then renamed over it: a
  // Save that fails leaves config.yml as it was. The failure is logged and
  // filed here; the caller still learns that nothing was saved, so it never
  // reports a failed save as a success. The file holds the database password
  // in clear: one made now is for its owner only (0600); an existing one
  // keeps the mode its owner gave it.
  if (const auto failure = tools::ReplaceFiles({{configPath, text + "\r\n"}}, 0600)) {
    logsink::Error(errors::New(failure->Text()));
    return errors::New("save " + configPath + " failed");
  }
  return {};
}

const std::string& ConfigPath() { return configPath; }
Config& Raw() { return _map; }

void ResetForTest() {
  _map = Config{};
  configPath.clear();
}

std::string GetMysqlConStr() {
  return fmt::format("{}:{}@tcp({}:{})/{}?charset=utf8&parseTime=True&loc=Local&interpolateParams=True",
                     _map.DB.Username, _map.DB.Password, _map.DB.Host, _map.DB.Port, _map.DB.Database);
}

std::string GetLG() {
  if (_map.Language == kLanguageEnglish || _map.Language == kLanguageChinese) return _map.Language;
  _map.Language = tools::GetLocalSystemLang(true) == "en" ? kLanguageEnglish : kLanguageChinese;
  return _map.Language;
}

std::string GetOutDir() {
  if (_map.OutDir.empty()) _map.OutDir = "./model";
  return _map.OutDir;
}

std::string GetURLTag() {
  if (_map.URLTag != "json" && _map.URLTag != "url") _map.URLTag = "json";
  return _map.URLTag;
}

std::string GetDBTag() {
  if (_map.DbTag != "gorm" && _map.DbTag != "db") _map.DbTag = "gorm";
  return _map.DbTag;
}

DBInfo GetDBInfo() { return _map.DB; }
bool GetIsDev() { return _map.Base.IsDev; }
bool GetSimple() { return _map.Simple; }
bool GetIsWEBTag() { return _map.IsWEBTag; }
bool GetIsWebTagPkHidden() { return _map.IsWebTagPkHidden; }
bool GetIsForeignKey() { return _map.IsForeignKey; }
bool GetIsOutSQL() { return _map.IsOutSQL; }
bool GetIsOutFunc() { return _map.IsOutFunc; }
bool GetIsGUI() { return _map.IsGUI; }
bool GetIsTableName() { return _map.IsTableName; }
bool GetIsNullToPoint() { return _map.IsNullToPoint; }
std::string GetTablePrefix() { return _map.TablePrefix; }
std::map<std::string, std::string> GetSelfTypeDef() { return _map.SelfTypeDef; }
std::string GetOutFileName() { return _map.OutFileName; }
int64_t GetWebTagType() { return _map.WebTagType; }

void SetDBInfo(const DBInfo& info) { _map.DB = info; }
void SetOutDir(const std::string& outDir) { _map.OutDir = outDir; }
void SetURLTag(const std::string& s) { _map.URLTag = s; }
void SetDBTag(const std::string& s) { _map.DbTag = s; }
void SetLG(const std::string& s) { _map.Language = s; }
void SetIsDev(bool b) { _map.Base.IsDev = b; }
void SetSimple(bool b) { _map.Simple = b; }
void SetForeignKey(bool b) { _map.IsForeignKey = b; }
void SetIsOutSQL(bool b) { _map.IsOutSQL = b; }
void SetIsOutFunc(bool b) { _map.IsOutFunc = b; }
void SetIsGUI(bool b) { _map.IsGUI = b; }
void SetIsTableName(bool b) { _map.IsTableName = b; }
void SetTablePrefix(const std::string& t) { _map.TablePrefix = t; }

}  // namespace mg::config
