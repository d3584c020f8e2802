// One row of a table (or spreadsheet) moved to the other objects of the form and back, objects
// matched to columns by name: TableToScreen and ScreenToTable, and their _PL entries.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "forms/builtins/object_builtins.h"
#include "forms/window/running_forms.h"
#include "forms/objects/table_transfer.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/pass_on_entry.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "script/builtin_call.h"
#include "script/builtins.h"
#include "win16.h"

using namespace plt::forms;

namespace plt::forms {
namespace {

using namespace script;

constexpr size_t kTextSize = 256;
constexpr char kCheckedFirst[] = " 1YTyt";
constexpr WORD kInputCommas = 4;

struct FormObject {
  int index;
  WORD kind;
  std::string name;
};

std::string textAt(HWND form, const char* object, int32_t row, int32_t column) {
  char out[kTextSize] = {};
  GETOBJECTTEXT(form, object, row, column, out);
  return out;
}

// The column of the object's name in row 0 of the table: an exact title, or for a name of the full
// 70 characters the first title whose first 70 characters equal it without regard to case.
int columnOf(HWND form, const char* table, const std::string& name) {
  int column = objectBuiltinScan(form, table, kBiScanRow, name.c_str(), 0, 1);
  if (column > 0 || name.size() < kMaxObjectName) return column;
  int columns = objectBuiltinPosition(form, table, kBiGetNbCol);
  for (int c = 1; c <= columns; ++c) {
    std::string title = textAt(form, table, 0, c).substr(0, kMaxObjectName);
    if (lstrcmpi(title.c_str(), name.c_str()) == 0) return c;
  }
  return 0;
}

// The objects of the form other than the table, in table order.
std::vector<FormObject> otherObjects(HWND form, int tableIndex) {
  std::vector<FormObject> objects;
  FormView view(formOfWindow(form));
  for (int i = 0; i < view.count(); ++i) {
    if (i == tableIndex) continue;
    objects.push_back({i, view.object(i).kind(), FARTEXT(view.object(i).name())});
  }
  return objects;
}

HGLOBAL propsOf(HWND form, int index) {
  FormView view(formOfWindow(form));
  return view.object(index).props();
}

// An input box with the commas flag gets its value without commas.
bool stripsCommas(HWND form, int index) {
  HGLOBAL props = propsOf(form, index);
  platform::LockedBlock<const uint8_t> p(props);
  return p && GlobalSize(props) >= input_box::kSize && (getU32(p.get(), input_box::kInputFlags) & kInputCommas) != 0;
}

void display(HWND form, int index, const std::string& text) {
  _SETDATA(form, static_cast<int16_t>(index), NEWTEXTHANDLE(text.c_str()), kDataText, 0);
}

// Puts one cell's text into an object by its kind.
void putValue(HWND form, const FormObject& object, const std::string& text, bool fromSheet) {
  const char* name = object.name.c_str();
  switch (object.kind) {
    case kKindEditBox:
      if (!fromSheet) {
        display(form, object.index, text);
        break;
      }
      _SETDATA(form, static_cast<int16_t>(object.index), 0, kDataText, 0);
      for (size_t at = 0; at <= text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        if (end > at) objectBuiltinLine(form, name, kBiAddLine, text.substr(at, end - at).c_str(), 0);
        at = end + 1;
      }
      break;
    case kKindTable:
    case kKindSpreadsheet: {
      objectBuiltinSetCurrentPosition(form, name, 0, 0);
      if (text.empty()) break;
      int rows = objectBuiltinPosition(form, name, kBiGetNbRow);
      for (int r = 1; r <= rows; ++r) {
        int c = objectBuiltinScan(form, name, kBiScanRow, text.c_str(), r, 1);
        if (c > 0) {
          objectBuiltinSetCurrentPosition(form, name, r, c);
          break;
        }
      }
      break;
    }
    case kKindInputBox: {
      std::string value = text;
      if (stripsCommas(form, object.index)) value.erase(std::remove(value.begin(), value.end(), ','), value.end());
      objectBuiltinLine(form, name, kBiAddLine, value.c_str(), 0);  // replaces the box's text
      break;
    }
    case kKindButton:
      if (isCommandButtonBlock(propsOf(form, object.index))) {
        objectBuiltinSetText(form, name, text.c_str(), 1, 1);
      } else {
        bool checked = !text.empty() && std::strchr(kCheckedFirst, text[0]) != nullptr;
        SHOWHIDEOBJECT(form, checked ? kCmdSetCheck : kCmdUnCheck, name);
      }
      break;
    case kKindListBox:
    case kKindComboBox:
    case kKindOptionList: {
      objectBuiltinSetCurrentPosition(form, name, 0, 0);
      if (text.empty()) break;
      int row = objectBuiltinScan(form, name, kBiScanCol, text.c_str(), 1, 1);
      if (row > 0) objectBuiltinSetCurrentPosition(form, name, row, 1);
      break;
    }
    default:
      display(form, object.index, text);
      break;
  }
}

// The value an object gives its cell, by its kind.
std::string valueOf(HWND form, const FormObject& object) {
  const char* name = object.name.c_str();
  switch (object.kind) {
    case kKindEditBox: {
      HGLOBAL block = GETOBJECTDATATEXT(formOfWindow(form), object.index, 0);
      std::string text = textOfBlock(block);
      if (block != 0) GlobalFree(block);
      text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
      return text;
    }
    case kKindTable:
    case kKindListBox:
    case kKindComboBox:
    case kKindScrollBar:
    case kKindSpreadsheet:
    case kKindOptionList:
    case kKindGroup:
      return textAt(form, name, -1, -1);
    case kKindButton:
      if (!isCommandButtonBlock(propsOf(form, object.index))) return GETBUTTONCHECK(form, name) != 0 ? "1" : "";
      return textAt(form, name, 1, 1);
    default:
      return textAt(form, name, 1, 1);
  }
}

// Finds the table object; -1 when it is missing or of another kind.
int tableIndex(HWND form, const char* table, WORD* kind) {
  int index = _FINDOBJECT(form, table, kind, nullptr);
  return index >= 0 && (*kind == kKindTable || *kind == kKindSpreadsheet) ? index : -1;
}

}  // namespace

namespace {

// Calls `move` with each object that has a column and the column; the number of such objects, 0
// when the table is missing or of another kind.
template <typename Move>
int32_t forMatchedObjects(HWND formWindow, LPCSTR table, Move move) {
  WORD kind = 0;
  int index = tableIndex(formWindow, table, &kind);
  if (index < 0) return 0;
  int32_t count = 0;
  for (const FormObject& object : otherObjects(formWindow, index)) {
    if (object.name.empty()) continue;
    int column = columnOf(formWindow, table, object.name);
    if (column <= 0) continue;
    move(object, column, kind == kKindSpreadsheet);
    ++count;
  }
  return count;
}

}  // namespace

int32_t TABLETOSCREEN(HWND formWindow, LPCSTR table, int32_t row) {
  return forMatchedObjects(formWindow, table, [&](const FormObject& object, int column, bool fromSheet) {
    putValue(formWindow, object, textAt(formWindow, table, row, column), fromSheet);
  });
}

int32_t SCREENTOTABLE(HWND formWindow, LPCSTR table, int32_t row) {
  return forMatchedObjects(formWindow, table, [&](const FormObject& object, int column, bool) {
    objectBuiltinSetText(formWindow, table, valueOf(formWindow, object).c_str(), row, column);
  });
}

namespace {

bool runTableTransferBuiltin(BuiltinCall& call) {
  if (call.code != kBiTableToScreen && call.code != kBiScreenToTable) return false;
  HWND form = call.context.formWindow;
  int32_t row = call[1].number;
  call.result.number = call.code == kBiTableToScreen ? TABLETOSCREEN(form, call[0].text, row)
                                                     : SCREENTOTABLE(form, call[0].text, row);
  return true;
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kTableTransfer, runTableTransferBuiltin);

}  // namespace plt::forms

using plt::passOn;

PLT_API int32_t _PLTABLETOSCREEN(HWND formWindow, LPCSTR table, int32_t row) { return passOn<int32_t>(plt::forms::TABLETOSCREEN, formWindow, table, row); }
PLT_API int32_t _PLSCREENTOTABLE(HWND formWindow, LPCSTR table, int32_t row) { return passOn<int32_t>(plt::forms::SCREENTOTABLE, formWindow, table, row); }
