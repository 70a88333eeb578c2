#pragma once
// Shared pieces of the schema-reader tests: the process start-up the readers
// rely on, the test server's settings and a database of its own per test
// case; capture, temporary folders and files come from tests/support.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/view/model/model.h"
#include "platform/sqldb/sqldb.h"
#include "support/capture.h"
#include "support/files.h"

namespace mg::readerstest {

using Capture = testsupport::CaptureFd;
using testsupport::ReadFile;
using testsupport::TempDir;

// Every record of the error files of one category ("sql", "err") whose text
// holds `marker`. Error files are shared by all test processes of this
// folder, so each test looks only for its own unique marker.
std::vector<std::string> ErrorRecords(const std::string& category, const std::string& marker);

// The test server's settings from $MG_MARIADB_DIR/mariadb.env.
struct Server {
  std::string host;
  int port = 0;
  std::string user;
  std::string password;
  std::string socket;
};
const Server& TestServer();

// A uniquely named database on the test server, dropped at the end. Exec
// runs statements in it (failing the test on error).
class TestDatabase {
 public:
  explicit TestDatabase(const std::string& hint);
  ~TestDatabase();
  const std::string& name() const { return name_; }
  void Exec(const std::string& sql);
  // Points the configuration at this database on the test server.
  void Configure() const;

 private:
  std::string name_;
  std::unique_ptr<sqldb::DB> admin_;
};

// The connection string for the test server with the given database.
std::string ConStr(const std::string& database, const std::string& password);

// A table of the record by name, or nullptr.
const model::TabInfo* FindTable(const model::DBInfo& info, const std::string& name);
std::vector<std::string> TableNames(const model::DBInfo& info);
std::vector<std::string> ColumnNames(const model::TabInfo& tab);
const model::ColumnsInfo* FindColumn(const model::TabInfo& tab, const std::string& name);

// A table for the base-model fold: its name, its column definitions and
// whether it folds.
struct FoldCase {
  std::string table, columns;
  model::BaseModelFit fit;
};
inline constexpr model::BaseModelFit kFold = model::BaseModelFit::Fold;
inline constexpr model::BaseModelFit kSoftDelete = model::BaseModelFit::SoftDelete;
inline constexpr model::BaseModelFit kNoBaseModel = model::BaseModelFit::None;
// Checks each table of `cases` in `info`: folded, it is the pseudo column and
// a column "name"; otherwise its id, created_at, updated_at and deleted_at
// are ordinary columns, deleted_at marked for gorm's soft delete exactly
// where the case says kSoftDelete.
void ExpectFolds(const model::DBInfo& info, const std::vector<FoldCase>& cases);

// What the generator makes of a schema record: its files by name and its
// warnings (the reader's first).
struct Generated {
  std::map<std::string, std::string> files;
  std::vector<std::string> warnings;
};
// Generates the files of `info` with the current settings and checks them as
// the Go package they make, with the real go tool against the stand-in of the
// ORM's API: each file written as the file writer leaves it, then go build,
// go vet with every analyser and go list; a failure fails the test.
Generated GenerateAndCheckGo(const model::DBInfo& info);

// Short text forms for comparisons: "kind/multi/name/type" per membership,
// "table.column" per foreign key.
std::vector<std::string> Memberships(const model::ColumnsInfo& col);
std::vector<std::string> ForeignKeys(const model::ColumnsInfo& col);

}  // namespace mg::readerstest
