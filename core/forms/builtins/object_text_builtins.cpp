// Object texts, lines and columns: GetText$, GetCurText$, SetText, SetCurText, AddLine,
// InsertLine, DeleteLine, AddCol, InsertCol and DeleteCol. Controls are read and changed through
// their messages; objects without a window through their stored data text. Tables, spreadsheets
// and data fields answer through their kinds' procedures (object_builtin_support.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "forms/objects/line_edit.h"
#include "forms/builtins/object_builtin_support.h"
#include "forms/builtins/object_builtins.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "script/builtin_call.h"

namespace plt::forms {

namespace {

using namespace script;

// Reads and changes the texts, lines and columns of form objects for the script builtins.
// runObjectTextBuiltin passes the arguments to GETOBJECTTEXT or an objectBuiltin function, which
// resolves the object with findObjectRef and then branches on its kind. Rows and columns count
// from 1, while the controls' messages count from 0, so the helpers convert on the way in. Row -1
// means the current line, selection or item, and row 0 with column 0 stands for the object's name
// on reading and its window text on writing. Tables, spreadsheets and data fields get the request
// as a KindCall through askKind.
std::string windowTextOf(HWND window) {
  char text[kObjectTextSize] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

std::string dataText(const ObjectRef& object) { return textOfBlock(object.data); }

// One line of an edit control (0-based), as EM_GETLINE gives it.
std::string editLine(HWND edit, int line) {
  // EM_LINEINDEX turns the line number into the position of its first character, which
  // EM_LINELENGTH needs; a line past the end gives -1 and so an empty text.
  auto index = static_cast<int>(SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
  if (index < 0) return {};
  auto length = static_cast<int>(SendMessage(edit, EM_LINELENGTH, static_cast<WPARAM>(index), 0));
  // EM_GETLINE reads the buffer's capacity from its first two bytes, so the two extra bytes leave
  // room for that count even when the line is empty.
  std::string buffer(static_cast<size_t>(length) + 2, '\0');
  // The capacity goes in low byte first: a line of 300 characters gives 301, or 0x012D, stored as
  // 0x2D and then 0x01.
  buffer[0] = static_cast<char>((length + 1) & 0xFF);
  buffer[1] = static_cast<char>(((length + 1) >> 8) & 0xFF);
  auto got = static_cast<int>(SendMessage(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer.data())));
  // EM_GETLINE adds no terminating zero, so the string is cut to the count it returned, and never
  // beyond the line's length.
  buffer.resize(static_cast<size_t>(got < 0 ? 0 : std::min(got, length)));
  return buffer;
}

int editLineCount(const ObjectRef& object) {
  // 0 means there is no window; an edit control that exists but is empty still counts one line.
  return object.window != 0 ? static_cast<int>(SendMessage(object.window, EM_GETLINECOUNT, 0, 0)) : 0;
}

std::string editBoxText(const ObjectRef& object, int32_t row, int32_t column) {
  // Without a window the row and column go on unchanged, so the caret handling below applies to
  // live controls alone.
  if (object.window == 0) return textLineFrom(dataText(object), row, column);
  int lines = editLineCount(object);
  if (lines < 1) return {};
  if (row == -1) {
    // The low word of EM_GETSEL is where the selection starts. If that is 12 and its line, number
    // 1 from 0, begins at 10, the row becomes 2 and the column 12 - 10 + 1 = 3.
    auto start = static_cast<int>(LOWORD(SendMessage(object.window, EM_GETSEL, 0, 0)));
    auto line = static_cast<int>(SendMessage(object.window, EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0));
    row = line + 1;
    column = start - static_cast<int>(SendMessage(object.window, EM_LINEINDEX, static_cast<WPARAM>(line), 0)) + 1;
  }
  if (row < 1 || row > lines) return {};
  return textFromColumn(editLine(object.window, row - 1), column);
}

std::string inputBoxText(const ObjectRef& object, int32_t row, int32_t column, bool raw) {
  // Row -2 asks for the control's raw text. Only input boxes offer it, because readObjectText
  // passes raw as false for custom controls.
  if (object.window != 0 && raw && row == -2) {
    char text[kLineEditTextSize] = {};
    LINEDITGETRAWTEXT(object.window, text, sizeof text);
    return text;
  }
  // The box has a single line, so apart from the raw request the row matters only here: -1 reads
  // from the first column, and other rows read the same text.
  if (row == -1) column = 1;
  if (object.window == 0) return textFromColumn(textLineFrom(dataText(object), 1, 1), column);
  return textFromColumn(windowTextOf(object.window), column);
}

std::string listText(const ObjectRef& object, int32_t row, int32_t column) {
  // Stored text has no selection to consult, so row -1 gives an empty text here, as row 0 does.
  if (object.window == 0) return row >= 1 ? textLineFrom(dataText(object), row, column) : std::string();
  if (listItemCount(object.window, false) == 0) return {};
  int item = row - 1;
  if (row == -1) {
    item = listSelectedItem(object);
    // The current item is read from its start; for an option list this picks the first of its two
    // fields.
    column = 1;
  }
  if (item < 0) return {};
  std::string text = listItemText(object.window, false, item);
  // Columns 1 and 2 of an option list name the item's fields rather than character positions;
  // other columns give the whole item, with its TAB.
  if (object.kind == kKindOptionList) return column == 1 || column == 2 ? itemField(text, column) : text;
  return textFromColumn(text, column);
}

std::string comboText(const ObjectRef& object, int32_t row, int32_t column) {
  if (object.window == 0) return {};
  if (row == 0) return textFromColumn(windowTextOf(object.window), column);
  // The low two bits of the style hold the combo box type, so they are compared as one number:
  // CBS_DROPDOWNLIST is 3 and contains the bits of both types that have an edit field.
  bool hasEdit = (storedWindowStyle(object) & 0x3) != CBS_DROPDOWNLIST;
  // This comes before the test for an empty list, so typed text can be read from a combo box
  // without items.
  if (row == -1 && hasEdit) {
    HWND focus = GetFocus();
    int selected = static_cast<int>(SendMessage(object.window, CB_GETCURSEL, 0, 0));
    // The edit field is a child of the combo box, so the focus window's parent tells whether the
    // user is in it. In that case a selected list item is preferred to the window text.
    bool editFocused = focus != 0 && GetParent(focus) == object.window;
    return editFocused && selected >= 0 ? listItemText(object.window, true, selected) : windowTextOf(object.window);
  }
  if (listItemCount(object.window, true) == 0) return {};
  int item = row - 1;
  if (row == -1) {
    item = static_cast<int>(SendMessage(object.window, CB_GETCURSEL, 0, 0));
    column = 1;
  }
  // CB_GETCURSEL gives -1 when nothing is selected, which ends as an empty text, like a row below
  // 1.
  return item < 0 ? std::string() : textFromColumn(listItemText(object.window, true, item), column);
}

std::string menuItemText(const ObjectRef& object) {
  HMENU menu = GetMenu(object.formWindow);
  if (object.id < 1 || menu == 0) return {};
  // The buffer starts zeroed, so an id that the menu does not have leaves an empty text.
  char text[kObjectTextSize] = {};
  GetMenuString(menu, object.id, text, kObjectTextSize - 1, MF_BYCOMMAND);
  return text;
}

std::string readObjectText(const ObjectRef& object, int32_t row, int32_t column) {
  // Tested before the kind, so the name can be read for every object, including groups, which
  // otherwise give an empty text.
  if (row == 0 && column == 0) return objectName(object.formWindow, object.index);
  WORD format = object.format & kDataFormatMask;
  switch (object.kind) {
    case kKindEditBox: return editBoxText(object, row, column);
    case kKindInputBox: return inputBoxText(object, row, column, true);
    case kKindCustomControl: return inputBoxText(object, row, column, false);
    case kKindListBox:
    case kKindOptionList: return listText(object, row, column);
    case kKindComboBox: return comboText(object, row, column);
    case kKindTable:
    case kKindSpreadsheet:
    case kKindDataField: {
      KindAnswer answer;
      // An answer that askKind refuses is not looked at; the script gets an empty text.
      return askKind(object, KindCall{kBiGetText, row, column}, answer) ? std::string(answer.text) : std::string();
    }
    case kKindPicture: return format == kDataText ? textLineFrom(dataText(object), row, column) : std::string();
    case kKindButton: return format <= kDataText ? textLineFrom(dataText(object), row, column) : std::string();
    case kKindScrollBar:
      return object.window != 0 ? std::to_string(GetScrollPos(object.window, SB_CTL)) : std::string();
    case kKindMenuItem: return menuItemText(object);
    case kKindGroup: return {};
    default: return textLineFrom(dataText(object), row, column);
  }
}

void storeWholeText(const ObjectRef& object, LPCSTR text) {
  HGLOBAL handle = NEWTEXTHANDLE(text);
  // When no handle could be made the object keeps its present data, and the callers that report
  // success still return 1.
  if (handle != 0) _SETDATA(object.formWindow, object.index, handle, kDataText, 0);
}

void setScrollFromText(const ObjectRef& object, LPCSTR text) {
  if (object.window == 0) return;
  // Six characters keep the value within what atoi can convert: "1234567" sets 123456. Text that
  // does not start with a number sets 0.
  std::string digits = std::string(text).substr(0, 6);
  SetScrollPos(object.window, SB_CTL, std::atoi(digits.c_str()), TRUE);
}

int32_t setEditText(const ObjectRef& object, LPCSTR text, int32_t row, int32_t column) {
  if (object.window == 0) {
    storeWholeText(object, text);
    return 1;
  }
  // With row -1 the present selection is replaced; otherwise the position must be set first, and
  // when that yields 0 the text is left unchanged.
  if (row != -1 && objectBuiltinSetCurrentPosition(object.formWindow, objectIdPointer(object.id), row, column) == 0) return 0;
  SendMessage(object.window, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
  return 1;
}

// Replaces one item of a list or combo box (see SetText).
int32_t setListItem(const ObjectRef& object, LPCSTR text, int32_t row, int32_t column) {
  // Neither control can change an item in place, so the old one is deleted and the new one added.
  // The index is checked before the deletion, and nothing selected (-1) returns 0.
  bool combo = object.kind == kKindComboBox;
  int count = listItemCount(object.window, combo);
  if (count == 0) {
    if (combo) listItemsToData(object);
    return 1;
  }
  int item = row == -1 ? (combo ? static_cast<int>(SendMessage(object.window, CB_GETCURSEL, 0, 0)) : listSelectedItem(object))
                       : row - 1;
  if (item < 0 || item >= count) return 0;
  if (column < 0) column = 1;
  std::string replacement = text;
  // Only one field changes, so the other is fetched from the old item while it still exists: text
  // "C" for column 2 of "A", TAB, "B" gives "A", TAB, "C".
  if (object.kind == kKindOptionList && (column == 1 || column == 2)) {
    std::string old = listItemText(object.window, false, item);
    replacement = column == 1 ? replacement + "\t" + itemField(old, 2) : itemField(old, 1) + "\t" + replacement;
  }
  DWORD style = storedWindowStyle(object);
  bool sorted = combo ? (style & CBS_SORT) != 0 : (style & LBS_SORT) != 0;
  SendMessage(object.window, combo ? CB_DELETESTRING : LB_DELETESTRING, static_cast<WPARAM>(item), 0);
  auto lparam = reinterpret_cast<LPARAM>(replacement.c_str());
  // Deleting the last of 5 items leaves 4, so adding at the end restores its place. A sorted list
  // must also use the add message, because the insert messages ignore the sort order.
  if (item == count - 1 || sorted) {
    SendMessage(object.window, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, lparam);
  } else {
    SendMessage(object.window, combo ? CB_INSERTSTRING : LB_INSERTSTRING, static_cast<WPARAM>(item), lparam);
  }
  // The stored data follows the control's items only after both messages; option lists are left
  // out of this step.
  if (object.kind != kKindOptionList) listItemsToData(object);
  return 1;
}

int32_t setObjectText(const ObjectRef& object, LPCSTR text, int32_t row, int32_t column) {
  // Only a table or list box with a window takes this text as its window text. The result is 0
  // whether or not it was set.
  if (row == 0 && column == 0) {
    if ((object.kind == kKindTable || object.kind == kKindListBox) && object.window != 0) {
      SetWindowText(object.window, text);
    }
    return 0;
  }
  switch (object.kind) {
    case kKindEditBox:
    case kKindInputBox: return setEditText(object, text, row, column);
    case kKindTable:
    case kKindSpreadsheet:
    case kKindDataField: {
      KindAnswer answer;
      return askKind(object, KindCall{kBiSetText, row, column, text}, answer) ? answer.number : 0;
    }
    case kKindListBox:
    case kKindOptionList:
    case kKindComboBox:
      if (object.window == 0) return 0;
      // Row 0 is the control's own window text, not an item, which for a combo box matches what
      // comboText reads for row 0.
      if (row == 0 && column >= 1) {
        SetWindowText(object.window, text);
        return 1;
      }
      return setListItem(object, text, row, column);
    case kKindScrollBar: setScrollFromText(object, text); return 1;
    case kKindCustomControl:
      if (object.window != 0) {
        SetWindowText(object.window, text);
        InvalidateRect(object.window, nullptr, TRUE);
      }
      return 0;
    // The remaining kinds have no lines to address, so the row and column are ignored and the
    // whole data text is replaced.
    default: storeWholeText(object, text); return 1;
  }
}

int32_t editBoxLine(const ObjectRef& object, WORD code, LPCSTR text, int32_t line) {
  int lines = editLineCount(object);
  // A count of 0 covers both a missing window, which returns 0, and a control that reports no
  // lines, whose whole text is then set.
  if (lines == 0) {
    if (object.window == 0) return 0;
    SetWindowText(object.window, code == kBiDeleteLine ? "" : text);
    return 1;
  }
  HWND edit = object.window;
  if (code == kBiAddLine) {
    auto length = static_cast<int>(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0));
    // An empty selection at the end of the text puts the caret there, so the replacement below
    // appends instead of overwriting.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(length, length));
    // An empty control still reports one line, so the first text goes in without a line break:
    // adding "a" and then "b" gives "a", CR LF, "b".
    std::string added = (lines == 1 && length == 0) ? std::string(text) : "\r\n" + std::string(text);
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(added.c_str()));
    return 1;
  }
  if (line < 1 || line > lines) return 0;
  auto start = static_cast<int>(SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(line - 1), 0));
  auto length = static_cast<int>(SendMessage(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
  if (code == kBiDeleteLine) {
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(start, start + length + 2));
    SendMessage(edit, WM_CLEAR, 0, 0);
    return 1;
  }
  int32_t moved = objectBuiltinSetCurrentPosition(object.formWindow, objectIdPointer(object.id), line, 1);
  // The added break pushes the old line down. An empty last line has nothing to push, so it simply
  // takes the text.
  std::string inserted = (line == lines && length == 0) ? std::string(text) : std::string(text) + "\r\n";
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(inserted.c_str()));
  return moved;
}

int32_t listLine(const ObjectRef& object, WORD code, LPCSTR text, int32_t line) {
  bool combo = object.kind == kKindComboBox;
  if (object.window == 0) return 1;
  int count = listItemCount(object.window, combo);
  auto lparam = reinterpret_cast<LPARAM>(text);
  UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING;
  // With no items there is no position to insert at, so inserting becomes adding and deleting
  // changes nothing.
  if (count == 0) {
    if (code != kBiDeleteLine) SendMessage(object.window, add, 0, lparam);
    listItemsToData(object);
    return 1;
  }
  DWORD style = storedWindowStyle(object);
  bool sorted = combo ? (style & CBS_SORT) != 0 : (style & LBS_SORT) != 0;
  if (code == kBiAddLine) {
    SendMessage(object.window, add, 0, lparam);
  } else if (code == kBiInsertLine) {
    if (sorted || line > count) {
      SendMessage(object.window, add, 0, lparam);
    } else if (line >= 1) {
      SendMessage(object.window, combo ? CB_INSERTSTRING : LB_INSERTSTRING, static_cast<WPARAM>(line - 1), lparam);
    }
  } else if (line >= 1 && line <= count) {
    SendMessage(object.window, combo ? CB_DELETESTRING : LB_DELETESTRING, static_cast<WPARAM>(line - 1), 0);
  }
  if (combo) listItemsToData(object);
  return 1;
}

int32_t objectLine(const ObjectRef& object, WORD code, LPCSTR text, int32_t line) {
  if (code == kBiAddLine) line = 1;
  // Clearing the text lets kinds without separate lines handle a deletion as storing an empty
  // text.
  if (code == kBiDeleteLine) text = "";
  switch (object.kind) {
    case kKindEditBox: return editBoxLine(object, code, text, line);
    case kKindTable:
    case kKindSpreadsheet: {
      KindAnswer answer;
      return askKind(object, KindCall{code, line, 0, text}, answer) ? answer.number : 0;
    }
    case kKindInputBox:
    case kKindCustomControl:
      if (object.window != 0) {
        SetWindowText(object.window, text);
      } else {
        storeWholeText(object, text);
      }
      return 1;
    case kKindListBox:
    case kKindOptionList:
    case kKindComboBox: return listLine(object, code, text, line);
    // A scroll bar has no empty state, so deleting its line moves it to 0.
    case kKindScrollBar: setScrollFromText(object, code == kBiDeleteLine ? "0" : text); return 1;
    // Column 1 keeps a line of 0 out of the name case in setObjectText. A data field arrives here
    // too, so adding a line to it becomes a SetText for row 1, column 1.
    default: return setObjectText(object, text, line, 1);
  }
}

}  // namespace

int32_t GETOBJECTTEXT(HWND formWindow, LPCSTR object, int32_t row, int32_t column, char* out) {
  // Cleared first, so an object that is not found leaves an empty string as well as the result 0.
  out[0] = '\0';
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found) return 0;
  putResultText(out, readObjectText(found, row, column));
  return lstrlen(out);
}

int32_t objectBuiltinSetText(HWND formWindow, LPCSTR object, LPCSTR text, int32_t row, int32_t column) {
  ObjectRef found = findObjectRef(formWindow, object);
  return found ? setObjectText(found, text, row, column) : 0;
}

int32_t objectBuiltinLine(HWND formWindow, LPCSTR object, WORD code, LPCSTR text, int32_t line) {
  ObjectRef found = findObjectRef(formWindow, object);
  return found ? objectLine(found, code, text, line) : 0;
}

int32_t objectBuiltinColumn(HWND formWindow, LPCSTR object, WORD code, LPCSTR title, int32_t column) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || (found.kind != kKindTable && found.kind != kKindSpreadsheet)) return 0;
  KindAnswer answer;
  // The column travels in the slot that holds the row or line in other calls, so the kinds'
  // procedures must read it by the code.
  return askKind(found, KindCall{code, column, 0, title}, answer) ? answer.number : 0;
}

namespace {

bool runObjectTextBuiltin(BuiltinCall& call) {
  HWND form = call.context.formWindow;
  const BuiltinCall& a = call;
  int32_t& r = call.result.number;
  switch (call.code) {
    // The two reading builtins write straight into the call's text result and leave its number
    // alone.
    case kBiGetCurText: GETOBJECTTEXT(form, a[0].text, -1, -1, call.result.text); return true;
    case kBiGetText: GETOBJECTTEXT(form, a[0].text, a[1].number, a[2].number, call.result.text); return true;
    case kBiSetCurText: r = objectBuiltinSetText(form, a[0].text, a[1].text, -1, -1); return true;
    case kBiSetText: r = objectBuiltinSetText(form, a[0].text, a[1].text, a[2].number, a[3].number); return true;
    case kBiAddLine: r = objectBuiltinLine(form, a[0].text, call.code, a[1].text, 1); return true;
    case kBiInsertLine: r = objectBuiltinLine(form, a[0].text, call.code, a[1].text, a[2].number); return true;
    case kBiDeleteLine: r = objectBuiltinLine(form, a[0].text, call.code, "", a[1].number); return true;
    case kBiAddCol: r = objectBuiltinColumn(form, a[0].text, call.code, a[1].text, 0); return true;
    case kBiInsertCol: r = objectBuiltinColumn(form, a[0].text, call.code, a[1].text, a[2].number); return true;
    case kBiDeleteCol: r = objectBuiltinColumn(form, a[0].text, call.code, "", a[1].number); return true;
    // False tells the caller that the code was not handled here.
    default: return false;
  }
}

}  // namespace

// Initializing this constant registers the worker before any script call needs it. Being const,
// the name is local to its source file, so other files can use the same one.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kObjectText, runObjectTextBuiltin);

}  // namespace plt::forms
