// The table control on large contents: 100,000 rows of 10 cells (about 10 MB). Loading them into
// a table object (the text taken over and indexed), building the line index alone, reading and
// writing cells at random rows (cell access must not walk from the top), and painting one screen
// of a table window scrolled to the last row.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "forms/objects/table_window.h"
#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/table_cells.h"
#include "model/table_contents.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

const std::string& contentsText() {
  static const std::string text = [] {
    std::string t;
    t.reserve(static_cast<size_t>(kRows) * kColumns * 10);
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        t += "r" + std::to_string(r) + "c" + std::to_string(c);
        t += c < kColumns ? '\t' : '\r';
      }
      t += '\n';
    }
    return t;
  }();
  return text;
}

HGLOBAL textBlock() {
  const std::string& text = contentsText();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
  std::memcpy(platform::LockedBlock<>(block).get(), text.c_str(), text.size() + 1);
  return block;
}

LRESULT formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// A form window with one table object (a window when `withWindow`) holding the large contents.
class BenchTable {
 public:
  explicit BenchTable(bool withWindow) {
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = formProcedure;
      wc.cbWndExtra = 6;
      wc.lpszClassName = "PltTableBenchForm";
      return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    plt::task().run.runMode = 1;
    plt::task().run.editMode = 0;
    form_ = CreateWindow("PltTableBenchForm", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
    record_ = PLINITPLTSTRUCT();
    int16_t index = -1;
    ADDNAMEDOBJECT(&record_, plt::kKindTable, "Rows", POINT{0, 0}, POINT{780, 580}, 0, &index);
    index_ = index;
    SetWindowWord(form_, plt::kFormWindowWordRecord, record_);
    _SETTABLECONTAINS(record_, index_, textBlock(), 1);
    if (withWindow) {
      table_ = TABLECREATEWINDOW("Rows", 0, 0, 780, 580, form_, 1, static_cast<WORD>(OBJECTIDATINDEX(record_, index_)),
                                 nullptr);
      plt::FormView view(record_);
      view.object(index_).setU16(plt::slot::kWindow, table_);
    }
  }
  ~BenchTable() {
    DestroyWindow(form_);
    PLRELEASEPLTSTRUCT(record_);
  }
  BenchTable(const BenchTable&) = delete;
  BenchTable& operator=(const BenchTable&) = delete;

  HWND form() const { return form_; }
  HWND table() const { return table_; }
  int index() const { return index_; }

 private:
  HWND form_ = 0;
  HWND table_ = 0;
  HGLOBAL record_ = 0;
  int16_t index_ = -1;
};

void BM_LoadContents(benchmark::State& state) {
  plt::TaskScope scope;
  BenchTable table(false);
  for (auto _ : state) _SETTABLECONTAINS(plt::formOfWindow(table.form()), static_cast<int16_t>(table.index()), textBlock(), 1);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * contentsText().size()));
}
BENCHMARK(BM_LoadContents)->Unit(benchmark::kMillisecond);

void BM_BuildIndex(benchmark::State& state) {
  plt::TaskScope scope;
  HGLOBAL text = textBlock();
  for (auto _ : state) {
    DWORD lines = 0;
    HGLOBAL index = plt::buildTableLineIndex(text, &lines);
    benchmark::DoNotOptimize(lines);
    GlobalFree(index);
  }
  GlobalFree(text);
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

// Cells read at random rows across the 32,000 rows a table shows (its row count stops there; the
// contents keep all 100,000 lines).
void BM_RandomCellRead(benchmark::State& state) {
  plt::TaskScope scope;
  BenchTable table(false);
  std::mt19937 random(7);
  char buffer[256];
  for (auto _ : state) {
    int row = 1 + static_cast<int>(random() % 32000);
    int column = 1 + static_cast<int>(random() % kColumns);
    benchmark::DoNotOptimize(TABLEGETCELLTEXT(table.form(), table.index(), MAKELONG(row, column), buffer, sizeof buffer));
  }
}
BENCHMARK(BM_RandomCellRead);

void BM_RandomCellWrite(benchmark::State& state) {
  plt::TaskScope scope;
  BenchTable table(false);
  std::mt19937 random(11);
  for (auto _ : state) {
    int row = 1 + static_cast<int>(random() % 32000);
    int column = 1 + static_cast<int>(random() % kColumns);
    benchmark::DoNotOptimize(TABLEEDITTEXT(table.form(), table.index(), row, column, "written"));
  }
}
BENCHMARK(BM_RandomCellWrite)->Unit(benchmark::kMicrosecond);

// One screen of the window scrolled to the last row, painted again.
void BM_PaintOneScreenAtTheEnd(benchmark::State& state) {
  plt::TaskScope scope;
  BenchTable table(true);
  SendMessage(table.table(), WM_VSCROLL, SB_BOTTOM, 0);
  for (auto _ : state) {
    InvalidateRect(table.table(), nullptr, TRUE);
    UpdateWindow(table.table());
  }
}
BENCHMARK(BM_PaintOneScreenAtTheEnd)->Unit(benchmark::kMillisecond);

}  // namespace
