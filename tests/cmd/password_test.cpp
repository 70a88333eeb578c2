// The password given on the command line, in every form the parser takes:
// once the flags are parsed the program's own argument texts (what ps and
// /proc/<pid>/cmdline show) no longer hold it, and the login still uses it.
// Built twice: without a server (MG_PASSWORD_LOGIN=0, a port that never
// answers keeps the program waiting in its connection) and with the MariaDB
// server of the test fixture (MG_PASSWORD_LOGIN=1).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/mariadb.h"

namespace {

namespace fs = std::filesystem;

using mg::testsupport::ReadFile;
using mg::testsupport::TempDir;

// Starts the binary with the arguments in the folder (no config.yml there),
// its output dropped; returns its process id.
pid_t startBinary(const std::vector<std::string>& args, const std::string& cwd) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> argv{const_cast<char*>(MG_MODELGEN_BIN)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    alarm(60);  // never outlives the test for long
    execv(MG_MODELGEN_BIN, argv.data());
    _exit(127);
  }
  return pid;
}

int waitExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The ways to give a password, after -H and --port (and, for the login,
// -u and -d).
struct Form {
  const char* name;
  std::vector<std::string> args;
};

std::vector<Form> formsOf(const std::string& password) {
  return {
      {"short, value apart", {"-p", password}},
      {"short, value attached", {"-p" + password}},
      {"short with =", {"-p=" + password}},
      {"after a switch", {"-Fp" + password}},
      {"long, value apart", {"--password", password}},
      {"long with =", {"--password=" + password}},
  };
}

#if !MG_PASSWORD_LOGIN

// A loopback port that takes connections and never answers: the MySQL
// client waits there for the server's greeting, so the program stays alive
// after it parsed its flags.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() {
    if (conn_ >= 0) close(conn_);
    close(fd_);
  }
  int port() const { return port_; }
  // Waits for the program's connection; false after the timeout.
  bool Accept(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) != 1) return false;
    conn_ = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    return conn_ >= 0;
  }

 private:
  int fd_ = -1;
  int conn_ = -1;
  int port_ = 0;
};

// The value as the process list shows it after the wipe: 'x', then NULs.
std::string wiped(const std::string& value) { return "x" + std::string(value.size() - 1, '\0'); }

TEST(PasswordFlag, IsGoneFromTheProcessListOnceParsed) {
  // The password holds the characters of a connection string on purpose.
  const std::string pw = "s3cr:t@pw";
  const std::vector<Form> forms = formsOf(pw);
  struct Case {
    Form form;
    std::string shown;  // the form's part of /proc/<pid>/cmdline
  };
  const std::string nul(1, '\0');
  const std::vector<Case> cases = {
      {forms[0], "-p" + nul + wiped(pw) + nul},
      {forms[1], "-p" + wiped(pw) + nul},
      {forms[2], "-p" + wiped("=" + pw) + nul},
      {forms[3], "-Fp" + wiped(pw) + nul},
      {forms[4], "--password" + nul + wiped(pw) + nul},
      {forms[5], "--password=" + wiped(pw) + nul},
      // A value of another flag that looks like the password flag is no
      // password; the password after it is.
      {{"after a value that looks like the flag", {"-u", "-p", "-d", "--password", "--password", pw}},
       "-u" + nul + "-p" + nul + "-d" + nul + "--password" + nul + "--password" + nul + wiped(pw) + nul},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form.name);
    TempDir work("mgpassword");
    SilentServer server;
    ASSERT_NE(server.port(), 0);
    const std::string port = std::to_string(server.port());
    std::vector<std::string> args = {"-H", "127.0.0.1", "--port", port};
    args.insert(args.end(), c.form.args.begin(), c.form.args.end());
    const pid_t pid = startBinary(args, work.path());
    ASSERT_GT(pid, 0);
    // Guards against a program that never connects; room for a loaded
    // machine, and over as soon as it does.
    const bool connected = server.Accept(30000);
    const std::string cmdline = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
    kill(pid, SIGKILL);
    waitExit(pid);
    ASSERT_TRUE(connected) << "the program never reached the database";
    EXPECT_EQ(cmdline, std::string(MG_MODELGEN_BIN) + nul + "-H" + nul + "127.0.0.1" + nul + "--port" + nul + port +
                           nul + c.shown);
    EXPECT_EQ(cmdline.find("s3cr"), std::string::npos);
  }
}

#else

TEST(PasswordFlag, IsStillTheOneTheLoginUses) {
  mg::testsupport::ServerDatabase server;
  server.env = mg::testsupport::ServerSettings();
  ASSERT_FALSE(server.env.empty()) << "MG_MARIADB_DIR is not set";
  const std::map<std::string, std::string>& env = server.env;
  const std::string db = "mg_password_" + std::to_string(getpid());
  const mg::testsupport::ProcResult created = server.Create(db, "CREATE TABLE note (id int PRIMARY KEY);\n", "/");
  ASSERT_EQ(created.status, 0) << created.err;
  // The fixture's password holds ":" and "@".
  for (const Form& form : formsOf(env.at("MG_MYSQL_PASSWORD"))) {
    SCOPED_TRACE(form.name);
    TempDir work("mgpassword");
    std::vector<std::string> args = {"-H", env.at("MG_MYSQL_HOST"), "--port", env.at("MG_MYSQL_PORT"),
                                     "-u", env.at("MG_MYSQL_USER"), "-d", db, "-o", work.path() + "/out"};
    args.insert(args.end(), form.args.begin(), form.args.end());
    EXPECT_EQ(waitExit(startBinary(args, work.path())), 0);
    EXPECT_NE(ReadFile(work.path() + "/out/" + db + ".go").find("type Note struct"), std::string::npos);
  }
}

#endif

}  // namespace
