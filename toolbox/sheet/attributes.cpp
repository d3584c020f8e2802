// The attribute range exports: lock, font, colour, border, cell type and clear, each applied at
// the widest level the range names, clearing the same attribute from the levels below it.
#include "attributes.h"

#include "cell_data.h"
#include "cell_types.h"
#include "pools.h"
#include "pltdll/sheet_exports.h"

namespace sheet {

namespace {

// Applies `set` at the level (c, r) names after `clear` took the attribute from the levels
// below; `setSheet` acts for the whole sheet. False when a record cannot be made.
template <class Set, class Clear, class SetSheet>
bool applyAtLevel(Sheet& sheet, int c, int r, Set set, Clear clear, SetSheet setSheet) {
  // A single cell has no level below it, so clear is not used in this branch.
  if (c != -1 && r != -1) {
    CellRecord* cell = ensureCell(sheet, c, r);
    if (cell == nullptr) return false;
    set(*cell);
    sheet.display().invalidateCell(c, r);
  } else if (r == -1 && c != -1) {
    // The record is made before anything is cleared, so a failure returns with the cells below
    // still holding their own attributes.
    ColumnRecord* record = ensureCol(sheet, c);
    if (record == nullptr) return false;
    sheet.rowTable.forEach([&](int row, RowRecord* rowRecord) {
      // Row 0 is passed over: setting column 3 clears the attribute from cells (3, 1), (3, 2) and
      // so on, while cell (3, 0) keeps its own.
      if (row < 1) return;
      if (CellRecord* cell = rowRecord->cells.lookup(c, sheet.colLimit())) clear(*cell);
    });
    set(*record);
    sheet.display().invalidateCol(c);
  } else if (c == -1 && r != -1) {
    RowRecord* record = SHEETENSUREROW(sheet, r);
    if (record == nullptr) return false;
    record->cells.forEach([&](int, CellRecord* cell) { clear(*cell); });
    set(*record);
    sheet.display().invalidateRow(r);
  } else {
    // The sheet level clears rows with their cells first, then columns, from index 1 up, so row 0
    // and column 0 keep what they had. The new value goes through setSheet because the sheet's
    // defaults are plain members of Sheet, not a record that set could take.
    sheet.rowTable.forEach([&](int row, RowRecord* rowRecord) {
      if (row < 1) return;
      clear(*rowRecord);
      rowRecord->cells.forEach([&](int col, CellRecord* cell) {
        if (col >= 1) clear(*cell);
      });
    });
    sheet.colTable.forEach([&](int col, ColumnRecord* record) {
      if (col >= 1) clear(*record);
    });
    setSheet();
    sheet.display().invalidateAll();
  }
  return true;
}

// The frame of the range exports: pairs of -1, conversion, and the loop rows outer, columns inner.
template <class Apply>
BOOL forRange(HWND h, int col1, int row1, int col2, int row2, bool pausePainting, Apply apply) {
  // A -1 coordinate passes through the loops as itself: column 2 with rows -1 to -1 gives one
  // call, apply(2, -1), which applyAtLevel takes as the whole column. The first false from apply
  // ends both loops, and targets already changed stay changed.
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return FALSE;
  normalizeRange(*sheet, &col1, &row1, &col2, &row2);
  int16_t redraw = sheet->redraw;
  if (pausePainting) sheet->redraw = 0;
  bool ok = true;
  for (int r = row1; r <= row2 && ok; ++r)
    for (int c = col1; c <= col2 && ok; ++c) ok = apply(*sheet, c, r);
  // The loops end through ok instead of returning, so a failed apply still gets here and the saved
  // redraw value is put back.
  if (pausePainting) setBoolOption(*sheet, 8, redraw);
  return ok;
}

// Compares the coordinates as the caller gave them, before normalizeRange: (2, 5) to (2, 5) is one
// target, (2, 5) to (3, 5) several. The font and colour exports pause painting only for several.
bool severalTargets(int col1, int row1, int col2, int row2) { return col1 != col2 || row1 != row2; }

// Starts from the row's own font and lets a cell's font win only when it is strictly taller, so a
// tie keeps the earlier choice. With a row font of height 16 and cell fonts of 16 and 20, the 20
// is stored. Fonts of 0 or below are not looked up, and a row with no font of its own or in its
// cells keeps its own value, such as -1, as tallestFont.
void recomputeTallestFont(Sheet& sheet, RowRecord& row) {
  int best = row.font;
  const FontEntry* entry = best > 0 ? FONTPOOLGET(best) : nullptr;
  int tallest = entry != nullptr ? entry->lineHeight : 0;
  row.cells.forEach([&](int, CellRecord* cell) {
    const FontEntry* cellEntry = cell->font > 0 ? FONTPOOLGET(cell->font) : nullptr;
    if (cellEntry != nullptr && cellEntry->lineHeight > tallest) {
      tallest = cellEntry->lineHeight;
      best = cell->font;
    }
  });
  row.tallestFont = static_cast<int16_t>(best);
  (void)sheet;
}

// Edges are added to those the record already has, so a call with 4 and then one with 1 leave 5;
// the outline in SSSETBORDERRANGE relies on this at its corners. Style is replaced for the whole
// record, and a negative colourIndex leaves the colour as it was. At sheet level nothing is
// stored, since setSheet is empty here.
bool applyBorder(Sheet& sheet, int c, int r, int edges, int style, int colourIndex) {
  auto set = [&](RecordAttributes& record) {
    record.border.edges = static_cast<uint8_t>(record.border.edges | edges);
    record.border.style = static_cast<uint8_t>(style);
    if (colourIndex >= 0) record.border.colour = static_cast<int16_t>(colourIndex);
  };
  auto clear = [](RecordAttributes& record) { record.border = BorderSpec{}; };
  return applyAtLevel(sheet, c, r, set, clear, [] {});
}

}  // namespace

// Each narrower level overrides the wider one: sheet, then column, row and cell. A lock of 0 means
// the level has no say, and just the value 1 counts as locked, so a cell holding another nonzero
// value is unlocked even in a column holding 1.
bool isLocked(Sheet& sheet, int col, int row) {
  int lock = sheet.sheetLocked;
  if (col != -1)
    if (ColumnRecord* record = SHEETFINDCOL(sheet, col); record != nullptr && record->lock != 0) lock = record->lock;
  if (row != -1)
    if (RowRecord* record = SHEETFINDROW(sheet, row); record != nullptr && record->lock != 0) lock = record->lock;
  if (col != -1 && row != -1)
    if (CellRecord* cell = findCell(sheet, col, row); cell != nullptr && cell->lock != 0) lock = cell->lock;
  return lock == 1;
}

// Record locks take effect here only while lockEnforced is set; SSGETLOCK calls isLocked directly
// and reports the lock either way.
bool SHEETISCELLLOCKED(Sheet& sheet, int col, int row) { return sheet.lockEnforced && isLocked(sheet, col, row); }

// The first level whose font is not -1 wins: the cell, the row if it is a header row, the column,
// any other row, then the sheet default. With headerRows at 1, the font of row 0 beats the
// column's, but the font of row 5 loses to it.
int SHEETCELLFONT(Sheet& sheet, int col, int row) {
  if (col != -1 && row != -1)
    if (CellRecord* cell = findCell(sheet, col, row); cell != nullptr && cell->font != -1) return cell->font;
  RowRecord* rowRecord = row != -1 ? SHEETFINDROW(sheet, row) : nullptr;
  if (rowRecord != nullptr && row < sheet.headerRows && rowRecord->font != -1) return rowRecord->font;
  if (col != -1)
    if (ColumnRecord* record = SHEETFINDCOL(sheet, col); record != nullptr && record->font != -1) return record->font;
  if (rowRecord != nullptr && rowRecord->font != -1) return rowRecord->font;
  return sheet.defaultFont;
}

// Background and text are resolved separately, and index 0 leaves the wider level's colour
// standing. A column with background 3 and text 4 crossed by a row with background 7 and text 0
// gives 7 and 4. Here the row beats the column in every row, unlike in SHEETCELLFONT.
void SHEETCOLORSOF(Sheet& sheet, int col, int row, int* background, int* text) {
  *background = sheet.backColorIndex;
  *text = sheet.foreColorIndex;
  auto take = [&](const RecordAttributes* record) {
    if (record == nullptr) return;
    if (record->background != 0) *background = record->background;
    if (record->foreground != 0) *text = record->foreground;
  };
  if (col != -1) take(SHEETFINDCOL(sheet, col));
  if (row != -1) take(SHEETFINDROW(sheet, row));
  if (col != -1 && row != -1) take(findCell(sheet, col, row));
}

// The narrowest level with any edges supplies the whole border; edges, style and colour are not
// mixed between levels. Without such a level the result is false and the outputs are left
// untouched. Each output pointer may be null.
bool BORDEROF(Sheet& sheet, int col, int row, WORD* edges, WORD* style, COLORREF* colour) {
  const BorderSpec* found = nullptr;
  if (col != -1)
    if (ColumnRecord* record = SHEETFINDCOL(sheet, col); record != nullptr && record->border.edges != 0)
      found = &record->border;
  if (row != -1)
    if (RowRecord* record = SHEETFINDROW(sheet, row); record != nullptr && record->border.edges != 0)
      found = &record->border;
  if (col != -1 && row != -1)
    if (CellRecord* cell = findCell(sheet, col, row); cell != nullptr && cell->border.edges != 0) found = &cell->border;
  if (found == nullptr) return false;
  if (edges != nullptr) *edges = found->edges;
  if (style != nullptr) *style = found->style;
  if (colour != nullptr) {
    COLORREF value = 0;
    COLORPOOLGET(found->colour, &value);
    *colour = value;
  }
  return true;
}

bool clearTarget(Sheet& sheet, int col, int row) {
  if (col != -1 && row != -1) {
    // A false from here also ends the loops of forRange, so a range that runs past the limits
    // stops at its first target outside them.
    if (col >= sheet.colLimit() || row >= sheet.rowLimit()) return false;
    deleteCell(sheet, col, row);
    sheet.display().invalidateCell(col, row);
    return true;
  }
  if (row == -1 && col != -1) {
    if (col >= sheet.allocCols || !deleteCol(sheet, col)) return false;
    sheet.display().invalidateCol(col);
    return true;
  }
  if (col == -1 && row != -1) {
    if (row >= sheet.allocRows || !deleteRow(sheet, row)) return false;
    sheet.display().invalidateRow(row);
    return true;
  }
  // Headers survive a whole-sheet clear: with allocCols at 10 and headerCols at 1, columns 9 down
  // to 1 are deleted. The counts are reset after both loops because the loops take their starting
  // points from them.
  for (int c = sheet.allocCols - 1; c >= sheet.headerCols; --c) deleteCol(sheet, c);
  for (int r = sheet.allocRows - 1; r >= sheet.headerRows; --r) deleteRow(sheet, r);
  sheet.allocCols = sheet.dataCols = sheet.headerCols;
  sheet.allocRows = sheet.dataRows = sheet.headerRows;
  sheet.display().invalidateAll();
  return true;
}

bool setCellTypeAt(Sheet& sheet, int c, int r, const CellTypeRecord& type) {
  if (c != -1 && r != -1) {
    bool reopen = sheet.editing != 0;
    // An open edit is ended before the cell's type is replaced, so it does not carry on under a
    // type it was not opened with.
    if (reopen) sheet.display().leaveEdit(true);
    CellRecord* cell = ensureCell(sheet, c, r);
    if (cell == nullptr) return false;
    // Each record owns its own copy of the type, and the assignment frees the one it held before.
    cell->cellType = std::make_unique<CellTypeRecord>(type);
    // A stored number is written out as text by the new type and put back through storeRange for
    // this one cell, unless the new type is the float type. The type is already on the record by
    // then. Column, row and sheet targets take the path below, which leaves cell values alone.
    if (cell->value.kind == kNumber && typeCode(type) != kTypeFloat) {
      char text[kScratchSize];
      FLOATTOTEXT(sheet, type, cell->value.number(), text, true);
      storeRange(sheet, c, r, c, r, text, kDisplayText, false);
    }
    sheet.display().invalidateCell(c, r);
    return true;
  }
  // Clearing resets the pointer to null, so the record no longer carries a type that would hide
  // the one set above it.
  auto set = [&](RecordAttributes& record) { record.cellType = std::make_unique<CellTypeRecord>(type); };
  auto clear = [](RecordAttributes& record) { record.cellType.reset(); };
  return applyAtLevel(sheet, c, r, set, clear, [&] { sheet.defaultEditType = type; });
}

}  // namespace sheet

using namespace sheet;

PLT_API BOOL SSSETLOCKRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, BOOL lock) {
  // Unlocking stores kUnlocked instead of kLockInherit, so that an unlocked cell can stand out
  // against a locked column or row.
  uint8_t value = lock ? kLocked : kUnlocked;
  return forRange(h, col1, row1, col2, row2, false, [&](Sheet& sheet, int c, int r) {
    auto set = [&](RecordAttributes& record) { record.lock = value; };
    auto clear = [](RecordAttributes& record) { record.lock = kLockInherit; };
    return applyAtLevel(sheet, c, r, set, clear, [&] { sheet.sheetLocked = lock ? 1 : 0; });
  });
}
PLT_API BOOL SSSETLOCK(HWND h, SHORT col, SHORT row, BOOL lock) { return SSSETLOCKRANGE(h, col, row, col, row, lock); }

PLT_API BOOL SSGETLOCK(HWND h, SHORT col, SHORT row) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return FALSE;
  // -1 names a whole column, row or sheet and is kept away from the conversion, which is for real
  // coordinates.
  int c = col == -1 ? -1 : normalizeCol(*sheet, col), r = row == -1 ? -1 : normalizeRow(*sheet, row);
  return isLocked(*sheet, c, r);
}

PLT_API BOOL SSCLEARRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2) {
  return forRange(h, col1, row1, col2, row2, true, [](Sheet& sheet, int c, int r) { return clearTarget(sheet, c, r); });
}
PLT_API BOOL SSCLEAR(HWND h, SHORT col, SHORT row) { return SSCLEARRANGE(h, col, row, col, row); }

PLT_API BOOL SSSETFONTRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, HFONT font, BOOL deleteFont) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr || font == 0) return FALSE;
  LOGFONT logFont{};
  GetObject(font, sizeof logFont, &logFont);
  // The sheet works with its own copy, so the caller's font remains the caller's to keep or, with
  // deleteFont, to have deleted below.
  HFONT copy = CreateFontIndirect(&logFont);
  bool copyTaken = false;
  BOOL ok = forRange(h, col1, row1, col2, row2, severalTargets(col1, row1, col2, row2), [&](Sheet& s, int c, int r) {
    bool sheetLevel = c == -1 && r == -1;
    int index = FONTPOOLADD(s.display(), copy, sheetLevel ? (deleteFont ? 1 : 0) : 1, nullptr);
    if (index < 0) return false;
    const FontEntry* entry = FONTPOOLGET(index);
    // The pool may answer with an entry that holds another handle, and then the copy is surplus.
    // This is noted before applyAtLevel can fail, because a copy the pool holds must not be
    // deleted at the end.
    if (entry != nullptr && entry->font == copy) copyTaken = true;
    auto set = [&](RecordAttributes& record) { record.font = static_cast<int16_t>(index); };
    auto clear = [](RecordAttributes& record) { record.font = -1; };
    if (!applyAtLevel(s, c, r, set, clear, [&] { s.defaultFont = static_cast<int16_t>(index); })) return false;
    // The row's tallest font depends on its own font and its cells' fonts, so it is worked out
    // again after each target that names a row.
    if (r != -1)
      if (RowRecord* rowRecord = SHEETFINDROW(s, r)) recomputeTallestFont(s, *rowRecord);
    return true;
  });
  if (!copyTaken) DeleteObject(copy);
  // With deleteFont the caller's font is deleted even if the range failed, but not after the early
  // return for an unknown sheet or a null font.
  if (deleteFont) DeleteObject(font);
  return ok;
}
PLT_API BOOL SSSETFONT(HWND h, SHORT col, SHORT row, HFONT font, BOOL deleteFont) {
  return SSSETFONTRANGE(h, col, row, col, row, font, deleteFont);
}

PLT_API HFONT SSGETFONT(HWND h, SHORT col, SHORT row) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return 0;
  int c = col == -1 ? -1 : normalizeCol(*sheet, col), r = row == -1 ? -1 : normalizeRow(*sheet, row);
  const FontEntry* entry = FONTPOOLGET(SHEETCELLFONT(*sheet, c, r));
  // This is the pool entry's own handle, not a copy; deleting it would break every record that
  // uses the same index.
  return entry != nullptr ? entry->font : 0;
}

PLT_API BOOL SSSETCOLORRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, COLORREF background,
                             COLORREF text) {
  bool several = severalTargets(col1, row1, col2, row2);
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return FALSE;
  if (several) sheet->rangeUpdate = 1;
  int back = COLORPOOLADD(background), fore = COLORPOOLADD(text);
  BOOL ok = forRange(h, col1, row1, col2, row2, several, [&](Sheet& s, int c, int r) {
    // A colour that could not be added fails the call from inside the loop, so the paused painting
    // and rangeUpdate are still restored on the way out.
    if (back < 0 || fore < 0) return false;
    auto set = [&](RecordAttributes& record) {
      // Index 0 leaves that colour of the target as it is, so background and text can be set
      // independently.
      if (back > 0) record.background = static_cast<int16_t>(back);
      if (fore > 0) record.foreground = static_cast<int16_t>(fore);
    };
    // Levels below lose both colours together, even when just one of them is being set.
    auto clear = [](RecordAttributes& record) { record.background = record.foreground = 0; };
    return applyAtLevel(s, c, r, set, clear, [&] {
      if (back > 0) s.backColorIndex = static_cast<int16_t>(back);
      if (fore > 0) s.foreColorIndex = static_cast<int16_t>(fore);
    });
  });
  // rangeUpdate must be dropped again whether or not the loop succeeded; the whole sheet is then
  // repainted once.
  if (sheet->rangeUpdate) {
    sheet->rangeUpdate = 0;
    sheet->display().invalidateAll();
  }
  return ok;
}
PLT_API BOOL SSSETCOLOR(HWND h, SHORT col, SHORT row, COLORREF background, COLORREF text) {
  return SSSETCOLORRANGE(h, col, row, col, row, background, text);
}

PLT_API BOOL SSGETCOLOR(HWND h, SHORT col, SHORT row, COLORREF* background, COLORREF* text) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return FALSE;
  int c = col == -1 ? -1 : normalizeCol(*sheet, col), r = row == -1 ? -1 : normalizeRow(*sheet, row);
  int back, fore;
  SHEETCOLORSOF(*sheet, c, r, &back, &fore);
  if (background != nullptr) COLORPOOLGET(back, background);
  if (text != nullptr) COLORPOOLGET(fore, text);
  return TRUE;
}

PLT_API BOOL SSSETBORDERRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, WORD edges, WORD style,
                              COLORREF colour) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return FALSE;
  sheet->hasBorders = 1;
  // The colour 0xFFFFFFFF stands for no change and becomes -1, which applyBorder skips.
  int colourIndex = colour == 0xFFFFFFFF ? -1 : COLORPOOLADD(colour);
  // Without bit 0x10 each target in the range gets the same edges. With it the range is outlined,
  // and the other bits of edges are not used.
  if ((edges & 0x10) == 0)
    return forRange(h, col1, row1, col2, row2, false,
                    [&](Sheet& s, int c, int r) { return applyBorder(s, c, r, edges, style, colourIndex); });
  int c1 = col1, r1 = row1, c2 = col2, r2 = row2;
  normalizeRange(*sheet, &c1, &r1, &c2, &r2);
  // The first row gets 4, the last row 8, the first column 1 and the last column 2. For (2, 3) to
  // (4, 5), cell (2, 3) ends with 4 | 1 = 5, cell (4, 5) with 8 | 2 = 10, and (3, 4) in the middle
  // is not touched. A single cell gets all four, 15. This path bypasses forRange, hence its own
  // normalizeRange call.
  for (int c = c1; c <= c2; ++c)
    if (!applyBorder(*sheet, c, r1, 4, style, colourIndex) || !applyBorder(*sheet, c, r2, 8, style, colourIndex))
      return FALSE;
  for (int r = r1; r <= r2; ++r)
    if (!applyBorder(*sheet, c1, r, 1, style, colourIndex) || !applyBorder(*sheet, c2, r, 2, style, colourIndex))
      return FALSE;
  return TRUE;
}
PLT_API BOOL SSSETBORDER(HWND h, SHORT col, SHORT row, WORD edges, WORD style, COLORREF colour) {
  return SSSETBORDERRANGE(h, col, row, col, row, edges, style, colour);
}

PLT_API BOOL SSGETBORDER(HWND h, SHORT col, SHORT row, WORD* edges, WORD* style, COLORREF* colour) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return FALSE;
  int c = col == -1 ? -1 : normalizeCol(*sheet, col), r = row == -1 ? -1 : normalizeRow(*sheet, row);
  return BORDEROF(*sheet, c, r, edges, style, colour);
}

PLT_API BOOL SSSETCELLTYPERANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, const CellTypeRecord* type) {
  if (type == nullptr) return FALSE;
  // The copy keeps the type steady through the loop, even if the caller's pointer leads into a
  // record that is replaced on the way.
  CellTypeRecord copy = *type;
  return forRange(h, col1, row1, col2, row2, true,
                  [&](Sheet& sheet, int c, int r) { return setCellTypeAt(sheet, c, r, copy); });
}
PLT_API BOOL SSSETCELLTYPE(HWND h, SHORT col, SHORT row, const CellTypeRecord* type) {
  return SSSETCELLTYPERANGE(h, col, row, col, row, type);
}

PLT_API BOOL SSGETCELLTYPE(HWND h, SHORT col, SHORT row, CellTypeRecord* out) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr || out == nullptr) return FALSE;
  int c = col == -1 ? -1 : normalizeCol(*sheet, col), r = row == -1 ? -1 : normalizeRow(*sheet, row);
  *out = CELLTYPEOF(*sheet, c, r);
  // The position is remembered in converted form, with -1 kept for a whole column, row or sheet,
  // so this getter changes the sheet's state.
  sheet->lastTypeCol = static_cast<int16_t>(c);
  sheet->lastTypeRow = static_cast<int16_t>(r);
  return TRUE;
}
