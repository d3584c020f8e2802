// Sheet properties: limits, the active cell, the selected block, frozen rows and columns, modes,
// colours, cursors, user resizing, visibility, unit conversions and the simple fields.
#include <algorithm>

#include "attributes.h"
#include "formula.h"
#include "geometry.h"
#include "pools.h"
#include "pltdll/sheet_exports.h"

namespace sheet {

namespace {

// The external number of an internal index: headers read -32767 - index... as the Part gives.
int externalOf(int index, int headers) { return index < headers ? -index - 32767 : index - headers + 1; }

// SHEETSETMAXROWS and its column twin; false when the dependencies could not all be rebuilt.
bool setLimit(Sheet& s, int value, bool cols) {
  // Anything outside 0 to 31999 means no limit.
  if (value < 0 || value > 31999) value = kNoLimit;
  int headers = cols ? s.headerCols : s.headerRows;
  // These references pick the column or row member of each pair, so the rest of the function is
  // written once for both directions.
  int16_t& active = cols ? s.activeCol : s.activeRow;
  int16_t& first = cols ? s.leftCol : s.topRow;
  int16_t& alloc = cols ? s.allocCols : s.allocRows;
  int16_t& data = cols ? s.dataCols : s.dataRows;
  for (int16_t* field : {&active, &first})
    if (*field < headers) *field = static_cast<int16_t>(std::min(headers, value));
  for (int16_t* field : {&alloc, &data})
    if (*field < headers) *field = static_cast<int16_t>(std::min(headers, value + 1));
  if (value < alloc - 1) {
    // Indexes past the new limit are cleared from the end backwards, before the allocated count
    // shrinks. With value 10 and 15 allocated, 14 down to 11 are cleared and the count becomes 11.
    // Raising the limit later does not bring their contents back.
    for (int i = alloc - 1; i >= value + 1; --i) clearTarget(s, cols ? i : -1, cols ? -1 : i);
    alloc = static_cast<int16_t>(value + 1);
    data = static_cast<int16_t>(std::min<int>(data, value + 1));
  }
  (cols ? s.maxCols : s.maxRows) = static_cast<int16_t>(value);
  // The last index is taken after the new maximum is stored. The active cell, the first one shown
  // and the selected block are then pulled back to it.
  int lastIndex = (cols ? s.colLimit() : s.rowLimit()) - 1;
  active = static_cast<int16_t>(std::min<int>(active, lastIndex));
  first = static_cast<int16_t>(std::min<int>(first, lastIndex));
  int16_t& block1 = cols ? s.blockCol1 : s.blockRow1;
  int16_t& block2 = cols ? s.blockCol2 : s.blockRow2;
  if (s.blockCol1 != -1 || s.blockRow1 != -1) {
    // A block that starts past the end is dropped in both directions; one that merely ends past it
    // is shortened. An end of -1 is below any index and stays.
    if (block1 > lastIndex) s.blockCol1 = s.blockRow1 = s.blockCol2 = s.blockRow2 = -1;
    else if (block2 > lastIndex) block2 = static_cast<int16_t>(lastIndex);
  }
  // The dependencies are rebuilt once the cells are cleared. A failure does not stop the repaint
  // and is just passed on.
  bool built = buildDependencies(s);
  s.display().invalidateAll();
  s.display().layout();
  return built;
}

template <class T>
T swapField(T& field, T value) {
  // Both arguments must have exactly the same type for T to be deduced, which is why callers cast
  // the value.
  T previous = field;
  field = value;
  return previous;
}

COLORREF poolColour(int index) {
  // An index without an entry gives 0, which is black.
  COLORREF colour = 0;
  COLORPOOLGET(index, &colour);
  return colour;
}

void storePoolColour(int16_t& field, COLORREF colour) {
  // The value 0xFFFFFFFF means "leave as it is". A full pool also leaves the field unchanged,
  // since COLORPOOLADD then answers -1.
  if (colour == 0xFFFFFFFF) return;
  int index = COLORPOOLADD(colour);
  if (index > 0) field = static_cast<int16_t>(index);
}

// SSSETUSERRESIZECOL / ROW.
int setUserResize(HWND h, int index, int value, bool cols) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return 0;
  uint16_t bit = cols ? 1 : 2;
  // Index -1 stands for the whole sheet, with 1 for allowed and 2 for not allowed. Only a value of
  // exactly 1 sets the bit; any other clears it.
  if (index == -1) {
    int previous = (s->userResize & bit) ? 1 : 2;
    s->userResize = static_cast<uint16_t>(value == 1 ? s->userResize | bit : s->userResize & ~bit);
    // The settings of single columns or rows go back to 0, so none of them is left over from
    // before the new sheet-wide choice.
    if (cols) s->colTable.forEach([](int, ColumnRecord* record) { record->userResize = 0; });
    else s->rowTable.forEach([](int, RowRecord* record) { record->userResize = 0; });
    return previous;
  }
  uint8_t* field = nullptr;
  if (cols) {
    if (ColumnRecord* record = ensureCol(*s, normalizeCol(*s, index))) field = &record->userResize;
  } else if (RowRecord* record = SHEETENSUREROW(*s, normalizeRow(*s, index))) {
    field = &record->userResize;
  }
  // No record could be found or made for this index; -1 sets that apart from a previous setting of
  // 0.
  if (field == nullptr) return -1;
  return swapField(*field, static_cast<uint8_t>(value));
}

int getUserResize(HWND h, int index, bool cols) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return 0;
  if (index == -1) return (s->userResize & (cols ? 1 : 2)) ? 1 : 2;
  if (index < 0 || index >= (cols ? s->colLimit() : s->rowLimit())) return -1;
  if (cols) {
    ColumnRecord* record = SHEETFINDCOL(*s, index);
    // Reading uses the find functions and makes no record; a column without one reads as 0, the
    // same as a setting that was reset.
    return record != nullptr ? record->userResize : 0;
  }
  RowRecord* record = SHEETFINDROW(*s, index);
  return record != nullptr ? record->userResize : 0;
}

}  // namespace

bool setMaxRows(Sheet& sheet, int rows) { return setLimit(sheet, rows, false); }
bool setMaxCols(Sheet& sheet, int cols) { return setLimit(sheet, cols, true); }

}  // namespace sheet

using namespace sheet;

// This must open the function body: it declares s there, expects the handle to be named h, and
// returns early when the handle has no sheet. Void functions leave the argument empty.
#define SHEET_OR(value)          \
  Sheet* s = sheetOf(h);         \
  if (s == nullptr) return value

PLT_API void SSSETMAXCOLS(HWND h, SHORT cols) {
  SHEET_OR();
  setMaxCols(*s, cols);
}

PLT_API void SSSETMAXROWS(HWND h, SHORT rows) {
  SHEET_OR();
  // In virtual mode the row limit follows SSVSETMAX, so the call is ignored.
  if (!s->virtualMode) setMaxRows(*s, rows);
}

PLT_API SHORT SSGETMAXCOLS(HWND h) {
  SHEET_OR(0);
  return s->maxCols;
}

PLT_API SHORT SSGETMAXROWS(HWND h) {
  SHEET_OR(0);
  return s->maxRows;
}

PLT_API BOOL SSGETACTIVECELL(HWND h, SHORT* col, SHORT* row) {
  SHEET_OR(FALSE);
  // The first header index 0 is reported as -32767. With one header column, index 1 is reported as
  // 1; with two, index 2 is.
  if (col != nullptr) *col = static_cast<SHORT>(externalOf(s->activeCol, s->headerCols));
  if (row != nullptr) *row = static_cast<SHORT>(externalOf(s->activeRow, s->headerRows));
  return TRUE;
}

PLT_API BOOL SSSETACTIVECELL(HWND h, SHORT col, SHORT row) {
  SHEET_OR(FALSE);
  if (col == -1 || row == -1) return FALSE;
  // Data numbers start at 1, so with one header column 1 becomes index 1, and with two it becomes
  // 2. The number -32767 becomes index 0, the first header.
  int c = col >= 0 ? col + s->headerCols - 1 : col + 32767;
  int r = row >= 0 ? row + s->headerRows - 1 : row + 32767;
  if (c >= s->colLimit() || r >= s->rowLimit()) return FALSE;
  s->activeSetByCall = 1;
  // The selection is dropped before the move, and it stays dropped whatever gotoCell answers.
  s->blockCol1 = s->blockRow1 = -1;
  s->multiBlocks.clear();
  s->multiBlockMode = 0;
  int moved = s->display().gotoCell(c, r);
  // A negative answer means gotoCell did not settle the move, so the active cell is stored
  // directly and the view is told. Any other answer goes to the caller as it is.
  if (moved >= 0) return moved;
  s->activeCol = static_cast<int16_t>(c);
  s->activeRow = static_cast<int16_t>(r);
  s->display().activeCellMoved();
  return TRUE;
}

PLT_API BOOL SSGETEDITMODE(HWND h) {
  SHEET_OR(FALSE);
  return s->editing;
}

PLT_API BOOL SSSETEDITMODE(HWND h, BOOL on) {
  SHEET_OR(FALSE);
  BOOL previous = s->editing;
  // Without a visible window neither call is made, and the function just reports the current
  // state.
  if (s->display().windowVisible()) {
    if (on) s->display().activeCellMoved();
    else s->display().leaveEdit(true);
  }
  return previous;
}

PLT_API SHORT SSSETOPERATIONMODE(HWND h, SHORT mode) {
  SHEET_OR(0);
  int previous = s->operationMode;
  // The unsigned cast rejects negative modes in the same test: -1 becomes 65535. A rejected mode
  // changes nothing and the current one is returned.
  if (static_cast<uint16_t>(mode) >= 5) return static_cast<SHORT>(previous);
  s->operationMode = mode;
  // A row edit does not outlive row mode: the next time it is chosen, rows begin unedited.
  if (mode != 2) s->rowEditActive = 0;
  // Modes 2 to 4 switch off block selection, and going back to a lower mode does not restore it.
  if (mode >= 2) s->selBlockOptions = 0;
  // Entering or leaving mode 4 repaints the whole sheet; other changes repaint just the active
  // row.
  if (mode == 4 || previous == 4) s->display().invalidateAll();
  else s->display().invalidateRow(s->activeRow);
  return static_cast<SHORT>(previous);
}

PLT_API SHORT SSGETOPERATIONMODE(HWND h) {
  SHEET_OR(0);
  return s->operationMode;
}

PLT_API BOOL SSGETSELECTBLOCK(HWND h, POINT* first, POINT* last) {
  SHEET_OR(FALSE);
  // The outputs are set to -1 before the tests, so they hold defined values even when FALSE is
  // returned.
  for (POINT* p : {first, last})
    if (p != nullptr) p->x = p->y = -1;
  bool exists = !(s->blockCol1 == -1 && s->blockRow1 == -1);
  // A block of a single cell is reported as no block.
  if (!exists || (s->blockCol1 == s->blockCol2 && s->blockRow1 == s->blockRow2)) return FALSE;
  // Header indexes do not get their -32767 numbers here. With three headers, index 0 would give -2
  // and is raised to -1, while index 2 gives 0.
  auto out = [&](int index, int headers) { return static_cast<int16_t>(std::max(-1, index - headers + 1)); };
  if (first != nullptr) {
    first->x = s->blockCol1 == -1 ? -1 : out(s->blockCol1, s->headerCols);
    first->y = s->blockRow1 == -1 ? -1 : out(s->blockRow1, s->headerRows);
  }
  if (last != nullptr) {
    last->x = s->blockCol2 == -1 ? -1 : out(s->blockCol2, s->headerCols);
    last->y = s->blockRow2 == -1 ? -1 : out(s->blockRow2, s->headerRows);
  }
  return TRUE;
}

PLT_API BOOL SSSETSELECTBLOCK(HWND h, POINT* first, POINT* last) {
  SHEET_OR(FALSE);
  if (first == nullptr || last == nullptr) return FALSE;
  // The caller's own points are changed here: a -32767 in them is -1 after the call.
  for (int16_t* v : {&first->x, &first->y, &last->x, &last->y})
    if (*v == -32767) *v = -1;
  // A first coordinate of -1 becomes index 0, so the block starts at the first header, while a
  // last coordinate of -1 is stored as -1. Selecting all rows of column 2 under one header row
  // thus stores rows 0 and -1.
  s->blockCol1 = static_cast<int16_t>(first->x == -1 ? 0 : first->x + s->headerCols - 1);
  s->blockRow1 = static_cast<int16_t>(first->y == -1 ? 0 : first->y + s->headerRows - 1);
  s->blockCol2 = static_cast<int16_t>(last->x == -1 ? -1 : last->x + s->headerCols - 1);
  s->blockRow2 = static_cast<int16_t>(last->y == -1 ? -1 : last->y + s->headerRows - 1);
  // The anchor is the block's last corner; SSGETCURRSELBLOCKPOS reports it.
  s->blockAnchorCol = s->blockCol2;
  s->blockAnchorRow = s->blockRow2;
  s->display().invalidateAll();
  return TRUE;
}

PLT_API void SSDESELECTBLOCK(HWND h) {
  SHEET_OR();
  // This must be worked out before the fields are cleared, because the notification goes out just
  // when there was something to deselect.
  bool existed = !(s->blockCol1 == -1 && s->blockRow1 == -1) || !s->multiBlocks.empty();
  // Resetting the two starts is enough, since a block counts as absent when both are -1. The end
  // fields keep their old values.
  s->blockCol1 = s->blockRow1 = -1;
  s->multiBlocks.clear();
  s->multiBlockMode = 0;
  if (existed) s->display().notify(0x0111, s->display().controlId(), MAKELPARAM(h, 0x40));
}

PLT_API BOOL SSGETCURRSELBLOCKPOS(HWND h, SHORT* col, SHORT* row) {
  SHEET_OR(FALSE);
  if (s->blockCol1 == -1 && s->blockRow1 == -1 && s->multiBlocks.empty()) return FALSE;
  if (col != nullptr) *col = static_cast<SHORT>(externalOf(s->blockAnchorCol, s->headerCols));
  if (row != nullptr) *row = static_cast<SHORT>(externalOf(s->blockAnchorRow, s->headerRows));
  return TRUE;
}

PLT_API BOOL SSSETFREEZE(HWND h, SHORT cols, SHORT rows) {
  SHEET_OR(FALSE);
  // A negative maximum means no limit. The headers are then taken off kNoLimit so that headers and
  // frozen columns together do not go beyond it.
  int maxC = s->maxCols < 0 ? kNoLimit - s->headerCols : s->maxCols;
  int maxR = s->maxRows < 0 ? kNoLimit - s->headerRows : s->maxRows;
  int c = std::clamp<int>(cols, 0, maxC), r = std::clamp<int>(rows, 0, maxR);
  s->frozenRows = static_cast<int16_t>(r);
  s->frozenCols = static_cast<int16_t>(c);
  // The scrolling part starts after the headers and the frozen cells, while the active cell goes
  // to the first data cell. With one header column and two frozen ones, leftCol becomes 3 and
  // activeCol 1.
  s->topRow = static_cast<int16_t>(s->headerRows + r);
  s->leftCol = static_cast<int16_t>(s->headerCols + c);
  s->activeRow = s->headerRows;
  s->activeCol = s->headerCols;
  s->display().invalidateAll();
  return TRUE;
}

PLT_API BOOL SSGETFREEZE(HWND h, SHORT* cols, SHORT* rows) {
  SHEET_OR(FALSE);
  if (cols != nullptr) *cols = s->frozenCols;
  if (rows != nullptr) *rows = s->frozenRows;
  return TRUE;
}

PLT_API void SSSETSHADOWCOLOR(HWND h, COLORREF face, COLORREF text, COLORREF dark, COLORREF light) {
  SHEET_OR();
  // Each colour may be 0xFFFFFFFF to keep the present one, so a caller can change just some of the
  // four.
  storePoolColour(s->shadowColorIndex, face);
  storePoolColour(s->shadowTextIndex, text);
  storePoolColour(s->shadowDarkIndex, dark);
  storePoolColour(s->shadowLightIndex, light);
  s->display().invalidateAll();
}

PLT_API void SSGETSHADOWCOLOR(HWND h, COLORREF* face, COLORREF* text, COLORREF* dark, COLORREF* light) {
  SHEET_OR();
  if (face != nullptr) *face = poolColour(s->shadowColorIndex);
  if (text != nullptr) *text = poolColour(s->shadowTextIndex);
  if (dark != nullptr) *dark = poolColour(s->shadowDarkIndex);
  if (light != nullptr) *light = poolColour(s->shadowLightIndex);
}

PLT_API void SSSETLOCKCOLOR(HWND h, COLORREF back, COLORREF fore) {
  SHEET_OR();
  // Here 0xFFFFFFFF resets the field to 0, unlike in storePoolColour. A full pool ends in 0 too,
  // because its -1 is raised.
  s->lockBackIndex = static_cast<int16_t>(back == 0xFFFFFFFF ? 0 : std::max(0, COLORPOOLADD(back)));
  s->lockForeIndex = static_cast<int16_t>(fore == 0xFFFFFFFF ? 0 : std::max(0, COLORPOOLADD(fore)));
  s->display().invalidateAll();
}

PLT_API void SSGETLOCKCOLOR(HWND h, COLORREF* back, COLORREF* fore) {
  SHEET_OR();
  // Index 0 is turned back into 0xFFFFFFFF, so a colour that was reset reads back the way it was
  // given.
  if (back != nullptr) *back = s->lockBackIndex == 0 ? 0xFFFFFFFF : poolColour(s->lockBackIndex);
  if (fore != nullptr) *fore = s->lockForeIndex == 0 ? 0xFFFFFFFF : poolColour(s->lockForeIndex);
}

PLT_API void SSSETGRAYAREACOLOR(HWND h, COLORREF back, COLORREF fore) {
  SHEET_OR();
  // These two are kept as plain colours, not as pool indexes, so whatever was passed is what the
  // getter returns.
  s->grayAreaBack = back;
  s->grayAreaFore = fore;
  s->display().invalidateAll();
}

PLT_API void SSGETGRAYAREACOLOR(HWND h, COLORREF* back, COLORREF* fore) {
  SHEET_OR();
  if (back != nullptr) *back = s->grayAreaBack;
  if (fore != nullptr) *fore = s->grayAreaFore;
}

PLT_API BOOL SSSETCURSOR(HWND h, SHORT kinds, SHORT cursor) {
  SHEET_OR(FALSE);
  for (int i = 0; i < 8; ++i)
    if (kinds & (1 << i)) s->cursorByKind[i] = cursor;
  return TRUE;
}

PLT_API SHORT SSGETCURSOR(HWND h, SHORT kind) {
  SHEET_OR(0);
  for (int i = 0; i < 8; ++i)
    if (kind == (1 << i)) return s->cursorByKind[i];
  return 0;
}

PLT_API SHORT SSSETUSERRESIZECOL(HWND h, SHORT col, SHORT value) { return static_cast<SHORT>(setUserResize(h, col, value, true)); }
PLT_API SHORT SSSETUSERRESIZEROW(HWND h, SHORT row, SHORT value) { return static_cast<SHORT>(setUserResize(h, row, value, false)); }
PLT_API SHORT SSGETUSERRESIZECOL(HWND h, SHORT col) { return static_cast<SHORT>(getUserResize(h, col, true)); }
PLT_API SHORT SSGETUSERRESIZEROW(HWND h, SHORT row) { return static_cast<SHORT>(getUserResize(h, row, false)); }

PLT_API BOOL SSSHOWCOL(HWND h, SHORT col, BOOL show) {
  // Hiding sets the width to 0.0 and the resize setting to 2; showing sets -1.0 and 1. A width
  // chosen before hiding is not remembered. The results of both calls are ignored, so TRUE comes
  // back even for a handle without a sheet.
  SSSETCOLWIDTH(h, col, show ? -1.0 : 0.0);
  SSSETUSERRESIZECOL(h, col, show ? 1 : 2);
  return TRUE;
}

PLT_API BOOL SSSHOWROW(HWND h, SHORT row, BOOL show) {
  SSSETROWHEIGHT(h, row, show ? -1.0 : 0.0);
  SSSETUSERRESIZEROW(h, row, show ? 1 : 2);
  return TRUE;
}

PLT_API BOOL SSGETVISIBLE(HWND h, SHORT col, SHORT row, SHORT mode) {
  SHEET_OR(FALSE);
  // With both numbers -1 the question is about the window itself. With just one of them -1, that
  // direction counts as shown and the other decides.
  if (col == -1 && row == -1) return s->display().windowVisible();
  int c = col == -1 ? -1 : normalizeCol(*s, col), r = row == -1 ? -1 : normalizeRow(*s, row);
  bool colShown = c == -1 || SHEETISCOLVISIBLE(*s, c, mode);
  bool rowShown = r == -1 || SHEETISROWVISIBLE(*s, r, mode);
  return colShown && rowShown;
}

PLT_API BOOL SSGETDATACNT(HWND h, SHORT* cols, SHORT* rows) {
  SHEET_OR(FALSE);
  // One is taken off the stored count, so dataCols 6 is reported as 5. The lower bound keeps a
  // count of 0 from becoming -1.
  if (cols != nullptr) *cols = static_cast<SHORT>(std::max(0, s->dataCols - 1));
  if (rows != nullptr) *rows = static_cast<SHORT>(std::max(0, s->dataRows - 1));
  return TRUE;
}

PLT_API double SSLOGUNITSTOCOLWIDTH(HWND h, SHORT pixels) {
  SHEET_OR(0.0);
  return PXTOCOLUNITS(*s, pixels);
}

PLT_API SHORT SSCOLWIDTHTOLOGUNITS(HWND h, double width) {
  SHEET_OR(0);
  return static_cast<SHORT>(COLUNITSTOPX(*s, width));
}

PLT_API double SSLOGUNITSTOROWHEIGHT(HWND h, SHORT row, SHORT pixels) {
  SHEET_OR(0.0);
  return PXTOROWUNITS(*s, normalizeRow(*s, row), pixels);
}

PLT_API SHORT SSROWHEIGHTTOLOGUNITS(HWND h, SHORT row, double height) {
  SHEET_OR(0);
  return static_cast<SHORT>(ROWUNITSTOPX(*s, normalizeRow(*s, row), height));
}

PLT_API BOOL SSVSCROLLSETSPECIAL(HWND h, BOOL on, SHORT flags) {
  SHEET_OR(FALSE);
  BOOL previous = s->vScrollSpecial;
  s->vScrollSpecial = on ? 1 : 0;
  // The flags are stored even when the special mode is being switched off, and SSVSCROLLGETSPECIAL
  // goes on returning them.
  s->vScrollSpecialFlags = static_cast<uint16_t>(flags);
  s->display().layout();
  return previous;
}

PLT_API BOOL SSVSCROLLGETSPECIAL(HWND h, SHORT* flags) {
  SHEET_OR(FALSE);
  if (flags != nullptr) *flags = static_cast<SHORT>(s->vScrollSpecialFlags);
  return s->vScrollSpecial;
}

PLT_API SHORT SSVSETMAX(HWND h, SHORT max) {
  SHEET_OR(0);
  SHORT previous = s->vMax;
  s->vMax = max;
  // Outside virtual mode the maximum is just remembered; switching option 28 on applies it later.
  // A value of -1 lifts the limit.
  if (s->virtualMode) setMaxRows(*s, max == -1 ? kNoLimit : max);
  return previous;
}

PLT_API SHORT SSVGETMAX(HWND h) {
  SHEET_OR(0);
  return s->vMax;
}

PLT_API void SSVSETBUFFERSIZE(HWND h, SHORT size, SHORT overlap) {
  SHEET_OR();
  // Both numbers are stored without a check, and nothing is recalculated here.
  s->vBufferSize = size;
  s->vBufferOverlap = overlap;
}

PLT_API void SSVGETBUFFERSIZE(HWND h, SHORT* size, SHORT* overlap) {
  SHEET_OR();
  if (size != nullptr) *size = s->vBufferSize;
  if (overlap != nullptr) *overlap = s->vBufferOverlap;
}

PLT_API LONG SSVSETSTYLE(HWND h, LONG style) {
  SHEET_OR(0);
  return static_cast<LONG>(swapField(s->vStyle, static_cast<DWORD>(style)));
}

PLT_API LONG SSVGETSTYLE(HWND h) {
  SHEET_OR(0);
  return static_cast<LONG>(s->vStyle);
}

PLT_API SHORT SSVGETPHYSBUFFERTOP(HWND h) {
  SHEET_OR(0);
  // This is an internal index that counts the header rows: switching on virtual mode sets it to
  // headerRows, not to 1.
  return s->vPhysTop;
}

PLT_API SHORT SSVGETPHYSBUFFERSIZE(HWND h) {
  SHEET_OR(0);
  return s->vPhysSize;
}

// The simple fields: each setter returns the previous value.
#define SHEET_FIELD(SETTER, GETTER, TYPE, FIELD, AFTER_CHANGE) \
  PLT_API TYPE SETTER(HWND h, TYPE value) {                      \
    SHEET_OR(0);                                                 \
    TYPE previous = static_cast<TYPE>(s->FIELD);                 \
    s->FIELD = static_cast<decltype(s->FIELD)>(value);           \
    if (previous != value) { AFTER_CHANGE; }                     \
    return previous;                                             \
  }                                                              \
  PLT_API TYPE GETTER(HWND h) {                                  \
    SHEET_OR(0);                                                 \
    return static_cast<TYPE>(s->FIELD);                          \
  }

// An empty last argument means a change needs no repaint. SSSETUSERRESIZE and SSSETGRIDTYPE
// replace the whole word whose two lowest bits options 5 and 9 test and switch, so either route
// changes what the other reads.
SHEET_FIELD(SSSETBUTTONDRAWMODE, SSGETBUTTONDRAWMODE, SHORT, buttonDrawMode, )
SHEET_FIELD(SSSETEDITENTERACTION, SSGETEDITENTERACTION, SHORT, editEnterAction, )
SHEET_FIELD(SSSETUNITTYPE, SSGETUNITTYPE, SHORT, unitType, )
SHEET_FIELD(SSSETOWNER, SSGETOWNER, HWND, owner, )
SHEET_FIELD(SSSETUSERRESIZE, SSGETUSERRESIZE, SHORT, userResize, )
SHEET_FIELD(SSSETGRIDTYPE, SSGETGRIDTYPE, SHORT, gridType, s->display().invalidateAll())
SHEET_FIELD(SSSETGRIDCOLOR, SSGETGRIDCOLOR, COLORREF, gridColor, s->display().invalidateAll())
SHEET_FIELD(SSSETCOLHEADERDISPLAY, SSGETCOLHEADERDISPLAY, SHORT, colHeaderDisplay, s->display().invalidateRow(0))
SHEET_FIELD(SSSETROWHEADERDISPLAY, SSGETROWHEADERDISPLAY, SHORT, rowHeaderDisplay, s->display().invalidateCol(0))

PLT_API FARPROC SSSETCALLBACK(HWND h, FARPROC proc) {
  SHEET_OR(nullptr);
  return swapField(s->callback, proc);
}

PLT_API FARPROC SSGETCALLBACK(HWND h) {
  SHEET_OR(nullptr);
  return s->callback;
}

PLT_API void SSSETAUTOSIZEVISIBLE(HWND h, SHORT cols, SHORT rows) {
  SHEET_OR();
  s->autoSizeVisibleCols = cols;
  s->autoSizeVisibleRows = rows;
  // The counts matter to the layout just while auto size is on. Otherwise they wait until option
  // 14 is switched on, which lays the sheet out itself.
  if (s->autoSize) s->display().layout();
}

PLT_API void SSGETAUTOSIZEVISIBLE(HWND h, SHORT* cols, SHORT* rows) {
  SHEET_OR();
  if (cols != nullptr) *cols = s->autoSizeVisibleCols;
  if (rows != nullptr) *rows = s->autoSizeVisibleRows;
}

PLT_API void SSSETSTARTINGNUMBERS(HWND h, SHORT col, SHORT row) {
  SHEET_OR();
  // The new number is stored in any case, but the header is repainted just when it differs. Column
  // numbers belong to row 0 and row numbers to column 0.
  if (swapField(s->startColNumber, col) != col) s->display().invalidateRow(0);
  if (swapField(s->startRowNumber, row) != row) s->display().invalidateCol(0);
}

PLT_API void SSGETSTARTINGNUMBERS(HWND h, SHORT* col, SHORT* row) {
  SHEET_OR();
  if (col != nullptr) *col = s->startColNumber;
  if (row != nullptr) *row = s->startRowNumber;
}

PLT_API LONG SSGETTOPLEFTCELL(HWND h) {
  SHEET_OR(0);
  // The column is in the low word and the row in the high word. Both are internal indexes with the
  // headers counted, unlike the numbers SSGETACTIVECELL gives.
  return MAKELONG(s->leftCol, s->topRow);
}

PLT_API LONG SSGETBOTTOMRIGHTCELL(HWND h) {
  SHEET_OR(0);
  return MAKELONG(s->rightCol, s->bottomRow);
}

PLT_API void SSGETTOPLEFTPREV(HWND h, SHORT* col, SHORT* row) {
  SHEET_OR();
  if (col != nullptr) *col = s->prevLeftCol;
  if (row != nullptr) *row = s->prevTopRow;
}

PLT_API void SSGETCELLSENDINGMSG(HWND h, SHORT* col, SHORT* row) {
  SHEET_OR();
  if (col != nullptr) *col = s->sendingCol;
  if (row != nullptr) *row = s->sendingRow;
}

PLT_API BOOL SSSETDEFFLOATFORMAT(HWND h, const char* format) {
  SHEET_OR(FALSE);
  // Exactly three characters are copied and no terminator is looked for, so the caller's string
  // must have at least three readable bytes. Null leaves the format unchanged.
  if (format != nullptr) std::copy(format, format + 3, s->defaultFloatFormat);
  return TRUE;
}

PLT_API BOOL SSGETDEFFLOATFORMAT(HWND h, char* format) {
  SHEET_OR(FALSE);
  // The caller's buffer needs room for three characters; no terminator is added after them.
  if (format != nullptr) std::copy(s->defaultFloatFormat, s->defaultFloatFormat + 3, format);
  return TRUE;
}
