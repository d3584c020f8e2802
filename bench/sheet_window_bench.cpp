// Scrolling a spreadsheet window over a 1000 x 1000 sheet of filled cells by pages: each step
// (the page action and the repaint it causes) must take less than 16 ms, one frame at 60 Hz.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "pltdll/sheet_exports.h"
#include "user.h"
#include "user/testapi.h"

namespace {

constexpr int kSide = 1000;

HWND bigSheetWindow() {
  static HWND sheet = 0;
  if (sheet != 0) return sheet;
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "SheetBenchParent";
  RegisterClass(&wc);
  HWND parent = CreateWindow("SheetBenchParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
  sheet = CreateWindow("KXSpreadSheet", "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, parent, 0, 0, nullptr);
  SSSETMAXCOLS(sheet, kSide);
  SSSETMAXROWS(sheet, kSide);
  SSSETBOOL(sheet, 7, FALSE);  // no painting while filling
  char text[16];
  for (int r = 1; r <= kSide; ++r)
    for (int c = 1; c <= kSide; ++c) {
      snprintf(text, sizeof text, "%d", r * kSide + c);
      SSSETDATA(sheet, static_cast<SHORT>(c), static_cast<SHORT>(r), text);
    }
  SSSETBOOL(sheet, 7, TRUE);
  SetFocus(sheet);
  PltPumpUntilIdle();
  return sheet;
}

void scrollByPages(benchmark::State& state, UINT message) {
  HWND sheet = bigSheetWindow();
  int steps = 0;
  for (auto _ : state) {
    SendMessage(sheet, message, (steps / 40) % 2 == 0 ? SB_PAGEDOWN : SB_PAGEUP, 0);
    UpdateWindow(sheet);
    ++steps;
  }
  state.counters["steps"] = steps;
}

void BM_PageDownAndUpRepaints(benchmark::State& state) { scrollByPages(state, WM_VSCROLL); }
void BM_PageRightAndLeftRepaints(benchmark::State& state) { scrollByPages(state, WM_HSCROLL); }

BENCHMARK(BM_PageDownAndUpRepaints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRightAndLeftRepaints)->Unit(benchmark::kMillisecond);

}  // namespace
