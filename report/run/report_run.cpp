// RP_PRINTREPORT: from a description or a titles line to printed pages, with the printer set-up,
// font matching, the progress box, strips of columns and page banding.
#include "run/report_run.h"

#include <cstring>

#include "kernel/locked_block.h"
#include "lang/compiler.h"
#include "print/print_api.h"

namespace report {
namespace {

// Prints a report from start to end, with this one object as the state shared by all steps and by
// the Windows callbacks. RP_PRINTREPORT makes a layout, buildModel turns it into the model, and
// printReport opens the printer, builds the rows and goes through pages, strips and bands, calling
// REPORTDRAWPAGE for each band. The page code reaches the same object through currentRun. As there
// is only one, reportBusy turns away a second report while the first is running.
ReportRun run;

// The printer escape that draws pattern rectangles (rules as black bars).
constexpr int16_t kDrawPatternRect = 25;

// REPORTDEFAULT: one left-aligned column per title of the TAB-separated line.
ReportLayout defaultLayout(const char* titles) {
  // An empty title ends the list, since the loop stops when a column would begin with a TAB.
  ReportLayout layout;
  const char* p = titles;
  for (int n = 1; n <= 255 && *p && *p != '\r' && *p != '\n' && *p != '\t'; ++n) {
    ColumnDef column;
    column.number = static_cast<int16_t>(n);
    int length = 0;
    while (*p && *p != '\t' && *p != '\r' && *p != '\n') {
      // The title keeps 127 characters and its NUL, while length goes on counting for the width.
      if (length < 127) column.title[length] = *p;
      ++length;
      ++p;
    }
    // The width is in average characters, so a title of 10 gives 10.3; printerSetUp turns it into
    // pixels. Blanks at the end of the title count here and are removed only afterwards.
    column.width = static_cast<float>(std::min(length, 255) + 0.3);
    int kept = std::min(length, 127);
    while (kept > 0 && column.title[kept - 1] == ' ') column.title[--kept] = 0;
    layout.columns.push_back(column);
    if (*p == '\t') ++p;
  }
  layout.hasColumns = !layout.columns.empty();
  return layout;
}

// REPORTPRINTERIC: an information context in twips for the WIN.INI printer; 0 without one.
HDC printerIC() {
  PrinterName name = readPrinterName();
  if (!name.device[0] || !name.driver[0] || !name.port[0]) return 0;
  HDC ic = CreateIC(name.driver, name.device, name.port, nullptr);
  if (!ic) return 0;
  SetMapMode(ic, MM_ANISOTROPIC);
  // 1440 logical units cover one inch of device pixels, which makes a unit one twip.
  SetWindowExt(ic, 1440, 1440);
  SetViewportExt(ic, GetDeviceCaps(ic, LOGPIXELSX), GetDeviceCaps(ic, LOGPIXELSY));
  return ic;
}

// Travels through EnumFonts as its LPARAM; RP_ENFUNC fills it in.
struct FontSearch {
  const char* face;
  LOGFONT found{};
  bool haveFallback = false;
};

// REPORTFINDFONT: the printer's description of the face (or its first face), at the points size.
LOGFONT findFont(HDC ic, const char* face, int16_t points) {
  FontSearch search{face};
  EnumFonts(ic, nullptr, RP_ENFUNC, reinterpret_cast<LPARAM>(&search));
  // A point is 20 twips, so 10 points give -200. The negative sign asks for the height of the
  // characters without internal leading, and the zero width below lets GDI choose a matching one.
  search.found.lfHeight = static_cast<int16_t>(-20 * points);
  search.found.lfWidth = 0;
  return search.found;
}

// Turns a font number counted from 1, with 0 for none, into an index. With three fonts, 0 gives 0,
// 3 gives 2 and 4 falls back to 0.
int16_t lowerFont(int16_t number, int16_t fontCount) {
  int16_t index = number ? static_cast<int16_t>(number - 1) : 0;
  return index >= fontCount || index < 0 ? 0 : index;
}

// Unit 1 is centimetres, so 2.54 gives 1440; other units are taken as inches. The result has to
// fit 16 bits, which is a little under 23 inches.
int16_t twipsOf(float value, int16_t unit) {
  double twips = unit == 1 ? value * 1440.0 / 2.54 : value * 1440.0;
  return static_cast<int16_t>(twips);
}

// Fills the context and the model from the layout; false when the model cannot be made.
void buildModel(const ReportLayout& layout, int16_t maxPages, HDC ic) {
  ReportContext& c = run.model.context;
  c = ReportContext{};
  c.maxPages = maxPages;
  // Must be set before the lowerFont calls that check against it. It is at least 1, matching the
  // device font added below when the layout has no fonts.
  c.fontCount = layout.hasFonts && !layout.fonts.empty() ? static_cast<int16_t>(layout.fonts.size()) : 1;
  if (layout.page) {
    const PageDef& p = *layout.page;
    c.orientation = p.orientation;
    for (int i = 0; i < 4; ++i) c.margins[i] = twipsOf(p.margins[i], p.unit);
    c.header = p.header;
    c.footer = p.footer;
    c.headerFont = lowerFont(p.headerFont, c.fontCount);
    c.footerFont = lowerFont(p.footerFont, c.fontCount);
    c.headerAlign = p.headerAlign;
    c.footerAlign = p.footerAlign;
  } else {
    // 720 twips is half an inch.
    for (int16_t& m : c.margins) m = 720;
    c.footer = "- &p -";
    c.headerAlign = c.footerAlign = 2;
  }
  c.titleFont = lowerFont(layout.titleFont, c.fontCount);
  c.titleAlign = layout.titleAlign;
  c.columnCount = static_cast<int16_t>(std::min<size_t>(layout.columns.size(), 255));
  ReportModel& m = run.model;
  m.init();
  if (!layout.hasFonts || layout.fonts.empty()) {
    m.fonts.push_back(deviceFontInTwips());
  } else {
    for (const FontDef& f : layout.fonts) {
      LOGFONT lf = findFont(ic, f.face, f.points);
      // Style is a set of bits: 5, for example, is 4 + 1 and gives bold italic.
      lf.lfWeight = (f.style & 1) ? 700 : 400;
      lf.lfUnderline = (f.style & 2) ? 1 : 0;
      lf.lfItalic = (f.style & 4) ? 1 : 0;
      lf.lfStrikeOut = (f.style & 8) ? 1 : 0;
      m.fonts.push_back(lf);
    }
  }
  // Maps a column's place in the layout, counted from 1, to its index in the model.
  std::vector<int16_t> indexOf(c.columnCount + 1, 0);
  for (int i = 0; i < c.columnCount; ++i) {
    const ColumnDef& d = layout.columns[i];
    ReportColumn column;
    std::memcpy(column.title, d.title, sizeof(column.title));
    column.number = static_cast<int16_t>(d.number & 0xFF);
    column.font = lowerFont(d.font, c.fontCount);
    column.width = d.width;
    column.level = d.orderIndex;
    column.align = d.align;
    indexOf[i + 1] = m.addColumn(column);
  }
  // Comes after all columns are in the model, because addCompute needs its target column to exist.
  for (const BreakDef& b : layout.breaks) {
    int16_t font = lowerFont(b.font, c.fontCount);
    // A break without a valid column goes to the blank column 0, which collects the computes for
    // the whole report.
    int16_t target = b.column >= 1 && b.column <= c.columnCount ? indexOf[b.column] : 0;
    for (const ComputeDef& d : b.computes) {
      if (d.operation == 0) continue;
      ReportCompute compute;
      std::memcpy(compute.label, d.label, sizeof(compute.label));
      compute.column = d.column;
      compute.operation = d.operation;
      compute.font = font;
      compute.align = d.align;
      // A value lines up with the column it totals, whatever alignment its own definition gives.
      if (d.operation >= kOpSum && d.operation <= kOpCount && d.column >= 1 && d.column <= c.columnCount)
        compute.align = m.columns[indexOf[d.column]].align;
      m.addCompute(target, compute);
    }
  }
}

// REPORTPRINTERSETUP: the printer DC, progress box, fonts and page geometry in device pixels.
HDC printerSetUp(HWND hwnd) {
  ReportContext& c = run.model.context;
  HDC dc = PRINTERCREATEDC(hwnd, c.orientation == 0);
  if (!dc) return 0;
  run.dc = dc;
  run.work.assign(c.columnCount + 1, ColumnWork{});
  // One mark per level, level 0 included. Without breaks the list is empty, and levelShown then
  // shows every column.
  run.levelPrinted.assign(run.model.maxLevel >= 0 ? run.model.maxLevel + 1 : 0, 0);
  run.aborted = false;
  // The box is modeless, so the owner window is disabled to keep the user out of it until cleanUp
  // enables it again.
  if (hwnd) EnableWindow(hwnd, FALSE);
  run.progress = CreateDialog(moduleInstance(), "PrintDlgBox", hwnd, RP_PRINTDLGPROC);
  int16_t query = kDrawPatternRect;
  // The query takes the escape's number as two bytes, low byte first.
  char queryBytes[2] = {static_cast<char>(query & 0xFF), static_cast<char>(query >> 8)};
  run.patternRects = Escape(dc, QUERYESCSUPPORT, 2, queryBytes, nullptr) > 0;
  run.selected = 0;
  REPORTREADSETTINGS();
  double sx = GetDeviceCaps(dc, LOGPIXELSX) / 1440.0, sy = GetDeviceCaps(dc, LOGPIXELSY) / 1440.0;
  run.fonts.clear();
  for (size_t i = 0; i < run.model.fonts.size() && i < 16; ++i) {
    LOGFONT lf = run.model.fonts[i];
    // Changes the model's twips into printer pixels: -200 at 300 dots per inch gives -41, cut
    // toward zero.
    lf.lfHeight = static_cast<int16_t>(lf.lfHeight * sy);
    lf.lfWidth = static_cast<int16_t>(lf.lfWidth * sx);
    RunFont f;
    f.font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, f.font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The old font goes back into the DC, so the new one is not left selected after being
    // measured.
    SelectObject(dc, old);
    f.lineHeight = static_cast<int16_t>(tm.tmHeight + tm.tmExternalLeading);
    f.descent = tm.tmDescent;
    run.fonts.push_back(f);
  }
  auto fontOf = [](int16_t index) -> const RunFont& {
    return run.fonts[index >= 0 && static_cast<size_t>(index) < run.fonts.size() ? index : 0];
  };
  run.top = static_cast<int>(c.margins[1] * sy);
  run.left = static_cast<int>(c.margins[0] * sx);
  int footerReserve = c.footer.empty() ? 0 : fontOf(c.footerFont).lineHeight;
  // The body ends two footer lines above the bottom margin, the space headFoot uses. With 3300
  // pixels, a margin of 150 and a footer line of 50 it ends at 3050.
  run.bodyBottom = static_cast<int>(GetDeviceCaps(dc, VERTRES) - c.margins[3] * sy - 2 * footerReserve);
  run.right = static_cast<int>(GetDeviceCaps(dc, HORZRES) - c.margins[2] * sx);
  // Margins that leave no room would give negative sizes, so at least 100 pixels are kept across,
  // and likewise down the page.
  if (run.left >= run.right) run.right = run.left + 100;
  if (run.top >= run.bodyBottom) run.bodyBottom = run.top + 100;
  run.columnWidth.assign(c.columnCount + 1, 0);
  run.columnInset.assign(c.columnCount + 1, 0);
  run.maxInset = 0;
  run.plainLineHeight = 0;
  for (int i = 1; i <= c.columnCount; ++i) {
    const ReportColumn& column = run.model.columns[i];
    const RunFont& f = fontOf(column.font);
    HGDIOBJ old = SelectObject(dc, f.font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    run.columnWidth[i] = static_cast<int>(column.width * tm.tmAveCharWidth);
    // The font's descent serves as the blank edge on both sides of a cell; the largest of them
    // also sets the common baseline of a row.
    run.columnInset[i] = f.descent;
    run.maxInset = std::max(run.maxInset, run.columnInset[i]);
    // Only columns without level and computes set the height of a plain line.
    if (column.level == 0 && column.computeCount == 0) run.plainLineHeight = std::max<int>(run.plainLineHeight, f.lineHeight);
  }
  // stripLast at 0 makes the first call of nextStrip begin with column 1.
  run.stripFirst = 1;
  run.stripLast = 0;
  run.page = 0;
  run.state = RowState{0, run.model.head, run.model.head >= 0 ? run.model.columns[run.model.head].firstCompute : int16_t(-1), false};
  run.lastDataRow = SIZE_MAX;
  SetAbortProc(dc, RP_ABORTPROC);
  return dc;
}

// REPORTNEXTSTRIP: the columns of the next strip of the page.
void nextStrip() {
  int count = run.model.context.columnCount;
  // After the last column it starts over at column 1, which printReport takes as the sign for a
  // new page.
  int first = run.stripLast == 0 || run.stripLast >= count ? 1 : run.stripLast + 1;
  int room = run.right - run.left, used = 0, last = first - 1;
  while (last < count && used + run.columnWidth[last + 1] <= room) used += run.columnWidth[++last];
  // A column wider than the page gets a strip of its own and is narrowed to fit, so each call
  // moves on by at least one column. With room 500 and widths of 200, 250 and 300, the strips are
  // columns 1 to 2 and then 3.
  if (last < first) {
    last = first;
    run.columnWidth[first] = room;
  }
  run.stripFirst = first;
  run.stripLast = last;
}

void cleanUp(HWND hwnd) {
  run.rows = ReportRows{};
  // The owner is enabled before the box is destroyed, so that Windows can give the focus back to
  // it.
  if (hwnd) EnableWindow(hwnd, TRUE);
  if (run.progress) DestroyWindow(run.progress);
  run.progress = 0;
  // A font still selected in a DC cannot be deleted, so a stock font takes its place first.
  SelectObject(run.dc, GetStockObject(DEVICE_DEFAULT_FONT));
  for (RunFont& f : run.fonts) DeleteObject(f.font);
  run.fonts.clear();
  run.work.clear();
  run.levelPrinted.clear();
  PRINTERRESTORE(hwnd, run.dc);
  run.dc = 0;
}

// REPORTPRINT: prints every page and strip; true when nothing failed.
bool printReport(HWND hwnd, const char* data, uint32_t length) {
  if (!printerSetUp(hwnd)) return false;
  // Comes after printerSetUp, which reads the number settings used for the totals.
  run.rows.build(run.model, data, length);
  const char* name = "PeltraReport";
  bool failed = Escape(run.dc, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr) <= 0;
  int last = 0;
  while (!failed && !run.aborted) {
    nextStrip();
    // The page number, the page limit and the end of the rows are looked at only here. All strips
    // of a page therefore print under the same number.
    if (run.stripFirst == 1) {
      if (run.page == run.model.context.maxPages || last == 2) break;
      ++run.page;
      char number[8];
      std::snprintf(number, sizeof(number), "%u", static_cast<unsigned>(run.page));
      if (run.progress) SetDlgItemText(run.progress, 10, number);
      // Each strip and each band of this page starts again from this position.
      run.saved = run.state;
    }
    RECT band{};
    // The first call asks for a band without having drawn anything. An empty rectangle later ends
    // the strip, so each strip comes out on a sheet of its own.
    if (Escape(run.dc, NEXTBAND, 0, nullptr, &band) <= 0) {
      failed = true;
      break;
    }
    SetTextAlign(run.dc, TA_BASELINE);
    SetBkMode(run.dc, TRANSPARENT);
    while (!IsRectEmpty(&band) && !run.aborted) {
      run.state = run.saved;
      run.selected = 0;
      // Clearing the marks repeats the group values in the first data row of every page.
      std::fill(run.levelPrinted.begin(), run.levelPrinted.end(), 0);
      last = REPORTDRAWPAGE();
      // After a cancel the driver refuses the band through the abort procedure: that ends the
      // report as cancelled, not as failed.
      if (Escape(run.dc, NEXTBAND, 0, nullptr, &band) < 0) {
        failed = !run.aborted;
        break;
      }
    }
  }
  if (!failed) Escape(run.dc, run.aborted ? ABORTDOC : ENDDOC, 0, nullptr, nullptr);
  cleanUp(hwnd);
  return !failed;
}

}  // namespace

// The page code binds its reference to this object at program start. Only the address is used
// then, so the order in which statics are set up does not matter.
ReportRun& currentRun() { return run; }

}  // namespace report

using namespace report;

extern "C" {

// Answers 1 when nothing failed and 0 when a report is already running, the printer or layout is
// missing, or printing failed. A cancel between bands still counts as 1.
PLT_API int16_t RP_PRINTREPORT(HWND hwnd, HGLOBAL hDataText, HGLOBAL hReport, int16_t maxPages, int16_t bInterpret) {
  if (reportBusy()) return 0;
  HDC ic = printerIC();
  if (!ic) return 0;
  // From here on every way out has to clear the flag, or no further report could start.
  reportBusy() = true;
  std::optional<ReportLayout> layout;
  if (bInterpret) {
    layout = compileLayout(hReport);
  } else if (platform::LockedBlock<const char> titles(hReport); titles) {
    // The text may lack a NUL, so the size of the memory block limits its length. The copy lets
    // the block be unlocked before the layout is made.
    std::string copy(titles.get(), strnlen(titles.get(), GlobalSize(hReport)));
    titles.unlock();
    layout = defaultLayout(copy.c_str());
  }
  platform::LockedBlock<const char> locked(hDataText);
  const char* data = locked.get();
  if (!layout || !layout->hasColumns || layout->columns.empty() || !data) {
    locked.unlock();
    DeleteDC(ic);
    reportBusy() = false;
    return 0;
  }
  buildModel(*layout, maxPages, ic);
  // The information context served only to look up fonts; printing uses the DC made by
  // printerSetUp.
  DeleteDC(ic);
  bool printed = printReport(hwnd, data, static_cast<uint32_t>(strnlen(data, GlobalSize(hDataText))));
  locked.unlock();
  run.model = ReportModel{};
  reportBusy() = false;
  return printed ? 1 : 0;
}

// Keeps the first font as a fallback and goes on until the face matches, ignoring case. Returning
// 0 ends the enumeration, which happens at once when no face is asked for.
PLT_API int RP_ENFUNC(const LOGFONT* logFont, const TEXTMETRIC*, int, LPARAM data) {
  auto* search = reinterpret_cast<FontSearch*>(data);
  if (!search->haveFallback) {
    search->found = *logFont;
    search->haveFallback = true;
  }
  if (!search->face || !search->face[0]) return 0;
  if (lstrcmpi(logFont->lfFaceName, search->face) == 0) {
    search->found = *logFont;
    return 0;
  }
  return 1;
}

// Works on run.aborted, the flag tested by the row, band and page loops.
PLT_API BOOL RP_PRINTDLGPROC(HWND, UINT msg, WPARAM, LPARAM) { return cancelBoxMessage(msg, run.aborted); }

// Called by the printer driver during its escapes and also directly by REPORTDRAWPAGE.
PLT_API BOOL RP_ABORTPROC(HDC, int) { return pumpUntilAborted(run.aborted, run.progress); }

}  // extern "C"
