// The cells of a table object (see table_cells.h).
#include "model/table_cells.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/table_contents.h"
#include "model/table_props.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

// Size in bytes, NUL included, of the buffer the searches compare in; a search text of 256 or more
// characters can therefore match no cell.
constexpr int kCompareWidth = 256;
constexpr DWORD kCellBlockStep = 256;
// Zero-filled, so the first byte is already the NUL of an empty text.
constexpr DWORD kEmptyContents = 16;
constexpr DWORD kTitlesStep = 300;
// Characters kept of one title field, which limits a column set from titles to 8 * 255 = 2040
// pixels.
constexpr size_t kTitleField = 255;

// A table object's slot for the duration of one operation: the text gets its NUL when it has no
// index yet (a text read from a file), and the handles go back into the slot when they changed.
class TableObject {
 public:
  TableObject(HGLOBAL record, int index) : record_(record), index_(index), valid_(readTableSlot(record, index, &slot_)) {
    // A slot with both text and index is taken as already terminated, so this cost falls only on
    // objects without an index.
    if (valid_ && slot_.text != 0 && slot_.index == 0) {
      HGLOBAL text = slot_.text;
      if (!terminateTableText(&text)) {
        slot_.text = 0;  // a text that cannot be read safely reads as none
      } else if (text != slot_.text) {
        // Terminating the text can replace the block, so the new handle must reach the record or
        // the slot would go on naming the old one.
        slot_.text = text;
        changed_ = true;
      }
    }
  }
  // Runs on early returns too, so handles replaced before a failed step are still written back.
  ~TableObject() {
    if (changed_) writeTableSlot(record_, index_, slot_);
  }
  // Two copies would each write the slot back, and the later one could restore handles the other
  // had replaced.
  TableObject(const TableObject&) = delete;
  TableObject& operator=(const TableObject&) = delete;

  bool valid() const { return valid_; }
  // Asking for the slot counts as changing it, even if the caller only reads; use peek() where
  // nothing is to be written back.
  TableSlot& slot() {
    changed_ = true;
    return slot_;
  }
  const TableSlot& peek() const { return slot_; }
  TableContents contents() const { return TableContents{slot_.text, slot_.index}; }
  // Call this after each step that edits a TableContents copy, because the edit may have replaced
  // the text or index handle.
  void store(const TableContents& contents) {
    slot_.text = contents.text;
    slot_.index = contents.index;
    changed_ = true;
  }
  // The line of `row` in the locked text, or nullptr when there is none.
  int32_t lineOffset(int row) const { return slot_.text != 0 ? tableLineOffset(contents(), row) : -1; }

 private:
  HGLOBAL record_;
  int index_;
  TableSlot slot_;
  // Must stay declared after slot_: members are initialised in declaration order, and the
  // initialiser of valid_ fills slot_ through readTableSlot.
  bool valid_;
  bool changed_ = false;
};

// A zero-filled shareable block of `bytes` (more than the text) holding the text; 0 when none can be had.
HGLOBAL sharedTextBlock(const std::string& text, DWORD bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, bytes);
  platform::LockedBlock<char> out(block);
  if (!out) {
    // Allocated but not lockable: the block is released here because the caller only sees 0.
    if (block != 0) GlobalFree(block);
    return 0;
  }
  std::memcpy(out.get(), text.c_str(), text.size() + 1);
  return block;
}

// Copies cell `column` of `row` (TABLEFIELDCOPY); 0 and an empty buffer when there is none.
int copyCellOf(const TableObject& table, int row, int column, char* buffer, int size, const CellReading& reading) {
  // Cleared before the first return, because the searches compare the buffer without looking at
  // the result.
  buffer[0] = '\0';
  int32_t offset = table.lineOffset(row);
  if (offset < 0) return 0;
  platform::LockedBlock<const char> text(table.peek().text);
  // Columns count from 1 here, fields from 0 in tableFieldCopy: column 1 is field 0.
  return text ? tableFieldCopy(column - 1, text.get() + offset, buffer, size, reading) : 0;
}

// True when the row's line has no characters (or there is no such line).
bool lineIsEmpty(const TableObject& table, int row) {
  int32_t offset = table.lineOffset(row);
  if (offset < 0) return true;
  platform::LockedBlock<const char> text(table.peek().text);
  // Only the first character is tested, so a line holding nothing but separators is not empty. A
  // text that cannot be locked counts as empty.
  return !text || text[offset] == '\0' || text[offset] == '\r';
}

// Cuts the text to fit: with size 10 at most 9 characters and the NUL are written, and the result
// is the cut length.
int copyOut(const std::string& text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  int length = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(size - 1)));
  std::memcpy(buffer, text.data(), static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

void refreshScrollRanges(HWND window) {
  if (window != 0) TABLESETSCROLLRANGES(window, TRUE);
}

// Sets the title of column `column`, growing the columns to it first.
int writeTitle(TableObject* table, int column, const char* text) {
  TableSlot& slot = table->slot();
  if (!growTableColumns(&slot.props, column)) return -1;
  // The view is opened after the growth, since growTableColumns takes the handle's address and may
  // replace it.
  TablePropsView view(slot.props);
  view.setColumnTitle(column, text);
  // Read back from the record, so the result is the length of the title as stored, not of the text
  // passed in.
  return static_cast<int>(view.columnTitle(column).size());
}

// Row and column counts after a cell write at (row, column) that added `addedLines`.
bool growCounts(TableSlot* slot, int row, int column, DWORD addedLines) {
  if (!growTableColumns(&slot->props, column)) return false;
  TablePropsView view(slot->props);
  // Rows skipped over count as well: with 5 rows, a write at row 8 that adds 2 lines gives max(5,
  // 8) + 2 = 10.
  int rows = std::max(view.rows(), row) + static_cast<int>(addedLines);
  view.set(table::kRows, std::min(rows, table::kMaxRows));
  return true;
}

// The row count after a row was deleted, and the current row and first row inside it.
void shrinkAfterDelete(HGLOBAL props) {
  TablePropsView view(props);
  int rows = std::max(view.rows() - 1, 0);
  view.set(table::kRows, rows);
  // Deleting the last row while it is current moves the current cell up one row; with no rows left
  // the row becomes 0, and the column is cleared below.
  if (view.currentRow() > rows) view.set(table::kCurrentRow, rows);
  if (rows == 0) {
    view.set(table::kCurrentColumn, 0);
  } else if (view.firstRow() > rows) {
    view.set(table::kFirstRow, rows);
  }
}

}  // namespace
}  // namespace plt

using namespace plt;

PLT_API void _SETTABLECONTAINS(HGLOBAL record, int16_t index, HGLOBAL text, WORD mode) {
  PLT_ENTRY_VOID();
  // Handled before a TableObject exists here, because TABLESETTITLES opens its own on the same
  // slot and two would both write it back.
  if (mode == kTableTitlesText) {
    TABLESETTITLES(record, index, text);
    return;
  }
  TableObject table(record, index);
  if (!table.valid()) {
    if (mode == kTableTakeText && text != 0) GlobalFree(text);  // it was handed over
    return;
  }
  TableSlot& slot = table.slot();
  if (mode == kTableIndexText) {
    // The text is terminated again even if it had an index, because the rebuild reads it up to its
    // NUL.
    if (slot.text != 0 && !terminateTableText(&slot.text)) return;
    TableContents contents{slot.text, slot.index};
    rebuildTableLineIndex(&contents);
    table.store(contents);
    return;
  }
  // Only this mode frees the old handles; the other modes that get this far just take them out of
  // the slot.
  if (mode == kTableFreeText) {
    if (slot.text != 0) GlobalFree(slot.text);
    if (slot.index != 0) GlobalFree(slot.index);
  }
  slot.text = slot.index = 0;
  {
    TablePropsView view(slot.props);
    // The view returns to the top left and the current cell to none, since the old positions may
    // lie outside the new contents.
    view.set(table::kFirstRow, 1);
    view.set(table::kFirstColumn, 1);
    view.set(table::kCurrentRow, 0);
    view.set(table::kCurrentColumn, 0);
    view.set(table::kRows, 0);
  }
  if (mode != kTableTakeText || text == 0) return;
  if (!terminateTableText(&text)) {
    // The text was handed over but is not in the slot yet, so it has to be freed here.
    GlobalFree(text);
    return;
  }
  DWORD lines = 0;
  slot.text = text;
  // Indexing comes after termination, and its line count becomes the row count, limited to
  // kMaxRows.
  slot.index = buildTableLineIndex(text, &lines);
  TablePropsView view(slot.props);
  view.set(table::kRows, static_cast<int>(std::min<DWORD>(lines, table::kMaxRows)));
}

int TABLEGETCELLTEXT(HWND formWindow, int index, DWORD rowColumn, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  // Both halves are signed 16-bit numbers: 0x00030005 is row 5, column 3, and a low word of 0xFFFF
  // is row -1.
  int row = static_cast<int16_t>(LOWORD(rowColumn));
  int column = static_cast<int16_t>(HIWORD(rowColumn));
  TableObject table(formOfWindow(formWindow), index);
  if (!table.valid()) return 0;
  // Tested before the column, so row 0 with column 0 goes to the titles and does not give the row
  // number "0".
  if (row == 0) {
    TablePropsView view(table.peek().props);
    return copyOut(view.columnTitle(column), buffer, size);
  }
  // The number is made from the argument without checking that the row exists: row 900 of a 5-row
  // table still reads "900".
  if (column == 0) return copyOut(std::to_string(row), buffer, size);
  if (table.peek().text == 0 || row < 0 || column < 0) return 0;
  return copyCellOf(table, row, column, buffer, size, taskCellReading());
}

BOOL TABLEGETCURCELL(HWND formWindow, int index, int* row, int* column) {
  TableObject table(formOfWindow(formWindow), index);
  TablePropsView view(table.valid() ? table.peek().props : 0);
  *row = view.currentRow();
  *column = view.currentColumn();
  return *row > 0 || *column > 0;
}

// Walks the line itself instead of using copyCellOf, so the cell's length is not limited by a
// fixed buffer.
HGLOBAL TABLECELLPTR(HWND formWindow, int index, int row, int column, BOOL crlf) {
  TableObject table(formOfWindow(formWindow), index);
  if (!table.valid() || column < 1) return 0;
  int32_t offset = table.lineOffset(row);
  if (offset < 0) return 0;
  platform::LockedBlock<const char> text(table.peek().text);
  if (!text) return 0;
  CellReading reading = taskCellReading();
  const char* p = text.get() + offset;
  bool found = true;
  // Passes column - 1 separators, two for column 3. Reaching the line's end first means the cell
  // is missing (0), while an existing empty cell still gives a block with an empty text.
  for (int i = 1; i < column && found; ++i) {
    while (*p != '\0' && *p != '\r' && !isCellSeparator(*p, reading)) ++p;
    if (*p == '\0' || *p == '\r') found = false;
    else ++p;
  }
  std::string cell;
  if (found) {
    while (*p == ' ') ++p;
    if (*p == kTableColorPrefix) {
      ++p;
      // The prefix is followed by up to two code characters; stopping at a separator or line end
      // keeps a short code from running into the next cell.
      for (int i = 0; i < 2 && *p != '\0' && *p != '\r' && !isCellSeparator(*p, reading); ++i) ++p;
    }
    for (; *p != '\0' && *p != '\r' && !isCellSeparator(*p, reading); ++p) {
      // Only CR or NUL ends a line, so a bare LF belongs to the cell: with crlf, "a", LF, "b"
      // becomes "a", CR, LF, "b".
      if (*p == '\n' && crlf) cell += '\r';
      cell += *p;
    }
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
  }
  text.unlock();
  if (!found) return 0;
  // Rounds up to the next step with room for the NUL: 255 characters take 256 bytes, 256
  // characters take 512.
  return sharedTextBlock(cell, (static_cast<DWORD>(cell.size()) / kCellBlockStep + 1) * kCellBlockStep);
}

// The handle stays the object's and is returned even when the row has no line, so callers must
// check the offset before using it.
HGLOBAL TABLEROWOFFSET(HWND formWindow, int index, int row, int32_t* offset) {
  *offset = -1;
  TableObject table(formOfWindow(formWindow), index);
  if (!table.valid()) return 0;
  *offset = table.lineOffset(row);
  return table.peek().text;
}

int TABLESCANROW(HWND formWindow, int index, int row, int startColumn, const char* text) {
  TableObject table(formOfWindow(formWindow), index);
  if (!table.valid() || text == nullptr) return 0;
  int columns;
  {
    TablePropsView view(table.peek().props);
    if (row < 0 || row > view.rows() || startColumn < 1 || startColumn > view.columns()) return 0;
    columns = view.columns();
    if (row == 0) {
      for (int c = startColumn; c <= columns; ++c) {
        if (view.columnTitle(c) == text) return c;
      }
      return 0;
    }
  }
  // Without this test, a search for an empty text would match the first column of an empty or
  // absent line.
  if (lineIsEmpty(table, row)) return 0;
  CellReading reading = taskCellReading();
  char cell[kCompareWidth];
  for (int c = startColumn; c <= columns; ++c) {
    copyCellOf(table, row, c, cell, sizeof cell, reading);
    // A cell the line does not reach reads as empty, so an empty search text finds the first blank
    // or missing cell.
    if (std::strcmp(cell, text) == 0) return c;
  }
  return 0;
}

int TABLESCANCOL(HWND formWindow, int index, int startRow, int column, const char* text) {
  TableObject table(formOfWindow(formWindow), index);
  if (!table.valid() || text == nullptr || table.peek().text == 0) return 0;
  int rows;
  {
    TablePropsView view(table.peek().props);
    if (startRow < 1 || startRow > view.rows() || column < 1 || column > view.columns()) return 0;
    rows = view.rows();
  }
  CellReading reading = taskCellReading();
  char cell[kCompareWidth];
  for (int r = startRow; r <= rows; ++r) {
    if (lineIsEmpty(table, r)) return 0;
    copyCellOf(table, r, column, cell, sizeof cell, reading);
    if (lstrcmpi(cell, text) == 0) return r;
  }
  return 0;
}

int TABLEFINDROW(HWND formWindow, int index, int count, const char* texts, const WORD* columns) {
  if (count <= 0 || texts == nullptr || columns == nullptr) return 0;
  TableObject table(formOfWindow(formWindow), index);
  if (!table.valid() || table.peek().text == 0) return 0;
  int rows;
  {
    TablePropsView view(table.peek().props);
    rows = view.rows();
  }
  CellReading reading = taskCellReading();
  char cell[kCompareWidth];
  for (int r = 1; r <= rows; ++r) {
    if (lineIsEmpty(table, r)) continue;
    const char* wanted = texts;
    bool all = true;
    for (int i = 0; i < count && all; ++i) {
      copyCellOf(table, r, columns[i], cell, sizeof cell, reading);
      // The first cell that differs ends this row; the next row starts again with the first text.
      all = lstrcmpi(cell, wanted) == 0;
      // Steps over the NUL to the next text: after "ann" the pointer moves 4 bytes.
      wanted += std::strlen(wanted) + 1;
    }
    if (all) return r;
  }
  return 0;
}

int TABLEEDITTEXT(HWND formWindow, int index, int row, int column, const char* text) {
  if (row < 0 || row > table::kMaxRows || column < 1 || column > table::kMaxColumns) return -1;
  // A null text acts as an empty one, so it clears the cell.
  if (text == nullptr) text = "";
  TableObject table(formOfWindow(formWindow), index);
  if (!table.valid() || table.peek().props == 0) return -1;
  HWND window = table.peek().window;
  // Titles live in the properties, so this branch comes before any contents are created.
  if (row == 0) {
    int length = writeTitle(&table, column, text);
    refreshScrollRanges(window);
    return length;
  }
  TableSlot& slot = table.slot();
  TableContents contents{slot.text, slot.index};
  if (contents.text == 0) {
    contents.text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, kEmptyContents);
    if (contents.text == 0) return -1;
    rebuildTableLineIndex(&contents);
    // Stored at once, so the new block belongs to the object even if a later step fails.
    table.store(contents);
  }
  CellReading reading = taskCellReading();
  int result = static_cast<int>(std::strlen(text));
  if (text[0] == '\r') {
    DWORD added = 0;
    bool done = insertTableText(&contents, static_cast<DWORD>(row), column, text, reading, &added);
    // Stored before the result is checked, because a failed insert may already have replaced a
    // handle. The two branches below keep the same order.
    table.store(contents);
    if (!done) return -1;
    TablePropsView view(slot.props);
    view.set(table::kRows, std::min(view.rows() + static_cast<int>(added), table::kMaxRows));
  } else if (text[0] == '\b') {
    bool done = deleteTableRow(&contents, static_cast<DWORD>(row), column, reading);
    table.store(contents);
    if (!done) return -1;
    shrinkAfterDelete(slot.props);
    result = 1;
  } else {
    DWORD before = tableLineCount(contents);
    bool done = replaceTableCell(&contents, static_cast<DWORD>(row), column, text, reading);
    table.store(contents);
    if (!done) return -1;
    DWORD after = tableLineCount(contents);
    // Lines up to the written row are covered by the max in growCounts, so only those beyond are
    // passed on. With 5 lines before, a write at row 8 and 10 lines after, made is 8 and 2 are
    // added; subtracting 5 would count rows 6 to 8 twice.
    DWORD made = std::max<DWORD>(before, static_cast<DWORD>(row));
    if (!growCounts(&slot, row, column, after > made ? after - made : 0)) return -1;
  }
  refreshScrollRanges(window);
  return result;
}

int TABLEINSERTCOL(HWND formWindow, int index, WORD, int column, const char* title) {
  TableObject table(formOfWindow(formWindow), index);
  if (!table.valid()) return -1;
  TableSlot& slot = table.slot();
  int count, rows;
  {
    TablePropsView view(slot.props);
    count = view.columns();
    rows = view.rows();
  }
  // The new column goes before an existing one, so count + 1 is refused, and a table without
  // columns takes none this way.
  if (column < 1 || column > count || count >= table::kMaxColumns) return -1;
  // Room for the extra record must exist before the move below writes one past the old last
  // column.
  if (!holdTableColumns(&slot.props, count + 1)) return -1;
  int length;
  {
    TablePropsView view(slot.props);
    uint8_t* at = view.column(column);
    // Moves the column and all to its right: with 5 columns and column 3, three records go from
    // 3-5 to 4-6. The ranges overlap, hence memmove.
    std::memmove(view.column(column + 1), at, static_cast<size_t>(count - column + 1) * table::kColumnSize);
    view.set(table::kColumns, count + 1);
    view.setColumnTitle(column, title != nullptr ? title : "");
    // The record still holds the bytes of the column that moved right; only title and width are
    // set anew, so its other settings carry over.
    view.setColumnWidth(column, view.get(table::kDefaultWidth));
    length = static_cast<int>(view.columnTitle(column).size());
  }
  refreshScrollRanges(slot.window);
  if (slot.text != 0) {
    TableContents contents{slot.text, slot.index};
    insertTableColumn(&contents, static_cast<DWORD>(rows), column, taskCellReading());
    table.store(contents);
  }
  return length;
}

int TABLEDELETECOL(HWND formWindow, int index, WORD, int column) {
  TableObject table(formOfWindow(formWindow), index);
  if (!table.valid()) return 0;
  TableSlot& slot = table.slot();
  int rows;
  {
    TablePropsView view(slot.props);
    int count = view.columns();
    if (column < 1 || column > count) return 0;
    rows = view.rows();
    int fresh = count - 1;
    view.set(table::kColumns, fresh);
    // The first column stays at least 1 when the last column goes, while the current column may
    // drop to 0.
    if (fresh < view.firstColumn() && fresh > 0) view.set(table::kFirstColumn, fresh);
    if (fresh < view.currentColumn()) view.set(table::kCurrentColumn, fresh);
    if (column < count) {
      // Closes the gap: deleting column 2 of 5 moves three records left. Deleting the last column
      // needs no move.
      std::memmove(view.column(column), view.column(column + 1), static_cast<size_t>(count - column) * table::kColumnSize);
    }
  }
  refreshScrollRanges(slot.window);
  if (slot.text != 0) {
    TableContents contents{slot.text, slot.index};
    deleteTableColumn(&contents, static_cast<DWORD>(rows), column, taskCellReading());
    table.store(contents);
  }
  return 1;
}

void TABLESETTITLES(HGLOBAL record, int index, HGLOBAL text) {
  TableObject table(record, index);
  if (!table.valid() || text == 0) return;
  std::string line;
  {
    platform::LockedBlock<const char> p(text);
    if (!p) return;
    // Bounded by the block's size, because the caller's text may lack a NUL.
    size_t length = strnlen(p.get(), GlobalSize(text));
    size_t end = std::string(p.get(), length).find_first_of("\r\n");
    line.assign(p.get(), end == std::string::npos ? length : end);
  }
  TableSlot& slot = table.slot();
  int held;
  {
    TablePropsView view(slot.props);
    if (!view.valid()) return;
    view.set(table::kDefaultWidth, 80);
    held = view.columns();
    // The count restarts at 0 and rises with each title, so stopping early leaves just the columns
    // titled so far.
    view.set(table::kColumns, 0);
  }
  size_t at = 0;
  // After a trailing TAB, at equals the line's size; substr still accepts that and gives the empty
  // field that ends the loop.
  for (int i = 1; i <= table::kMaxColumns && at <= line.size(); ++i) {
    size_t tab = line.find('\t', at);
    std::string field = line.substr(at, tab == std::string::npos ? std::string::npos : tab - at).substr(0, kTitleField);
    // An empty field ends the titles: "A", TAB, TAB, "B" makes one column.
    if (field.empty()) break;
    // Columns up to the old count reuse their records and keep their colour; one beyond needs room
    // and takes the colour of its left neighbour.
    if (i > held) {
      if (!holdTableColumns(&slot.props, i)) break;
      TablePropsView view(slot.props);
      view.column(i)[table::kColumnColor] = static_cast<uint8_t>(view.columnColor(i - 1));
    }
    TablePropsView view(slot.props);
    std::string title = field.substr(0, table::kColumnTitleWidth - 1);
    while (!title.empty() && title.back() == ' ') title.pop_back();
    view.set(table::kColumns, i);
    // The width comes from the field before its trailing blanks are dropped: "Name" padded to 10
    // characters gives 80 pixels and the title "Name". This lets the padded output of
    // TABLETITLESTEXT carry widths.
    view.setColumnWidth(i, static_cast<int>(8 * field.size()));
    view.setColumnTitle(i, title.c_str());
    if (tab == std::string::npos) break;
    at = tab + 1;
  }
}

HGLOBAL TABLETITLESTEXT(HGLOBAL record, int index) {
  TableObject table(record, index);
  if (!table.valid()) return 0;
  TablePropsView view(table.peek().props);
  int count = view.columns();
  if (count <= 0) return 0;
  std::string text;
  for (int n = 1; n <= count; ++n) {
    std::string title = view.columnTitle(n);
    size_t width = static_cast<size_t>(std::min(view.columnWidth(n) / 8, 255));
    // Pads but does not cut: a title longer than its column's width / 8 stays whole, and would
    // give a wider column if set again.
    if (title.size() < width) title.append(width - title.size(), ' ');
    text += title;
    text += n < count ? "\t" : "\r\n";
  }
  return sharedTextBlock(text, static_cast<DWORD>(text.size()) + 1 + kTitlesStep);
}
