// DBKIT speed: appending, sequential and random reading of 100,000 records, and building and
// searching an index over their keys. Each benchmark reports records (or keys) per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dbkit.h"
#include "kernel.h"

namespace {

constexpr LONG kRecords = 100000;
constexpr size_t kRecordText = 40;

const std::string& benchDir() {
  static std::string dir = [] {
    char pattern[] = "/tmp/dbkit-bench-XXXXXX";
    std::string made = mkdtemp(pattern) ? pattern : "/tmp";
    DosMapDrive('T', made.c_str());
    DBFINIT();
    return made;
  }();
  return dir;
}

std::string recordText(LONG i) {
  char text[kRecordText + 1];
  snprintf(text, sizeof text, "%-30ld%10ld", static_cast<long>((i * 2654435761u) % 1000003u), static_cast<long>(i));
  return std::string(text, kRecordText);
}

// Creates T:\BENCH.DBF with kRecords records and answers an open exclusive handle.
WORD filledFile() {
  benchDir();
  DbfFieldDef fields[2] = {};
  snprintf(fields[0].name, sizeof fields[0].name, "KEY");
  fields[0].type = 'C';
  fields[0].length = 30;
  snprintf(fields[1].name, sizeof fields[1].name, "SEQ");
  fields[1].type = 'N';
  fields[1].length = 10;
  DBFCREAT("T:\\BENCH.DBF", 2, fields);
  WORD h = 0;
  DBFOPEN("T:\\BENCH.DBF", 0, &h);
  for (LONG i = 1; i <= kRecords; ++i) DBPUTR(h, DBKIT_APPEND, recordText(i).c_str());
  DBFLUSH(h);
  return h;
}

void BM_Append(benchmark::State& state) {
  for (auto _ : state) {
    WORD h = filledFile();
    DBFCLOSE(h);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Append)->Unit(benchmark::kMillisecond);

void BM_ReadSequential(benchmark::State& state) {
  WORD h = filledFile();
  char rec[kRecordText];
  BYTE deleted;
  for (auto _ : state) {
    for (LONG i = 1; i <= kRecords; ++i) DBGETR(h, i, rec, &deleted);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  DBFCLOSE(h);
}
BENCHMARK(BM_ReadSequential)->Unit(benchmark::kMillisecond);

void BM_ReadRandom(benchmark::State& state) {
  WORD h = filledFile();
  std::mt19937 rng(7);
  std::vector<LONG> order(kRecords);
  for (LONG& r : order) r = static_cast<LONG>(rng() % kRecords) + 1;
  char rec[kRecordText];
  BYTE deleted;
  for (auto _ : state) {
    for (LONG r : order) DBGETR(h, r, rec, &deleted);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  DBFCLOSE(h);
}
BENCHMARK(BM_ReadRandom)->Unit(benchmark::kMillisecond);

std::vector<std::string> recordKeys() {
  std::vector<std::string> keys;
  keys.reserve(kRecords);
  for (LONG i = 1; i <= kRecords; ++i) keys.push_back(recordText(i).substr(0, 30));
  return keys;
}

// Builds T:\BENCH.NDX over the key field of every record and answers it open.
WORD builtIndex(const std::vector<std::string>& keys) {
  DBICREAT("T:\\BENCH.NDX", "KEY", 30, 'C');
  WORD ndx = 0;
  DBIOPEN("T:\\BENCH.NDX", 0, &ndx);
  for (LONG i = 0; i < kRecords; ++i) DBAKEY(ndx, keys[static_cast<size_t>(i)].data(), i + 1);
  DBIFLSH(ndx);
  return ndx;
}

void BM_IndexBuild(benchmark::State& state) {
  benchDir();
  const std::vector<std::string> keys = recordKeys();
  for (auto _ : state) DBICLOSE(builtIndex(keys));
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);

void BM_IndexSeek(benchmark::State& state) {
  benchDir();
  const std::vector<std::string> keys = recordKeys();
  WORD ndx = builtIndex(keys);
  std::mt19937 rng(11);
  std::vector<LONG> probes(kRecords);
  for (LONG& p : probes) p = static_cast<LONG>(rng() % kRecords);
  LONG recno = 0;
  for (auto _ : state) {
    for (LONG p : probes) DBTKEY(ndx, keys[static_cast<size_t>(p)].data(), &recno);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  DBICLOSE(ndx);
}
BENCHMARK(BM_IndexSeek)->Unit(benchmark::kMillisecond);

}  // namespace
