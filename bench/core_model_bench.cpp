// Benchmarks of the form model: the entry protocol's lookup of the caller's state, which runs on
// every public call, and finding an object by name in a form of 200 objects.
#include <benchmark/benchmark.h>

#include <string>

#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/host_interface.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

void BM_EntryLookup(benchmark::State& state) {
  // A handful of registered tasks, the caller last.
  HTASK first = GetCurrentTask();
  for (int i = 0; i < 5; ++i) {
    PltSetCurrentTask(PltCreateTask());
    _GETTESTMODE();
  }
  for (auto _ : state) benchmark::DoNotOptimize(_GETTESTMODE());
  PltSetCurrentTask(first);
}
BENCHMARK(BM_EntryLookup);

void BM_FindObjectByName(benchmark::State& state) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.cbWndExtra = 4;
  wc.lpszClassName = "PltBenchForm";
  RegisterClass(&wc);
  HWND window = CreateWindow("PltBenchForm", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HGLOBAL record = PLINITPLTSTRUCT();
  {
    plt::TaskScope scope;
    for (int i = 0; i < 200; ++i) {
      std::string name = "Object" + std::to_string(i);
      ADDNAMEDOBJECT(&record, plt::kKindButton, name.c_str(), POINT{0, 0}, POINT{10, 10}, 0, nullptr);
    }
  }
  SetWindowWord(window, plt::kFormWindowWordRecord, record);
  for (auto _ : state) benchmark::DoNotOptimize(_FINDOBJECT(window, "object199", nullptr, nullptr));
  PLRELEASEPLTSTRUCT(record);
  DestroyWindow(window);
}
BENCHMARK(BM_FindObjectByName);

}  // namespace
