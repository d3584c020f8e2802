// DBKIT speed: appending, sequential and random reading of 100,000 records, and building and
// searching an index over their keys. Each benchmark reports records (or keys) per second.
// DbkitSideBySide does the same work beside Free Pascal's TDbf (fp-units-db, through a small
// program compiled here) in the same repetition and reports x_tdbf_<work>, our time over TDbf's
// (below 1 means we are faster), and x_image_index, the index build over the same build in
// memory-image mode; the median of seven repetitions is the figure.
#include <benchmark/benchmark.h>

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

// Builds the same index in memory-image mode: the whole file in one block, written at the end.
void builtIndexInImage(const std::vector<std::string>& keys) {
  DBICREAT("T:\\BENCH.NDX", "KEY", 30, 'C');
  WORD ndx = 0;
  DBIOPEN("T:\\BENCH.NDX", 0, &ndx);
  const DWORD bytes = 16u << 20;
  HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, bytes);
  DBNDXBUF(ndx, bytes, image);
  for (LONG i = 0; i < kRecords; ++i) DBAKEY(ndx, keys[static_cast<size_t>(i)].data(), i + 1);
  DBIFLSH(ndx);
  DBNDXBUF(ndx, 0, 0);
  DBICLOSE(ndx);
  GlobalFree(image);
}

void BM_IndexBuildInImage(benchmark::State& state) {
  benchDir();
  const std::vector<std::string> keys = recordKeys();
  for (auto _ : state) builtIndexInImage(keys);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_IndexBuildInImage)->Unit(benchmark::kMillisecond);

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

// The same work through TDbf: `tdbfbench FOLDER append|read|seek|index COUNT` on FOLDER/TDBF.DBF,
// with the same records (two character fields, as our KEY and SEQ are 40 bytes of text).
const char* kTdbfProgram = R"(program tdbfbench;
{$mode objfpc}{$H+}
uses SysUtils, db, dbf;
var t: TDbf; i, n: LongInt; seed: LongWord; mode, s: string;
begin
  mode := ParamStr(2);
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
  const std::vector<std::string> keys = recordKeys();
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
    DBFCLOSE(h);
    index = secondsOf([&] { DBICLOSE(builtIndex(keys)); });
    image = secondsOf([&] { builtIndexInImage(keys); });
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

}  // namespace
