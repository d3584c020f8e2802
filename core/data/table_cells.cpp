/*
 * Copies the text of form objects out of global memory blocks, cuts single cells out of it, and
 * reads or replaces the column titles held in a table object's property block. Text comes as a
 * memory handle that is copied into a string and freed, and the cell is then found by row, column
 * and separator. The title functions look the block up through the form record, close that view,
 * and then lock the block itself. Column entries count from 1, with an entry 0 in front of them.
 */
#include "data/table_cells.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::data {

namespace {

constexpr size_t kTitleOffset = 2;  // in a TableColumn: u16 width, then the title
constexpr size_t kTitleWidth = 32;
constexpr size_t kColourOffset = 34;
constexpr size_t kDefaultWidth = 307;
constexpr size_t kPropsStep = 350;
constexpr int kMostColumns = 255;

// A separator of 0 means that none is set; without that test a zero byte in the text would end a
// cell.
bool endsCell(char c, char separator) { return c == '\t' || c == '\r' || (separator != 0 && c == separator); }

}  // namespace

std::string blockText(HGLOBAL handle) {
  std::string text;
  if (handle == 0) return text;
  if (const char* bytes = static_cast<const char*>(GlobalLock(handle))) {
    // The block's size bounds the search, so a text that fills its block without a closing zero is
    // still read correctly.
    text.assign(bytes, strnlen(bytes, GlobalSize(handle)));
    GlobalUnlock(handle);
  }
  return text;
}

int findNamedObject(HWND formWindow, const char* nameOrId) {
  // An id may stand in place of the pointer, so that is tested before the first character is read.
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

// Rows and columns below 1 count as 1, and a cell past the end gives "". In "a\tb\r\n c \td", row
// 2 column 1 skips to after the "\r\n" and gives "c", without its blanks.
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
    // The row ended before the wanted column; going on would take a cell of the next row.
    if (at >= text.size() || text[at] == '\r') return "";
    ++at;
  }
  while (at < text.size() && text[at] == ' ') ++at;
  // Character 27 and the two after it are skipped. The limit keeps `at` inside the text, since
  // substr throws when it starts past the end.
  if (at < text.size() && text[at] == 27) at = std::min(text.size(), at + 3);
  size_t end = at;
  while (end < text.size() && !endsCell(text[end], separator)) ++end;
  while (end > at && text[end - 1] == ' ') --end;
  return text.substr(at, end - at);
}

std::string objectTextAt(HGLOBAL record, int index, int row, int column) {
  std::string text = objectText(record, index);
  // With just one of the two below 1, cellOfText takes that one as 1 instead.
  if (row < 1 && column < 1) return text;
  return cellOfText(text, row, column, task().fieldSeparator);
}

void setObjectColumnTitles(HWND formWindow, int index, const std::string& titles) {
  HGLOBAL record = formOfWindow(formWindow);
  HGLOBAL props = 0;
  {
    FormView form(record);
    if (!form.valid() || !form.inUse(index) || form.object(index).kind() != kKindTable) return;
    props = form.object(index).props();
  }
  if (props == 0) return;
  std::vector<std::string> fields;
  size_t at = 0;
  // An empty field ends the list, so "A\t\tB" sets one title, as does a line break after "A".
  while (fields.size() < static_cast<size_t>(kMostColumns)) {
    size_t end = titles.find_first_of("\t\r\n", at);
    std::string field = titles.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (field.empty()) break;
    fields.push_back(field.substr(0, 255));
    if (end == std::string::npos || titles[end] != '\t') break;
    at = end + 1;
  }
  // One entry more than there are titles, for entry 0.
  size_t needed = table::kColumnArray + (fields.size() + 1) * table::kColumnSize;
  size_t size = GlobalSize(props);
  if (size < needed) {
    size_t grown = size;
    while (grown < needed) grown += kPropsStep;
    HGLOBAL moved = GlobalReAlloc(props, grown, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (moved == 0) return;
    props = moved;
    // The reallocation may give another handle, which the record must hold from here on.
    FormView form(record);
    form.object(index).setU16(slot::kProps, static_cast<WORD>(props));
  }
  auto* p = static_cast<uint8_t*>(GlobalLock(props));
  if (p == nullptr) return;
  WORD oldCount = getU16(p, table::kColumns);
  putU16(p, kDefaultWidth, 80);
  for (size_t n = 1; n <= fields.size(); ++n) {
    uint8_t* column = p + table::kColumnArray + n * table::kColumnSize;
    // A new column takes the colour of the entry before it, so going upward the last old column's
    // colour reaches all the new ones.
    if (n > oldCount) column[kColourOffset] = column[kColourOffset - table::kColumnSize];
    // The width counts the untrimmed field, 8 to a character: "Name   " gives 56 and the title
    // "Name". tableTitlesText turns 56 back into 7 characters.
    putU16(column, 0, static_cast<WORD>(std::min<size_t>(fields[n - 1].size() * 8, 0xFFFF)));
    std::string title = fields[n - 1].substr(0, kTitleWidth - 1);
    while (!title.empty() && title.back() == ' ') title.pop_back();
    putFixedText(column, kTitleOffset, kTitleWidth, title.c_str());
  }
  putU16(p, table::kColumns, static_cast<WORD>(fields.size()));
  GlobalUnlock(props);
  HWND window;
  {
    FormView form(record);
    window = form.object(index).window();
  }
  if (window != 0) InvalidateRect(window, nullptr, TRUE);
}

std::string tableTitlesText(HGLOBAL record, int index) {
  HGLOBAL props = 0;
  {
    FormView form(record);
    if (!form.valid() || !form.inUse(index) || form.object(index).kind() != kKindTable) return "";
    props = form.object(index).props();
  }
  std::string text;
  const auto* p = props != 0 ? static_cast<const uint8_t*>(GlobalLock(props)) : nullptr;
  if (p == nullptr) return text;
  size_t size = GlobalSize(props);
  WORD count = size > table::kColumns + 1 ? getU16(p, table::kColumns) : 0;
  for (WORD n = 1; n <= count; ++n) {
    size_t at = table::kColumnArray + n * table::kColumnSize;
    if (at + table::kColumnSize > size) break;
    std::string title(reinterpret_cast<const char*>(p + at + kTitleOffset),
                      strnlen(reinterpret_cast<const char*>(p + at + kTitleOffset), kTitleWidth));
    size_t width = std::min<size_t>(getU16(p, at) / 8, 255);
    if (title.size() < width) title.append(width - title.size(), ' ');
    text += title;
    text += n < count ? "\t" : "\r\n";
  }
  GlobalUnlock(props);
  return text;
}

}  // namespace plt::data
