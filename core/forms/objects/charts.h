// Charts of table and spreadsheet ranges through the chart server GSWDLL: the range and style rules of
// GSCreateChart. _CLOSEGSW is exported (include/plt.h).
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace plt::forms {
// A range "B2:C9" (upper-cased first): one or two column letters and a row number from 1 on each
// side of the colon.
struct ChartRange {
  int firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;
};
// False for a range without ":", a cell without letters or with more than two, or a missing or 0
// row (and for a row above 32767 or a last cell before the first).
bool parseChartRange(const char* text, ChartRange* range);
// The style word of a chart type (low 8 bits the kind, 256 not stacked, 512 horizontal, 1024
// stacked percentile).
WORD chartStyle(int32_t chartType);
}  // namespace plt::forms

// The GSCreateChart worker: the range of the table or spreadsheet `source` (values read as
// numbers, a text that is none as 0; a spreadsheet's unformatted values), its labels from column
// `labelColumn` and its legends from row `legendRow` (0: the column titles), drawn by the chart
// server and pasted into the picture object `destination`; the clipboard is emptied after a
// paste. 1 when the chart was drawn; 0 when the server cannot be loaded, the source is missing or
// of another kind, the range or the label column is malformed, the range holds more than 8192
// cells (64 KB of values), "%" labels a chart that is no pie, the table has no data or the
// spreadsheet no window.
int32_t CREATECHART(HWND formWindow, LPCSTR destination, LPCSTR source, LPCSTR range, int32_t chartType,
                      LPCSTR labelColumn, LPCSTR legendRow);
