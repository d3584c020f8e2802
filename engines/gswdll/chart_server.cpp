// The chart server's entries (see gswdll.h): one chart at a time, kept until AGReset.
#include <algorithm>

#include "chart_state.h"

using namespace gswdll;

namespace {

// The entries below share these flags and the one chart. GSOpenServer has to come before AGOpen,
// and AGOpen before GSOpenWin, or the later call returns -1; the calls that fill and draw the
// chart don't check the flags.
bool serverOpen = false;
bool chartsOpen = false;
int16_t nextWindow = 1;
Chart chart;

// A null array gives an empty list whatever the count. A null entry becomes an empty text, so the
// texts after it keep their index.
std::vector<std::string> copyTexts(int16_t count, LPCSTR* texts) {
  std::vector<std::string> out;
  for (int i = 0; texts != nullptr && i < count; ++i) out.emplace_back(texts[i] != nullptr ? texts[i] : "");
  return out;
}

}  // namespace

extern "C" {

PLT_API int16_t GSOpenServer(LPCSTR, LPCSTR) {
  serverOpen = true;
  return 1;
}

PLT_API int16_t AGOpen() {
  if (!serverOpen) return -1;
  chartsOpen = true;
  return 1;
}

PLT_API void AGClose() { chartsOpen = false; }
// Clears both flags, so AGOpen fails until GSOpenServer is called again; after AGClose alone,
// AGOpen is enough.
PLT_API void GSCloseServer() { serverOpen = chartsOpen = false; }

PLT_API int16_t GSOpenWin(double, double, double, double, double, int16_t, int16_t, LPCSTR) {
  if (!chartsOpen) return -1;
  // Also resets the picture size, so GSPictureSize has to be called after this.
  chart = Chart{};
  return nextWindow++;
}

PLT_API void GSCloseWin(int16_t* reference) {
  if (reference != nullptr) *reference = 0;
}

PLT_API void AGLabels(int16_t count, LPCSTR* texts) { chart.labels = copyTexts(count, texts); }
PLT_API void AGLegend(int16_t count, LPCSTR* texts) { chart.legends = copyTexts(count, texts); }

PLT_API void AGAmp(int16_t rows, int16_t columns, const double* values) {
  if (values == nullptr || rows <= 0 || columns <= 0) return;
  chart.rows = rows;
  chart.columns = columns;
  // Row r, column c lands at r * columns + c: with 3 rows and 2 columns, six doubles are read and
  // row 2 starts at index 4.
  chart.values.assign(values, values + static_cast<size_t>(rows) * columns);
}

// Distribution values (of Gantt charts over tables): kept for nothing, our server draws bars.
PLT_API void AGDist(int16_t, const double*) {}

PLT_API void AGShow(int16_t kind, int16_t style, int16_t) {
  chart.kind = kind;
  chart.style = style;
}

// The largest picture drawn; a bigger object shows it stretched.
constexpr int16_t kLargestPicture = 4096;

PLT_API void GSPictureSize(int16_t width, int16_t height) {
  if (width <= 0 || height <= 0) return;
  // Each side is limited on its own: 8192 x 2048 becomes 4096 x 2048.
  chart.width = std::min(width, kLargestPicture);
  chart.height = std::min(height, kLargestPicture);
}

PLT_API void GSClipWrite(double, double, double, double, int16_t, int16_t) {
  if (chart.values.empty()) return;
  HBITMAP bitmap = drawChart(chart);
  if (bitmap == 0) return;
  if (!OpenClipboard(0)) {
    // The clipboard has not taken the bitmap yet, so it is still ours to delete.
    DeleteObject(bitmap);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, bitmap);
  CloseClipboard();
}

PLT_API void AGReset() { chart = Chart{}; }

PLT_API void AGTitleG(LPCSTR) {}
PLT_API void AGTitleX(LPCSTR) {}
PLT_API void AGTitleY(LPCSTR) {}

}  // extern "C"
