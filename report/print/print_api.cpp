// The print API: job start and end, fonts, pen, margins, columns, lines and the pending line.
#include "print/print_api.h"

#include <cstring>
#include <string>
#include <vector>

namespace report {
namespace {

// Drives one print job at a time through the global job state, turning text, column rows and lines
// into GDI calls on a printer device context. PLPRINTSTART must come first, since the other
// printing calls do nothing without its device context, and PLPRINTEND releases what it acquired.
// Text from PLPRINTSTRING gathers as pieces until a line break or a call that needs the position
// flushes them, while PLPRINTTEXTLINE draws at once. Both take their place from startLine, which
// ejects the page when a line does not fit. The cancel box sets a flag that the abort procedure
// and the drawing calls test.
struct PrintColumn {
  HFONT font = 0;
  int16_t width = 0;
  int16_t descent = 0;  // also the inner inset left and right
  int16_t align = 0;    // 0 left, 1 right, other centred
};

// A run of text in one font. The characters stand in pendingText, so the pieces' lengths, added in
// order, must match that string.
struct PendingPiece {
  int16_t font = 0;
  uint16_t length = 0;
};

struct PrintJobState {
  HDC dc = 0;
  bool active = false;
  bool aborted = false;
  HWND cancelBox = 0;
  // Nonzero makes PLPRINTEND eject the last page; ejectPage clears it.
  int16_t pageHasOutput = 0;
  bool pendingLine = false;
  // The result of the last STARTDOC or NEWFRAME escape. Once it is negative, PLPRINTSKIPPAGE
  // refuses and PLPRINTEND sends no ENDDOC.
  int16_t lastResult = 0;
  int16_t unit = kUnitTwips;
  int16_t margins[4] = {};  // left, top, right, bottom in device pixels
  HPEN pen = 0;
  HPEN stockPen = 0;
  // Must name the font really selected in dc, because selectFont skips the GDI call when the two
  // handles match.
  HFONT currentFont = 0;
  HFONT defaultFont = 0;
  HFONT fonts[16] = {};
  int fontCount = 0;
  int16_t tabStop = 0;
  std::vector<PrintColumn> columns;
  int16_t columnLineHeight = 0;
  int16_t columnDescent = 0;
  // Set by the first PLPRINTSTRING of a job; until then flushLine has nothing to print and leaves
  // the position alone.
  bool pendingBuffers = false;
  std::vector<PendingPiece> pieces;
  std::string pendingText;
};

PrintJobState job;
char separator = ';';

// An unknown unit value counts as twips, 1440 to the inch.
int unitsPerInch(int16_t unit) { return unit == kUnitTenthMm ? 254 : unit == kUnitHundredthInch ? 100 : 1440; }

// Device pixels to job units along x (horizontal) or y.
int toUnits(int pixels, bool horizontal) {
  int dpi = GetDeviceCaps(job.dc, horizontal ? LOGPIXELSX : LOGPIXELSY);
  // Multiplies before dividing so that only the final result is truncated: 2250 pixels at 300 dpi
  // are 2250 * 1440 / 300 = 10800 twips.
  return dpi ? static_cast<int>(static_cast<long>(pixels) * unitsPerInch(job.unit) / dpi) : 0;
}
int toPixels(int units, bool horizontal) {
  int dpi = GetDeviceCaps(job.dc, horizontal ? LOGPIXELSX : LOGPIXELSY);
  return static_cast<int>(static_cast<long>(units) * dpi / unitsPerInch(job.unit));
}

// Truncates toward zero: 240 twips become 42 tenths of a millimetre (42.33) or 16 hundredths of an
// inch (16.67).
int16_t twipsToUnits(long twips) {
  if (job.unit == kUnitTenthMm) return static_cast<int16_t>(twips * 254 / 1440);
  if (job.unit == kUnitHundredthInch) return static_cast<int16_t>(twips * 100 / 1440);
  return static_cast<int16_t>(twips);
}

// Makes one logical unit equal one job unit, with the origin at the margin corner and y growing
// downward. It runs again after each NEWFRAME because a new page can reset the context's
// attributes, so pen and font are selected again too.
void setMapping() {
  // The mode comes first, since GDI ignores extents set under the fixed mapping modes.
  SetMapMode(job.dc, MM_ANISOTROPIC);
  SetViewportExt(job.dc, GetDeviceCaps(job.dc, LOGPIXELSX), GetDeviceCaps(job.dc, LOGPIXELSY));
  int upi = unitsPerInch(job.unit);
  SetWindowExt(job.dc, upi, upi);
  SetViewportOrg(job.dc, job.margins[0], job.margins[1]);
  SelectObject(job.dc, job.pen);
  SelectObject(job.dc, job.currentFont);
  MoveTo(job.dc, 0, 0);
}

HFONT fontAt(int index) { return index >= 0 && index < job.fontCount ? job.fonts[index] : job.fonts[0]; }

void selectFont(HFONT font) {
  if (font != job.currentFont) {
    SelectObject(job.dc, font);
    job.currentFont = font;
  }
}

// Measures in job units, so the mapping must already be set. The old font is put back, which keeps
// job.currentFont true.
TEXTMETRIC metricsOf(HFONT font) {
  HGDIOBJ old = SelectObject(job.dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(job.dc, &tm);
  SelectObject(job.dc, old);
  return tm;
}

// Margins are kept in pixels, so they are subtracted before the conversion to units.
int printableWidth() { return toUnits(GetDeviceCaps(job.dc, HORZRES) - job.margins[0] - job.margins[2], true); }
int printableHeight() { return toUnits(GetDeviceCaps(job.dc, VERTRES) - job.margins[1] - job.margins[3], false); }

bool lineFits(int y, int height) {
  // The unsigned comparison keeps sums above 32767 positive: 32000 + 800 stays 32800. A line that
  // ends exactly on the limit still fits.
  return static_cast<uint16_t>(y + height) <= static_cast<uint16_t>(printableHeight());
}

void ejectPage();

// Starts a line of the height at the current position, on a new page when it would not fit;
// answers its bottom and marks the page as having output.
int startLine(int height, int* x, int* y) {
  DWORD pos = GetCurrentPosition(job.dc);
  // The test is made only once: a line taller than the whole page is still printed, from the top
  // of the new page. The position is read again because ejectPage moves it to 0, 0.
  if (!lineFits(static_cast<int16_t>(HIWORD(pos)), height)) {
    ejectPage();
    pos = GetCurrentPosition(job.dc);
  }
  *x = static_cast<int16_t>(LOWORD(pos));
  *y = static_cast<int16_t>(HIWORD(pos));
  job.pageHasOutput = 1;
  return *y + height;
}

// Prints the pending pieces as one line; with advance the position moves to the next line.
void flushLine(bool advance) {
  job.pendingLine = false;
  if (!job.pendingBuffers) return;
  // The first pass finds the tallest line and the deepest descent, because no piece can be placed
  // before all fonts are measured. Empty pieces count too, which gives a blank line the height of
  // its font.
  int height = 0, descent = 0;
  for (const PendingPiece& piece : job.pieces) {
    TEXTMETRIC tm = metricsOf(fontAt(piece.font));
    height = std::max(height, tm.tmHeight + tm.tmExternalLeading);
    descent = std::max<int>(descent, tm.tmDescent);
  }
  int x = 0, y = 0;
  int bottom = startLine(height, &x, &y);
  int start = x;
  size_t offset = 0;
  for (const PendingPiece& piece : job.pieces) {
    selectFont(fontAt(piece.font));
    if (piece.length) {
      const char* text = job.pendingText.data() + offset;
      TEXTMETRIC tm{};
      GetTextMetrics(job.dc, &tm);
      // Aligns the bottoms of the character cells: with bottom 1000 and descent 60, a font 300
      // high starts at 640 and one 200 high at 740, both ending at 940.
      TabbedTextOut(job.dc, x, bottom - descent - tm.tmHeight, text, piece.length, 1, &job.tabStop, 0);
      x += LOWORD(GetTabbedTextExtent(job.dc, text, piece.length, 1, &job.tabStop));
    }
    offset += piece.length;
  }
  // Without advance the position returns to where the line began, not to its end.
  MoveTo(job.dc, advance ? 0 : start, advance ? bottom : y);
  job.pieces.clear();
  job.pendingText.clear();
}

void ejectPage() {
  job.lastResult = static_cast<int16_t>(Escape(job.dc, NEWFRAME, 0, nullptr, nullptr));
  job.pageHasOutput = 0;
  setMapping();
}

bool drawable() { return job.dc && !job.aborted; }

}  // namespace

char cellSeparator() { return separator; }

BOOL cancelBoxMessage(UINT msg, bool& aborted) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND) {
    aborted = true;
    return TRUE;
  }
  return FALSE;
}

BOOL pumpUntilAborted(const bool& aborted, HWND box) {
  MSG msg;
  // The flag is a reference, so a cancel handled during dispatch ends the loop at the next test.
  while (!aborted && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // IsDialogMessage has already processed a message it accepts; dispatching it again would
    // handle it twice.
    if (box && IsDialogMessage(box, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return !aborted;
}

HINSTANCE moduleInstance() { return GetModuleHandle("PLREPORT"); }

// With the separator ';', cell 1 of "a; b ;c" is "b" with length 1.
int readCell(int n, const char* line, char* out, int size) {
  const char* p = line;
  auto boundary = [](char c) { return c == '\t' || c == separator; };
  for (int skipped = 0; skipped < n; ++p) {
    if (*p == 0 || *p == '\r') {
      if (size > 0) out[0] = 0;
      return 0;
    }
    if (boundary(*p)) ++skipped;
  }
  while (*p == ' ') ++p;
  int length = 0;
  while (*p && *p != '\r' && !boundary(*p)) {
    // Characters beyond the buffer are passed over but not stored, so the answer is the stored
    // length, not the cell's full length.
    if (length < size - 1) out[length++] = *p;
    ++p;
  }
  while (length > 0 && out[length - 1] == ' ') --length;
  if (size > 0) out[length] = 0;
  return length;
}

PrinterName readPrinterName() {
  // Each name field is as large as this buffer, so even a line without commas fits with its NUL.
  char line[160] = {};
  GetProfileString("windows", "device", "", line, sizeof(line));
  PrinterName name;
  char* fields[3] = {name.device, name.driver, name.port};
  const char* p = line;
  // "Laser, DRV,LPT1:" gives "Laser", "DRV" and "LPT1:". The last field takes the rest of the
  // line, commas included; a missing comma leaves the later fields empty.
  for (int f = 0; f < 3; ++f) {
    if (f > 0) {
      if (*p != ',') break;
      ++p;
      while (*p == ' ') ++p;
    }
    int n = 0;
    while (*p && (f == 2 || *p != ',')) fields[f][n++] = *p++;
    fields[f][n] = 0;
  }
  return name;
}

LOGFONT deviceFontInTwips() {
  LOGFONT lf{};
  GetObject(GetStockObject(DEVICE_DEFAULT_FONT), sizeof(lf), &lf);
  HDC screen = GetDC(0);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(0, screen);
  // A height of 16 pixels on a 96 dpi screen becomes 16 * 1440 / 96 = 240 twips.
  lf.lfHeight = static_cast<int16_t>(lf.lfHeight * 1440L / (dpi > 0 ? dpi : 96));
  // Width 0 lets GDI choose the width that suits the height.
  lf.lfWidth = 0;
  return lf;
}

int printFontCount() { return job.dc ? job.fontCount : 0; }
int printColumnCount() { return static_cast<int>(job.columns.size()); }

}  // namespace report

using namespace report;

extern "C" {

PLT_API int16_t PLPRINTSTART(HWND hwnd, LPCSTR docName, int16_t bCancelBox, int16_t unit, int16_t bLandscape) {
  if (job.active) return 0;
  if (job.dc) return 1;
  job.dc = PRINTERCREATEDC(hwnd, bLandscape == 0);
  if (!job.dc) return 0;
  job.stockPen = job.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  // Font 0: the device default font at its own size in the job's unit.
  LOGFONT deviceFont = deviceFontInTwips();
  // Must be set before twipsToUnits and setMapping, which both read it.
  job.unit = unit;
  deviceFont.lfHeight = twipsToUnits(deviceFont.lfHeight);
  job.defaultFont = CreateFontIndirect(&deviceFont);
  if (!job.defaultFont) job.defaultFont = static_cast<HFONT>(GetStockObject(DEVICE_DEFAULT_FONT));
  job.currentFont = job.defaultFont;
  // The starting margins are a quarter inch on each side, 75 pixels at 300 dpi.
  job.margins[0] = job.margins[2] = static_cast<int16_t>(GetDeviceCaps(job.dc, LOGPIXELSX) / 4);
  job.margins[1] = job.margins[3] = static_cast<int16_t>(GetDeviceCaps(job.dc, LOGPIXELSY) / 4);
  setMapping();
  job.fontCount = 1;
  job.fonts[0] = job.defaultFont;
  PLPRINTRESETCOL();
  job.pieces.clear();
  job.pendingText.clear();
  job.pendingBuffers = false;
  job.pendingLine = false;
  TEXTMETRIC tm = metricsOf(job.defaultFont);
  // Tab stops lie eight average characters of font 0 apart, whatever font a piece uses.
  job.tabStop = static_cast<int16_t>(8 * tm.tmAveCharWidth);
  job.pageHasOutput = 0;
  job.aborted = false;
  // Installed before STARTDOC, with aborted already cleared, because GDI may call the procedure
  // from then on.
  SetAbortProc(job.dc, PR_ABORTPROC);
  const char* name = docName ? docName : "";
  if (bCancelBox) {
    // With its owner disabled, the modeless box behaves like a modal one; PLPRINTEND enables the
    // owner again.
    EnableWindow(hwnd, FALSE);
    job.cancelBox = CreateDialog(moduleInstance(), "CancelBox", hwnd, PR_DLGPROC);
    if (job.cancelBox) SetDlgItemText(job.cancelBox, 10, name);
  }
  job.lastResult = static_cast<int16_t>(Escape(job.dc, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr));
  if (job.lastResult < 0) {
    // PLPRINTEND needs only the device context, not active, so it can undo this half-made start;
    // the negative lastResult keeps it from ejecting a page or sending ENDDOC.
    PLPRINTEND(hwnd);
    return 0;
  }
  job.active = true;
  return 1;
}

PLT_API int16_t PLPRINTEND(HWND hwnd) {
  if (!job.dc) return 0;
  // Pending text must be drawn before pageHasOutput is tested, since drawing it can set that flag.
  flushLine(false);
  job.pieces.clear();
  job.pendingText.clear();
  job.pendingBuffers = false;
  if (job.pageHasOutput) PLPRINTSKIPPAGE();
  if (job.lastResult >= 0) Escape(job.dc, ENDDOC, 0, nullptr, nullptr);
  if (job.cancelBox) {
    // The owner is enabled before the box goes, so that Windows can give the activation back to it
    // rather than to another program.
    EnableWindow(hwnd, TRUE);
    DestroyWindow(job.cancelBox);
    job.cancelBox = 0;
  } else if (hwnd) {
    EnableWindow(hwnd, TRUE);
  }
  PLPRINTRESETCOL();
  job.aborted = false;
  // A font or pen must not be deleted while selected, so stock objects replace the job's own
  // first.
  SelectObject(job.dc, GetStockObject(DEVICE_DEFAULT_FONT));
  for (int i = 0; i < job.fontCount; ++i) DeleteObject(job.fonts[i]);
  job.fontCount = 0;
  SelectObject(job.dc, job.stockPen);
  if (job.pen != job.stockPen) DeleteObject(job.pen);
  job.pen = job.stockPen;
  BOOL deleted = DeleteDC(job.dc);
  job.dc = 0;
  job.active = false;
  return static_cast<int16_t>(deleted != 0);
}

PLT_API int16_t PLPRINTDEFFONT(LPCSTR face, int16_t points, int16_t flags) {
  if (!job.dc) return 0;
  bool noFace = face == nullptr || face[0] == 0;
  if (noFace && points == 0 && flags == 0) return 0;
  LOGFONT lf{};
  if (noFace) {
    GetObject(job.defaultFont, sizeof(lf), &lf);
  } else {
    std::strncpy(lf.lfFaceName, face, 31);
    lf.lfFaceName[31] = 0;
    lf.lfCharSet = ANSI_CHARSET;
  }
  // Twenty twips make a point, and the negative sign asks for character height without internal
  // leading: 12 points give -240 in twips, -42 in tenths of a millimetre.
  lf.lfHeight = static_cast<int16_t>(-twipsToUnits(static_cast<long>(points) * 20));
  lf.lfWeight = (flags & 1) ? 700 : 400;
  lf.lfUnderline = (flags & 2) ? 1 : 0;
  lf.lfItalic = (flags & 4) ? 1 : 0;
  lf.lfStrikeOut = (flags & 8) ? 1 : 0;
  if (job.fontCount < 16) {
    HFONT font = CreateFontIndirect(&lf);
    if (font) job.fonts[job.fontCount++] = font;
  }
  // When no font was added, this is the index of the last font already in the table.
  return static_cast<int16_t>(job.fontCount - 1);
}

PLT_API int16_t PLPRINTSETPEN(int16_t style, int16_t width) {
  if (!job.dc) return 0;
  if (style > 6) style = 6;
  HPEN pen = CreatePen(style, width, RGB(0, 0, 0));
  if (!pen) return 0;
  // The new pen is selected first, which frees the old one for deletion; the stock pen is never
  // deleted.
  SelectObject(job.dc, pen);
  if (job.pen != job.stockPen) DeleteObject(job.pen);
  job.pen = pen;
  return 1;
}

PLT_API int16_t PLPRINTSETMARGINS(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (!job.dc) return 0;
  // Stored in pixels: 720 twips at 300 dpi are 150. The moved viewport origin makes 0, 0 the new
  // margin corner.
  job.margins[0] = static_cast<int16_t>(toPixels(left, true));
  job.margins[1] = static_cast<int16_t>(toPixels(top, false));
  job.margins[2] = static_cast<int16_t>(toPixels(right, true));
  job.margins[3] = static_cast<int16_t>(toPixels(bottom, false));
  SetViewportOrg(job.dc, job.margins[0], job.margins[1]);
  return 1;
}

PLT_API void PLPRINTRESETCOL() {
  job.columns.clear();
  job.columns.shrink_to_fit();
  job.columnLineHeight = 0;
  job.columnDescent = 0;
}

// Columns take cells in the order of definition. Line height and descent grow to the largest of
// the columns, so every row has the same height.
PLT_API int16_t PLPRINTDEFCOL(int16_t width, int16_t align, int16_t font) {
  if (!job.dc) return 0;
  PrintColumn column;
  column.font = fontAt(font);
  column.width = width;
  column.align = align;
  TEXTMETRIC tm = metricsOf(column.font);
  column.descent = static_cast<int16_t>(tm.tmDescent);
  job.columnLineHeight = std::max<int16_t>(job.columnLineHeight, static_cast<int16_t>(tm.tmHeight + tm.tmExternalLeading));
  job.columnDescent = std::max(job.columnDescent, column.descent);
  job.columns.push_back(column);
  return static_cast<int16_t>(job.columns.size());
}

PLT_API int16_t PLPRINTTEXTLINE(LPCSTR text) {
  if (!drawable()) return 0;
  if (!text) text = "";
  if (job.pendingLine) flushLine(false);
  // Without columns the line is as high as the current font, so that its text shows.
  int height = job.columnLineHeight;
  if (job.columns.empty()) {
    TEXTMETRIC tm{};
    GetTextMetrics(job.dc, &tm);
    height = tm.tmHeight + tm.tmExternalLeading;
  }
  int x = 0, y = 0;
  int bottom = startLine(height, &x, &y);
  if (!job.columns.empty()) {
    char cell[512];
    for (size_t i = 0; i < job.columns.size(); ++i) {
      const PrintColumn& column = job.columns[i];
      // A column of width 0 hides its cell, yet the cell still counts, so later columns keep their
      // own data.
      if (column.width == 0) continue;
      selectFont(column.font);
      int length = readCell(static_cast<int>(i), text, cell, sizeof(cell));
      int room = column.width - 2 * column.descent;
      // Drops characters from the end until the text fits between the insets. For width 1000 and
      // descent 40 the room is 920; text 300 wide then starts 40, 660 or 350 from the column's
      // left edge for left, right or centred.
      DWORD extent = GetTextExtent(job.dc, cell, length);
      while (length > 0 && static_cast<int16_t>(LOWORD(extent)) > room) extent = GetTextExtent(job.dc, cell, --length);
      int width = static_cast<int16_t>(LOWORD(extent));
      int height16 = static_cast<int16_t>(HIWORD(extent));
      int left = column.align == 0   ? x + column.descent
                 : column.align == 1 ? x + column.width - column.descent - width
                                     : x + static_cast<int>(static_cast<uint16_t>(column.width - width) / 2);
      TextOut(job.dc, left, bottom - job.columnDescent - height16, cell, length);
      x += column.width;
    }
  } else {
    RECT rect{0, static_cast<int16_t>(y), static_cast<int16_t>(printableWidth()), static_cast<int16_t>(bottom)};
    DrawText(job.dc, text, -1, &rect, DT_EXPANDTABS | DT_NOPREFIX | DT_EXTERNALLEADING);
  }
  MoveTo(job.dc, 0, bottom);
  return 1;
}

PLT_API int16_t PLPRINTSTRING(LPCSTR text, int16_t font) {
  if (!drawable()) return 0;
  if (!text) text = "";
  if (font < 0 || font >= job.fontCount) font = 0;
  job.pendingBuffers = true;
  // Starts with an empty piece so that a line break alone still carries a font and prints a blank
  // line.
  job.pieces.push_back({font, 0});
  for (const char* p = text; *p; ++p) {
    // Only the CR LF pair ends a line; a lone CR is dropped. "A\r\nB" prints A now and leaves B
    // pending.
    if (p[0] == '\r' && p[1] == '\n') {
      flushLine(true);
      job.pieces.push_back({font, 0});
      ++p;
    } else if (p[0] != '\r') {
      job.pendingText.push_back(*p);
      ++job.pieces.back().length;
    }
  }
  if (job.pieces.back().length > 0) {
    job.pendingLine = true;
  } else {
    // The unused piece is removed, but pieces from earlier calls may still wait.
    job.pieces.pop_back();
    job.pendingLine = !job.pieces.empty();
  }
  return 1;
}

PLT_API int16_t PLPRINTSKIPPAGE() {
  if (!job.dc || job.lastResult < 0 || job.aborted) return 0;
  flushLine(false);
  ejectPage();
  return job.lastResult >= 0 ? 1 : 0;
}

PLT_API DWORD PLPRINTGETTEXTDIMS(LPCSTR text, int16_t font) {
  if (!job.dc) return 0;
  // The font stays selected, so a following PLPRINTTEXTLINE without columns prints in it.
  selectFont(fontAt(font));
  TEXTMETRIC tm{};
  GetTextMetrics(job.dc, &tm);
  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  DWORD extent = GetTextExtent(job.dc, text ? text : "", length);
  // Width is in the low word, line height with external leading in the high word.
  return MAKELONG(LOWORD(extent), tm.tmHeight + tm.tmExternalLeading);
}

PLT_API DWORD PLPRINTGETPAGEDIMS() {
  if (!job.dc) return 0;
  return MAKELONG(printableWidth(), printableHeight());
}

PLT_API int16_t PLPRINTDRAWLINE(int16_t x, int16_t y) {
  if (!drawable()) return 0;
  flushLine(false);
  // Draws from the current position and leaves it at x, y; no page break is considered.
  LineTo(job.dc, x, y);
  job.pageHasOutput = 1;
  return 1;
}

// Drawing done directly on the handle from PLPRINTGETDC does not mark the page, so a caller can
// set the mark here, or clear it to keep PLPRINTEND from ejecting.
PLT_API int16_t PLSETPRINTPENDING(int16_t flag) {
  job.pageHasOutput = flag;
  return flag;
}

PLT_API HDC PLPRINTGETDC() { return job.dc; }

PLT_API DWORD PLPRINTGETPOS() {
  if (!job.dc) return 0;
  // Flushing first can eject a page, so the position answered is the one after that.
  flushLine(false);
  return GetCurrentPosition(job.dc);
}

PLT_API DWORD PLPRINTSETPOS(int16_t x, int16_t y) {
  if (!job.dc) return 0;
  flushLine(false);
  return MoveTo(job.dc, x, y);
}

PLT_API BOOL PR_DLGPROC(HWND, UINT msg, WPARAM, LPARAM) { return cancelBoxMessage(msg, job.aborted); }

PLT_API BOOL PR_ABORTPROC(HDC, int) { return pumpUntilAborted(job.aborted, job.cancelBox); }

// Takes effect with the next cell read and outlasts the job; TAB stays a boundary as well.
PLT_API void RP_SETENVIRONMENT(char ch) { separator = ch; }

PLT_API int16_t WEP(int16_t) { return 1; }

}  // extern "C"
