// Cost of building the model file for a synthetic schema of N tables with 20
// columns each (every feature on: web tags, relations, table-name methods,
// pointers). Reports time per run, output size and the process's peak
// resident memory; run one size per process for a meaningful peak.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "data/config/config.h"
#include "data/view/cnf/cnf.h"
#include "data/view/model/gen.h"

using namespace mg;

namespace {

// Builds the schema in memory, with no server: tables table_00000 upward, each with 20 columns
// whose types cycle through kTypes by c % 10, so columns 0 and 10 are both int(11). Columns 3, 6,
// 9, 12, 15 and 18 are nullable (column 0 is excluded), odd columns carry a note, and each table
// after the first gets two foreign keys from column 5 to the table before it.
model::DBInfo SyntheticSchema(int tables) {
  static const char* kTypes[] = {"int(11)", "varchar(255)", "bigint(20) unsigned", "datetime", "decimal(10,2)",
                                 "tinyint(1)", "text", "json", "int(10) unsigned", "date"};
  model::DBInfo info;
  info.DbName = "bench";
  info.PackageName = "model";
  info.TabList.reserve(tables);
  for (int t = 0; t < tables; ++t) {
    char name[32];
    std::snprintf(name, sizeof name, "table_%05d", t);
    model::TabInfo tab;
    tab.Name = name;
    tab.Notes = std::string("comment of ") + name + "\nsecond line";
    for (int c = 0; c < 20; ++c) {
      model::ColumnsInfo col;
      col.Name = c == 0 ? "id" : "column_" + std::to_string(c) + "_name";
      col.Type = kTypes[c % 10];
      col.IsNull = c % 3 == 0 && c != 0;
      col.Notes = c % 2 ? "the comment of column " + std::to_string(c) : "";
      // Only columns 0 to 5 carry keys, a tag or relations; columns 2 and 3 share the index name
      // idx_23.
      if (c == 0) col.Index.push_back({model::ColumnsKeyPrimary, false, "", "BTREE"});
      if (c == 1) col.Index.push_back({model::ColumnsKeyUnique, false, "uq_1", "BTREE"});
      if (c == 2 || c == 3) col.Index.push_back({model::ColumnsKeyIndex, true, "idx_23", "BTREE"});
      if (c == 4) col.Tavik = "default:0";
      if (c == 5 && t > 0) {
        char ref[32];
        std::snprintf(ref, sizeof ref, "table_%05d", t - 1);
        col.ForeignKeyList.push_back({ref, "id"});
        col.ForeignKeyList.push_back({ref, "column_2_name"});
      }
      tab.Em.push_back(std::move(col));
    }
    info.TabList.push_back(std::move(tab));
  }
  return info;
}

// ru_maxrss is the high-water mark of the whole process, in kilobytes on Linux, so it never falls
// between runs within one process.
long PeakRSSKiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

void BM_ModelFile(benchmark::State& state) {
  // The configuration is process-wide, so it is reset before the flags are set; otherwise settings
  // left by another benchmark in the same process, such as the table prefix BM_FuncFiles sets,
  // would carry over.
  config::ResetForTest();
  config::Raw().IsOutFunc = false;
  config::Raw().IsWEBTag = true;
  config::Raw().IsForeignKey = true;
  config::Raw().IsTableName = true;
  config::Raw().IsNullToPoint = true;
  cnf::Init();
  // The schema is built before the timed loop, so only Generate is measured.
  const model::DBInfo schema = SyntheticSchema(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    auto result = model::Generate(schema);
    // Only the first output file's size is kept, overwritten each iteration, so the counter
    // reports the last run.
    bytes = result.out[0].FileCtx.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["tables"] = static_cast<double>(state.range(0));
  state.counters["out_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["peak_RSS_MiB"] = static_cast<double>(PeakRSSKiB()) / 1024.0;
  // Counting iterations times tables as a rate and inverting it gives seconds per table: 10
  // iterations over 1000 tables in 5 s are 2000 tables/s, shown as 0.5 ms.
  state.counters["time_per_table"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ModelFile)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The data-access files alone for the same schema: gen.base.go and one file
// per table (keys, relations and a table prefix make every template part run).
void BM_FuncFiles(benchmark::State& state) {
  config::ResetForTest();
  config::Raw().IsForeignKey = true;
  config::Raw().IsNullToPoint = true;
  config::Raw().TablePrefix = "app";
  cnf::Init();
  // The model object is built once, and generateFunc is called on it in every iteration.
  model::Model_ m(SyntheticSchema(static_cast<int>(state.range(0))));
  size_t bytes = 0;
  for (auto _ : state) {
    auto files = m.generateFunc();
    // Reset each iteration so the counter holds one run's total over all files, not a sum across
    // runs.
    bytes = 0;
    for (const auto& f : files) bytes += f.FileCtx.size();
    benchmark::DoNotOptimize(files);
  }
  state.counters["tables"] = static_cast<double>(state.range(0));
  state.counters["out_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["peak_RSS_MiB"] = static_cast<double>(PeakRSSKiB()) / 1024.0;
  state.counters["time_per_table"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_FuncFiles)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
