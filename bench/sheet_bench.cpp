// Spreadsheet engine speed and memory: one million filled cells spread over a sheet of
// 32,000 x 32,000 addressable cells, stored and read through SSSETDATA and SSGETDATA. The
// reference is gnumeric's ssconvert loading the same number of cells from a CSV file (a dense
// 1000 x 1000 block: gnumeric has fewer columns than the sheet), measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "peer_timing.h"
#include "sheet/sheet.h"
#include "pltdll/sheet_exports.h"

namespace {

constexpr HWND kWindow = 0x7B01;
constexpr int kSide = 1000;     // 1000 x 1000 cells
constexpr int kStride = 32;     // spread over 32,000 rows and columns

sheet::Sheet* bigSheet() {
  sheet::destroySheet(kWindow);
  sheet::Sheet* s = sheet::createSheet(kWindow, 0, nullptr);
  SSSETMAXCOLS(kWindow, 31999);
  SSSETMAXROWS(kWindow, 31999);
  return s;
}

void fill(sheet::Sheet*) {
  char text[16];
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      snprintf(text, sizeof text, "%d", r * kSide + c);
      SSSETDATA(kWindow, static_cast<SHORT>(1 + c * kStride), static_cast<SHORT>(1 + r * kStride), text);
    }
}

// Seconds our side took, for the ratio the reference benchmarks print.
double& ourSeconds(const char* what) {
  static std::map<std::string, double> seconds;
  return seconds[what];
}

void BM_SetMillionCells(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sheet::Sheet* s = bigSheet();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    fill(s);
    ourSeconds("cells") = bench::secondsSince(start);
  }
  state.counters["cells/s"] = benchmark::Counter(double(kSide) * kSide, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SetMillionCells)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GetMillionCells(benchmark::State& state) {
  sheet::Sheet* s = bigSheet();
  fill(s);
  char buffer[64];
  size_t total = 0;
  for (auto _ : state)
    for (int r = 0; r < kSide; ++r)
      for (int c = 0; c < kSide; ++c)
        total += SSGETDATA(kWindow, static_cast<SHORT>(1 + c * kStride), static_cast<SHORT>(1 + r * kStride), buffer);
  benchmark::DoNotOptimize(total);
  // Memory of the storage: every cell record, its slot in a chunk and its text block.
  double perCell = sizeof(sheet::CellRecord) + sizeof(void*) + 8;
  state.counters["bytes/cell"] = perCell;
  state.counters["cells/s"] = benchmark::Counter(double(kSide) * kSide, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GetMillionCells)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SsconvertLoadsMillionCellsFromCsv(benchmark::State& state) {
  if (!bench::haveTool("ssconvert")) {
    state.SkipWithError("ssconvert (Debian package gnumeric) is not installed");
    return;
  }
  auto dir = std::filesystem::temp_directory_path() / "sheet_bench_csv";
  std::filesystem::create_directories(dir);
  {
    std::ofstream csv(dir / "cells.csv");
    for (int r = 0; r < kSide; ++r)
      for (int c = 0; c < kSide; ++c) csv << r * kSide + c << (c + 1 < kSide ? ',' : '\n');
  }
  std::string command = "ssconvert " + (dir / "cells.csv").string() + " " + (dir / "cells.gnumeric").string() +
                        " >/dev/null 2>&1";
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("ssconvert failed");
    if (ourSeconds("cells") > 0) state.counters["ssconvert/ours"] = bench::secondsSince(start) / ourSeconds("cells");
  }
  state.counters["cells/s"] = benchmark::Counter(double(kSide) * kSide, benchmark::Counter::kIsIterationInvariantRate);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SsconvertLoadsMillionCellsFromCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

// 300,000 chained formulas (10 columns of 30,000 rows; every cell adds 1 to the one before it in
// column order), recalculated with SSRECALC; the reference is ssconvert --recalc on the same
// chain written as CSV (its time includes reading and writing the file).
constexpr int kChainCols = 10, kChainRows = 30000;

std::string chainFormula(int col, int row) {
  if (row > 1) return std::string(1, static_cast<char>('A' + col)) + std::to_string(row - 1) + "+1";
  return std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(kChainRows) + "+1";
}

void BM_RecalcChain300k(benchmark::State& state) {
  bigSheet();
  CellTypeRecord integers{};
  SSSETTYPEINTEGER(kWindow, &integers, -2000000000, 2000000000);
  SSSETCELLTYPE(kWindow, -1, -1, &integers);
  SSSETBOOL(kWindow, 7, FALSE);
  SSSETINTEGER(kWindow, 1, 1, 1);
  for (int c = 0; c < kChainCols; ++c)
    for (int r = 1; r <= kChainRows; ++r)
      if (c > 0 || r > 1) SSSETFORMULA(kWindow, static_cast<SHORT>(c + 1), static_cast<SHORT>(r), chainFormula(c, r).c_str(), FALSE);
  SSBUILDDEPENDENCIES(kWindow);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    SSRECALC(kWindow);
    ourSeconds("recalc") = bench::secondsSince(start);
  }
  char last[32];
  SSGETDATA(kWindow, kChainCols, kChainRows, last);
  if (std::string(last) != std::to_string(kChainCols * kChainRows)) state.SkipWithError("wrong chain result");
  state.counters["formulas/s"] = benchmark::Counter(double(kChainCols) * kChainRows - 1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RecalcChain300k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SsconvertRecalcChain300k(benchmark::State& state) {
  if (!bench::haveTool("ssconvert")) {
    state.SkipWithError("ssconvert (Debian package gnumeric) is not installed");
    return;
  }
  auto dir = std::filesystem::temp_directory_path() / "sheet_bench_chain";
  std::filesystem::create_directories(dir);
  {
    std::ofstream csv(dir / "chain.csv");
    for (int r = 1; r <= kChainRows; ++r)
      for (int c = 0; c < kChainCols; ++c) {
        if (c == 0 && r == 1) csv << 1;
        else csv << '=' << chainFormula(c, r);
        csv << (c + 1 < kChainCols ? ',' : '\n');
      }
  }
  std::string command = "ssconvert --recalc " + (dir / "chain.csv").string() + " " + (dir / "out.csv").string() +
                        " >/dev/null 2>&1";
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("ssconvert failed");
    if (ourSeconds("recalc") > 0) state.counters["ssconvert/ours"] = bench::secondsSince(start) / ourSeconds("recalc");
  }
  state.counters["formulas/s"] = benchmark::Counter(double(kChainCols) * kChainRows - 1, benchmark::Counter::kIsIterationInvariantRate);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SsconvertRecalcChain300k)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
