// Columns and rows: sizes, insertion and deletion, user values and the measuring of their text.
// Column and row operations are twins; one worker serves both through an Axis.
#include <algorithm>

#include "attributes.h"
#include "cell_data.h"
#include "formula.h"
#include "geometry.h"
#include "pools.h"
#include "pltdll/sheet_exports.h"

namespace sheet {

namespace {

// One of the two axes of a sheet.
struct Axis {
  Sheet& sheet;
  bool cols;

  int headers() const { return cols ? sheet.headerCols : sheet.headerRows; }
  // Returns a reference, as data() and position() do, so the workers can change the sheet's
  // extents and the formulas' places through a const Axis.
  int16_t& alloc() const { return cols ? sheet.allocCols : sheet.allocRows; }
  int16_t& data() const { return cols ? sheet.dataCols : sheet.dataRows; }
  int limit() const { return cols ? sheet.colLimit() : sheet.rowLimit(); }
  bool deleteOne(int i) const { return cols ? deleteCol(sheet, i) : deleteRow(sheet, i); }
  int16_t& position(Formula& f) const { return cols ? f.col : f.row; }

  // Moves the records (and for columns the cells of every row) of first..last to dest.
  bool moveRecords(int first, int last, int dest) const {
    // Cells live in their row's record, so moving row records carries them along. For columns the
    // cell table of each row has to be shifted separately, followed by the column records.
    if (!cols) return sheet.rowTable.move(first, last, dest, limit());
    bool ok = true;
    sheet.rowTable.forEach([&](int, RowRecord* row) {
      // forEach runs through all rows, so the flag turns the remaining calls into no-ops after a
      // failed move.
      if (ok) ok = row->cells.move(first, last, dest, limit());
    });
    if (!ok) return false;
    return sheet.colTable.move(first, last, dest, limit());
  }

  // Everything behind the first changed index has shifted, hence the repaint to the end of the
  // axis; -1 covers the whole other axis.
  void repaintFrom(int first) const {
    if (cols) sheet.display().invalidateBlock(first, -1, sheet.colLimit() - 1, -1);
    else sheet.display().invalidateBlock(-1, first, -1, sheet.rowLimit() - 1);
  }
};

// The first or last argument of an insert (-2 after the last in use) or delete (-2 the last).
int insertIndex(const Axis& axis, int n, int afterLast) {
  // Turns an external number into an internal index: with 2 headers, 3 becomes 4, and -1 is the
  // first index behind the headers. Zero and other negative numbers give -1, which the callers
  // treat as invalid.
  if (n == -1) return axis.headers();
  if (n == -2) return afterLast;
  if (n <= 0) return -1;
  return n + axis.headers() - 1;
}

// Room is made in a fixed order: end the edit, delete what would pass the limit, move the records,
// then adjust extents and formula positions. The dependencies come last because they are rebuilt
// from the new positions.
int insertRange(const Axis& axis, int first, int last) {
  Sheet& sheet = axis.sheet;
  int alloc = axis.alloc(), limit = axis.limit();
  first = insertIndex(axis, first, alloc);
  if (first < 0) return 0;
  // At or past the allocated end there is nothing to shift. For rows this counts as done, for
  // columns it reports 0.
  if (first >= alloc || first >= limit) return axis.cols ? 0 : 1;
  last = insertIndex(axis, last, alloc);
  if (last < first) return 0;
  int n = last - first + 1;
  sheet.display().leaveEdit(false);
  // The last n indexes would be pushed over the limit, so they are deleted before the move. With a
  // limit of 100 and 3 inserted at 10, these are 97 to 99; max() keeps the loop from starting
  // before the insertion point.
  for (int i = std::max(limit - n, first); i < limit; ++i) axis.deleteOne(i);
  bool moved = axis.moveRecords(first, alloc - 1, last + 1);
  // Also done when the move failed, since part of the records may already have changed places.
  emptyCaches(sheet);
  if (!moved) return 0;
  // An insertion behind the data leaves the data extent alone; otherwise it grows by n, up to the
  // limit. The allocated extent follows the same rule.
  if (first < axis.data()) axis.data() = static_cast<int16_t>(std::min(axis.data() + n, limit));
  if (first < axis.alloc()) axis.alloc() = static_cast<int16_t>(std::min(axis.alloc() + n, limit));
  // Formulas at or behind the insertion point move with their cells.
  for (auto& formula : sheet.formulas)
    if (axis.position(*formula) >= first) axis.position(*formula) = static_cast<int16_t>(axis.position(*formula) + n);
  axis.repaintFrom(first);
  return buildDependencies(sheet) ? 1 : 0;
}

// The counterpart of insertRange: the range is deleted, the records behind it close the gap, and
// formulas and extents follow before the dependencies are rebuilt. Here -2 stands for the last
// allocated index.
int deleteRange(const Axis& axis, int first, int last) {
  Sheet& sheet = axis.sheet;
  int alloc = axis.alloc(), limit = axis.limit();
  first = insertIndex(axis, first, alloc - 1);
  if (first < 0 || first >= alloc || first >= limit) return 0;
  last = insertIndex(axis, last, alloc - 1);
  if (last < 0) return 0;
  if (axis.cols) last = std::min(last, alloc);
  if (last < first) return 0;
  int n = last - first + 1;
  sheet.display().leaveEdit(false);
  for (int i = first; i <= last; ++i) axis.deleteOne(i);
  // When the range reaches the allocated end, no records follow it and the move is skipped.
  bool moved = last + 1 > alloc - 1 || axis.moveRecords(last + 1, alloc - 1, first);
  emptyCaches(sheet);
  if (!moved) return 0;
  for (auto& formula : sheet.formulas)
    if (axis.position(*formula) > last) axis.position(*formula) = static_cast<int16_t>(axis.position(*formula) - n);
  axis.repaintFrom(first);
  // Each extent shrinks only by the part of the range that lies inside it, and not below 1. With
  // an extent of 10, deleting 8 to 11 takes away 2 and leaves 8.
  for (int16_t* extent : {&axis.data(), &axis.alloc()})
    if (first < *extent) *extent = static_cast<int16_t>(std::max(1, *extent - std::min(n, *extent - first)));
  return buildDependencies(sheet) ? 1 : 0;
}

// The widest (tallest) display text of a column (row), in pixels.
int widestText(Sheet& sheet, int col, int row, bool widths) {
  // The widths flag decides which coordinate is fixed: a column is measured down its rows, a row
  // across its columns. The count starts at 0, so header texts are measured too, and 0 comes back
  // when all texts are empty.
  int best = 0;
  int count = widths ? sheet.dataRows : sheet.dataCols;
  for (int i = 0; i < count; ++i) {
    int c = widths ? col : i, r = widths ? i : row;
    const char* text = CELLTEXT(sheet, c, r);
    if (*text == '\0') continue;
    const FontEntry* font = FONTPOOLGET(SHEETCELLFONT(sheet, c, r));
    int width = 0, height = 0;
    sheet.display().measureText(text, font != nullptr ? font->font : 0, &width, &height);
    best = std::max(best, widths ? width : height);
  }
  return best;
}

// SSSETCOLWIDTH and SSSETROWHEIGHT.
BOOL setSize(HWND h, int index, double size, bool cols) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return FALSE;
  double previous;
  // An index of -1 changes the default size. The records behind the headers get -1.0 in place of a
  // size of their own, while sizes set on header columns or rows remain.
  if (index == -1) {
    previous = cols ? sheet->defaultColWidth : sheet->defaultRowHeight;
    if (cols) {
      sheet->colTable.forEach([&](int c, ColumnRecord* record) {
        if (c >= sheet->headerCols) record->width = -1.0;
      });
      sheet->defaultColWidth = size;
    } else {
      sheet->rowTable.forEach([&](int r, RowRecord* record) {
        if (r >= sheet->headerRows) record->height = -1.0;
      });
      sheet->defaultRowHeight = size;
    }
  } else {
    // From here on the index is internal, which the repaint and the active cell check below rely
    // on.
    index = cols ? normalizeCol(*sheet, index) : normalizeRow(*sheet, index);
    double* field = nullptr;
    if (cols) {
      if (ColumnRecord* record = ensureCol(*sheet, index)) field = &record->width;
    } else if (RowRecord* record = SHEETENSUREROW(*sheet, index)) {
      field = &record->height;
    }
    // No record could be found or created, so nothing has changed yet.
    if (field == nullptr) return FALSE;
    previous = *field;
    *field = size;
  }
  // Setting a row to the height it already has skips the layout and repaint; a column goes through
  // them every time.
  if (cols || previous != size) {
    sheet->display().layout();
    if (!sheet->autoSize) {
      if (cols) sheet->display().updateScrollBars(true, false);
      if (index == -1) sheet->display().invalidateAll();
      else Axis{*sheet, cols}.repaintFrom(index);
    }
  }
  // A reference into the sheet, so the assignment further down moves the active cell itself.
  int16_t& active = cols ? sheet->activeCol : sheet->activeRow;
  if (index > 0 && size == 0.0 && index == active) {
    // The active cell leaves a hidden column (row): to the next shown one, else back.
    int limit = cols ? sheet->colLimit() : sheet->rowLimit();
    int headers = cols ? sheet->headerCols : sheet->headerRows;
    // Visibility is judged by the size in pixels, which also covers a column or row hidden through
    // the default size.
    auto shown = [&](int i) { return (cols ? SHEETCOLWIDTHPX(*sheet, i) : SHEETROWHEIGHTPX(*sheet, i)) > 0; };
    int next = index + 1;
    while (next < limit && !shown(next)) ++next;
    // Nothing is shown behind the hidden index, so the search turns back, stopping at the headers.
    // If 7 was just hidden and 8 and 9 at the end are hidden too, the active cell goes to 6.
    if (next >= limit) {
      next = index - 1;
      while (next >= headers && !shown(next)) --next;
    }
    // When everything outside the headers is hidden, the active cell stays where it is.
    if (next >= headers && next < limit) {
      active = static_cast<int16_t>(next);
      sheet->display().activeCellMoved();
    }
  }
  return TRUE;
}

BOOL setUserData(HWND h, int index, LONG value, bool cols) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return FALSE;
  if (cols) {
    // Creates the record if the column has none yet; FALSE means that this failed.
    ColumnRecord* record = ensureCol(*sheet, normalizeCol(*sheet, index));
    if (record == nullptr) return FALSE;
    record->userData = static_cast<uint32_t>(value);
  } else {
    RowRecord* record = SHEETENSUREROW(*sheet, normalizeRow(*sheet, index));
    if (record == nullptr) return FALSE;
    record->userData = static_cast<uint32_t>(value);
  }
  return TRUE;
}

BOOL getUserData(HWND h, int index, LONG* out, bool cols) {
  // Cleared before the other checks, so the caller reads 0 even when the call fails.
  if (out != nullptr) *out = 0;
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr || out == nullptr) return FALSE;
  if (cols) {
    // Only looks the record up; asking for a value does not create one.
    if (ColumnRecord* record = SHEETFINDCOL(*sheet, normalizeCol(*sheet, index)))
      *out = static_cast<LONG>(record->userData);
  } else if (RowRecord* record = SHEETFINDROW(*sheet, normalizeRow(*sheet, index))) {
    *out = static_cast<LONG>(record->userData);
  }
  // FALSE also stands for a stored 0, so a value of 0 cannot be told apart from one never set.
  return *out != 0;
}

}  // namespace

}  // namespace sheet

using namespace sheet;

PLT_API BOOL SSSETCOLWIDTH(HWND h, SHORT col, double width) { return setSize(h, col, width, true); }
PLT_API BOOL SSSETROWHEIGHT(HWND h, SHORT row, double height) { return setSize(h, row, height, false); }

PLT_API BOOL SSSETCOLWIDTHINPIXELS(HWND h, SHORT col, SHORT pixels) {
  Sheet* sheet = sheetOf(h);
  return sheet != nullptr && SSSETCOLWIDTH(h, col, PXTOCOLUNITS(*sheet, pixels));
}

PLT_API BOOL SSSETROWHEIGHTINPIXELS(HWND h, SHORT row, SHORT pixels) {
  Sheet* sheet = sheetOf(h);
  // The conversion needs the internal row, while SSSETROWHEIGHT gets the external one because
  // setSize converts it itself.
  return sheet != nullptr && SSSETROWHEIGHT(h, row, PXTOROWUNITS(*sheet, normalizeRow(*sheet, row), pixels));
}

PLT_API double SSGETCOLWIDTH(HWND h, SHORT col) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return -1.0;
  int c = normalizeCol(*sheet, col);
  // The width is taken in pixels and converted back, so it may differ slightly from the one that
  // was set. A column beyond the limit gives -1.0, as a missing sheet does.
  return c < sheet->colLimit() ? PXTOCOLUNITS(*sheet, SHEETCOLWIDTHPX(*sheet, c)) : -1.0;
}

PLT_API double SSGETROWHEIGHT(HWND h, SHORT row) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return -1.0;
  int r = normalizeRow(*sheet, row);
  return r < sheet->rowLimit() ? PXTOROWUNITS(*sheet, r, SHEETROWHEIGHTPX(*sheet, r)) : -1.0;
}

PLT_API BOOL SSGETCOLWIDTHINPIXELS(HWND h, SHORT col, SHORT* out) {
  Sheet* sheet = sheetOf(h);
  // On failure the output is not written, unlike in getUserData.
  if (sheet == nullptr || out == nullptr) return FALSE;
  *out = static_cast<SHORT>(SHEETCOLWIDTHPX(*sheet, normalizeCol(*sheet, col)));
  return TRUE;
}

PLT_API BOOL SSGETROWHEIGHTINPIXELS(HWND h, SHORT row, SHORT* out) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr || out == nullptr) return FALSE;
  *out = static_cast<SHORT>(SHEETROWHEIGHTPX(*sheet, normalizeRow(*sheet, row)));
  return TRUE;
}

PLT_API BOOL SSINSCOLRANGE(HWND h, SHORT first, SHORT last) {
  Sheet* sheet = sheetOf(h);
  return sheet != nullptr && insertRange(Axis{*sheet, true}, first, last);
}
PLT_API BOOL SSINSCOL(HWND h, SHORT col) { return SSINSCOLRANGE(h, col, col); }
PLT_API BOOL SSINSROWRANGE(HWND h, SHORT first, SHORT last) {
  Sheet* sheet = sheetOf(h);
  return sheet != nullptr && insertRange(Axis{*sheet, false}, first, last);
}
PLT_API BOOL SSINSROW(HWND h, SHORT row) { return SSINSROWRANGE(h, row, row); }
PLT_API BOOL SSDELCOLRANGE(HWND h, SHORT first, SHORT last) {
  Sheet* sheet = sheetOf(h);
  return sheet != nullptr && deleteRange(Axis{*sheet, true}, first, last);
}
// The same number serves as first and last, so -2 deletes just the last allocated column.
PLT_API BOOL SSDELCOL(HWND h, SHORT col) { return SSDELCOLRANGE(h, col, col); }
PLT_API BOOL SSDELROWRANGE(HWND h, SHORT first, SHORT last) {
  Sheet* sheet = sheetOf(h);
  return sheet != nullptr && deleteRange(Axis{*sheet, false}, first, last);
}
PLT_API BOOL SSDELROW(HWND h, SHORT row) { return SSDELROWRANGE(h, row, row); }

PLT_API BOOL SSGETMAXTEXTCOLWIDTH(HWND h, SHORT col, double* width) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr || width == nullptr) return FALSE;
  *width = 0.0;
  // The fixed row argument is ignored when widths are measured. A column without text leaves the
  // width at 0.0, and the call still succeeds.
  int px = widestText(*sheet, normalizeCol(*sheet, col), 0, true);
  if (px > 0) *width = PXTOCOLUNITS(*sheet, px);
  return TRUE;
}

PLT_API BOOL SSGETMAXTEXTROWHEIGHT(HWND h, SHORT row, double* height) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr || height == nullptr) return FALSE;
  *height = 0.0;
  int r = normalizeRow(*sheet, row);
  // A row without a record is reported with height 0.0 and success, without measuring its cells.
  if (SHEETFINDROW(*sheet, r) == nullptr) return TRUE;
  int px = widestText(*sheet, 0, r, false);
  if (px > 0) *height = PXTOROWUNITS(*sheet, r, px);
  return TRUE;
}

// Either output may be null when only one size is wanted; a text that measures 0 leaves its output
// at 0.0.
PLT_API BOOL SSGETMAXTEXTCELLSIZE(HWND h, SHORT col, SHORT row, double* width, double* height) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return FALSE;
  if (width != nullptr) *width = 0.0;
  if (height != nullptr) *height = 0.0;
  int c = col, r = row;
  normalizeCoords(*sheet, &c, &r);
  const FontEntry* font = FONTPOOLGET(SHEETCELLFONT(*sheet, c, r));
  int w = 0, hgt = 0;
  sheet->display().measureText(CELLTEXT(*sheet, c, r), font != nullptr ? font->font : 0, &w, &hgt);
  if (width != nullptr && w != 0) *width = PXTOCOLUNITS(*sheet, w);
  // Row units are converted for a particular row, so the internal row is passed along; the column
  // conversion needs only the sheet.
  if (height != nullptr && hgt != 0) *height = PXTOROWUNITS(*sheet, r, hgt);
  return TRUE;
}

PLT_API BOOL SSSETCOLUSERDATA(HWND h, SHORT col, LONG value) { return setUserData(h, col, value, true); }
PLT_API BOOL SSSETROWUSERDATA(HWND h, SHORT row, LONG value) { return setUserData(h, row, value, false); }
PLT_API BOOL SSGETCOLUSERDATA(HWND h, SHORT col, LONG* out) { return getUserData(h, col, out, true); }
PLT_API BOOL SSGETROWUSERDATA(HWND h, SHORT row, LONG* out) { return getUserData(h, row, out, false); }
