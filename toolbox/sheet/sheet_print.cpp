// SSPRINT: a sheet printed as pages, down first and then across, with its frozen rows and
// columns on every page, the header rows and columns when asked, a page procedure's header and
// footer, and the cells drawn by the sheet's own cell painter scaled from screen to printer, with
// or without their colours and 3-D look, framed when asked, band by band on a banding printer.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "geometry.h"
#include "kernel.h"
#include "pools.h"
#include "pltdll/sheet_exports.h"
#include "pltdll/sheet_print.h"
#include "sheet_window.h"

namespace sheet {

namespace {

// The 66-byte print options, read field by field.
struct PrintOptions {
  bool frame, frames3d, colours, grid, headerRows, headerCols, dataOnly;
  uint16_t flags;
  int16_t col1, row1, col2, row2, firstPage, lastPage;
  float margin[4];  // left, top, right, bottom, inches
  HDC dc;
};

int16_t i16(const BYTE* p, int at) { return static_cast<int16_t>(p[at] | (p[at + 1] << 8)); }
float f32(const BYTE* p, int at) {
  uint32_t bits = uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

PrintOptions readOptions(const BYTE* p) {
  PrintOptions o{};
  if (p == nullptr) return o;
  o.frame = i16(p, 0) != 0;
  o.frames3d = i16(p, 2) != 0;
  o.colours = i16(p, 4) != 0;
  o.grid = i16(p, 6) != 0;
  o.headerRows = i16(p, 8) != 0;
  o.headerCols = i16(p, 10) != 0;
  o.dataOnly = i16(p, 12) != 0;
  o.flags = static_cast<uint16_t>(i16(p, 14));
  o.col1 = i16(p, 16);
  o.row1 = i16(p, 18);
  o.col2 = i16(p, 20);
  o.row2 = i16(p, 22);
  o.firstPage = i16(p, 24);
  o.lastPage = i16(p, 26);
  for (int i = 0; i < 4; ++i) o.margin[i] = f32(p, 28 + 4 * i);
  o.dc = static_cast<HDC>(static_cast<uint16_t>(i16(p, 44)));
  return o;
}

// The default printer of WIN.INI [windows] device=: 0 without a complete entry.
HDC defaultPrinter() {
  char line[121] = {};
  GetProfileString("Windows", "device", ",,,", line, sizeof line);
  std::string text(line), parts[3];
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    size_t comma = text.find(',', at);
    parts[i] = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    at = comma == std::string::npos ? text.size() : comma + 1;
    parts[i].erase(0, parts[i].find_first_not_of(' '));
  }
  if (parts[0].empty() || parts[1].empty() || parts[2].empty()) return 0;
  return CreateDC(parts[1].c_str(), parts[0].c_str(), parts[2].c_str(), nullptr);
}

// One placed column or row of a page: its index and its offset in screen pixels.
struct Placed {
  int index, pos, size;
};

// The columns (rows) of a page: the fixed ones, then scrolling ones from `from` while they fit
// (one at least) and no page-break mark starts a new page. *next is the first one not placed.
std::vector<Placed> layout(Sheet& s, bool cols, bool withHeaders, int from, int end, int pageSize, int* next) {
  std::vector<Placed> placed;
  int headers = cols ? s.headerCols : s.headerRows;
  int fixedEnd = cols ? firstScrollCol(s) : firstScrollRow(s);
  auto size = [&](int i) { return cols ? SHEETCOLWIDTHPX(s, i) : SHEETROWHEIGHTPX(s, i); };
  auto breaks = [&](int i) {
    if (cols) {
      ColumnRecord* c = SHEETFINDCOL(s, i);
      return c != nullptr && c->pageBreak != 0;
    }
    RowRecord* r = SHEETFINDROW(s, i);
    return r != nullptr && r->pageBreak != 0;
  };
  int width = -1;
  for (int i = withHeaders ? 0 : headers; i < fixedEnd; ++i) {
    placed.push_back({i, width + 1, size(i)});
    width += size(i);
  }
  int scrolling = 0, i = from;
  for (; i < end; ++i) {
    if (scrolling > 0 && (width + size(i) >= pageSize || breaks(i))) break;
    if (size(i) == 0) continue;
    placed.push_back({i, width + 1, size(i)});
    width += size(i);
    ++scrolling;
  }
  *next = i;
  return placed;
}

// The page's cells, in screen pixels from the page's corner.
void drawCells(HDC dc, Sheet& s, const PrintOptions& o, const std::vector<Placed>& cols, const std::vector<Placed>& rows) {
  if (cols.empty() || rows.empty()) return;
  int right = cols.back().pos + cols.back().size, bottom = rows.back().pos + rows.back().size;
  RECT clip{0, 0, static_cast<int16_t>(right + 1), static_cast<int16_t>(bottom + 1)};
  PaintExtensions look;
  look.colours = o.colours;
  look.shadows = o.frames3d;
  look.printing = true;
  for (const Placed& r : rows)
    for (const Placed& c : cols) {
      RECT interior{static_cast<int16_t>(c.pos), static_cast<int16_t>(r.pos), static_cast<int16_t>(c.pos + c.size - 1),
                    static_cast<int16_t>(r.pos + r.size - 1)};
      PAINTCELL(dc, s, interior, c.index, r.index, false, clip, look);
    }
}

// Screen pixels converted to printer units, truncated, as every printed position is.
struct PrinterScale {
  int screenX, screenY, printerX, printerY;
  int x(int v) const { return v * printerX / screenX; }
  int y(int v) const { return v * printerY / screenY; }
};

// The kind of the grid line after a placed column or row on paper: 0 in the header area, 1
// between data columns or rows, 2 (never drawn) after the last one of the sheet.
int printedLineKind(int index, int headers, int limit) {
  if (index < headers) return 0;
  return index < limit - 1 ? 1 : 2;
}

// The page's grid lines, in printer units from the page's corner, with one black pen 2 units
// wide: lines between data cells where the print options and the sheet's grid type ask for them,
// header lines also where the options ask for the frame.
void drawGridLines(HDC dc, Sheet& s, const PrintOptions& o, const PrinterScale& scale, const std::vector<Placed>& cols,
                   const std::vector<Placed>& rows) {
  if (cols.empty() || rows.empty()) return;
  auto lineAfter = [](const Placed& p) { return p.pos + p.size - 1; };
  int right = lineAfter(cols.back()), bottom = lineAfter(rows.back());
  int headerRight = 0, headerBottom = 0;
  for (const Placed& c : cols)
    if (c.index < s.headerCols) headerRight = lineAfter(c);
  for (const Placed& r : rows)
    if (r.index < s.headerRows) headerBottom = lineAfter(r);
  bool gridH = o.grid && (s.gridType & 1) != 0, gridV = o.grid && (s.gridType & 2) != 0;
  auto drawn = [&](int kind, bool horizontal) {
    bool grid = horizontal ? gridH : gridV;
    return kind == 1 ? grid : kind == 0 && (o.frame || grid);
  };
  HPEN pen = CreatePen(PS_SOLID, 2, 0);
  HGDIOBJ old = SelectObject(dc, pen);
  // One segment from `from` to `to` along a line at `at`, its end one unit further.
  auto segment = [&](int kind, bool horizontal, int at, int from, int to) {
    if (to <= from || !drawn(kind, horizontal)) return;
    if (horizontal) {
      MoveTo(dc, scale.x(from), scale.y(at));
      LineTo(dc, scale.x(to) + 1, scale.y(at));
    } else {
      MoveTo(dc, scale.x(at), scale.y(from));
      LineTo(dc, scale.x(at), scale.y(to) + 1);
    }
  };
  for (const Placed& r : rows) {
    int at = lineAfter(r);
    segment(0, true, at, 0, std::min(headerRight, right));
    segment(printedLineKind(r.index, s.headerRows, s.rowLimit()), true, at, headerRight, right);
  }
  for (const Placed& c : cols) {
    int at = lineAfter(c);
    segment(0, false, at, 0, std::min(headerBottom, bottom));
    segment(printedLineKind(c.index, s.headerCols, s.colLimit()), false, at, headerBottom, bottom);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The page's extent in screen pixels: the placed sizes less the first grid line, at most the page.
int contentSize(const std::vector<Placed>& placed, int pageSize) {
  return placed.empty() ? 0 : std::min(placed.back().pos + placed.back().size - 1, pageSize);
}

// The one-pixel frame around a page's cells, in printer units, clipped to the band.
void drawFrame(HDC dc, const RECT& content, const RECT& band) {
  int saved = SaveDC(dc);
  IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  SelectObject(dc, pen);
  MoveTo(dc, content.left, content.top);
  LineTo(dc, content.right - 1, content.top);
  LineTo(dc, content.right - 1, content.bottom);
  LineTo(dc, content.left, content.bottom);
  LineTo(dc, content.left, content.top);
  RestoreDC(dc, saved);
  DeleteObject(pen);
}

// The sheet's default font with its height scaled from the screen to the printer: the font the
// page procedure draws the header and the footer in. 0 when the sheet has none.
HFONT headerFont(const Sheet& s, int screenY, int printerY) {
  const FontEntry* entry = FONTPOOLGET(s.defaultFont);
  if (entry == nullptr) return 0;
  LOGFONT font = entry->logFont;
  font.lfHeight = static_cast<int16_t>(font.lfHeight * printerY / screenY);
  font.lfWidth = 0;
  return CreateFontIndirect(&font);
}

// What every page of a job shares: the device, the options, the page procedure and the page's
// areas in printer units.
struct PrintJob {
  HDC dc;
  const PrintOptions& options;
  SheetPageProc pageProc;
  SHORT word1, word2;
  bool banding;
  int screenX, screenY, printerX, printerY;
  int left, top, header, printableH, pageW, pageH, width, height;
};

void callPageProc(const PrintJob& job, SHORT code, int page, int x, int y) {
  int saved = SaveDC(job.dc);
  SetWindowOrg(job.dc, 0, 0);
  SetViewportOrg(job.dc, x, y);
  job.pageProc(job.dc, code, static_cast<SHORT>(page), job.word1, job.word2);
  RestoreDC(job.dc, saved);
}

// One page, band by band when the printer bands (once otherwise): the header in the bands that
// reach into it, the frame and the cells in those that reach the cells, the footer in those that
// reach the bottom of the cells. False when the printer refused the page (the job was cancelled).
bool printPage(const PrintJob& job, Sheet& s, const std::vector<Placed>& cols, const std::vector<Placed>& rows,
               int page) {
  HDC dc = job.dc;
  const PrintOptions& o = job.options;
  int width = contentSize(cols, job.pageW), height = contentSize(rows, job.pageH);
  RECT content{static_cast<int16_t>(job.left), static_cast<int16_t>(job.top),
               static_cast<int16_t>(job.left + width * job.printerX / job.screenX),
               static_cast<int16_t>(job.top + height * job.printerY / job.screenY)};
  RECT band{0, 0, static_cast<int16_t>(job.width), static_cast<int16_t>(job.height)};
  if (!job.banding) StartPage(dc);
  for (;;) {
    if (job.banding) {
      if (Escape(dc, NEXTBAND, 0, nullptr, &band) < 1) return false;
      if (IsRectEmpty(&band)) return true;
    }
    if (job.pageProc != nullptr && band.top <= content.top)
      callPageProc(job, 2, page, job.left, content.top - job.header);
    if (band.bottom >= content.top) {
      int saved = SaveDC(dc);
      SetWindowOrg(dc, 0, 0);
      if (o.frame) drawFrame(dc, content, band);
      int shift = o.frame ? 1 : 0;
      SetViewportOrg(dc, content.left + shift, content.top + shift);
      RECT within;
      if (IntersectRect(&within, &content, &band)) {
        IntersectClipRect(dc, within.left - content.left - shift, within.top - content.top - shift,
                          within.right - content.left - shift + 2, within.bottom - content.top - shift + 2);
        drawGridLines(dc, s, o, PrinterScale{job.screenX, job.screenY, job.printerX, job.printerY}, cols, rows);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExt(dc, job.screenX, job.screenY);
        SetViewportExt(dc, job.printerX, job.printerY);
        drawCells(dc, s, o, cols, rows);
      }
      RestoreDC(dc, saved);
    }
    if (job.pageProc != nullptr && band.bottom >= job.top + job.printableH)
      callPageProc(job, 3, page, job.left, job.top + job.printableH);
    if (!job.banding) return EndPage(dc) > 0;
  }
}

}  // namespace

}  // namespace sheet

using namespace sheet;

PLT_API BOOL SS_PRINTABORTPROC(HDC, int) {
  MSG message;
  while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return TRUE;
}

PLT_API BOOL SSPRINT(HWND h, LPCSTR jobName, const BYTE* options, SheetPageProc pageProc, SHORT word1, SHORT word2,
                     ABORTPROC abortProc) {
  if (sheetOf(h) == nullptr || windowOf(*sheetOf(h)) == nullptr) return FALSE;
  PrintOptions o = readOptions(options);
  bool ownDc = o.dc == 0;
  HDC dc = ownDc ? defaultPrinter() : o.dc;
  if (dc == 0) return FALSE;
  ABORTPROC abort = abortProc != nullptr ? abortProc : SS_PRINTABORTPROC;
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = jobName != nullptr ? jobName : "";
  BOOL result = FALSE;
  // The form holding the sheet takes no input while the job runs; the sheet is looked up by its
  // window again after every dispatch, so one destroyed meanwhile ends the job.
  HWND form = h;
  while (GetParent(form) != 0) form = GetParent(form);
  bool formWasEnabled = IsWindowEnabled(form);
  char nextBand[2] = {NEXTBAND & 0xFF, NEXTBAND >> 8};
  bool banding = Escape(dc, QUERYESCSUPPORT, 2, nextBand, nullptr) > 0;
  if (SetAbortProc(dc, abort) > 0 && StartDoc(dc, &info) > 0) {
    EnableWindow(h, FALSE);
    if (form != h) EnableWindow(form, FALSE);
    Sheet* s = sheetOf(h);
    HDC screen = GetDC(h);
    int screenX = GetDeviceCaps(screen, LOGPIXELSX), screenY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(h, screen);
    int printerX = GetDeviceCaps(dc, LOGPIXELSX), printerY = GetDeviceCaps(dc, LOGPIXELSY);
    int header = pageProc != nullptr ? pageProc(dc, 0, 0, word1, word2) : 0;
    int footer = pageProc != nullptr ? pageProc(dc, 1, 0, word1, word2) : 0;
    int left = static_cast<int>(printerX * o.margin[0]), right = static_cast<int>(printerX * o.margin[2]);
    int top = static_cast<int>(printerY * o.margin[1]) + header, bottom = static_cast<int>(printerY * o.margin[3]);
    int horzRes = GetDeviceCaps(dc, HORZRES), vertRes = GetDeviceCaps(dc, VERTRES);
    int printableW = horzRes - right - left, printableH = vertRes - bottom - top - footer;
    int pageW = printableW * screenX / printerX, pageH = printableH * screenY / printerY;
    int endCol = o.dataOnly ? std::max<int>(s->dataCols, s->headerCols) : s->colLimit();
    int endRow = o.dataOnly ? std::max<int>(s->dataRows, s->headerRows) : s->rowLimit();
    int firstCol = firstScrollCol(*s), firstRow = firstScrollRow(*s);
    SheetWindow& w = *windowOf(*s);
    if (o.flags & 1) {
      firstCol = s->leftCol;
      firstRow = s->topRow;
      endCol = std::min(endCol, w.rightFullCol + 1);
      endRow = std::min(endRow, w.bottomFullRow + 1);
    } else if (o.flags & 2) {
      firstCol = std::max<int>(o.col1, firstCol);
      firstRow = std::max<int>(o.row1, firstRow);
      endCol = std::min(endCol, o.col2 + 1);
      endRow = std::min(endRow, o.row2 + 1);
    }
    PrintJob job{dc,       o,    pageProc, word1,  word2,      banding, screenX, screenY,
                 printerX, printerY, left, top,      header, printableH, pageW,   pageH,   horzRes, vertRes};
    HFONT font = headerFont(*s, screenY, printerY);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ oldFont = font != 0 ? SelectObject(dc, font) : 0, oldPen = SelectObject(dc, pen);
    int page = 1;
    bool stop = false, ejected = true;
    for (int col = firstCol; col < endCol && !stop;) {
      int nextCol = endCol;
      std::vector<Placed> cols = layout(*s, true, o.headerCols, col, endCol, pageW, &nextCol);
      for (int row = firstRow; row < endRow && !stop;) {
        int nextRow = endRow;
        std::vector<Placed> rows = layout(*s, false, o.headerRows, row, endRow, pageH, &nextRow);
        if (!(o.flags & 4) || page >= o.firstPage) {
          // Ejecting the page runs the abort procedure: a FALSE from it (the user cancelled)
          // ends the job unsent.
          ejected = printPage(job, *s, cols, rows, page);
          s = sheetOf(h);
          if (s == nullptr || !ejected) {
            stop = true;
            break;
          }
        }
        ++page;
        if ((o.flags & 4) && page > o.lastPage) stop = true;
        row = nextRow;
      }
      col = nextCol;
    }
    if (oldFont != 0) SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    if (font != 0) DeleteObject(font);
    DeleteObject(pen);
    if (s != nullptr && ejected) {
      EndDoc(dc);
      result = TRUE;
    } else {
      AbortDoc(dc);
    }
    if (IsWindow(h)) EnableWindow(h, TRUE);
    if (form != h && IsWindow(form)) EnableWindow(form, formWasEnabled);
  }
  if (ownDc) DeleteDC(dc);
  return result;
}
