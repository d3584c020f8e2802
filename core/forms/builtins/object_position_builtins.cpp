// Current positions, counts, searches, cell sizes and selections of objects: GetCurRow,
// GetCurCol, GetNbRow, GetNbCol, SetCurPos, SetColWidth, GetColWidth, SetRowHeight,
// GetRowHeight, ScanRow, ScanCol, EditSetSel, EditReplaceSel and the list selection built-ins.
#include <algorithm>
#include <string>

#include "forms/builtins/object_builtin_support.h"
#include "forms/builtins/object_builtins.h"
#include "script/builtin_call.h"

namespace plt::forms {

namespace {

using namespace script;

// Combo boxes are left out because the selection built-ins guarded by this test send LB_ messages,
// which a combo box does not answer. scanObject adds combo boxes to the test itself.
bool isList(WORD kind) { return kind == kKindListBox || kind == kKindOptionList; }

// A call that the kind does not serve becomes 0, so callers cannot tell it from a genuine answer
// of 0.
int32_t askKindNumber(const ObjectRef& object, const KindCall& call) {
  KindAnswer answer;
  return askKind(object, call, answer) ? answer.number : 0;
}

// The four position queries of an object with a window.
int32_t windowPosition(const ObjectRef& object, WORD code) {
  HWND w = object.window;
  switch (object.kind) {
    case kKindEditBox: {
      // EM_GETSEL packs the selection's start in the low word, and that start stands for the
      // current position. The control then gives the line holding it and that line's first
      // character. In "ab", CR LF, "cdef" with the caret before "e", start is 6, line is 1 and
      // first is 4, so the row is 2 and the column 3.
      auto start = static_cast<int>(LOWORD(SendMessage(w, EM_GETSEL, 0, 0)));
      auto line = static_cast<int>(SendMessage(w, EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0));
      auto first = static_cast<int>(SendMessage(w, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
      if (code == kBiGetCurRow) return line + 1;
      if (code == kBiGetCurCol) return start - first + 1;
      if (code == kBiGetNbRow) return static_cast<int32_t>(SendMessage(w, EM_GETLINECOUNT, 0, 0));
      // With -1 the control counts the unselected characters of the lines the selection touches,
      // which is the whole length of the caret's line when nothing is selected.
      return static_cast<int32_t>(SendMessage(w, EM_LINELENGTH, static_cast<WPARAM>(-1), 0));
    }
    case kKindInputBox:
      if (code == kBiGetCurCol) return LOWORD(SendMessage(w, EM_GETSEL, 0, 0)) + 1;
      // The cap of 255 matches the longest text a result area can carry.
      if (code == kBiGetNbCol) return std::min<int32_t>(GetWindowTextLength(w), 255);
      return 1;
    case kKindListBox:
    case kKindOptionList:
    case kKindComboBox: {
      // No selection is -1 here, so the row and the column both come out as 0. With extended
      // selection the first selected item counts as the current one.
      int selected = listSelectedItem(object);
      if (code == kBiGetCurRow) return selected + 1;
      if (code == kBiGetCurCol) return selected >= 0 ? 1 : 0;
      if (code == kBiGetNbRow) return listItemCount(w, object.kind == kKindComboBox);
      return object.kind == kKindOptionList ? 2 : 1;
    }
    // A scroll bar has no cells, so the count queries give the ends of its range, rows the high
    // end and columns the low one. Both current-position queries give the thumb position.
    case kKindScrollBar: {
      int low = 0, high = 0;
      GetScrollRange(w, SB_CTL, &low, &high);
      if (code == kBiGetNbRow) return high;
      if (code == kBiGetNbCol) return low;
      return GetScrollPos(w, SB_CTL);
    }
    default: return 0;
  }
}

// Tables and spreadsheets are asked before the window is looked at, since their contents are known
// only to the kind's own procedure. The other kinds are read from their control and give 0 without
// one.
int32_t objectPosition(const ObjectRef& object, WORD code) {
  if (object.kind == kKindTable || object.kind == kKindSpreadsheet) return askKindNumber(object, KindCall{code});
  return object.window != 0 ? windowPosition(object, code) : 0;
}

// Selects list item `item` (0-based, -1 clears) of a list or combo box.
void selectListItem(const ObjectRef& object, int item) {
  // The message depends on the selection mode: LB_SETCURSEL works on single-selection list boxes,
  // while an extended one needs LB_SETSEL, where FALSE with index -1 deselects every item.
  bool extended = object.kind != kKindComboBox && isExtendedSelection(object);
  if (object.kind == kKindComboBox) {
    SendMessage(object.window, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  } else if (extended) {
    SendMessage(object.window, LB_SETSEL, item >= 0, item >= 0 ? item : -1);
  } else {
    SendMessage(object.window, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
  }
}

// The character index of (line, column) of an edit box, the line cut to the line count and both
// counted from 1 at least.
int editCharacterIndex(HWND edit, int32_t line, int32_t column) {
  auto lines = static_cast<int32_t>(SendMessage(edit, EM_GETLINECOUNT, 0, 0));
  line = std::max<int32_t>(1, std::min(line, lines));
  column = std::max<int32_t>(1, column);
  return static_cast<int>(SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(line - 1), 0)) + column - 1;
}

// Tables and spreadsheets return the number their procedure gives. The other kinds return 1 once
// the messages are sent, without checking the control's answers.
int32_t setCurrentPosition(const ObjectRef& object, int32_t row, int32_t column) {
  if (object.kind == kKindTable || object.kind == kKindSpreadsheet) {
    return askKindNumber(object, KindCall{kBiSetCurPos, row, column});
  }
  HWND w = object.window;
  if (w == 0) return 0;
  switch (object.kind) {
    case kKindEditBox: {
      int index = editCharacterIndex(w, row, column);
      // Start and end travel in the two words of lParam; equal values leave an empty selection,
      // which places the caret.
      SendMessage(w, EM_SETSEL, 0, MAKELPARAM(index, index));
      return 1;
    }
    case kKindInputBox: {
      // An input box is a single line, so the row is ignored.
      int index = std::max<int32_t>(1, column) - 1;
      SendMessage(w, EM_SETSEL, 0, MAKELPARAM(index, index));
      return 1;
    }
    case kKindListBox:
    case kKindOptionList:
    case kKindComboBox: {
      int count = listItemCount(w, object.kind == kKindComboBox);
      // Row 0 or below clears the selection and still counts as success.
      if (row <= 0) {
        if (object.kind != kKindComboBox && isExtendedSelection(object)) {
          SendMessage(w, LB_SETSEL, FALSE, -1);
        } else {
          selectListItem(object, -1);
        }
        return 1;
      }
      // A row past the end selects the last item: row 12 of 5 items gives index 4. An empty list
      // gives index -1, which clears the selection.
      selectListItem(object, std::min<int32_t>(row, count) - 1);
      return 1;
    }
    case kKindScrollBar: SetScrollPos(w, SB_CTL, row, TRUE); return 1;
    default: return 0;
  }
}

// Item text compared case-insensitively after its trailing blanks, as far as it stays longer
// than the searched text.
bool itemMatches(std::string item, const std::string& searched) {
  while (item.size() > searched.size() && item.back() == ' ') item.pop_back();
  // Blanks are stripped only down to the searched length, so blanks at the end of the searched
  // text still count: "ab" with three blanks matches "ab" with one, but "ab" alone does not.
  return lstrcmpi(item.c_str(), searched.c_str()) == 0;
}

int32_t scanList(const ObjectRef& object, LPCSTR text, int32_t column, int32_t start) {
  bool combo = object.kind == kKindComboBox;
  int count = listItemCount(object.window, combo);
  // This also ends the search for an empty list, where no start can lie within the count.
  if (start < 1 || start > count) return 0;
  // A negative column means column 1, but 0 stays 0, and an option list is then compared by its
  // whole item text.
  if (column < 0) column = 1;
  std::string searched = text;
  bool option = object.kind == kKindOptionList;
  // Field 2 does not stand at the start of the item, so the control's prefix search cannot find
  // it. It is compared item by item, and so is an empty text sought in field 1.
  if (option && (column == 2 || (column == 1 && searched.empty()))) {
    for (int item = start - 1; item < count; ++item) {
      if (itemMatches(itemField(listItemText(object.window, false, item), column), searched)) return item + 1;
    }
    return 0;
  }
  UINT find = combo ? CB_FINDSTRING : LB_FINDSTRING;
  // The control starts looking after the index it is given, so the 1-based start is lowered by
  // two: start 1 gives -1, the top of the list, and start 3 gives 1, so index 2 is examined first.
  int previous = start - 2;
  for (;;) {
    auto hit = static_cast<int>(SendMessage(object.window, find, static_cast<WPARAM>(previous), reinterpret_cast<LPARAM>(text)));
    // The control's search wraps from the end to the top, so a hit at or before the previous one
    // means that the rest of the list is done. Without this test the loop could go round forever.
    // With "Red", "Redwood", "Blue", searching "Red" from 2 hits index 1, rejects it, then wraps
    // to 0 and returns 0.
    if (hit < 0 || hit <= previous) return 0;
    std::string item = listItemText(object.window, combo, hit);
    if (option && column == 1) item = itemField(item, 1);
    // The control matches by prefix only, so every hit needs this full comparison. An item of 256
    // characters or more was read as empty and fails it for any non-empty search.
    if (itemMatches(item, searched)) return hit + 1;
    previous = hit;
  }
}

int32_t scanObject(const ObjectRef& object, WORD code, LPCSTR text, int32_t line, int32_t start) {
  if (object.kind == kKindTable || object.kind == kKindSpreadsheet) {
    return askKindNumber(object, KindCall{code, line, start, text});
  }
  bool listKind = isList(object.kind) || object.kind == kKindComboBox;
  // Lists can be searched down a column only; here `line` is the column and `start` the first
  // item.
  if (code != kBiScanCol || !listKind || object.window == 0) return 0;
  return scanList(object, text, line, start);
}

}  // namespace

int32_t objectBuiltinPosition(HWND formWindow, LPCSTR object, WORD code) {
  ObjectRef found = findObjectRef(formWindow, object);
  return found ? objectPosition(found, code) : 0;
}

int32_t objectBuiltinSetCurrentPosition(HWND formWindow, LPCSTR object, int32_t row, int32_t column) {
  ObjectRef found = findObjectRef(formWindow, object);
  return found ? setCurrentPosition(found, row, column) : 0;
}

int32_t objectBuiltinCellSize(HWND formWindow, LPCSTR object, WORD code, int32_t which, int32_t value) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || (found.kind != kKindTable && found.kind != kKindSpreadsheet)) return 0;
  return askKindNumber(found, KindCall{code, which, value});
}

int32_t objectBuiltinScan(HWND formWindow, LPCSTR object, WORD code, LPCSTR text, int32_t line, int32_t start) {
  ObjectRef found = findObjectRef(formWindow, object);
  return found ? scanObject(found, code, text, line, start) : 0;
}

int32_t objectBuiltinEditSetSelection(HWND formWindow, LPCSTR object, int32_t line, int32_t column, int32_t length) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || found.window == 0 || (found.kind != kKindEditBox && found.kind != kKindInputBox)) return 0;
  // An input box ignores the line, as it has only one.
  int start = found.kind == kKindEditBox ? editCharacterIndex(found.window, line, column) : std::max<int32_t>(1, column) - 1;
  SendMessage(found.window, EM_SETSEL, 0, MAKELPARAM(start, start + std::max<int32_t>(0, length)));
  return 1;
}

int32_t objectBuiltinEditReplaceSelection(HWND formWindow, LPCSTR object, LPCSTR text) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || found.window == 0 || (found.kind != kKindEditBox && found.kind != kKindInputBox)) return 0;
  // With an empty selection the text is inserted at the caret.
  SendMessage(found.window, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
  return 1;
}

int32_t objectBuiltinListSelect(HWND formWindow, LPCSTR object, int32_t item, bool select) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || !isList(found.kind) || found.window == 0) return 0;
  // An item below 1 becomes -1, which applies the change to all items. A single-selection list box
  // refuses LB_SETSEL, and the script then gets 0.
  LRESULT answer = SendMessage(found.window, LB_SETSEL, select ? TRUE : FALSE, item < 1 ? -1 : item - 1);
  return answer == LB_ERR ? 0 : 1;
}

int32_t objectBuiltinListItemSelected(HWND formWindow, LPCSTR object, int32_t item) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || !isList(found.kind) || found.window == 0) return 0;
  LRESULT answer = SendMessage(found.window, LB_GETSEL, static_cast<WPARAM>(item < 1 ? -1 : item - 1), 0);
  // LB_ERR is nonzero, so it is tested apart; otherwise an item outside the list would count as
  // selected.
  return answer != 0 && answer != LB_ERR ? 1 : 0;
}

int32_t objectBuiltinListSelectedCount(HWND formWindow, LPCSTR object) {
  ObjectRef found = findObjectRef(formWindow, object);
  // -1 separates a missing object or another kind from a list with nothing selected. A
  // single-selection list box also gives -1, because LB_GETSELCOUNT answers LB_ERR there.
  if (!found || !isList(found.kind)) return -1;
  return found.window != 0 ? static_cast<int32_t>(SendMessage(found.window, LB_GETSELCOUNT, 0, 0)) : 0;
}

namespace {

// Returning false tells the caller that the code is not handled here; a handled code returns true
// even when its result is 0.
bool runObjectPositionBuiltin(BuiltinCall& call) {
  HWND form = call.context.formWindow;
  const BuiltinCall& a = call;
  int32_t& r = call.result.number;
  switch (call.code) {
    case kBiGetCurRow:
    case kBiGetCurCol:
    case kBiGetNbRow:
    case kBiGetNbCol: r = objectBuiltinPosition(form, a[0].text, call.code); return true;
    case kBiSetCurPos: r = objectBuiltinSetCurrentPosition(form, a[0].text, a[1].number, a[2].number); return true;
    case kBiSetColWidth:
    case kBiSetRowHeight: r = objectBuiltinCellSize(form, a[0].text, call.code, a[1].number, a[2].number); return true;
    case kBiGetColWidth:
    case kBiGetRowHeight: r = objectBuiltinCellSize(form, a[0].text, call.code, a[1].number, 0); return true;
    case kBiScanRow:
    case kBiScanCol: r = objectBuiltinScan(form, a[0].text, call.code, a[1].text, a[2].number, a[3].number); return true;
    case kBiEditSetSel: r = objectBuiltinEditSetSelection(form, a[0].text, a[1].number, a[2].number, a[3].number); return true;
    case kBiEditReplaceSel: r = objectBuiltinEditReplaceSelection(form, a[0].text, a[1].text); return true;
    case kBiListSelect: r = objectBuiltinListSelect(form, a[0].text, a[1].number, true); return true;
    case kBiListDeselect: r = objectBuiltinListSelect(form, a[0].text, a[1].number, false); return true;
    case kBiListItemSelected: r = objectBuiltinListItemSelected(form, a[0].text, a[1].number); return true;
    case kBiListSelectedCount: r = objectBuiltinListSelectedCount(form, a[0].text); return true;
    default: return false;
  }
}

}  // namespace

// The initialiser is what makes the dispatcher known, during static initialisation. A
// namespace-scope const is local to its source file, so other workers can use the same name.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kObjectPosition, runObjectPositionBuiltin);

}  // namespace plt::forms
