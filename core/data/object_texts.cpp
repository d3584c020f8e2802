#include "data/object_texts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/form_record.h"
#include "model/locked_block.h"
#include "model/object_data.h"
#include "model/table_cells.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::data {

namespace {

bool endsCell(char c, char separator) { return c == '\t' || c == '\r' || (separator != 0 && c == separator); }

}  // namespace

std::string blockText(HGLOBAL handle) {
  std::string text;
  if (LockedBlock<const char> bytes(handle); bytes) text.assign(bytes.get(), strnlen(bytes.get(), GlobalSize(handle)));
  return text;
}

int findNamedObject(HWND formWindow, const char* nameOrId) {
  if (!isObjectIdPointer(nameOrId) && nameOrId[0] == '\0') return -1;
  if (!IsWindow(formWindow)) return -1;
  return _FINDOBJECT(formWindow, nameOrId, nullptr, nullptr);
}

std::string objectText(HGLOBAL record, int index) {
  HGLOBAL text = GETOBJECTDATATEXT(record, index, 0);
  std::string copy = blockText(text);
  if (text != 0) GlobalFree(text);
  return copy;
}

std::string cellOfText(const std::string& text, int row, int column, char separator) {
  if (row < 1) row = 1;
  if (column < 1) column = 1;
  size_t at = 0;
  for (int line = 1; line < row; ++line) {
    size_t cr = text.find('\r', at);
    if (cr == std::string::npos) return "";
    at = cr + 1;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  for (int cell = 1; cell < column; ++cell) {
    while (at < text.size() && !endsCell(text[at], separator)) ++at;
    if (at >= text.size() || text[at] == '\r') return "";
    ++at;
  }
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && text[at] == 27) at = std::min(text.size(), at + 3);
  size_t end = at;
  while (end < text.size() && !endsCell(text[end], separator)) ++end;
  while (end > at && text[end - 1] == ' ') --end;
  return text.substr(at, end - at);
}

std::string objectTextAt(HWND formWindow, int index, int row, int column) {
  HGLOBAL record = formOfWindow(formWindow);
  bool table;
  {
    FormView form(record);
    table = form.valid() && form.inUse(index) && form.object(index).kind() == kKindTable;
  }
  if (table && (row >= 1 || column >= 1)) {
    HGLOBAL cell = TABLECELLPTR(formWindow, index, std::max(row, 1), std::max(column, 1), FALSE);
    std::string text = blockText(cell);
    if (cell != 0) GlobalFree(cell);
    return text;
  }
  std::string text = objectText(record, index);
  if (row < 1 && column < 1) return text;
  return cellOfText(text, row, column, task().fieldSeparator);
}

}  // namespace plt::data
