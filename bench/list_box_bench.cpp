// List box speed: 30,000 items added to PLTDLL's list box and scrolled through line by line,
// each line repainted on the headless screen (the lists are filled with redrawing off). One list holds at most 8,000 items, so the items
// go into four lists of 7,500.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "kernel.h"
#include "pltdll/list_box.h"
#include "user.h"
#include "user/controls.h"

namespace {

constexpr int kLists = 4;
constexpr int kPerList = 7500;

HWND parentWindow() {
  static HWND parent = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "ListBench";
    RegisterClass(&wc);
    return CreateWindow("ListBench", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, 0, 0, 0, nullptr);
  }();
  return parent;
}

HWND filledList() {
  HWND list = CreateWindow("KXListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 0, 0, 200, 162,
                           parentWindow(), 0, 0, nullptr);
  char text[32];
  SendMessage(list, WM_SETREDRAW, FALSE, 0);  // filled as a program fills a long list
  for (int i = 0; i < kPerList; ++i) {
    snprintf(text, sizeof text, "item number %d", i);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  return list;
}

void BM_FillListBoxes(benchmark::State& state) {
  for (auto _ : state)
    for (int l = 0; l < kLists; ++l) DestroyWindow(filledList());
  state.counters["items/s"] = benchmark::Counter(double(kLists) * kPerList, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FillListBoxes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ScrollThroughListBoxes(benchmark::State& state) {
  HWND lists[kLists];
  for (HWND& list : lists) {
    list = filledList();
    SendMessage(list, WM_VSCROLL, SB_TOP, 0);
  }
  for (auto _ : state)
    for (HWND list : lists)
      for (int line = 0; line < kPerList; ++line) SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
  state.counters["items/s"] = benchmark::Counter(double(kLists) * kPerList, benchmark::Counter::kIsIterationInvariantRate);
  for (HWND list : lists) DestroyWindow(list);
}
BENCHMARK(BM_ScrollThroughListBoxes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
