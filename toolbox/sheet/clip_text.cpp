// Clearing data, clip text (cells separated by TAB, rows ended by CR LF) in and out, and the
// clipboard.
#include <algorithm>
#include <cstring>
#include <string>

#include "attributes.h"
#include "cell_data.h"
#include "cell_types.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/sheet_exports.h"
#include "sheet_window.h"
#include "user.h"
#include "user/clipboard.h"

namespace sheet {

namespace {

// Keeps the -1 marker for whole rows or columns, which the conversion to internal coordinates
// would otherwise replace.
int internalOr(int n, int converted) { return n == -1 ? -1 : converted; }

// The extent shrinks when the cleared block reached its last data column (row) over all rows
// (columns); in row mode an active row past the new extent comes back to its end.
void shrinkExtent(Sheet& sheet, int col1, int row1, int col2, int row2) {
  // With 1 header column and 10 data columns, clearing columns 6 to 9 over all rows leaves
  // dataCols at 6. The extent does not drop below the headers.
  if (row1 <= sheet.headerRows && row2 >= sheet.dataRows - 1 && col2 >= sheet.dataCols - 1)
    sheet.dataCols = static_cast<int16_t>(std::max<int>(sheet.headerCols, col1));
  // Reads dataCols after the step above may have lowered it, so clearing all the data brings both
  // extents back to the headers.
  if (col1 <= sheet.headerCols && col2 >= sheet.dataCols - 1 && row2 >= sheet.dataRows - 1)
    sheet.dataRows = static_cast<int16_t>(std::max<int>(sheet.headerRows, row1));
  if (sheet.operationMode == 2 && sheet.activeRow > sheet.dataRows) sheet.activeRow = sheet.dataRows;
}

}  // namespace

// Empties the stored data of the block; skipLocked keeps locked cells.
bool SHEETCLEARDATA(Sheet& sheet, int col1, int row1, int col2, int row2, bool skipLocked) {
  // A pair of -1 covers the data columns only and leaves the header columns alone; the rows below
  // work the same way.
  if (col1 == -1 && col2 == -1) {
    col1 = sheet.headerCols;
    col2 = sheet.dataCols - 1;
  } else {
    col1 = internalOr(col1, normalizeCol(sheet, col1));
    col2 = internalOr(col2, normalizeCol(sheet, col2));
  }
  if (row1 == -1 && row2 == -1) {
    row1 = sheet.headerRows;
    row2 = sheet.dataRows - 1;
  } else {
    row1 = internalOr(row1, normalizeRow(sheet, row1));
    row2 = internalOr(row2, normalizeRow(sheet, row2));
  }
  // Row mode ends the cell edit first; the row edit ends once the data is cleared.
  bool rowMode = sheet.operationMode == 2;
  // Taken before the edit ends and the extent shrinks, as both may change the active row, while
  // endRowEditAfterClear needs the row that was being edited.
  int editedRow = sheet.activeRow, left = sheet.leftCol, top = sheet.topRow;
  if (rowMode) {
    sheet.display().leaveEdit(true);
    SHEETDRAWACTIVECELL(sheet, false);
  }
  // An empty block, such as a sheet with headers but no data, counts as success without storing.
  // The null text is what empties the cells.
  bool stored = col2 < col1 || row2 < row1 || storeRange(sheet, col1, row1, col2, row2, nullptr, kDisplayText, skipLocked);
  // The extent shrinks only after a successful store; after a failure there may still be data in
  // the block.
  if (stored && col2 >= col1 && row2 >= row1) shrinkExtent(sheet, col1, row1, col2, row2);
  endRowEditAfterClear(sheet, editedRow, left, top);
  return stored;
}

// The clip text of a block (external coordinates); false when the block holds no cell.
bool clipOut(Sheet& sheet, int col1, int row1, int col2, int row2, bool values, std::string* out) {
  // A -1 as first column or row starts at 0, so header cells are included, and it makes the
  // matching last argument irrelevant.
  int c1 = col1 == -1 ? 0 : normalizeCol(sheet, col1), r1 = row1 == -1 ? 0 : normalizeRow(sheet, row1);
  int c2 = col2 == -1 || col1 == -1 ? sheet.dataCols - 1 : normalizeCol(sheet, col2);
  int r2 = row2 == -1 || row1 == -1 ? sheet.dataRows - 1 : normalizeRow(sheet, row2);
  // Clamping to the data extent keeps unused cells beyond it out of the text.
  c2 = std::min<int>(c2, sheet.dataCols - 1);
  r2 = std::min<int>(r2, sheet.dataRows - 1);
  if (c2 < c1 || r2 < r1) return false;
  out->clear();
  std::string value;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) {
      if (values) {
        // A value that cannot be read adds nothing, but its separator still follows, so later
        // cells stay in their columns.
        if (CELLVALUETEXT(sheet, c, r, &value)) out->append(value);
      } else {
        out->append(CELLTEXT(sheet, c, r));
      }
      // The last row also ends with CR LF: a block of a, b over c, d gives "a\tb\r\nc\td\r\n".
      out->append(c < c2 ? "\t" : "\r\n");
    }
  return true;
}

// Reads clip text into the block (external coordinates, -1 for whole rows or columns).
bool clipIn(Sheet& sheet, int col1, int row1, int col2, int row2, const char* text, long length, bool values,
            bool skipLocked) {
  // Remembered because storing cells can enlarge the data extent, and the scroll bars need an
  // update only then.
  int oldCols = sheet.dataCols, oldRows = sheet.dataRows;
  // One -1 is enough to select all columns, headers included. Unlike in clipOut, the end is the
  // sheet's limit and not its data extent, since the text may bring new cells.
  if (col1 == -1 || col2 == -1) {
    col1 = 0;
    col2 = sheet.colLimit() - 1;
  } else {
    col1 = normalizeCol(sheet, col1);
    col2 = normalizeCol(sheet, col2);
  }
  if (row1 == -1 || row2 == -1) {
    row1 = 0;
    row2 = sheet.rowLimit() - 1;
  } else {
    row1 = normalizeRow(sheet, row1);
    row2 = normalizeRow(sheet, row2);
  }
  if (col2 < col1 || row2 < row1 || text == nullptr) return false;
  // Redrawing is suspended while cells are stored one by one. A failed store only ends the loop,
  // so the saved setting is restored on that path too.
  int16_t redraw = sheet.redraw;
  sheet.redraw = 0;
  bool ok = true;
  int col = col1, row = row1;
  long start = 0;
  // A cell is stored only when its TAB, CR or NUL is met, so length must count the terminator if
  // the text does not end in a separator. "a\tb" with length 3 stores only a; with length 4 it
  // stores b as well.
  for (long at = 0; at < length && row <= row2 && ok; ++at) {
    char ch = text[at];
    if (ch != '\t' && ch != '\r' && ch != '\0') continue;
    // Fields beyond the last column and fields for protected cells are dropped, but the column
    // still advances, so the following fields are not shifted.
    if (col <= col2 && !(skipLocked && isLocked(sheet, col, row))) {
      std::string piece(text + start, static_cast<size_t>(at - start));
      StoredValue value;
      // The type is looked up for each target cell. Text it refuses leaves that cell empty and
      // does not stop the reading.
      if (!TEXTTOCELLVALUE(sheet, value, CELLTYPEOF(sheet, col, row), piece.c_str(),
                           values ? kValueText : kDisplayText))
        value.clear();
      ok = SHEETSETCELLVALUEP(sheet, col, row, std::move(value));
      // An open editor on this cell would still show the old content, so it is reloaded.
      if (ok && sheet.editing && col == sheet.activeCol && row == sheet.activeRow) sheet.display().editorReload();
    }
    if (ch == '\r') {
      col = col1;
      ++row;
      // A row may end with CR alone or with CR LF. An LF without a CR before it is no separator
      // and stays part of the cell's text.
      if (at + 1 < length && text[at + 1] == '\n') ++at;
    } else {
      ++col;
    }
    start = at + 1;
  }
  sheet.display().invalidateBlock(col1, row1, col2, row2);
  setBoolOption(sheet, 8, redraw);
  if (sheet.dataCols > oldCols || sheet.dataRows > oldRows)
    sheet.display().updateScrollBars(sheet.dataCols > oldCols, sheet.dataRows > oldRows);
  return ok;
}

namespace {

// Copies the text with its terminator into a new global block that the caller then owns; 0 means
// no memory. The block is movable because SetClipboardData requires that.
HGLOBAL globalText(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
  if (block == 0) return 0;
  platform::LockedBlock<char> blockLock(block);
  char* bytes = blockLock.get();
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  return block;
}

// The row is the unit of the clipboard in single-row selection and in row mode between row edits.
bool rowCase(const Sheet& sheet) {
  return sheet.operationMode == 3 || (sheet.operationMode == 2 && !sheet.rowEditActive);
}

// The selected block as external coordinates; false without one.
bool selectedBlock(HWND h, POINT* first, POINT* last) { return SSGETSELECTBLOCK(h, first, last) != 0; }

BOOL copyToClipboard(HWND h, bool cut) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return FALSE;
  // The text and its block are complete before the clipboard is opened, so a failure up to there
  // leaves the clipboard's content as it was.
  std::string text;
  POINT first{}, last{};
  bool haveText;
  bool rows = rowCase(*s);
  if (rows) {
    // External numbers start at 1 behind the headers: with 2 header rows, internal row 4 is
    // external row 3.
    int row = s->activeRow - s->headerRows + 1;
    haveText = clipOut(*s, 1, row, s->allocCols - 1, row, false, &text);
  } else if (selectedBlock(h, &first, &last)) {
    haveText = clipOut(*s, first.x, first.y, last.x, last.y, false, &text);
  } else {
    // Without a selection the active cell is the block. Its coordinates are still needed for a
    // cut, and its text is taken without a closing separator.
    first.x = last.x = static_cast<int16_t>(s->activeCol - s->headerCols + 1);
    first.y = last.y = static_cast<int16_t>(s->activeRow - s->headerRows + 1);
    text = CELLTEXT(*s, s->activeCol, s->activeRow);
    haveText = true;
  }
  if (!haveText) return FALSE;
  HGLOBAL block = globalText(text);
  if (block == 0) return FALSE;
  if (!OpenClipboard(h)) {
    // The block is still ours when the clipboard does not open. Once SetClipboardData has taken
    // it, it belongs to the system and must not be freed.
    GlobalFree(block);
    return FALSE;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  // A cut spares locked cells, and in the row case it only copies.
  if (cut && !rows) SHEETCLEARDATA(*s, first.x, first.y, last.x, last.y, true);
  return TRUE;
}

}  // namespace

}  // namespace sheet

using namespace sheet;

// Called by the program, the clearing includes locked cells, unlike a cut by the user.
PLT_API BOOL SSCLEARDATARANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2) {
  Sheet* s = sheetOf(h);
  return s != nullptr && SHEETCLEARDATA(*s, col1, row1, col2, row2, false);
}
PLT_API BOOL SSCLEARDATA(HWND h, SHORT col, SHORT row) { return SSCLEARDATARANGE(h, col, row, col, row); }

namespace {

// The returned block belongs to the caller; 0 stands for no sheet, an empty block or no memory.
HGLOBAL clipOutExport(HWND h, int col1, int row1, int col2, int row2, bool values) {
  Sheet* s = sheetOf(h);
  std::string text;
  if (s == nullptr || !clipOut(*s, col1, row1, col2, row2, values, &text)) return 0;
  return globalText(text);
}

}  // namespace

PLT_API HGLOBAL SSCLIPOUT(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2) {
  return clipOutExport(h, col1, row1, col2, row2, false);
}
PLT_API HGLOBAL SSCLIPVALUEOUT(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2) {
  return clipOutExport(h, col1, row1, col2, row2, true);
}
PLT_API BOOL SSCLIPIN(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LPCSTR text, LONG length) {
  Sheet* s = sheetOf(h);
  return s != nullptr && clipIn(*s, col1, row1, col2, row2, text, length, false, false);
}
PLT_API BOOL SSCLIPVALUEIN(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LPCSTR text, LONG length) {
  Sheet* s = sheetOf(h);
  return s != nullptr && clipIn(*s, col1, row1, col2, row2, text, length, true, false);
}

PLT_API BOOL SSCLIPBOARDCOPY(HWND h) { return copyToClipboard(h, false); }
PLT_API BOOL SSCLIPBOARDCUT(HWND h) { return copyToClipboard(h, true); }

PLT_API BOOL SSCLIPBOARDPASTE(HWND h) {
  Sheet* s = sheetOf(h);
  // Opening the clipboard is tested last, so the earlier refusals have nothing to close.
  if (s == nullptr || rowCase(*s) || !OpenClipboard(h)) return FALSE;
  BOOL result = FALSE;
  // OEM text is good enough, because Windows converts it when CF_TEXT is requested.
  HANDLE data = IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT)
                    ? GetClipboardData(CF_TEXT) : 0;
  if (data != 0) {
    platform::LockedBlock<const char> dataLock(data);
    const char* text = dataLock.get();
    POINT first{}, last{};
    // Without a selection the paste starts at the active cell and may run to the sheet's last
    // column and row; the text's own size ends it earlier.
    if (!selectedBlock(h, &first, &last)) {
      first.x = static_cast<int16_t>(s->activeCol - s->headerCols + 1);
      first.y = static_cast<int16_t>(s->activeRow - s->headerRows + 1);
      last.x = s->maxCols;
      last.y = s->maxRows;
    }
    // One more than the text's length, so that clipIn meets the terminator and stores the last
    // cell. The next line caps it at the block's size for data without a terminator.
    long length = static_cast<long>(strnlen(text, GlobalSize(data))) + 1;
    length = std::min<long>(length, static_cast<long>(GlobalSize(data)));
    result = clipIn(*s, first.x, first.y, last.x, last.y, text, length, false, true);
  }
  CloseClipboard();
  return result;
}

// Hands out a private copy, because the clipboard's own handle must not be used after
// CloseClipboard. Empty text gives 0, just like no text at all.
PLT_API HGLOBAL CLIPBOARDTEXTCOPY(HWND h) {
  if (!OpenClipboard(h)) return 0;
  HGLOBAL copy = 0;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    platform::LockedBlock<const char> dataLock(data);
    const char* text = dataLock.get();
    std::string bytes(text, strnlen(text, GlobalSize(data)));
    dataLock.unlock();
    if (!bytes.empty()) copy = globalText(bytes);
  }
  CloseClipboard();
  return copy;
}
