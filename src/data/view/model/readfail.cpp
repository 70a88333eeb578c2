/*
 * Decides what a failed catalogue statement does. ReadBroken prints and signals only failures
 * classed Broken, and IModel::broken also records their message through noteFailure. Refused
 * statements are instead collected per table by Refusals, grouped by error message, and AppendTo
 * turns them into one warning line.
 */
#include "data/view/model/readfail.h"

#include <algorithm>

#include "data/config/config.h"
#include "data/view/model/model.h"
#include "shared/logsink/console.h"

namespace mg::model {
namespace {

// "a", "a and b", "a, b and c".
std::string joinAnd(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    // For {a, b, c}, i=1 adds ", " and i=2, the last index, adds " and ", giving "a, b and c"; a
    // single item gets no separator.
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

}  // namespace

void ReportStatementError(const errors::Error& err) {
  if (config::GetIsGUI()) return;
  console::Write(1, console::Visible(err.Message() + "\n"));
}

bool ReadBroken(const sqldb::Result& res) {
  if (!res.broken()) return false;
  ReportStatementError(res.err);
  return true;
}

void Refusals::Add(const std::string& statement, const std::string& without, const errors::Error& err) {
  const std::string message = err.Message();
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.message == message; });
  // A new message opens a group at the end, so groups keep the order of their first statement;
  // statements and without stay index-matched, one entry each per Add.
  if (it == groups_.end()) it = groups_.insert(groups_.end(), Group{message, {}, {}});
  it->statements.push_back(statement);
  it->without.push_back(without);
}

void Refusals::AppendTo(std::vector<std::string>& warnings) const {
  if (groups_.empty()) return;
  std::string line = "table \"" + table_ + "\": ";
  for (size_t i = 0; i < groups_.size(); ++i) {
    const Group& g = groups_[i];
    if (i > 0) line += "; ";
    line += joinAnd(g.statements) + " refused by the database, read without its " + joinAnd(g.without) + ": " +
            g.message;
  }
  warnings.push_back(console::Visible(line));
}

bool IModel::broken(const sqldb::Result& res) {
  if (!ReadBroken(res)) return false;
  noteFailure(res.err.Message());
  return true;
}

}  // namespace mg::model
