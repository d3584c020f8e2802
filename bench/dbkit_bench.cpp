// DBKIT speed: appending, sequential and random reading of 100,000 records, and building and
// searching an index over their keys. Each benchmark reports records (or keys) per second.
// An index is built as TDbf builds one: reading the table record by record and adding each
// record's key. DbkitSideBySide does the same work beside Free Pascal's TDbf (fp-units-db, through
// a small program compiled here) in the same repetition and reports x_tdbf_<work>, our time over
// TDbf's (below 1 means we are faster), and x_image_index, the index build over the same build in
// memory-image mode; the median of seven repetitions is the figure. DbkitIndexFromTable builds
// the index of tables of 10,000 to 1,000,000 records beside TDbf (processor time on both sides,
// TDbf's start-up taken off) and checks that both indexes hold every record's key in order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dbkit.h"
#include "kernel.h"
#include "peer_timing.h"

namespace {

constexpr LONG kRecords = 100000;
constexpr size_t kRecordText = 40;

// A folder of its own under the temporary folder, removed when the benchmark ends.
const std::string& benchDir() {
  static std::string dir = [] {
    static const std::string* made = nullptr;
    std::string pattern = (std::filesystem::temp_directory_path() / "dbkit-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) pattern = std::filesystem::temp_directory_path().string();
    else made = new std::string(pattern);
    if (made) std::atexit([] { std::filesystem::remove_all(*made); });
    DosMapDrive('T', pattern.c_str());
    DBFINIT();
    return pattern;
  }();
  return dir;
}

std::string recordText(LONG i) {
  char text[kRecordText + 1];
  snprintf(text, sizeof text, "%-30ld%10ld", static_cast<long>((i * 2654435761u) % 1000003u), static_cast<long>(i));
  return std::string(text, kRecordText);
}

// Creates T:\`name` with `count` records and answers an open exclusive handle.
WORD filledFile(const std::string& name = "BENCH.DBF", LONG count = kRecords) {
  benchDir();
  const std::string path = "T:\\" + name;
  DbfFieldDef fields[2] = {};
  snprintf(fields[0].name, sizeof fields[0].name, "KEY");
  fields[0].type = 'C';
  fields[0].length = 30;
  snprintf(fields[1].name, sizeof fields[1].name, "SEQ");
  fields[1].type = 'N';
  fields[1].length = 10;
  DBFCREAT(path.c_str(), 2, fields);
  WORD h = 0;
  DBFOPEN(path.c_str(), 0, &h);
  for (LONG i = 1; i <= count; ++i) DBPUTR(h, DBKIT_APPEND, recordText(i).c_str());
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

// Builds T:\`ndxName` over the KEY field of every record of the open table `dbf`, reading the
// records in order as an index build from a table does, and answers the index open. With
// `imageBytes` the index is built in memory-image mode (the whole file in one block, written at
// the end) and closed.
WORD indexFromTable(WORD dbf, DWORD imageBytes = 0, const std::string& ndxName = "BENCH.NDX") {
  const std::string path = "T:\\" + ndxName;
  DBICREAT(path.c_str(), "KEY", 30, 'C');
  WORD ndx = 0;
  DBIOPEN(path.c_str(), 0, &ndx);
  HGLOBAL image = imageBytes ? GlobalAlloc(GMEM_MOVEABLE, imageBytes) : 0;
  if (image) DBNDXBUF(ndx, imageBytes, image);
  DWORD count = 0;
  DBSIZE(dbf, &count);
  char rec[kRecordText];
  BYTE deleted;
  for (LONG i = 1; i <= static_cast<LONG>(count); ++i) {
    DBGETR(dbf, i, rec, &deleted);
    DBAKEY(ndx, rec, i);
  }
  DBIFLSH(ndx);
  if (!image) return ndx;
  DBNDXBUF(ndx, 0, 0);
  DBICLOSE(ndx);
  GlobalFree(image);
  return 0;
}

void BM_IndexBuild(benchmark::State& state) {
  WORD dbf = filledFile();
  for (auto _ : state) DBICLOSE(indexFromTable(dbf));
  state.SetItemsProcessed(state.iterations() * kRecords);
  DBFCLOSE(dbf);
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);

void BM_IndexBuildInImage(benchmark::State& state) {
  WORD dbf = filledFile();
  for (auto _ : state) indexFromTable(dbf, 16u << 20);
  state.SetItemsProcessed(state.iterations() * kRecords);
  DBFCLOSE(dbf);
}
BENCHMARK(BM_IndexBuildInImage)->Unit(benchmark::kMillisecond);

std::vector<std::string> recordKeys() {
  std::vector<std::string> keys;
  keys.reserve(kRecords);
  for (LONG i = 1; i <= kRecords; ++i) keys.push_back(recordText(i).substr(0, 30));
  return keys;
}

void BM_IndexSeek(benchmark::State& state) {
  benchDir();
  const std::vector<std::string> keys = recordKeys();
  WORD dbf = filledFile();
  WORD ndx = indexFromTable(dbf);
  DBFCLOSE(dbf);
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

// The same work through TDbf: `tdbfbench FOLDER append|read|seek|index COUNT` on FOLDER/TDBF.DBF,
// with the same records (two character fields, as our KEY and SEQ are 40 bytes of text); `start`
// ends at once, for the program's start-up.
const char* kTdbfProgram = R"(program tdbfbench;
{$mode objfpc}{$H+}
uses SysUtils, db, dbf;
var t: TDbf; i, n: LongInt; seed: LongWord; mode, s: string;
begin
  mode := ParamStr(2);
  if mode = 'start' then Exit;
  n := StrToInt(ParamStr(3));
  t := TDbf.Create(nil);
  t.FilePathFull := ParamStr(1);
  t.TableName := 'TDBF.DBF';
  t.TableLevel := 3;
  t.Exclusive := True;
  if mode = 'append' then
  begin
    t.FieldDefs.Add('KEY', ftString, 30);
    t.FieldDefs.Add('SEQ', ftString, 10);
    t.CreateTable;
    t.Open;
    for i := 1 to n do
    begin
      s := Format('%-30d%10d', [(QWord(i) * 2654435761) and $FFFFFFFF mod 1000003, i]);
      t.Append;
      t.Fields[0].AsString := Copy(s, 1, 30);
      t.Fields[1].AsString := Copy(s, 31, 10);
      t.Post;
    end;
  end
  else
  begin
    t.Open;
    if mode = 'read' then
    begin
      t.First;
      while not t.EOF do
      begin
        s := t.Fields[0].AsString;
        t.Next;
      end;
    end
    else if mode = 'seek' then
    begin
      seed := 7;
      for i := 1 to n do
      begin
        seed := seed * 1103515245 + 12345;
        t.RecNo := (seed shr 8) mod LongWord(n) + 1;
        s := t.Fields[0].AsString;
      end;
    end
    else if mode = 'index' then
      t.AddIndex('TDBF.NDX', 'KEY', []);
  end;
  t.Close;
  t.Free;
end.
)";

// The TDbf program built once in the bench folder; empty when fpc or TDbf is missing.
const std::string& tdbfProgram() {
  static const std::string program = []() -> std::string {
    if (!bench::haveTool("fpc")) return "";
    std::ofstream(benchDir() + "/tdbfbench.pas") << kTdbfProgram;
    if (std::system(("cd '" + benchDir() + "' && fpc -O2 tdbfbench.pas >fpc.log 2>&1").c_str()) != 0) return "";
    return benchDir() + "/tdbfbench";
  }();
  return program;
}

double tdbfSeconds(const char* work) {
  return bench::commandSeconds("'" + tdbfProgram() + "' '" + benchDir() + "/' " + work + " " + std::to_string(kRecords));
}

template <typename Work>
double secondsOf(Work work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return bench::secondsSince(start);
}

void DbkitSideBySide(benchmark::State& state) {
  benchDir();
  std::mt19937 rng(7);
  std::vector<LONG> order(kRecords);
  for (LONG& r : order) r = static_cast<LONG>(rng() % kRecords) + 1;
  char rec[kRecordText];
  BYTE deleted;
  double append = 0, read = 0, seek = 0, index = 0, image = 0;
  for (auto _ : state) {
    WORD h = 0;
    append = secondsOf([&] { h = filledFile(); });
    read = secondsOf([&] {
      for (LONG i = 1; i <= kRecords; ++i) DBGETR(h, i, rec, &deleted);
    });
    seek = secondsOf([&] {
      for (LONG r : order) DBGETR(h, r, rec, &deleted);
    });
    index = secondsOf([&] { DBICLOSE(indexFromTable(h)); });
    image = secondsOf([&] { indexFromTable(h, 16u << 20); });
    DBFCLOSE(h);
  }
  state.counters["x_image_index"] = index / image;
  if (tdbfProgram().empty()) return;
  const std::pair<const char*, double> works[] = {{"append", append}, {"read", read}, {"seek", seek}, {"index", index}};
  for (const auto& [work, ours] : works) {
    double theirs = tdbfSeconds(work);
    if (theirs > 0) state.counters[std::string("x_tdbf_") + work] = ours / theirs;
  }
}
BENCHMARK(DbkitSideBySide)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What an index holds, walked in key order: the number of keys, a hash of the key sequence and the
// sum of the record numbers (equal keys may stand in either record order). `ordered` is false when
// a key is smaller than the one before.
struct IndexContents {
  LONG keys = 0;
  uint64_t keyHash = 1469598103934665603u, recordSum = 0;
  bool ordered = true;
  bool operator==(const IndexContents&) const = default;
};

IndexContents contentsOf(const char* ndxName) {
  IndexContents contents;
  WORD ndx = 0;
  if (DBIOPEN(ndxName, 0, &ndx) != DBKIT_OK) return {};
  std::string key(30, '\0'), before;
  LONG recno = 0;
  DBREWIND(ndx);
  while (DBNKEY(ndx, key.data(), &recno) == DBKIT_OK) {
    if (key < before) contents.ordered = false;
    for (char c : key) contents.keyHash = (contents.keyHash ^ static_cast<BYTE>(c)) * 1099511628211u;
    contents.recordSum += static_cast<uint64_t>(recno);
    ++contents.keys;
    before = key;
  }
  DBICLOSE(ndx);
  return contents;
}

// Processor seconds of building the index T:\`index` of T:\`table` from the table: opening the
// table, creating the index, adding every record's key and closing both.
double ourIndexSeconds(const std::string& table, const std::string& index) {
  const double start = bench::threadCpuSeconds();
  WORD dbf = 0;
  DBFOPEN(("T:\\" + table).c_str(), 0, &dbf);
  DBICLOSE(indexFromTable(dbf, 0, index));
  DBFCLOSE(dbf);
  return bench::threadCpuSeconds() - start;
}

// TDbf's start-up in processor seconds: the median of seven runs that end at once.
double tdbfStartSeconds() {
  static const double seconds = [] {
    std::vector<double> runs;
    for (int i = 0; i < 7; ++i) {
      runs.push_back(bench::commandCpuSeconds("'" + tdbfProgram() + "' '" + benchDir() + "/' start"));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  }();
  return seconds;
}

// The index of a table of state.range(0) records, built from the table; reports us_per_key, the
// cost per key over the cost per key at 10,000 records in the same repetition (x_per_key_10k),
// and with TDbf our processor time over TDbf's, its start-up taken off (x_tdbf).
void DbkitIndexFromTable(benchmark::State& state) {
  const LONG count = static_cast<LONG>(state.range(0));
  constexpr LONG kSmall = 10000;
  const std::string table = "SCALE" + std::to_string(count) + ".DBF", small = "SCALE10K.DBF";
  DBFCLOSE(filledFile(table, count));
  DBFCLOSE(filledFile(small, kSmall));
  const bool withTdbf = !tdbfProgram().empty();
  if (withTdbf) std::filesystem::copy_file(benchDir() + "/" + table, benchDir() + "/TDBF.DBF",
                                           std::filesystem::copy_options::overwrite_existing);
  double ours = 0, oursSmall = 0, theirs = 0;
  for (auto _ : state) {
    oursSmall = ourIndexSeconds(small, "SMALL.NDX");
    ours = ourIndexSeconds(table, "BENCH.NDX");
    if (withTdbf) {
      theirs = bench::commandCpuSeconds("'" + tdbfProgram() + "' '" + benchDir() + "/' index " + std::to_string(count)) -
               tdbfStartSeconds();
    }
  }
  const IndexContents built = contentsOf("T:\\BENCH.NDX");
  if (built.keys != count || !built.ordered) state.SkipWithError("our index lacks keys or is out of order");
  if (withTdbf && !(contentsOf("T:\\TDBF.NDX") == built)) state.SkipWithError("TDbf's index holds other keys");
  state.counters["us_per_key"] = ours * 1e6 / static_cast<double>(count);
  state.counters["x_per_key_10k"] = (ours / static_cast<double>(count)) / (oursSmall / static_cast<double>(kSmall));
  if (withTdbf && theirs > 0) {
    state.counters["x_tdbf"] = ours / theirs;
    state.counters["tdbf_start_ms"] = tdbfStartSeconds() * 1e3;
  }
}
BENCHMARK(DbkitIndexFromTable)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
