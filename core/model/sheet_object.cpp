// The spreadsheet object's operations on its sheet window (see sheet_object.h).
#include "model/sheet_object.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "model/task_state.h"
#include "pltdll/sheet_exports.h"
#include "pltdll/sheet_window_exports.h"

namespace {

using plt::kSheetMaxColumns;

constexpr SHORT kHeader = -32767;
constexpr SHORT kRedrawOption = 8;
constexpr char kRowMark = '\x03';
// These two are not ordinary RGB values. setColour turns the first into the second, which stands
// for a colour to be left as it is.
constexpr COLORREF kSystemDefault = 0xFF000000, kUnchanged = 0xFFFFFFFF;
constexpr COLORREF kMarkedBack = 0x00C0C0C0, kMarkedText = 0x00800000;
constexpr size_t kContentsStep = 500;

// Row and column numbers of this interface into the sheet's: 0 names the header.
SHORT sheetCoord(int n) { return static_cast<SHORT>(n == 0 ? kHeader : n); }

// Gets the length first and then the text, with one byte more for the NUL; the result is cut at
// the first NUL. An empty cell, or a length below 0, gives an empty string without fetching.
std::string cellText(HWND sheet, SHORT column, SHORT row) {
  int length = SSGETDATALEN(sheet, column, row);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SSGETDATA(sheet, column, row, text.data());
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The text of a caller's block, read no further than the block (or its NUL).
std::string blockText(HGLOBAL handle) {
  platform::LockedBlock<const char> p(handle);
  if (!p) return {};
  return std::string(p.get(), strnlen(p.get(), GlobalSize(handle)));
}

// The selection as a range of the sheet: -1 in both columns for whole rows, in both rows for
// whole columns. False when no block is selected.
struct Range {
  SHORT col1, row1, col2, row2;
};
bool selectedRange(HWND sheet, Range* range) {
  POINT first{}, last{};
  if (!SSGETSELECTBLOCK(sheet, &first, &last)) return false;
  // The last corner alone decides, and -1 is then written to both corners, so callers need to test
  // only the first. A block from column 1, row 3 to column -1, row 5 becomes columns -1 to -1,
  // rows 3 to 5.
  bool wholeRows = last.x == -1, wholeCols = last.y == -1;
  *range = Range{static_cast<SHORT>(wholeRows ? -1 : first.x), static_cast<SHORT>(wholeCols ? -1 : first.y),
                 static_cast<SHORT>(wholeRows ? -1 : last.x), static_cast<SHORT>(wholeCols ? -1 : last.y)};
  return true;
}

// A fill in progress: the cells are read from the text and stored one by one.
struct Fill {
  HWND sheet;
  SHORT row, col;
  // Stores one cell at the current position without moving on; the callers advance col and row. A
  // leading row mark in any cell colours its whole row and is removed before the text is stored.
  void store(std::string cell) {
    if (!cell.empty() && cell[0] == kRowMark) {
      cell.erase(0, 1);
      SSSETCOLORRANGE(sheet, -1, row, -1, row, kMarkedBack, kMarkedText);
    }
    SSSETDATA(sheet, col, row, cell.c_str());
  }
  void clearRest(SHORT lastColumn) {
    // At or past the last column there is nothing to clear, and the range would run backwards.
    if (col < lastColumn) SSCLEARDATARANGE(sheet, static_cast<SHORT>(col + 1), row, lastColumn, row);
  }
};

// The whole sheet from (1, 1): the task's field separator counts as TAB; the sheet grows to the
// rows given and ends with as many rows as were filled. A last row without CR is taken whole.
void fillSheet(HWND sheet, const std::string& text) {
  char separator = plt::task().fieldSeparator;
  // The column count is read once; it is the right edge up to which short rows are cleared.
  SHORT maxCols = SSGETMAXCOLS(sheet);
  SSSETACTIVECELL(sheet, 1, 1);
  Fill fill{sheet, 1, 1};
  std::string cell;
  // Tells whether anything followed the last CR: "a", CR, LF fills one row, while "a", CR, LF, "b"
  // still has a second one to close after the loop.
  bool rowOpen = false;
  auto endRow = [&] {
    // Makes room for the next row as well, because cells ended by a TAB are stored before their
    // row is closed. Closing row 3 of a 3-row sheet raises the maximum to 4; the surplus row is
    // cut off at the end.
    if (fill.row >= SSGETMAXROWS(sheet)) SSSETMAXROWS(sheet, static_cast<SHORT>(fill.row + 1));
    fill.store(cell);
    fill.clearRest(maxCols);
    cell.clear();
    ++fill.row;
    fill.col = 1;
    rowOpen = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A separator of 0 means that none is set, so a NUL is not taken for one.
    if (c == '\t' || (separator != 0 && c == separator)) {
      fill.store(cell);
      cell.clear();
      ++fill.col;
      rowOpen = true;
    } else if (c == '\r') {
      endRow();
      // The LF of a CR LF pair is skipped. An LF without a CR before it stays in the cell's text.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cell += c;
      rowOpen = true;
    }
  }
  if (rowOpen) endRow();
  // The row is still 1 only when no row was closed, as with an empty text. The sheet keeps at
  // least one row, so that row is emptied instead.
  if (fill.row == 1) SSCLEARDATARANGE(sheet, -1, 1, -1, 1);
  // fill.row is the next row to fill: after three rows it is 4, and the sheet ends with 3.
  SSSETMAXROWS(sheet, static_cast<SHORT>(std::max(fill.row - 1, 1)));
}

// The selected block only: cells past its right edge are dropped, the rest of a short row and
// the rows the text does not reach are cleared; the block's size never changes.
void fillBlock(HWND sheet, const std::string& text, const Range& block) {
  // A -1 marks a whole row or column selection and is replaced by the sheet's real limits, so that
  // the loop below can count with plain numbers.
  SHORT col1 = block.col1 == -1 ? 1 : block.col1, row1 = block.row1 == -1 ? 1 : block.row1;
  SHORT col2 = block.col2 == -1 ? SSGETMAXCOLS(sheet) : block.col2;
  SHORT row2 = block.row2 == -1 ? SSGETMAXROWS(sheet) : block.row2;
  Fill fill{sheet, row1, col1};
  std::string cell;
  size_t i = 0;
  // Text beyond the block's last row is not read at all.
  for (; i < text.size() && fill.row <= row2; ++i) {
    char c = text[i];
    // Only TAB divides cells here; the task's field separator is honoured by fillSheet alone.
    if (c == '\t') {
      if (fill.col <= col2) fill.store(cell);
      cell.clear();
      // The column goes on counting past the right edge, which is how surplus cells are recognised
      // and dropped until the next CR.
      ++fill.col;
    } else if (c == '\r') {
      // Once the column is past the edge, every cell of this row has been stored, so there is
      // neither a cell to store nor a rest to clear.
      if (fill.col <= col2) {
        fill.store(cell);
        fill.clearRest(col2);
      }
      cell.clear();
      ++fill.row;
      fill.col = col1;
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cell += c;
    }
  }
  // After a final CR the cell is empty and the column is back at col1, so no further row is
  // written here.
  if (fill.row <= row2 && fill.col <= col2 && (!cell.empty() || fill.col > col1)) {
    fill.store(cell);
    fill.clearRest(col2);
    ++fill.row;
  }
  // An empty text leaves fill.row at row1, so the whole block is cleared.
  if (fill.row <= row2) SSCLEARDATARANGE(sheet, col1, fill.row, col2, row2);
}

// Copies the colours of each cell of a row (column) from its neighbour.
void copyColours(HWND sheet, bool row, SHORT at, SHORT from, SHORT count) {
  for (SHORT i = 1; i <= count; ++i) {
    COLORREF back = kUnchanged, fore = kUnchanged;
    SSGETCOLOR(sheet, row ? i : from, row ? from : i, &back, &fore);
    SSSETCOLOR(sheet, row ? i : at, row ? at : i, back, fore);
  }
}

// Colours the selected block or, without one, the active cell. The other of the two colours is
// passed as kUnchanged, so setting the background keeps the text colour and the reverse.
COLORREF setColour(HWND sheet, COLORREF colour, bool background) {
  if (colour == kSystemDefault) colour = kUnchanged;
  COLORREF back = background ? colour : kUnchanged, fore = background ? kUnchanged : colour;
  Range block{};
  SHORT col = 0, row = 0;
  bool active = SSGETACTIVECELL(sheet, &col, &row) != 0;
  if (selectedRange(sheet, &block)) SSSETCOLORRANGE(sheet, block.col1, block.row1, block.col2, block.row2, back, fore);
  else if (active) SSSETCOLOR(sheet, col, row, back, fore);
  // The result describes the active cell. Without one it is kUnchanged, even when a selected block
  // has just been coloured.
  if (!active) return kUnchanged;
  // Read after the change, so the caller gets the colour the cell has now and not the previous
  // one.
  SSGETCOLOR(sheet, col, row, &back, &fore);
  return background ? back : fore;
}

// An empty cell never matches, not even a search for an empty text. Case is ignored.
bool sameText(const std::string& a, LPCSTR b) { return !a.empty() && lstrcmpi(a.c_str(), b) == 0; }

}  // namespace

BOOL XTABLEGETACTIVE(HWND sheet, int16_t* row, int16_t* column) {
  SHORT c = 0, r = 0;
  // The sheet's calls take the column before the row, while this interface puts the row first; the
  // wrappers here exchange the two.
  BOOL result = SSGETACTIVECELL(sheet, &c, &r);
  *row = r;
  *column = c;
  return result;
}

BOOL XTABLESETACTIVE(HWND sheet, int16_t row, int16_t column) { return SSSETACTIVECELL(sheet, column, row); }

int XTABLEGETDATA(HWND sheet, int16_t row, int16_t column, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::string text = cellText(sheet, sheetCoord(column), sheetCoord(row));
  // One byte is kept for the NUL: "ABCDEFG" in a buffer of 5 gives "ABCD" and the result 4.
  size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

BOOL XTABLESETDATA(HWND sheet, int16_t row, int16_t column, LPCSTR text) {
  // The sheet grows to hold the cell before it is stored. Row or column 0, the header, never
  // exceeds the limits and so never makes it grow.
  if (row > SSGETMAXROWS(sheet)) SSSETMAXROWS(sheet, row);
  if (column > SSGETMAXCOLS(sheet)) SSSETMAXCOLS(sheet, column);
  return SSSETDATA(sheet, sheetCoord(column), sheetCoord(row), text != nullptr ? text : "");
}

BOOL XTABLEGETSIZE(HWND sheet, int16_t* rows, int16_t* columns) {
  *rows = SSGETMAXROWS(sheet);
  *columns = SSGETMAXCOLS(sheet);
  return TRUE;
}

int XTABLESETCONTENTS(HWND sheet, HGLOBAL text) {
  // No text at all clears every cell, leaves the size alone and returns 0; an empty text goes
  // through the fill below and returns 1.
  if (text == 0) {
    SSCLEARDATARANGE(sheet, -1, -1, -1, -1);
    return 0;
  }
  std::string contents = blockText(text);
  Range block{};
  bool selected = selectedRange(sheet, &block);
  // A selection of the whole sheet is treated like none, so the row count follows the text. Whole
  // rows or whole columns alone have just one -1 and keep the size.
  bool wholeSheet = !selected || (block.col1 == -1 && block.row1 == -1);
  BOOL redraw = SSGETBOOL(sheet, kRedrawOption);
  // Redrawing is switched off so that the sheet is not repainted for each stored cell.
  if (redraw) SSSETBOOL(sheet, kRedrawOption, FALSE);
  if (wholeSheet) fillSheet(sheet, contents);
  else fillBlock(sheet, contents, block);
  // Redrawing is on after every fill, whatever its state was before the call.
  SSSETBOOL(sheet, kRedrawOption, TRUE);
  return 1;
}

HGLOBAL XTABLEGETCONTENTS(HWND sheet) {
  SHORT rows = SSGETMAXROWS(sheet), cols = SSGETMAXCOLS(sheet);
  std::string text;
  text.reserve(kContentsStep);
  for (SHORT r = 1; r <= rows; ++r) {
    for (SHORT c = 1; c <= cols; ++c) {
      // Each row carries one TAB fewer than it has columns, and ends in CR LF, which is the form
      // fillSheet reads back.
      if (c > 1) text += '\t';
      text += cellText(sheet, c, r);
    }
    text += "\r\n";
  }
  // The extra zeroed bytes end the text with a NUL: 1200 characters get a block of at least 1700
  // bytes. Readers must stop at the NUL and not take the block's size for the text's length.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, text.size() + kContentsStep);
  // If the allocation failed, the lock is empty, nothing is copied and the caller gets 0.
  if (platform::LockedBlock<char> p(block); p) std::memcpy(p.get(), text.data(), text.size());
  return block;
}

HGLOBAL XTABLESAVEBUFFER(HWND sheet) {
  LONG length = 0;
  // The length reported by the sheet is not passed on; XTABLELOADBUFFER takes the size of the
  // block instead.
  return SSSAVETOBUFFER(sheet, &length, FALSE);
}

BOOL XTABLELOADBUFFER(HWND sheet, HGLOBAL buffer) {
  return SSLOADFROMBUFFER(sheet, buffer, buffer != 0 ? static_cast<LONG>(GlobalSize(buffer)) : 0);
}

void XTABLESETBOOL(HWND sheet, BOOL on) { SSSETBOOL(sheet, kRedrawOption, on); }

int XTABLESETTITLES(HWND sheet, HGLOBAL text) {
  if (text == 0) return 0;
  Range block{};
  // With only part of the sheet selected the titles stay as they are, yet the result is 1 as after
  // a change.
  if (selectedRange(sheet, &block) && !(block.col1 == -1 && block.row1 == -1)) return 1;
  SSSETACTIVECELL(sheet, 1, 1);
  std::string titles = blockText(text);
  std::vector<std::string> fields;
  // The <= lets a TAB at the very end yield one more, empty field: "A" and a TAB give "A" and "".
  for (size_t at = 0; at <= titles.size();) {
    size_t end = titles.find_first_of("\t\r\n", at);
    if (end == std::string::npos) end = titles.size();
    fields.push_back(titles.substr(at, std::min<size_t>(end - at, 255)));
    // Only the first line holds titles, so anything but a TAB ends the list. Each title is cut to
    // 255 characters.
    if (end >= titles.size() || titles[end] != '\t') break;
    at = end + 1;
  }
  for (SHORT col = 1; col < kSheetMaxColumns; ++col) {
    // The first missing or empty title ends the table, and the columns from there on are cut off:
    // "A", "", "C" leaves one column. At least one column stays, even when the first title is
    // empty.
    if (static_cast<size_t>(col) > fields.size() || fields[col - 1].empty()) {
      SHORT keep = std::max<SHORT>(static_cast<SHORT>(col - 1), 1);
      if (SSGETMAXCOLS(sheet) > keep) SSSETMAXCOLS(sheet, keep);
      break;
    }
    std::string& field = fields[col - 1];
    if (col > SSGETMAXCOLS(sheet)) SSSETMAXCOLS(sheet, col);
    // The width is taken before the trailing blanks go, so a caller can widen a column by padding:
    // "Name" with four blanks gives width 8 and the title "Name".
    SSSETCOLWIDTH(sheet, col, static_cast<double>(field.size()));
    // For a title of blanks only, the search finds nothing and npos + 1 is 0, so all of it is
    // erased.
    field.erase(field.find_last_not_of(' ') + 1);
    SSSETDATA(sheet, col, kHeader, field.c_str());
  }
  return 1;
}

BOOL XTABLESELECTBLOCKW(HWND sheet, int16_t upperRow, int16_t upperColumn, int16_t lowerRow, int16_t lowerColumn) {
  // In these points x is the column and y the row.
  POINT first{upperColumn, upperRow}, last{lowerColumn, lowerRow};
  return SSSETSELECTBLOCK(sheet, &first, &last);
}

BOOL XTABLEGETSELECT(HWND sheet, int16_t* upperRow, int16_t* upperColumn, int16_t* lowerRow, int16_t* lowerColumn) {
  *upperRow = *upperColumn = *lowerRow = *lowerColumn = 0;
  Range block{};
  // Without a selection all four results stay 0, which differs from the -1 given for whole rows or
  // columns.
  if (!selectedRange(sheet, &block)) return FALSE;
  *upperRow = block.row1;
  *upperColumn = block.col1;
  *lowerRow = block.row2;
  *lowerColumn = block.col2;
  return TRUE;
}

BOOL XTABLEINSROW(HWND sheet, int16_t row) {
  // The sheet gets its extra row first, so that the insertion has room to move the last row down.
  SSSETMAXROWS(sheet, static_cast<SHORT>(SSGETMAXROWS(sheet) + 1));
  BOOL result = SSINSROW(sheet, row);
  // The row that stood at `row` is now one below, and the new row takes its colours: inserting at
  // 3 copies from 4.
  copyColours(sheet, true, row, static_cast<SHORT>(row + 1), SSGETMAXCOLS(sheet));
  return result;
}

BOOL XTABLEDELROW(HWND sheet, int16_t row) {
  SHORT rows = SSGETMAXROWS(sheet);
  // The sheet keeps at least one row.
  if (rows < 2) return FALSE;
  // Deleted while it is still inside the sheet, so that the last row goes too.
  BOOL result = SSDELROW(sheet, row);
  SSSETMAXROWS(sheet, static_cast<SHORT>(rows - 1));
  return result;
}

BOOL XTABLEINSCOL(HWND sheet, int16_t column) {
  SHORT cols = SSGETMAXCOLS(sheet);
  // At the column limit nothing is changed. Below it, the steps are those of XTABLEINSROW: grow,
  // insert, then copy the colours from the column that moved right.
  if (cols >= kSheetMaxColumns) return FALSE;
  SSSETMAXCOLS(sheet, static_cast<SHORT>(cols + 1));
  BOOL result = SSINSCOL(sheet, column);
  copyColours(sheet, false, column, static_cast<SHORT>(column + 1), SSGETMAXROWS(sheet));
  return result;
}

BOOL XTABLEDELCOL(HWND sheet, int16_t column) {
  SHORT cols = SSGETMAXCOLS(sheet);
  if (cols < 2) return FALSE;
  // The column is deleted before the count is lowered, so that the last column can be deleted as
  // well.
  BOOL result = SSDELCOL(sheet, column);
  SSSETMAXCOLS(sheet, static_cast<SHORT>(cols - 1));
  return result;
}

int XTABLESETCOLWIDTH(HWND sheet, int16_t column, int pixels) {
  // The old width is read before it is overwritten, since it is the result; column 0 addresses the
  // header here too.
  int previous = XTABLEGETCOLWIDTH(sheet, column);
  SSSETCOLWIDTHINPIXELS(sheet, sheetCoord(column), static_cast<SHORT>(pixels));
  return previous;
}

int XTABLEGETCOLWIDTH(HWND sheet, int16_t column) {
  SHORT pixels = 0;
  SSGETCOLWIDTHINPIXELS(sheet, sheetCoord(column), &pixels);
  return pixels;
}

int XTABLESETROWHEIGHT(HWND sheet, int16_t row, int pixels) {
  int previous = XTABLEGETROWHEIGHT(sheet, row);
  SSSETROWHEIGHTINPIXELS(sheet, sheetCoord(row), static_cast<SHORT>(pixels));
  return previous;
}

int XTABLEGETROWHEIGHT(HWND sheet, int16_t row) {
  SHORT pixels = 0;
  SSGETROWHEIGHTINPIXELS(sheet, sheetCoord(row), &pixels);
  return pixels;
}

int XTABLESCANROW(HWND sheet, int16_t row, int16_t firstColumn, LPCSTR text) {
  SHORT rows = SSGETMAXROWS(sheet), cols = SSGETMAXCOLS(sheet);
  // Row 0 is allowed and searches the header row. Columns start at 1, so a result of 0 can only
  // mean that nothing was found or an argument was out of range.
  if (text == nullptr || row < 0 || firstColumn <= 0 || row > rows || firstColumn > cols) return 0;
  for (SHORT c = firstColumn; c <= cols; ++c)
    if (sameText(cellText(sheet, c, sheetCoord(row)), text)) return c;
  return 0;
}

int XTABLESCANCOL(HWND sheet, int16_t firstRow, int16_t column, LPCSTR text) {
  SHORT rows = SSGETMAXROWS(sheet), cols = SSGETMAXCOLS(sheet);
  // The search may begin at row 0, the header, but the column must be a real one.
  if (text == nullptr || firstRow < 0 || column <= 0 || firstRow > rows || column > cols) return 0;
  for (SHORT r = firstRow; r <= rows; ++r)
    if (sameText(cellText(sheet, column, sheetCoord(r)), text)) return r;
  return 0;
}

COLORREF XTABLESETBKCOLOR(HWND sheet, COLORREF colour) { return setColour(sheet, colour, true); }
COLORREF XTABLESETTEXTCOLOR(HWND sheet, COLORREF colour) { return setColour(sheet, colour, false); }

BOOL XTABLESETFONT(HWND sheet, HFONT font) {
  Range block{};
  // A selected block takes precedence, and -1 in its columns or rows extends the font to whole
  // rows or columns. Otherwise only the active cell gets it.
  if (selectedRange(sheet, &block)) return SSSETFONTRANGE(sheet, block.col1, block.row1, block.col2, block.row2, font, FALSE);
  SHORT col = 0, row = 0;
  if (!SSGETACTIVECELL(sheet, &col, &row)) return FALSE;
  return SSSETFONT(sheet, col, row, font, FALSE);
}

BOOL XTABLECELLFROMPOINT(HWND sheet, int x, int y, int16_t* row, int16_t* column) {
  SHORT c = 0, r = 0;
  *row = *column = 0;
  BOOL result = SSGETCELLFROMPIXEL(sheet, &c, &r, static_cast<SHORT>(x), static_cast<SHORT>(y));
  // The sheet's header number is negative and becomes 0, the header of this interface. When no
  // cell is hit, both results stay 0 and only the return value tells the difference.
  if (result) {
    *row = std::max<SHORT>(r, 0);
    *column = std::max<SHORT>(c, 0);
  }
  return result;
}

int XTABLEDRAW(HDC, HGLOBAL, int, const RECT&) { return 0; }
