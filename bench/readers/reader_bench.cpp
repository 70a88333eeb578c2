// Reads a generated schema of 1,000 tables x 20 columns (keys and a foreign
// key each) from a local MariaDB server with the MySQL schema reader, and
// compares in the same run with the `mariadb` command-line client sending the
// same statement sequence over one connection.
//
//   bench_readers [--tables N] [--runs R]
//
// Uses the server described by $MG_MARIADB_DIR/mariadb.env when set;
// otherwise starts a throwaway one with scripts/start-mariadb.sh and stops
// it at the end.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data/config/config.h"
#include "data/config/dev.h"
#include "data/view/model/genmysql/genmysql.h"
#include "platform/sqldb/sqldb.h"
#include "shared/logsink/logsink.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Server {
  std::string host, user, password;
  int port = 0;
};

// Runs the command through the shell and returns its exit code, or -1 when it did not end
// normally, for example when a signal killed it.
int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A server of our own for the length of the run, stopped on every way out.
class OwnServer {
 public:
  // mkdtemp replaces the XXXXXX in place, so tmpl then holds the new folder's path; the start
  // script's normal output is discarded.
  OwnServer() {
    char tmpl[] = "/tmp/mg-bench.XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    if (run(fmt::format("'{}/scripts/start-mariadb.sh' '{}' >/dev/null", MG_SOURCE_DIR, dir_)) != 0) {
      throw std::runtime_error("could not start the benchmark server");
    }
  }
  // Stops the server and removes its folder; the error_code overload of remove_all keeps the
  // destructor from throwing.
  ~OwnServer() {
    run(fmt::format("'{}/scripts/stop-mariadb.sh' '{}'", MG_SOURCE_DIR, dir_));
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// Reads KEY=VALUE lines, splitting at the first '=' so values may contain '='; lines without one
// are skipped and a later duplicate key wins. A missing host, user or password becomes empty,
// while a missing or non-numeric port makes std::stoi throw.
Server readEnv(const std::string& dir) {
  std::ifstream in(dir + "/mariadb.env");
  if (!in) throw std::runtime_error("no mariadb.env in " + dir);
  std::map<std::string, std::string> kv;
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return {kv["MG_MYSQL_HOST"], kv["MG_MYSQL_USER"], kv["MG_MYSQL_PASSWORD"], std::stoi(kv["MG_MYSQL_PORT"])};
}

// An empty db gives a connection with no default database, as the administrative connections use.
std::string conStr(const Server& s, const std::string& db) {
  return fmt::format("{}:{}@tcp({}:{})/{}?charset=utf8&parseTime=True&loc=Local&interpolateParams=True", s.user,
                     s.password, s.host, s.port, db);
}

// Zero-padded to four digits: 7 gives t0007; from 10000 on the name just grows.
std::string tableName(int i) { return fmt::format("t{:04d}", i); }

// Table i: id (primary key), a unique code, an index over two columns, a
// foreign key to the table before it, commented and defaulted columns.
std::string createTable(int i) {
  // Three named columns plus c3 to c19 make 20. By c % 4, c4 is INT and c5 VARCHAR, so ix_pair
  // spans two different types; the code and parent_id comments carry bracketed tags.
  std::string sql = fmt::format("CREATE TABLE `{}` (id BIGINT NOT NULL AUTO_INCREMENT COMMENT 'row id',", tableName(i));
  sql += " code VARCHAR(32) NOT NULL DEFAULT '' COMMENT '[@gorm size:32]code',";
  sql += " parent_id BIGINT NULL COMMENT '[@fk parent.id]parent',";
  for (int c = 3; c < 20; ++c) {
    switch (c % 4) {
      case 0: sql += fmt::format(" c{} INT NOT NULL DEFAULT 0 COMMENT 'number {}',", c, c); break;
      case 1: sql += fmt::format(" c{} VARCHAR(64) NULL COMMENT 'text {}',", c, c); break;
      case 2: sql += fmt::format(" c{} DATETIME NULL,", c); break;
      default: sql += fmt::format(" c{} DECIMAL(10,2) NOT NULL DEFAULT 1.50,", c); break;
    }
  }
  sql += " PRIMARY KEY (id), UNIQUE KEY uk_code (code), KEY ix_pair (c4, c5)";
  // Table 0 has nothing before it, so it alone has no foreign key.
  if (i > 0) sql += fmt::format(", CONSTRAINT fk_{0} FOREIGN KEY (parent_id) REFERENCES `{1}` (id)", i, tableName(i - 1));
  sql += fmt::format(") COMMENT 'table {}'", i);
  return sql;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Takes the vector by value and sorts the copy; with an even count it picks the upper middle
// value, e.g. the third of four sorted times.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int tables = 1000;
  int runs = 5;
  // Arguments are read in pairs; an unknown option is skipped along with its value, a final option
  // without a value is ignored, and a non-numeric value makes std::stoi throw.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--tables") tables = std::stoi(argv[i + 1]);
    else if (a == "--runs") runs = std::stoi(argv[i + 1]);
  }

  mg::logsink::InitColor();
  mg::logsink::Init();
  mg::genmysql::Init();
  // The configuration is reset to defaults rather than loaded from config.yml; the connection
  // settings are filled in further down.
  mg::config::ResetForTest();
  mg::dev::OnSetDev(false);

  // own stays empty when an existing server is named; otherwise it holds the started one, which
  // its destructor stops when main returns.
  std::unique_ptr<OwnServer> own;
  std::string dir;
  if (const char* env = std::getenv("MG_MARIADB_DIR")) {
    dir = env;
  } else {
    own = std::make_unique<OwnServer>();
    dir = own->dir();
  }
  const Server server = readEnv(dir);
  // Naming the database after the process id keeps concurrent runs against one server apart.
  const std::string db = fmt::format("mg_bench_{}", ::getpid());
  mg::sqldb::Options quiet;
  quiet.logger = mg::sqldb::DefaultLogger()->WithLevel(mg::sqldb::LogLevel::Silent);

  // The schema, made once through the access layer.
  {
    auto admin = mg::sqldb::Open(mg::sqldb::Dialect::MySQL, conStr(server, ""), quiet);
    if (admin.err) throw std::runtime_error(admin.err.Message());
    auto exec = [&](const std::string& sql) {
      auto r = admin.db->Raw(sql);
      if (!r.ok()) throw std::runtime_error(r.err.Message() + ": " + sql);
    };
    exec("CREATE DATABASE `" + db + "` CHARACTER SET utf8mb4");
    // Selects the new database so the following CREATE TABLE statements, which name no database,
    // create their tables in it.
    exec("USE `" + db + "`");
    const auto start = Clock::now();
    // Created in index order so that each foreign key's referenced table already exists.
    for (int i = 0; i < tables; ++i) exec(createTable(i));
    std::printf("schema: %d tables x 20 columns created in %.1f s\n", tables, seconds(Clock::now() - start));
  }

  // The statement sequence the reader sends (foreign keys on, no CREATE text),
  // for the client, as one script over one connection.
  const std::string script = (std::filesystem::temp_directory_path() / fmt::format("mg-bench-{}.sql", ::getpid())).string();
  {
    // Two statements up front and three per table: 1000 tables give 3002, the count printed below.
    std::ofstream out(script);
    out << "show tables;\n";
    out << "SELECT TABLE_NAME, TABLE_COMMENT FROM information_schema.TABLES WHERE table_schema = '" << db << "';\n";
    for (int i = 0; i < tables; ++i) {
      const std::string t = tableName(i);
      out << "SHOW KEYS FROM `" << t << "`;\n";
      out << "SHOW FULL COLUMNS FROM `" << t << "`;\n";
      out << "SELECT table_schema AS table_schema, table_name AS table_name, column_name AS column_name, "
             "referenced_table_schema AS referenced_table_schema, referenced_table_name AS referenced_table_name, "
             "referenced_column_name AS referenced_column_name FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE "
             "WHERE table_schema = '"
          << db << "' AND TABLE_NAME = '" << t << "' AND REFERENCED_TABLE_NAME IS NOT NULL;\n";
    }
  }
  // The password goes in MYSQL_PWD rather than on the command line, --no-defaults ignores option
  // files, and the result rows are discarded.
  const std::string client =
      fmt::format("MYSQL_PWD='{}' mariadb --no-defaults --protocol=tcp -h{} -P{} -u{} --default-character-set=utf8mb4 "
                  "--batch --raw '{}' < '{}' > /dev/null",
                  server.password, server.host, server.port, server.user, db, script);

  mg::config::DBInfo info;
  info.Host = server.host;
  info.Port = server.port;
  info.Username = server.user;
  info.Password = server.password;
  info.Database = db;
  // The reader takes its connection from the process configuration, with foreign keys on to match
  // the script's third statement per table.
  mg::config::SetDBInfo(info);
  mg::config::SetForeignKey(true);

  // Warm-up of both, then alternate so that caches treat them alike.
  size_t columns = 0, foreignKeys = 0, memberships = 0;
  {
    // The warm-up run also supplies the counts for the report: columns, foreign-key entries and
    // index memberships summed over all tables.
    const auto schema = mg::genmysql::MySQLModel.GenModel();
    for (const auto& t : schema.TabList) {
      columns += t.Em.size();
      for (const auto& c : t.Em) {
        foreignKeys += c.ForeignKeyList.size();
        memberships += c.Index.size();
      }
    }
    // A table count other than the one created ends the run with status 1; own's destructor still
    // stops a started server.
    if (static_cast<int>(schema.TabList.size()) != tables) {
      std::fprintf(stderr, "reader saw %zu tables, expected %d\n", schema.TabList.size(), tables);
      return 1;
    }
    if (run(client) != 0) {
      std::fprintf(stderr, "mariadb client failed\n");
      return 1;
    }
  }
  std::vector<double> readerTimes, clientTimes;
  // Each run times the reader and then the client, back to back, so both see similar server cache
  // state.
  for (int r = 0; r < runs; ++r) {
    auto start = Clock::now();
    const auto schema = mg::genmysql::MySQLModel.GenModel();
    readerTimes.push_back(seconds(Clock::now() - start));
    start = Clock::now();
    // The client's exit status is not checked in the timed runs; the warm-up already required it
    // to succeed.
    run(client);
    clientTimes.push_back(seconds(Clock::now() - start));
  }
  const double reader = median(readerTimes);
  const double cli = median(clientTimes);
  std::printf("tables %d: read %zu columns, %zu key memberships, %zu foreign keys; %d statements; median of %d runs\n",
              tables, columns, memberships, foreignKeys, 2 + 3 * tables, runs);
  std::printf("reader (GenModel):      %8.1f ms\n", reader * 1000);
  std::printf("mariadb client, same statements: %8.1f ms\n", cli * 1000);
  std::printf("ratio reader/client:    %8.2f\n", reader / cli);

  // Removes the script and drops the benchmark database over a fresh connection; a failed
  // connection is not reported.
  std::filesystem::remove(script);
  auto admin = mg::sqldb::Open(mg::sqldb::Dialect::MySQL, conStr(server, ""), quiet);
  if (!admin.err) admin.db->Raw("DROP DATABASE `" + db + "`");
  return 0;
}
