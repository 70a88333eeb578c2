#pragma once
// What both schema readers do with a catalogue statement that failed: one
// that the database refused for one table is passed over with a warning,
// one under which the connection or file failed ends the read.
#include <string>
#include <vector>

#include "platform/sqldb/sqldb.h"
#include "shared/errors/errors.h"

namespace mg::model {

// The statements of one table that the database refused, each with what the
// table is read without; they give the table one warning line.
class Refusals {
 public:
  explicit Refusals(std::string table) : table_(std::move(table)) {}
  // `statement` names the statement, `without` what its answer would have given.
  void Add(const std::string& statement, const std::string& without, const errors::Error& err);
  // Appends the table's line when a statement was refused, e.g. table "v":
  // SHOW KEYS and SHOW FULL COLUMNS refused by the database, read without
  // its keys and columns: Error 1356 (HY000): View ... Statements refused
  // with different messages give one such part each, joined by "; ". Made
  // visible: the names and messages come from the database.
  void AppendTo(std::vector<std::string>& warnings) const;

 private:
  struct Group {
    std::string message;
    std::vector<std::string> statements, without;
  };
  std::string table_;
  std::vector<Group> groups_;
};

// Whether a failed statement ends the read: the connection or file failed
// under it. Its error is then reported like a failed table list.
bool ReadBroken(const sqldb::Result& res);

// Prints a failed catalogue statement's error on standard output, unless the
// interface run is on.
void ReportStatementError(const errors::Error& err);

}  // namespace mg::model
