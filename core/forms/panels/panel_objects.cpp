// What panels read from and write into objects: the hidden result, work and statement objects,
// and the bound objects by kind (their value for a condition or for the result table, showing a
// cell and clearing).
#include <cctype>
#include <chrono>
#include <cstring>

#include "data/object_texts.h"
#include "data/sql_connections.h"
#include "data/sql_statements.h"
#include "forms/objects/line_edit_model.h"
#include "forms/builtins/object_builtins.h"
#include "forms/panels/panels.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/table_cells.h"
#include "model/table_contents.h"
#include "model/table_props.h"
#include "model/task_state.h"
#include "pltsql.h"
#include "script/builtins.h"
#include "script/script_state.h"
#include "win16.h"

namespace plt::forms::panels {

namespace {

constexpr size_t kMostObjectValue = 255;

LPCSTR idOf(WORD id) { return objectIdPointer(id); }

int tableRowsAt(HWND window, int index) {
  if (index < 0) return 0;
  FormView form(formOfWindow(window));
  TablePropsView props(form.object(index).props());
  return props.valid() ? props.rows() : 0;
}

std::string textAt(HWND window, WORD id, int row, int column) {
  char text[kMostObjectValue + 1];
  GETOBJECTTEXT(window, idOf(id), row, column, text);
  return text;
}

HGLOBAL propsOf(HWND window, WORD id) {
  int index = objectIndexById(window, static_cast<int16_t>(id));
  if (index < 0) return 0;
  FormView form(formOfWindow(window));
  return form.object(index).props();
}

// A 2- or 4-byte field of the object's property block (0 when the block is shorter).
DWORD propsField(HWND window, WORD id, size_t offset, size_t width) {
  HGLOBAL props = propsOf(window, id);
  platform::LockedBlock<const uint8_t> bytes(props);
  if (!bytes || GlobalSize(props) < offset + width) return 0;
  return width == 4 ? getU32(bytes.get(), offset) : getU16(bytes.get(), offset);
}

DWORD inputFlags(HWND window, WORD id) { return propsField(window, id, input_box::kInputFlags, 4); }

// An input box of date type or a data field of date values: its text is in the display's date
// order, the result table's in the server's.
bool isDateObject(HWND window, const PanelBinding& binding) {
  if (binding.kind == kKindInputBox) return (inputFlags(window, binding.id) & kInputTypeBits) == kInputDate;
  if (binding.kind == kKindDataField) return propsField(window, binding.id, data_field::kValueType, 2) == kFieldDate;
  return false;
}

std::string rewrittenDate(const Panel& panel, const std::string& date, bool toServer) {
  char text[PLTSQL_DATE_TEXT_BYTES] = {};
  lstrcpyn(text, date.c_str(), sizeof text);
  if (toServer) {
    data::sqlDateToServer(panel.queryConnection, task().intl.dateOrder(), text);
  } else {
    data::sqlDateFromServer(panel.queryConnection, task().intl.dateOrder(), text);
  }
  return text;
}

// A date of the driver's local form (three numbers in the date order, the year of four digits) as
// a date input box lays it out: dd/dd/dd with the year's last two digits, the order and separators
// kept. Any other text comes back as it is.
std::string boxDate(const std::string& local) {
  std::string out;
  size_t i = 0;
  for (int group = 0; group < 3; ++group) {
    size_t start = i;
    while (i < local.size() && isdigit(static_cast<unsigned char>(local[i])) && i - start < 4) ++i;
    if (i == start) return local;
    std::string digits = local.substr(start, i - start);
    out += digits.size() == 1 ? "0" + digits : digits.substr(digits.size() - 2);
    if (group == 2) break;
    if (i >= local.size() || isalnum(static_cast<unsigned char>(local[i]))) return local;
    out += local[i++];
  }
  return out;
}

// A server date ("2024-03-15", a time may follow after a blank or a T) that is a day of the
// calendar; the drivers hand a text they cannot read back unchanged, which fails here too.
bool isCalendarDay(const std::string& date) {
  if (date.size() < 10 || date[4] != '-' || date[7] != '-') return false;
  if (date.size() > 10 && date[10] != ' ' && date[10] != 'T') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!isdigit(static_cast<unsigned char>(date[i]))) return false;
  }
  int year = std::stoi(date.substr(0, 4));
  auto month = static_cast<unsigned>(std::stoi(date.substr(5, 2)));
  auto day = static_cast<unsigned>(std::stoi(date.substr(8, 2)));
  return std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)).ok();
}

// A date object's text in the server's form; empty for a text without digits (an empty date box
// keeps its separators), false when it is no day of the calendar.
bool serverDate(const Panel& panel, std::string* text) {
  if (text->find_first_of("0123456789") == std::string::npos) {
    text->clear();
    return true;
  }
  *text = rewrittenDate(panel, *text, true);
  return isCalendarDay(*text);
}

std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A check box or radio button (not a push or owner-drawn button).
bool isCheckButton(HWND window, const PanelBinding& binding) {
  return binding.kind == kKindButton && !isCommandButtonBlock(propsOf(window, binding.id));
}

// The kinds whose value is their current item.
bool hasCurrentItem(WORD kind) {
  switch (kind) {
    case kKindTable: case kKindListBox: case kKindComboBox: case kKindScrollBar:
    case kKindSpreadsheet: case kKindOptionList: case kKindGroup:
      return true;
    default: return false;
  }
}

void setCheck(HWND window, WORD id, bool on) {
  int index = objectIndexById(window, static_cast<int16_t>(id));
  if (index >= 0) SETOBJECTCHECK(formOfWindow(window), index, on ? TRUE : FALSE);
}

void setData(HWND window, WORD id, HGLOBAL text) {
  int index = objectIndexById(window, static_cast<int16_t>(id));
  if (index >= 0) {
    _SETDATA(window, static_cast<int16_t>(index), text, kDataText, 0);
  } else if (text != 0) {
    GlobalFree(text);
  }
}

std::string wholeText(HWND window, WORD id) {
  int index = objectIndexById(window, static_cast<int16_t>(id));
  return index < 0 ? std::string() : data::objectText(formOfWindow(window), index);
}

// The text an input box is given for a cell: a date in the box's layout, a decimal number
// without its thousands commas.
std::string inputBoxText(const Panel& panel, const PanelBinding& binding, const std::string& text) {
  if (isDateObject(panel.window, binding)) return boxDate(rewrittenDate(panel, text, false));
  std::string shown = text;
  if ((inputFlags(panel.window, binding.id) & kInputDecimal) != 0) {
    shown.erase(std::remove(shown.begin(), shown.end(), ','), shown.end());
  }
  return shown;
}

// The cell's bytes between its TABs, nothing dropped; empty when the row or the cell is missing.
std::string storedCell(HWND window, int16_t id, int row, int column) {
  int index = objectIndexById(window, id);
  if (index < 0 || row < 1 || column < 1) return {};
  int32_t offset = -1;
  HGLOBAL block = TABLEROWOFFSET(window, index, row, &offset);
  if (block == 0 || offset < 0) return {};
  DWORD length = tableTextLength(block);
  platform::LockedBlock<const char> text(block);
  if (!text || static_cast<DWORD>(offset) >= length) return {};
  const char* p = text.get();
  auto ends = [&](DWORD at) { return at >= length || p[at] == '\t' || p[at] == '\r'; };
  DWORD at = static_cast<DWORD>(offset);
  for (int i = 1; i < column; ++i) {
    while (!ends(at)) ++at;
    if (at >= length || p[at] != '\t') return {};
    ++at;
  }
  DWORD end = at;
  while (!ends(end)) ++end;
  return std::string(p + at, end - at);
}

}  // namespace

TabSeparatedCells::TabSeparatedCells() : saved_(task().fieldSeparator) { task().fieldSeparator = '\t'; }

TabSeparatedCells::~TabSeparatedCells() { task().fieldSeparator = saved_; }

WORD tableRows(HWND window, int16_t id) { return static_cast<WORD>(tableRowsAt(window, objectIndexById(window, id))); }

std::string tableCell(HWND window, int16_t id, int row, int column) {
  int index = objectIndexById(window, id);
  if (index < 0 || row < 1) return {};
  TabSeparatedCells cells;
  HGLOBAL cell = TABLECELLPTR(window, index, row, column, FALSE);
  std::string text = data::blockText(cell);
  if (cell != 0) GlobalFree(cell);
  return text;
}

WORD resultRows(const Panel& panel) { return tableRows(panel.window, panel.resultTable); }
WORD workRows(const Panel& panel) { return tableRows(panel.window, panel.workTable); }

std::string resultCell(const Panel& panel, int row, int column) {
  return storedCell(panel.window, panel.resultTable, row, column);
}

std::string shownResultCell(const Panel& panel, int row, int column) {
  return tableCell(panel.window, panel.resultTable, row, column);
}

std::string workCell(const Panel& panel, int row, int column) {
  return storedCell(panel.window, panel.workTable, row, column);
}

void setResultCell(const Panel& panel, int row, int column, const std::string& text) {
  int index = objectIndexById(panel.window, panel.resultTable);
  TabSeparatedCells cells;
  if (index >= 0) TABLEEDITTEXT(panel.window, index, row, column, text.c_str());
}

void deleteResultRow(const Panel& panel, int row) {
  int index = objectIndexById(panel.window, panel.resultTable);
  if (index >= 0 && row >= 1 && row <= tableRowsAt(panel.window, index)) {
    TabSeparatedCells cells;
    TABLEEDITTEXT(panel.window, index, row, 1, "\b");
  }
}

void clearTableObject(HWND window, int16_t id) {
  int index = objectIndexById(window, id);
  if (index >= 0) _SETDATA(window, static_cast<int16_t>(index), 0, kDataText, 0);
}

std::string statementText(const Panel& panel) { return wholeText(panel.window, panel.statementObject); }

void setStatementText(const Panel& panel, const std::string& text) {
  setData(panel.window, panel.statementObject, text.empty() ? 0 : NEWTEXTHANDLE(text.c_str()));
}

int32_t runStatement(const Panel& panel, int connection, int16_t destination) {
  std::string statement = objectNameById(panel.window, panel.statementObject);
  // Without its statement object nothing runs: the last statement's error code would not be its.
  if (statement.empty()) return kNoStatementObject;
  std::string target = objectNameById(panel.window, destination);
  bool& titles = script::scriptState().sqlTitles;
  bool saved = titles;
  titles = true;
  // A long value goes as a reference to its result cell, which the SQL client reads.
  TabSeparatedCells cells;
  data::SQLQUERY(panel.window, connection, target.c_str(), statement.c_str(), data::kQueryRowLimit);
  titles = saved;
  return sqlErrorCode();
}

int32_t sqlErrorCode() { return data::sqlFirstConnectionMessage(SQLM_ERROR_CODE, 0); }

std::string PANELVALUECONDITION(const Panel& panel, int column, int line, bool byExample) {
  const PanelColumn& col = panel.columns[column];
  const PanelBinding* binding = bindingForLine(col, line);
  if (binding == nullptr) return {};
  std::string value;
  if (binding->kind == kKindEditBox) {
    value = wholeText(panel.window, binding->id);
    if (value.size() >= 2 && value.compare(value.size() - 2, 2, "\r\n") == 0) {
      value.resize(value.size() - 2);
    } else if (!value.empty() && (value.back() == '\r' || value.back() == '\n')) {
      value.pop_back();
    }
    if (value.size() > kMostObjectValue || value.find_first_of("\r\n") != std::string::npos) {
      return "='~" + objectNameById(panel.window, static_cast<int16_t>(binding->id)) + "~'";
    }
  } else if (hasCurrentItem(binding->kind)) {
    value = textAt(panel.window, binding->id, -1, -1);
  } else if (binding->kind == kKindInputBox) {
    value = textAt(panel.window, binding->id, -2, -1);
  } else if (isCheckButton(panel.window, *binding)) {
    value = GETBUTTONCHECK(panel.window, idOf(binding->id)) != 0 ? "1" : "0";
  } else if (binding->kind == kKindDataField && (panel.status & kStatusQuery) != 0) {
    value = textAt(panel.window, binding->id, 2, 1);
  } else {
    value = textAt(panel.window, binding->id, 1, 1);
  }
  data::DateToServer toServer;
  if (isDateObject(panel.window, *binding)) {
    toServer = [&panel](std::string& date) { date = rewrittenDate(panel, date, true); };
  }
  return data::panelCondition(data::panelColumnType(panel.serverType, col.type), value, byExample, toServer);
}

bool lineValue(const Panel& panel, const PanelBinding& binding, std::string* value) {
  std::string& text = *value;
  if (binding.kind == kKindEditBox) {
    text = wholeText(panel.window, binding.id);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  } else if (hasCurrentItem(binding.kind)) {
    text = textAt(panel.window, binding.id, -1, -1);
  } else if (isCheckButton(panel.window, binding)) {
    text = GETBUTTONCHECK(panel.window, idOf(binding.id)) != 0 ? "1" : "0";
  } else {
    text = textAt(panel.window, binding.id, 1, 1);
    if (isDateObject(panel.window, binding) && !serverDate(panel, &text)) return false;
  }
  // A TAB or CR would end the cell or its row, a leading Backspace delete the row.
  return text.find_first_of("\t\r") == std::string::npos && (text.empty() || text[0] != '\b');
}

bool showsStoredValue(const Panel& panel, const PanelBinding& binding, int row, int column) {
  if (binding.kind != kKindInputBox) return false;
  std::string shown = inputBoxText(panel, binding, shownResultCell(panel, row, column));
  std::string now = textAt(panel.window, binding.id, 1, 1);
  if (isDateObject(panel.window, binding) && now.find_first_of("0123456789") == std::string::npos) now.clear();
  return withoutTrailingBlanks(now) == withoutTrailingBlanks(shown);
}

void showInBinding(const Panel& panel, const PanelBinding& binding, const std::string& text) {
  HWND window = panel.window;
  LPCSTR id = idOf(binding.id);
  switch (binding.kind) {
    case kKindEditBox: setData(window, binding.id, NEWTEXTHANDLE(text.c_str())); return;
    case kKindTable:
    case kKindSpreadsheet: {
      objectBuiltinSetCurrentPosition(window, id, 0, 0);
      if (text.empty()) return;
      int rows = objectBuiltinPosition(window, id, script::kBiGetNbRow);
      for (int row = 1; row <= rows; ++row) {
        int column = objectBuiltinScan(window, id, script::kBiScanRow, text.c_str(), row, 1);
        if (column > 0) {
          objectBuiltinSetCurrentPosition(window, id, row, column);
          return;
        }
      }
      return;
    }
    case kKindInputBox:
      objectBuiltinLine(window, id, script::kBiAddLine, inputBoxText(panel, binding, text).c_str(), 1);
      return;
    case kKindButton:
      if (isCheckButton(window, binding)) {
        char first = text.empty() ? '0' : text[0];
        setCheck(window, binding.id, strchr("1YTyt", first) != nullptr);
      } else {
        objectBuiltinSetText(window, id, text.c_str(), 1, 1);
      }
      return;
    case kKindListBox:
    case kKindOptionList:
    case kKindComboBox: {
      objectBuiltinSetCurrentPosition(window, id, 0, 0);
      int row = text.empty() ? 0 : objectBuiltinScan(window, id, script::kBiScanCol, text.c_str(), 1, 1);
      if (row > 0) {
        objectBuiltinSetCurrentPosition(window, id, row, 1);
      } else if (binding.kind == kKindComboBox) {
        objectBuiltinSetText(window, id, text.c_str(), 0, 1);
      }
      return;
    }
    case kKindDataField: {
      std::string shown = isDateObject(window, binding) ? rewrittenDate(panel, text, false) : text;
      objectBuiltinLine(window, id, script::kBiAddLine, shown.c_str(), 1);
      return;
    }
    default: setData(window, binding.id, NEWTEXTHANDLE(text.c_str())); return;
  }
}

void clearBinding(const Panel& panel, const PanelBinding& binding) {
  HWND window = panel.window;
  LPCSTR id = idOf(binding.id);
  switch (binding.kind) {
    case kKindTable: case kKindListBox: case kKindSpreadsheet: case kKindOptionList:
      objectBuiltinSetCurrentPosition(window, id, 0, 0);
      return;
    case kKindComboBox:
      objectBuiltinSetCurrentPosition(window, id, 0, 0);
      objectBuiltinSetText(window, id, "", 0, 1);
      return;
    case kKindDataField: objectBuiltinLine(window, id, script::kBiAddLine, "", 1); return;
    default:
      if (isCheckButton(window, binding)) {
        setCheck(window, binding.id, false);
      } else {
        setData(window, binding.id, 0);
      }
      return;
  }
}

std::string objectCurrentText(HWND window, WORD id) { return textAt(window, id, -1, -1); }

}  // namespace plt::forms::panels
