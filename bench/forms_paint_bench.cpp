// Painting of a running form with 200 objects (shapes, text boxes and standard controls, their
// windows made by the first paint): the first paint of a fresh form, and a repaint of the whole
// form; each reports whole-form paints per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "forms/paint/form_paint.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

// Fills a form record with a grid of objects, ties it to a window through window words, and forces
// paints that the window procedure hands to PAINTFORM. One benchmark makes a fresh form in each
// iteration and times only its first paint; the other repaints a single form. Both open a task
// scope before making a form, because the constructor sets the run state of the current task.
LRESULT paintingForm(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTFORM(window);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

const WORD kKinds[] = {plt::kKindRectangle, plt::kKindRoundRectangle, plt::kKindEllipse, plt::kKindLine,
                       plt::kKindPicture,   plt::kKindButton,         plt::kKindEditBox, plt::kKindListBox};

void registerFormClass() {
  // The local static registers the class once per process, however many forms are made.
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = paintingForm;
    wc.cbWndExtra = 6;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "PltPaintBenchForm";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
}

// A form window holding 200 objects, not painted yet.
class BenchForm {
 public:
  BenchForm() {
    registerFormClass();
    plt::task().run.runMode = 1;
    plt::task().run.editMode = 0;
    window_ = CreateWindow("PltPaintBenchForm", "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, 0, 0, 0, nullptr);
    record_ = PLINITPLTSTRUCT();
    for (int i = 0; i < 200; ++i) {
      // Twenty columns 50 apart and rows 70 apart: object 199 starts at (950, 630) and ends at
      // (995, 690), so the whole grid fits the 1000 by 700 window without overlaps.
      int16_t x = static_cast<int16_t>((i % 20) * 50), y = static_cast<int16_t>((i / 20) * 70);
      std::string name = "Object" + std::to_string(i);
      int16_t index = -1;
      WORD kind = kKinds[i % (sizeof kKinds / sizeof kKinds[0])];
      ADDNAMEDOBJECT(&record_, kind, name.c_str(), POINT{x, y},
                     POINT{static_cast<int16_t>(x + 45), static_cast<int16_t>(y + 60)}, 0, &index);
      if (index >= 0 && kind != plt::kKindLine) {
        plt::FormView form(record_);
        form.object(index).setU16(plt::slot::kData, NEWTEXTHANDLE(name.c_str()));
        form.object(index).setU16(plt::slot::kDataFormat, 1);
      }
    }
    // Stored after the last add, because ADDNAMEDOBJECT takes the handle by address while the
    // window word keeps only a copy of its value.
    SetWindowWord(window_, plt::kFormWindowWordRecord, record_);
    SetWindowWord(window_, plt::kFormWindowWordCurrent, static_cast<WORD>(-1));
  }
  ~BenchForm() {
    // The window goes first, as its window word still names the record.
    DestroyWindow(window_);
    PLRELEASEPLTSTRUCT(record_);
  }
  BenchForm(const BenchForm&) = delete;
  BenchForm& operator=(const BenchForm&) = delete;

  void paint() {
    // Invalidating the whole client area gives UpdateWindow something to paint; it then sends
    // WM_PAINT directly, so no message loop is needed.
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
  }

 private:
  HWND window_ = 0;
  HGLOBAL record_ = 0;
};

void reportPaints(benchmark::State& state) {
  state.counters["paints_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The first paint makes the controls' windows.
void BM_FirstPaintOf200Objects(benchmark::State& state) {
  plt::TaskScope scope;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<BenchForm>();
    state.ResumeTiming();
    form->paint();
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  reportPaints(state);
}
BENCHMARK(BM_FirstPaintOf200Objects)->Unit(benchmark::kMillisecond);

void BM_RepaintOf200Objects(benchmark::State& state) {
  plt::TaskScope scope;
  BenchForm form;
  // Makes the controls' windows before timing starts, leaving only repainting in the loop.
  form.paint();
  for (auto _ : state) form.paint();
  reportPaints(state);
}
BENCHMARK(BM_RepaintOf200Objects)->Unit(benchmark::kMillisecond);

}  // namespace
