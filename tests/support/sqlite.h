#pragma once
// SQLite files for the tests, made with the real SQLite library. The
// including test links SQLite itself.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace mg::testsupport {

// Runs SQL statements on an SQLite file (created when missing); a failing
// statement fails the test with SQLite's message.
inline void MakeSqlite(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  const std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

}  // namespace mg::testsupport
