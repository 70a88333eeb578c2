// Preloaded into the real binary: holds it still at one SQLite statement so
// that a test can act on the database file at exactly that point (another
// connection takes its lock). The MG_PAUSE_AT-th statement whose text
// starts with MG_PAUSE_PREFIX creates MG_PAUSE_DIR/paused and waits, before
// SQLite sees it, until MG_PAUSE_DIR/go exists (at most a minute).
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

extern "C" int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** stmt, const char** tail) {
  using Prepare = int (*)(sqlite3*, const char*, int, sqlite3_stmt**, const char**);
  static const auto real = reinterpret_cast<Prepare>(dlsym(RTLD_NEXT, "sqlite3_prepare_v2"));
  static int seen = 0;
  const char* prefix = std::getenv("MG_PAUSE_PREFIX");
  const char* dir = std::getenv("MG_PAUSE_DIR");
  const char* at = std::getenv("MG_PAUSE_AT");
  if (prefix && dir && at && std::strncmp(sql, prefix, std::strlen(prefix)) == 0 && ++seen == std::atoi(at)) {
    const std::string paused = std::string(dir) + "/paused";
    const std::string go = std::string(dir) + "/go";
    if (FILE* f = std::fopen(paused.c_str(), "w")) std::fclose(f);
    for (int i = 0; i < 6000 && access(go.c_str(), F_OK) != 0; ++i) usleep(10000);
  }
  return real(db, sql, bytes, stmt, tail);
}
