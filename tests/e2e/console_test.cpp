// Control bytes in what the program is handed (table, column and file names,
// comments and their tags, column types, the configuration, the command
// line) never reach the terminal: over real runs of the binary against
// hostile SQLite files and a hostile MySQL schema, the whole standard output
// and standard error and every error file hold no byte that a terminal acts
// on except the logger's own colour codes, and the hostile bytes show up as
// "\xNN" escapes where the names are quoted.
#include <iconv.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/mariadb.h"
#include "support/process.h"
#include "support/text.h"

namespace mg::e2e {
namespace {
namespace fs = std::filesystem;
using testsupport::ListFiles;
using testsupport::ProcResult;
using testsupport::ReadFile;
using testsupport::ReplaceAll;
using testsupport::TempDir;
using testsupport::WriteFile;

// Where `text` first holds a byte that a terminal would act on: invalid
// UTF-8, a C0 control other than line feed and tab, DEL or a C1 control.
// The logger's colour codes are allowed, and CR LF, with which the statement
// log starts its entries and the error files end their lines. "" when clean.
std::string firstRawControl(std::string text) {
  for (const char* own : {"\x1b[32m", "\x1b[97;41m", "\x1b[0;36m", "\x1b[0m", "\r\n"}) {
    text = ReplaceAll(text, own, "\n");
  }
  // glibc's converter is strict: overlong forms, surrogates and cut
  // sequences stop it.
  iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  std::u32string wide(text.size(), U'\0');
  char* in = text.data();
  size_t inLeft = text.size();
  char* out = reinterpret_cast<char*>(wide.data());
  size_t outLeft = wide.size() * sizeof(char32_t);
  const bool converted = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  const size_t at = text.size() - inLeft;
  if (!converted) return "invalid UTF-8 at byte " + std::to_string(at) + " in:\n" + text;
  wide.resize(wide.size() - outLeft / sizeof(char32_t));
  for (char32_t c : wide) {
    if ((c < 0x20 && c != U'\n' && c != U'\t') || (c >= 0x7F && c <= 0x9F)) {
      return "control U+" + std::to_string(static_cast<unsigned>(c)) + " in:\n" + text;
    }
  }
  return "";
}

TEST(ConsoleCheck, FindsRawBytesAndAllowsTheLoggersOwn) {
  EXPECT_EQ(firstRawControl("\x1b[32mok\ttab\x1b[0m\n\x1b[97;41me\x1b[0m \xE4\xB8\xAD\r\n"), "");
  for (const std::string bad : {"\x1b]0;t\x07", "\x1b[2J", "a\rb", "\x7f", "\xC2\x9B", "bad\xFF", "cut\xE4\xB8",
                                "\xC0\xAF", "\x1b[31m"}) {
    EXPECT_NE(firstRawControl(bad), "") << bad;
  }
}

void makeSQLite(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

struct HostileRun {
  std::string name;
  std::string config;               // config.yml; $HOST$, $PORT$, $USER$, $PASSWORD$, $DB$ filled in
  std::vector<std::string> args;
  int status;
  std::vector<std::string> shown;   // texts that standard output and error hold
  std::string filed;                // a text that the error files hold ("" for no error file)
};

const std::string kSQLiteFile = "sh\x1b]0;pwned\x07op.db";

// The MySQL schema: a table name that sets the title, a column name that
// clears the screen, gorm and foreign-key tags whose values switch the
// alternate screen off or set the title, a C1 control in the comments.
const std::string kMySQLSchema =
    "CREATE TABLE `or\x1b]0;pwned\x07" "der` (\n"
    "  id int NOT NULL AUTO_INCREMENT,\n"
    "  `na\x1b[2Jme` varchar(64) NOT NULL COMMENT '[@gorm default:\x1b[?1049l] name \x07 \xC2\x9B',\n"
    "  user_id int COMMENT '[@fk us\x1b]0;x\x07" "er.id] owner',\n"
    "  PRIMARY KEY (id)\n"
    ") COMMENT='orders \x1b[2J \xC2\x9B';\n";

const std::string kMySQLConfig =
    "db_info:\n  host: $HOST$\n  port: $PORT$\n  username: $USER$\n  password: \"$PASSWORD$\"\n"
    "  database: $DB$\n  type: 0\n";

const std::vector<HostileRun> kRuns = {
    {"file and table names in the formatters' list",
     "db_info:\n  host: \"sh\\e]0;pwned\\aop.db\"\n  type: 1\nis_out_func: true\nout_dir: ./model\n",
     {}, 0,
     {"./model/sh_]0_pwned_op.go\n", "./model/sh_]0_pwned_op.gen.us_[2Jer.go\n"}, ""},
    {"the writer's error lines",
     "db_info:\n  host: \"sh\\e]0;pwned\\aop.db\"\n  type: 1\nout_dir: \"./blocker/m\\e[?1049l\"\n", {}, 2,
     {"mkdir ./blocker/m\\x1b[?1049l: not a directory: nothing was written"},
     "mkdir ./blocker/m\\x1b[?1049l: not a directory: nothing was written\r\n"},
    {"an unmapped column type stops the run", "db_info:\n  host: types.db\n  type: 1\n", {}, 2,
     {"type (x\\x1b]0;pwned\\x07) not match in any way."}, ""},
    {"the configuration's error", "db_info:\n  host: x\n  type: 2\n  port: \"a\\e[2J\"\n", {}, 0,
     {"cannot unmarshal !!str `a\\x1b[2J` into int64\n"}, "modeldb not fund"},
    {"the command line's error", "", {"--bo\x1b]0;x\x07gus"}, 1, {"--bo\\x1b]0;x\\x07gus"}, ""},
    {"tags, the statement trace and the file list from MySQL",
     "base:\n  is_dev: true\n" + kMySQLConfig + "is_out_func: true\nis_foreign_key: true\n", {}, 0,
     {"get one gorm tag:(na\\x1b[2Jme) ==> (default:\\x1b[?1049l)",
      "get one foreign key:(user_id) ==> (us\\x1b]0;x\\x07er.id)",
      "SHOW FULL COLUMNS FROM `or\\x1b]0;pwned\\x07der`\n", "./model/$DB$.gen.or_]0_pwned_der.go\n"},
     ""},
    {"a database name in the connection error", kMySQLConfig, {"-d", "no\x1b]0;x\x07" "db"}, 2,
     {"Got error when connect database:$USER$:@tcp($HOST$:$PORT$)/no\\x1b]0;x\\x07db?"},
     "Got error when connect database:$USER$:@tcp($HOST$:$PORT$)/no\\x1b]0;x\\x07db?"},
};

TEST(Console, HostileNamesNeverReachTheTerminalRaw) {
  testsupport::ServerDatabase mysql;
  mysql.env = testsupport::ServerSettings();
  ASSERT_FALSE(mysql.env.empty()) << "MG_MARIADB_DIR is not set";
  TempDir tmp("mg-console");
  const fs::path root = tmp.path();
  const ProcResult created = mysql.Create("console_" + std::to_string(getpid()), kMySQLSchema, root);
  ASSERT_EQ(created.status, 0) << created.err;
  auto fill = [&](std::string s) {
    s = ReplaceAll(s, "$HOST$", mysql.env.at("MG_MYSQL_HOST"));
    s = ReplaceAll(s, "$PORT$", mysql.env.at("MG_MYSQL_PORT"));
    s = ReplaceAll(s, "$USER$", mysql.env.at("MG_MYSQL_USER"));
    s = ReplaceAll(s, "$PASSWORD$", mysql.env.at("MG_MYSQL_PASSWORD"));
    return ReplaceAll(s, "$DB$", mysql.db);
  };

  int n = 0;
  for (const HostileRun& run : kRuns) {
    for (const char* term : {"xterm-256color", "dumb"}) {
      const std::string label = run.name + " (TERM=" + term + ")";
      const fs::path work = root / std::to_string(n++);
      fs::create_directories(work);
      fs::copy_file(MG_MODELGEN_BIN, work / "modelgen");
      if (!run.config.empty()) WriteFile(work / "config.yml", fill(run.config));
      WriteFile(work / "blocker", "");
      makeSQLite(work / kSQLiteFile,
                 "CREATE TABLE \"us\x1b[2Jer\" (id integer PRIMARY KEY, \"na\x07me\" text, \"c\xC2\x9B\" text);");
      makeSQLite(work / "types.db", "CREATE TABLE t (id integer PRIMARY KEY, v \"x\x1b]0;pwned\x07\");");

      std::vector<std::string> args = {(work / "modelgen").string()};
      args.insert(args.end(), run.args.begin(), run.args.end());
      const ProcResult r = testsupport::Run(
          {.argv = args,
           .env = std::map<std::string, std::string>{{"TERM", term}, {"LANG", "en_US.UTF-8"},
                                                     {"PATH", std::getenv("PATH")}, {"HOME", work.string()},
                                                     {"GOFLAGS", "-mod=mod"}, {"GOPROXY", "off"},
                                                     {"GOCACHE", (work / "cache").string()}},
           .cwd = work});
      EXPECT_EQ(r.status, run.status) << label << "\n" << r.err;
      EXPECT_EQ(firstRawControl(r.out), "") << label << ": standard output";
      EXPECT_EQ(firstRawControl(r.err), "") << label << ": standard error";
      const std::string both = r.out + r.err;
      for (const std::string& text : run.shown) {
        EXPECT_NE(both.find(fill(text)), std::string::npos) << label << " lacks " << fill(text) << "\n" << both;
      }

      std::string filed;
      for (const auto& f : ListFiles(work / "err")) filed += ReadFile(work / "err" / f);
      EXPECT_EQ(firstRawControl(filed), "") << label << ": error files";
      const std::string& password = mysql.env.at("MG_MYSQL_PASSWORD");
      EXPECT_EQ((both + filed).find(password), std::string::npos) << label << ": the password shows";
      if (!run.filed.empty()) {
        EXPECT_NE(filed.find(fill(run.filed)), std::string::npos) << label << " lacks " << fill(run.filed) << "\n"
                                                                 << filed;
      }
    }
  }
}

}  // namespace
}  // namespace mg::e2e
