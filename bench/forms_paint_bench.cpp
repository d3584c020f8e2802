// Painting of a running form with 200 objects (shapes, text boxes and standard controls, their
// windows made by the first paint); reports whole-form paints per second.
#include <benchmark/benchmark.h>

#include <string>

#include "forms/form_paint.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

LRESULT paintingForm(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTFORM(window);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

const WORD kKinds[] = {plt::kKindRectangle, plt::kKindRoundRectangle, plt::kKindEllipse, plt::kKindLine,
                       plt::kKindPicture,   plt::kKindButton,         plt::kKindEditBox, plt::kKindListBox};

void BM_PaintFormOf200Objects(benchmark::State& state) {
  WNDCLASS wc{};
  wc.lpfnWndProc = paintingForm;
  wc.cbWndExtra = 6;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "PltPaintBenchForm";
  RegisterClass(&wc);
  plt::TaskScope scope;
  plt::task().host.runMode = 1;
  plt::task().host.editMode = 0;
  HWND window = CreateWindow("PltPaintBenchForm", "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, 0, 0, 0, nullptr);
  HGLOBAL record = PLINITPLTSTRUCT();
  for (int i = 0; i < 200; ++i) {
    int16_t x = static_cast<int16_t>((i % 20) * 50), y = static_cast<int16_t>((i / 20) * 70);
    std::string name = "Object" + std::to_string(i);
    int16_t index = -1;
    WORD kind = kKinds[i % (sizeof kKinds / sizeof kKinds[0])];
    ADDNAMEDOBJECT(&record, kind, name.c_str(), POINT{x, y}, POINT{static_cast<int16_t>(x + 45), static_cast<int16_t>(y + 60)},
                   0, &index);
    if (index >= 0 && kind != plt::kKindLine) {
      plt::FormView form(record);
      form.object(index).setU16(plt::slot::kData, NEWTEXTHANDLE(name.c_str()));
      form.object(index).setU16(plt::slot::kDataFormat, 1);
    }
  }
  SetWindowWord(window, plt::kFormWindowWordRecord, record);
  SetWindowWord(window, plt::kFormWindowWordCurrent, static_cast<WORD>(-1));
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);  // the first paint makes the controls' windows
  for (auto _ : state) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  state.counters["paints_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  DestroyWindow(window);
  PLRELEASEPLTSTRUCT(record);
}
BENCHMARK(BM_PaintFormOf200Objects)->Unit(benchmark::kMillisecond);

}  // namespace
