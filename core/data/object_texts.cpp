/*
 * Copies texts out of form objects into strings, so that callers hold no global memory.
 * objectTextAt first finds the object's kind and then picks the source: a table is asked for its
 * cell, while other objects give their whole text, which is cut by tab and line for a spreadsheet
 * or by line and character otherwise. Blocks received from the object calls are freed here once
 * blockText has copied them.
 */
#include "data/object_texts.h"

#include <algorithm>
#include <cstring>

#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/table_cells.h"
#include "win16.h"

namespace plt::data {

namespace {

// Line `row` (from 1) of a text from character `column` (from 1) up to the line's end; a line
// that does not exist, or a column beyond its end, gives an empty text.
std::string lineFrom(const std::string& text, int row, int column) {
  // With "ab", CR LF, "cd", row 2 and column 2, the line starts at 4, from is 5 and the result is
  // "d". The column must be at least 1, or from would fall before the line.
  size_t at = 0;
  for (int line = 1; line < row; ++line) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) return "";
    // CR LF counts as one line end, and so does a lone CR or LF.
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  // On the last line the search gives npos, the largest size_t, so the minimum becomes the text's
  // size.
  size_t end = std::min(text.find_first_of("\r\n", at), text.size());
  size_t from = at + static_cast<size_t>(column) - 1;
  return from < end ? text.substr(from, end - from) : "";
}

// Cell (row, column) of a spreadsheet's contents: TAB between cells, CR LF between rows.
std::string sheetCell(const std::string& text, int row, int column) {
  std::string line = lineFrom(text, row, 1);
  size_t at = 0;
  for (int cell = 1; cell < column; ++cell) {
    at = line.find('\t', at);
    if (at == std::string::npos) return "";
    ++at;
  }
  // For "a", TAB, "b", column 2 starts at 2; without a further TAB the count is huge and substr
  // stops at the line's end.
  return line.substr(at, line.find('\t', at) - at);
}

}  // namespace

std::string blockText(HGLOBAL handle) {
  std::string text;
  // The block's size bounds the search for the NUL, so a block without one is not read past its
  // end.
  if (platform::LockedBlock<const char> bytes(handle); bytes) text.assign(bytes.get(), strnlen(bytes.get(), GlobalSize(handle)));
  return text;
}

int findNamedObject(HWND formWindow, const char* nameOrId) {
  // The id test comes first because an id pointer holds a number and must not be read as a string.
  if (!isObjectIdPointer(nameOrId) && nameOrId[0] == '\0') return -1;
  if (!IsWindow(formWindow)) return -1;
  return findObject(formWindow, nameOrId, nullptr, nullptr);
}

std::string objectText(HGLOBAL record, int index) {
  HGLOBAL text = GETOBJECTDATATEXT(record, index, 0);
  std::string copy = blockText(text);
  if (text != 0) GlobalFree(text);
  return copy;
}

std::string objectTextAt(HWND formWindow, int index, int row, int column) {
  HGLOBAL record = formOfWindow(formWindow);
  WORD kind = 0;
  {
    // The view lives for this block alone and is gone before the calls below use the form again.
    // An invalid form or unused index leaves kind at 0, which is handled like an ordinary text
    // object.
    FormView form(record);
    if (form.valid() && form.inUse(index)) kind = form.object(index).kind();
  }
  // Row 0 with column 3 asks for cell (1,3); with both below 1 the table falls through to its
  // whole text.
  if (kind == kKindTable && (row >= 1 || column >= 1)) {
    HGLOBAL cell = TABLECELLPTR(formWindow, index, std::max(row, 1), std::max(column, 1), FALSE);
    std::string text = blockText(cell);
    if (cell != 0) GlobalFree(cell);
    return text;
  }
  std::string text = objectText(record, index);
  if (row < 1 && column < 1) return text;
  row = std::max(row, 1);
  column = std::max(column, 1);
  return kind == kKindSpreadsheet ? sheetCell(text, row, column) : lineFrom(text, row, column);
}

}  // namespace plt::data
