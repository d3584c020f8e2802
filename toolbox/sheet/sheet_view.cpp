// The headless answers of a sheet view: metrics from the font's LOGFONT, text at a fixed pitch.
#include <cstdlib>
#include <cstring>

#include "sheet_view.h"
#include "gdi.h"
#include "user.h"
#include "user/dialog.h"

namespace sheet {

// Gives the view's default answers when no window supplies real ones: a warning box, font metrics
// worked out from the LOGFONT, and text size by counting characters, which rests on those metrics.
void SheetView::warning(const char* text) { MessageBox(0, text, "Warning", MB_ICONHAND | MB_TASKMODAL); }

FontMetrics SheetView::fontMetrics(HFONT font) {
  LOGFONT logFont{};
  FontMetrics metrics;
  if (font != 0 && GetObject(font, sizeof logFont, &logFont) != 0 && logFont.lfHeight != 0) {
    metrics.height = std::abs(logFont.lfHeight);
    // A positive lfHeight is a cell height: 20 gives leading 4 and ascent 16. A negative one is a
    // character height: -10 gives ascent 8, then height 12.
    metrics.internalLeading = logFont.lfHeight > 0 ? metrics.height / 5 : 0;
    metrics.ascent = metrics.height * 4 / 5;
    if (logFont.lfHeight < 0) metrics.height += metrics.height / 5;
  }
  return metrics;
}

void SheetView::measureText(const char* text, HFONT font, int* width, int* height) {
  FontMetrics metrics = fontMetrics(font);
  int lines = 0, longest = 0, current = 0;
  for (const char* p = text; ; ++p) {
    if (*p == '\0' || *p == '\n') {
      if (current > longest) longest = current;
      // A trailing newline adds no extra line, and empty text measures 0 by 0.
      if (current > 0 || *p == '\n') ++lines;
      current = 0;
      if (*p == '\0') break;
    } else if (*p != '\r') {
      ++current;
    }
  }
  *width = longest * charWidth();
  *height = lines * metrics.height;
}

}  // namespace sheet
