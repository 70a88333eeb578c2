// The shared start-up for real: the probe program is copied into a fresh
// folder ("bin") and run from another ("work"), so the config.yml lookup
// beside the executable and in the working directory, the messages on the
// right streams, saving, and the error files in bin/err are all checked on
// disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <re2/re2.h>

#include "support/files.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using mg::testsupport::ProcResult;
using mg::testsupport::ReadFile;
using mg::testsupport::TempDir;
using mg::testsupport::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

// The record's YAML when nothing has been loaded. It is compared byte for byte with dumps and,
// plus a final CR LF, with the first saved file, so key order, four-space indentation and quoting
// all count.
const std::string kDefaultYAML =
    "base:\n    is_dev: false\n"
    "db_info:\n    host: 127.0.0.1\n    port: 3306\n    username: mavo\n    password: mavo\n"
    "    database: test\n    type: 0\n"
    "out_dir: ./model\nurl_tag: json\nlanguage: \xE4\xB8\xAD \xE6\x96\x87\ndb_tag: gorm\n"
    "simple: false\nis_web_tag: false\nis_web_tag_pk_hidden: false\nis_foreign_key: true\n"
    "is_out_sql: false\nis_out_func: true\nis_gui: false\nis_table_name: false\n"
    "is_null_to_point: false\ntable_prefix: \"\"\nself_type_define: {}\nout_file_name: \"\"\n"
    "web_tag_type: 0\n";

// Whole-text match in RE2 syntax.
MATCHER_P(FullyMatches, pattern, "matches " + std::string(pattern)) {
  // FullMatch anchors at both ends, so the whole text must match. The argument is turned into a
  // std::string, so any string-like value can be tested, and the pattern is compiled again on each
  // call.
  return RE2::FullMatch(std::string(arg), RE2(std::string(pattern)));
}

// The prefix every console line carries: date and time as YYYY/MM/DD HH:MM:SS followed by one
// blank.
const std::string kStamp = R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )";

// QuoteMeta escapes every character RE2 treats specially, so paths with dots or slashes and texts
// with colons match literally.
std::string escapeRegex(const std::string& s) {
  return RE2::QuoteMeta(s);
}

// Console lines as a regular expression: each line a time stamp and the text.
std::string linesPattern(const std::vector<std::string>& texts) {
  // For example, {"a", "b"} gives "^" + stamp + "a\n" + stamp + "b\n" + "$". An empty list gives
  // "^$", which matches only empty output.
  std::string p = "^";
  for (const auto& t : texts) p += kStamp + escapeRegex(t) + "\n";
  return p + "$";
}

// Each test gets its own temporary root. Under it, bin holds a copy of the probe and work is the
// probe's working directory, so the lookup beside the executable and the lookup in the working
// directory hit different folders.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is resolved through any symbolic links so that bin_ and work_ equal the resolved
    // paths the probe reports about itself.
    root_ = fs::canonical(tmp_.path()).string();
    bin_ = root_ + "/bin";
    work_ = root_ + "/work";
    fs::create_directories(bin_);
    fs::create_directories(work_);
    // copy_file fails if the target exists; the folder was just created, so it is empty.
    fs::copy_file(SHARED_PROBE_BIN, bin_ + "/probe");
  }

  // The default map holds only TERM=dumb, which turns colour off. A caller that passes its own map
  // replaces it whole, which is why the language test lists TERM again.
  ProcResult run(const std::vector<std::string>& args, std::map<std::string, std::string> env = {{"TERM", "dumb"}}) {
    std::vector<std::string> argv{bin_ + "/probe"};
    argv.insert(argv.end(), args.begin(), args.end());
    return mg::testsupport::Run({.argv = argv, .env = env, .cwd = work_});
  }

  // Gives the local hour as YYYY-MM-DD_HH, the same shape the error files use in their names.
  // Tests take it before and after a run, so a run that crosses an hour boundary still finds its
  // file.
  static std::string hourNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d_%H", &tm);
    return buf;
  }

  // Declared first, so the temporary folder exists before the paths are built from it; it is
  // removed when the fixture is destroyed.
  TempDir tmp_;
  std::string root_, bin_, work_;
};

// The permission bits of a path.
unsigned modeOf(const std::string& path) {
  // A failed stat yields 0, so a missing file reads as mode 0. The mask keeps the permission bits
  // plus setuid, setgid and sticky.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Sets the process's file-creation mask for one scope; the programs the test
// starts inherit it.
class UmaskGuard {
 public:
  // umask returns the previous mask, which is kept here and put back by the destructor. A program
  // started in between inherits the mask set here.
  explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
  ~UmaskGuard() { ::umask(old_); }

 private:
  mode_t old_;
};

// With the mask at 0, the 0600 checked below can only come from the program itself, not from the
// mask clearing bits.
TEST_F(StartupTest, NoConfigFileAnywhere) {
  UmaskGuard noMask(0);
  // "after the load" is absent from the expected lines because the default record has is_dev
  // false. The three lines that do appear come from the lookup in bin, then in work, then the
  // fallback.
  ProcResult r = run({"debug", "after the load", "path", "-", "save", "-"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.err, FullyMatches(linesPattern({
                         bin_ + "/config.yml not exist",
                         work_ + "/config.yml not exist",
                         "config.yml not exit. using default config",
                     })))
      << r.err;
  // The load error comes first, with two blanks after the colon. Then "path" reports the
  // working-directory file even though neither file exists.
  EXPECT_EQ(r.out, "Load config file error:  open " + work_ +
                       "/config.yml: no such file or directory\n" + work_ + "/config.yml\n");
  // The first save creates the file in the working directory.
  EXPECT_EQ(ReadFile(work_ + "/config.yml"), kDefaultYAML + "\r\n");
  // It holds the database password in clear: for its owner only.
  EXPECT_EQ(modeOf(work_ + "/config.yml"), 0600U);
  // The save went only to the working directory; nothing was created beside the executable.
  EXPECT_FALSE(fs::exists(bin_ + "/config.yml"));
  EXPECT_FALSE(fs::exists(bin_ + "/err"));  // nothing filed, no folder
}

// Only the working directory has a file, so only the lookup beside the executable logs a miss.
TEST_F(StartupTest, ConfigOnlyInTheWorkingDirectory) {
  WriteFile(work_ + "/config.yml", "db_info:\n  host: from-work\n");
  ASSERT_EQ(::chmod((work_ + "/config.yml").c_str(), 0664), 0);
  ProcResult r = run({"setoutdir", "./gen", "save", "-", "dump", "-"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.err, FullyMatches(linesPattern({bin_ + "/config.yml not exist"}))) << r.err;
  std::string saved = ReadFile(work_ + "/config.yml");
  // The file was written with two-space indentation and saved back with four, so the save
  // re-serialises the whole record rather than patching the text.
  EXPECT_THAT(saved, HasSubstr("    host: from-work\n"));
  EXPECT_THAT(saved, HasSubstr("out_dir: ./gen\n"));
  // "dump" prints the same YAML the save wrote; the file only adds the final CR LF, two bytes.
  EXPECT_EQ(r.out, saved.substr(0, saved.size() - 2));  // the file adds CR LF
  EXPECT_EQ(modeOf(work_ + "/config.yml"), 0664U);  // an existing file keeps its mode
}

// Both files exist. The one in bin is found first, so nothing is logged, "path" names it, and the
// save goes there.
TEST_F(StartupTest, ConfigBesideTheExecutableWins) {
  WriteFile(bin_ + "/config.yml", "out_dir: from-bin\n");
  WriteFile(work_ + "/config.yml", "out_dir: from-work\n");
  ProcResult r = run({"path", "-", "setoutdir", "saved", "save", "-"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, bin_ + "/config.yml\n");
  EXPECT_THAT(ReadFile(bin_ + "/config.yml"), HasSubstr("out_dir: saved\n"));
  // The working-directory file is left byte for byte as written.
  EXPECT_EQ(ReadFile(work_ + "/config.yml"), "out_dir: from-work\n");
}

// Each case puts something unreadable at bin/config.yml. The probe must still start, report on
// stdout rather than stderr, and dump a usable record.
TEST_F(StartupTest, ReadFailuresPrintOnStandardOutput) {
  struct Case {
    std::string name;
    std::function<void(const std::string&)> make;  // creates bin/config.yml
    std::string wantOutPattern;
  };
  const std::string path = bin_ + "/config.yml";
  const std::vector<Case> cases = {
      {"invalid YAML", [](const std::string& p) { WriteFile(p, "out_dir: [open\n"); },
       "^read config file error:  (yaml-cpp: error at line \\d+, column \\d+: [^\n]+)\n"
       "Load config file error:  (yaml-cpp: error at line \\d+, column \\d+: [^\n]+)\n$"},
      {"wrong kind", [](const std::string& p) { WriteFile(p, "db_info:\n  port: abc\nout_dir: applied\n"); },
       "^read config file error:  yaml: unmarshal errors:\n  line 2: cannot unmarshal !!str `abc` into int64\n"
       "Load config file error:  yaml: unmarshal errors:\n  line 2: cannot unmarshal !!str `abc` into int64\n$"},
      {"a folder", [](const std::string& p) { fs::create_directories(p); },
       "^Load config file error:  read " + escapeRegex(path) + ": is a directory\n$"},
      // A link is followed: to a device it is no file either (a link to
      // /dev/zero would be read until memory runs out).
      {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); },
       "^Load config file error:  read " + escapeRegex(path) + ": not a regular file\n$"},
      // Read, a FIFO without a writer would block the start for good.
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "^Load config file error:  read " + escapeRegex(path) + ": not a regular file\n$"},
  };
  for (const auto& c : cases) {
    std::error_code ec;
    // Clears whatever the previous case left there (a file, folder, link or FIFO) without throwing
    // when the path is absent; a link is removed, not its target.
    fs::remove_all(path, ec);
    c.make(path);
    ProcResult r = run({"dump", "-"});
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    // The dump starts with "base:"; everything before it is the printed messages.
    std::string dumpPart = r.out.substr(r.out.find("base:"));
    std::string messages = r.out.substr(0, r.out.find("base:"));
    EXPECT_THAT(messages, FullyMatches(c.wantOutPattern)) << c.name << "\n" << r.out;
    // When both lines are printed, they carry the same error.
    const std::string readLine = "read config file error:  ", loadLine = "Load config file error:  ";
    // rfind at position 0 is a starts-with test: it asks whether the read line was printed at all.
    if (messages.rfind(readLine, 0) == 0) {
      auto load = messages.find(loadLine);
      ASSERT_NE(load, std::string::npos) << c.name;
      // Compares the text after each prefix. For "read config file error:  E\nLoad config file
      // error:  E\n" both sides are "E\n".
      EXPECT_EQ(messages.substr(readLine.size(), load - readLine.size()),
                messages.substr(load + loadLine.size()))
          << c.name;
    }
    // In the "wrong kind" case the keys that parsed are still applied, and the bad port keeps its
    // default 3306. Every other case falls back to the defaults in full.
    if (c.name == "wrong kind") {
      EXPECT_THAT(dumpPart, HasSubstr("out_dir: applied\n"));
      EXPECT_THAT(dumpPart, HasSubstr("    port: 3306\n"));
    } else {
      EXPECT_EQ(dumpPart, kDefaultYAML) << c.name;
    }
  }
}

// The same debug call is shown or hidden depending only on is_dev in the file, which is rewritten
// between the two runs.
TEST_F(StartupTest, DevelopmentFlagFollowsTheFile) {
  WriteFile(bin_ + "/config.yml", "base:\n  is_dev: true\n");
  ProcResult shown = run({"debug", "after the load"});
  EXPECT_THAT(shown.err, FullyMatches(linesPattern({"after the load"})));
  WriteFile(bin_ + "/config.yml", "base:\n  is_dev: false\n");
  ProcResult hidden = run({"debug", "after the load"});
  EXPECT_EQ(hidden.err, "");
}

// On a colour terminal, each text is wrapped in ANSI escape codes: 0;36 for the missing-file
// lines, and 97;41 for the fallback notice and the error. The escapes sit after the time stamp, so
// the stamp stays plain.
TEST_F(StartupTest, ColouredLinesOnAColourTerminal) {
  ProcResult r = run({"errorstring", "x"}, {{"TERM", "xterm-256color"}});
  const std::string esc = "\x1b";
  EXPECT_THAT(r.err, FullyMatches(
                         "^" + kStamp + escapeRegex(esc + "[0;36m" + bin_ + "/config.yml not exist" + esc + "[0m") +
                         "\n" + kStamp + escapeRegex(esc + "[0;36m" + work_ + "/config.yml not exist" + esc + "[0m") +
                         "\n" + kStamp +
                         escapeRegex(esc + "[97;41mconfig.yml not exit. using default config" + esc + "[0m") +
                         "\n" + kStamp + escapeRegex(esc + "[97;41mx" + esc + "[0m") + "\n$"))
      << r.err;
}

// The empty config in bin silences the lookup lines. "blocker" is a file, so the relative path
// blocker/x.txt cannot be opened from the working directory.
TEST_F(StartupTest, ErrorsAreFiledBesideTheExecutable) {
  WriteFile(bin_ + "/config.yml", "");
  WriteFile(work_ + "/blocker", "");
  std::string before = hourNow();
  // The error-level calls and the failed write should be filed; the category given to saveerror
  // chooses another file; errorstring is only printed.
  ProcResult r = run({"error", "first failure", "error", "second failure", "saveerror", "sql:select 1",
                     "writefile", "blocker/x.txt:data", "errorstring", "not filed"});
  std::string after = hourNow();
  ASSERT_EQ(r.status, 0);
  EXPECT_THAT(r.err, FullyMatches(linesPattern({
                         "first failure", "second failure",
                         "open blocker/x.txt: not a directory", "not filed"})))
      << r.err;
  // The failed write reports on stdout; its error message is on stderr.
  EXPECT_EQ(r.out, "not written\n");

  // Error files are named by the hour. Trying the hour before the run and then the hour after
  // finds the file even when the run crossed an hour boundary.
  std::string errFile = bin_ + "/err/err_" + before + ".log";
  if (!fs::exists(errFile)) errFile = bin_ + "/err/err_" + after + ".log";
  std::string filed = ReadFile(errFile);
  const std::string bar(25, '=');
  // One filed record: a bar of 25 '=', a date and time with dashes, the bar, a blank and CR LF.
  // Then the text, a line mentioning main, and the closing "end" bar, each ended by CR LF.
  const std::string record =
      bar + R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} )" + bar + " \r\n(%s)\r\n[^\r]*main[^\r]*\r\n" +
      bar + "end" + bar + "\r\n";
  // Replaces the four-character "(%s)" placeholder with the escaped text.
  auto rec = [&](const std::string& text) {
    std::string p = record;
    return p.replace(p.find("(%s)"), 4, escapeRegex(text));
  };
  EXPECT_THAT(filed, FullyMatches("^" + rec("first failure") + rec("second failure") +
                                             rec("open blocker/x.txt: not a directory") + "$"))
      << filed;
  EXPECT_THAT(filed, Not(HasSubstr("not filed")));

  std::string sqlFile = bin_ + "/err/sql_" + before + ".log";
  if (!fs::exists(sqlFile)) sqlFile = bin_ + "/err/sql_" + after + ".log";
  // "sql:select 1" split at the colon: the category "sql" names the file, and the text is the
  // record.
  EXPECT_THAT(ReadFile(sqlFile), FullyMatches("^" + rec("select 1") + "$"));

  // A second run in the same hour appends to the same file.
  ProcResult again = run({"error", "third failure"});
  std::string now = hourNow();
  // Only checked when the hour has not changed since the first run, because otherwise the third
  // record goes to a new file.
  if (now == after) {
    EXPECT_THAT(ReadFile(errFile), FullyMatches("^" + rec("first failure") + rec("second failure") +
                                                           rec("open blocker/x.txt: not a directory") +
                                                           rec("third failure") + "$"));
  }
}

// Panic writes its own file and carries on. Fatal then ends the process with status 1, so "info"
// never runs.
TEST_F(StartupTest, PanicFileAndFatalExit) {
  WriteFile(bin_ + "/config.yml", "");
  ProcResult r = run({"panic", "it broke", "fatal", "the end\n", "info", "never reached"});
  // Status 1 from fatal; the panic before it did not end the process.
  EXPECT_EQ(r.status, 1);
  // Fatal adds no second line feed to a text that ends with one.
  EXPECT_THAT(r.err, FullyMatches(linesPattern({"the end"})));
  // "panic to file " and the file name are joined by one more blank.
  std::string file, pid;
  // Captures the full path and the hex part of the file name. The name carries the date and that
  // hex part; the time of day does not appear.
  ASSERT_TRUE(RE2::FullMatch(r.out, R"(panic to file  (/.*/panic_\d{4}-\d{2}-\d{2}-([0-9a-f]+)\.log)\n)", &file,
                             &pid))
      << r.out;
  // The panic file goes beside the executable, in err.
  EXPECT_EQ(fs::path(file).parent_path().string(), bin_ + "/err");
  const std::string bar(25, '=');
  // Unlike the error records, the text follows the header line directly and nothing ends with CR
  // LF.
  EXPECT_THAT(ReadFile(file),
              FullyMatches("^" + bar + R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} )" + bar + " \r\nit broke" + bar +
                           "end" + bar + "$"));
}

// Both fatal forms print one line on stderr, end with status 1 and write no file under err.
TEST_F(StartupTest, FatalAndFatalfEndWithStatusOneAndFileNothing) {
  WriteFile(bin_ + "/config.yml", "");
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {{"fatal", "plain end"}, "plain end"},
      {{"fatalf", "the schema"}, "stopped: the schema"},
      {{"fatalf", "has its own line feed\n"}, "stopped: has its own line feed"},  // no second one
  };
  for (const auto& c : cases) {
    // A registered closer (the terminal interface's restore) runs first.
    std::vector<std::string> args = {"closer", "restored"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"info", "never reached"});
    ProcResult r = run(args);
    EXPECT_EQ(r.status, 1) << c.line;
    EXPECT_THAT(r.err, FullyMatches(linesPattern({c.line})));
    // Only the closer wrote to stdout; "never reached" produced nothing on either stream.
    EXPECT_EQ(r.out, "restored\n");
  }
  // None of the runs created the err folder, so nothing was filed.
  EXPECT_FALSE(fs::exists(bin_ + "/err"));
}

// The file names a language the program does not keep, so the system locale decides instead.
TEST_F(StartupTest, LanguageFromTheSystemWhenTheFileHasAnotherOne) {
  WriteFile(bin_ + "/config.yml", "language: fr\n");
  // With LANG=en_US.UTF-8 the language becomes "English", and the save writes that back in place
  // of the file's value.
  ProcResult en = run({"lg", "-", "save", "-"}, {{"TERM", "dumb"}, {"LANG", "en_US.UTF-8"}});
  EXPECT_EQ(en.out, "English\n");
  EXPECT_THAT(ReadFile(bin_ + "/config.yml"), HasSubstr("language: English\n"));
  WriteFile(bin_ + "/config.yml", "language: fr\n");
  // With no LANG and no LC_ALL, the language falls back to the same value the default record
  // holds.
  ProcResult zh = run({"lg", "-"}, {{"TERM", "dumb"}});
  EXPECT_EQ(zh.out, "\xE4\xB8\xAD \xE6\x96\x87\n");
}

}  // namespace
