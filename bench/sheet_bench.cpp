// Spreadsheet engine speed and memory: one million filled cells spread over a sheet of
// 32,000 x 32,000 addressable cells, stored and read through SSSETDATA and SSGETDATA. The
// reference is gnumeric's ssconvert loading the same number of cells from a CSV file (a dense
// 1000 x 1000 block: gnumeric has fewer columns than the sheet), measured in the same run. At the
// end, recalculation against gnumeric's engine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// Recalculation side by side with gnumeric's engine, driven through its Python binding (Debian's
// gir1.2-gnumeric and python3-gi) on the same sheet:
// - a chain of N cells (columns of up to 30,000 rows; every formula adds 1 to the cell before it
//   in column order) whose head is changed and the chain recalculated, at 10k, 100k and 300k;
// - a wide sum: one formula adding a block of 1000 rows x 100 columns, after each of 100 changes
//   of a cell in the block.
// Both sides time only the changes and their recalculations, in processor time: ours around the
// stores (automatic recalculation is on), gnumeric's as its whole run less the median of five
// runs that build the same sheet and change nothing. Both sides' final values are checked to
// agree. Each repetition is a pair (ours, then gnumeric's) and reports x_gnumeric, our time over
// its time (below 1 means we are faster); the aggregates give the median and the spread.
constexpr const char* kGnumericScript = R"(import sys
import gi
gi.require_version('Gnm', '1.12')
from gi.repository import Gnm

kind, size, changes = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
Gnm.init()
book = Gnm.Workbook.new_with_sheets(1)
sheet = book.sheet_by_index(0)

def name(col, row):
    letters = ''
    col += 1
    while col > 0:
        col, rest = divmod(col - 1, 26)
        letters = chr(65 + rest) + letters
    return letters + str(row + 1)

if kind == 'chain':
    rows = size // ((size + 29999) // 30000)
    sheet.cell_set_value(0, 0, Gnm.Value.new_int(0))
    for i in range(1, size):
        sheet.cell_set_text(i // rows, i % rows, '=' + name((i - 1) // rows, (i - 1) % rows) + '+1')
    last = ((size - 1) // rows, (size - 1) % rows)
    book.recalc()
    for k in range(1, changes + 1):
        sheet.cell_set_value(0, 0, Gnm.Value.new_int(k))
        book.recalc()
else:
    for r in range(1000):
        for c in range(100):
            sheet.cell_set_value(c, r, Gnm.Value.new_int((c + r) % 10))
    sheet.cell_set_text(100, 0, '=SUM(A1:CV1000)')
    last = (100, 0)
    book.recalc()
    for k in range(1, changes + 1):
        sheet.cell_set_value(k % 100, k * 37 % 1000, Gnm.Value.new_int(k))
        book.recalc()
print(sheet.cell_get_value(*last).get_as_string())
)";

constexpr const char* kPython = "/usr/bin/python3";

struct RecalcCase {
  const char* kind;  // "chain" or "sum"
  int size;          // cells of the chain; the sum's block is fixed
  int changes;
};

constexpr int kChainColumnRows = 30000;
constexpr int kSumRows = 1000, kSumCols = 100;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string gnumericCommand(const RecalcCase& work, int changes, const std::filesystem::path& output) {
  static const std::filesystem::path script = [] {
    auto path = std::filesystem::temp_directory_path() / "sheet_bench_gnumeric.py";
    std::ofstream(path) << kGnumericScript;
    return path;
  }();
  return std::string(kPython) + " '" + script.string() + "' " + work.kind + " " + std::to_string(work.size) + " " +
         std::to_string(changes) + " > '" + output.string() + "' 2>/dev/null";
}

// Gnumeric's start-up with the sheet built: the median of five runs that change nothing.
double gnumericStartup(const RecalcCase& work) {
  static std::map<std::string, double> known;
  const std::string key = std::string(work.kind) + std::to_string(work.size);
  if (auto found = known.find(key); found != known.end()) return found->second;
  std::vector<double> runs;
  for (int i = 0; i < 5; ++i)
    runs.push_back(bench::commandCpuSeconds(gnumericCommand(work, 0, "/dev/null")));
  return known[key] = *std::min_element(runs.begin(), runs.end()) < 0 ? -1.0 : median(runs);
}

// One run of the changes under gnumeric: its processor time less its start-up; *printed gets the
// final value it printed. Negative when it failed.
double gnumericSeconds(const RecalcCase& work, std::string* printed) {
  const auto output = std::filesystem::temp_directory_path() / "sheet_bench_gnumeric.out";
  const double startup = gnumericStartup(work);
  const double run = bench::commandCpuSeconds(gnumericCommand(work, work.changes, output));
  std::ifstream in(output);
  std::getline(in, *printed);
  return run < 0 || startup < 0 ? -1.0 : run - startup;
}

// The chain's cell i (0 the head) in external numbers, in columns of `rows` cells.
std::pair<SHORT, SHORT> chainCell(int i, int rows) {
  return {static_cast<SHORT>(i / rows + 1), static_cast<SHORT>(i % rows + 1)};
}

std::string cellName(std::pair<SHORT, SHORT> cell) {
  std::string letters;
  for (int col = cell.first; col > 0; col = (col - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (col - 1) % 26));
  return letters + std::to_string(cell.second);
}

// Builds our side of the case; the cell whose final value both sides print.
std::pair<SHORT, SHORT> buildRecalcSheet(const RecalcCase& work) {
  bigSheet();
  CellTypeRecord integers{};
  SSSETTYPEINTEGER(kWindow, &integers, -2000000000, 2000000000);
  SSSETCELLTYPE(kWindow, -1, -1, &integers);
  SSSETBOOL(kWindow, 7, FALSE);
  SSSETBOOL(kWindow, 8, FALSE);
  std::pair<SHORT, SHORT> last;
  if (std::string(work.kind) == "chain") {
    const int rows = work.size / ((work.size + kChainColumnRows - 1) / kChainColumnRows);
    SSSETINTEGER(kWindow, 1, 1, 0);
    for (int i = 1; i < work.size; ++i) {
      auto [col, row] = chainCell(i, rows);
      SSSETFORMULA(kWindow, col, row, (cellName(chainCell(i - 1, rows)) + "+1").c_str(), FALSE);
    }
    last = chainCell(work.size - 1, rows);
  } else {
    for (int r = 0; r < kSumRows; ++r)
      for (int c = 0; c < kSumCols; ++c) SSSETINTEGER(kWindow, static_cast<SHORT>(c + 1), static_cast<SHORT>(r + 1), (c + r) % 10);
    last = {kSumCols + 1, 1};
    SSSETFORMULA(kWindow, last.first, last.second, ("A1:" + cellName({kSumCols, kSumRows})).c_str(), FALSE);
  }
  SSBUILDDEPENDENCIES(kWindow);
  SSRECALC(kWindow);
  SSSETBOOL(kWindow, 7, TRUE);
  return last;
}

// Our processor time for the case's changes, each recalculated as it is stored.
double ourRecalcSeconds(const RecalcCase& work) {
  const bool chain = std::string(work.kind) == "chain";
  const double start = bench::threadCpuSeconds();
  for (int k = 1; k <= work.changes; ++k) {
    if (chain) SSSETINTEGER(kWindow, 1, 1, k);
    else SSSETINTEGER(kWindow, static_cast<SHORT>(k % kSumCols + 1), static_cast<SHORT>(k * 37 % kSumRows + 1), k);
  }
  return bench::threadCpuSeconds() - start;
}

void runRecalcCase(benchmark::State& state, const RecalcCase& work) {
  const auto last = buildRecalcSheet(work);
  const double formulas = std::string(work.kind) == "chain" ? work.size - 1.0 : 1.0;
  double ours = 0.0;
  for (auto _ : state) ours = ourRecalcSeconds(work);
  char value[32] = "";
  SSGETDATA(kWindow, last.first, last.second, value);
  sheet::destroySheet(kWindow);
  state.counters["us/formula"] = ours / work.changes / formulas * 1e6;
  if (std::system((std::string(kPython) + " -c \"import gi; gi.require_version('Gnm', '1.12')\" 2>/dev/null").c_str()) != 0) {
    state.SkipWithError("gnumeric's Python binding (Debian packages gir1.2-gnumeric, python3-gi) is not installed");
    return;
  }
  std::string printed;
  const double theirs = gnumericSeconds(work, &printed);
  if (printed != value) {
    state.SkipWithError(("gnumeric gives " + printed + ", the sheet " + value).c_str());
    return;
  }
  if (theirs > 0) {
    state.counters["x_gnumeric"] = ours / theirs;
    state.counters["gnumeric_us/formula"] = theirs / work.changes / formulas * 1e6;
  }
}

const bool kRecalcRegistered = [] {
  static constexpr RecalcCase kCases[] = {
      {"chain", 10000, 600}, {"chain", 100000, 60}, {"chain", 300000, 20}, {"sum", 0, 100}};
  for (const RecalcCase& work : kCases) {
    const std::string name = std::string("BM_Recalc_") + work.kind + (work.size > 0 ? "_" + std::to_string(work.size) : "");
    benchmark::RegisterBenchmark(name.c_str(), [&work](benchmark::State& state) { runRecalcCase(state, work); })
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
