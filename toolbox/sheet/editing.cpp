// Editing the active cell in place: the editor of the cell's type is loaded with the cell's text,
// laid over the cell and shown; leaving reads it back, stores it, hides it and tells the owner.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "attributes.h"
#include "cell_data.h"
#include "cell_types.h"
#include "formula.h"
#include "kernel.h"
#include "pltdll/float_edit.h"
#include "pltdll/integer_edit.h"
#include "pltdll/sheet_exports.h"
#include "pools.h"
#include "sheet_window.h"
#include "typed_cell_types.h"
#include "user/controls.h"
#include "pltdll/sheet_notifications.h"

namespace sheet {

using namespace sheet_notice;

namespace {

// Buttons and check boxes use different message numbers for reading and setting their state, so
// each caller has to pick the pair by cell type.
constexpr UINT kButtonGetState = WM_USER + 56, kButtonSetState = WM_USER + 57;
constexpr UINT kCheckGetState = WM_USER + 2, kCheckSetState = WM_USER + 3;
constexpr WORD kFormulaEntered = 0x38;

// Internal indexes count the header rows or columns, the owner's do not: with 2 headers, internal
// index 2 is the owner's 1. Formula calls and notices to the owner take the external number.
int external(int index, int headers) { return index - headers + 1; }
LPARAM activeCellParam(const Sheet& s) {
  return MAKELPARAM(external(s.activeCol, s.headerCols), external(s.activeRow, s.headerRows));
}

// A refusal told to the owner; a zero answer beeps unless beeps are off.
void refuse(Sheet& s, UINT message, LPARAM lParam) {
  HWND hwnd = s.window;
  // The owner may destroy the sheet while handling the notice. The window handle is therefore
  // copied first, and SHEETDESTROYED is tested before s.noBeep is read.
  if (SHEETNOTIFY(s, message, controlIdOf(hwnd), lParam) == 0 && !SHEETDESTROYED(hwnd) && !s.noBeep) MessageBeep(0);
}

// The type of the active cell with an editor: a type that has none yet (the sheet's default edit
// type) gets one through the type builders' editor search.
CellTypeRecord activeType(Sheet& s) {
  CellTypeRecord type = CELLTYPEOF(s, s.activeCol, s.activeRow);
  // An id alone is not enough: editorWindow also gives 0 when the window behind the id is gone,
  // and then the editor search runs again. It can still leave the type without an editor, so
  // callers test the window they look up.
  if (typeI16(type, kTypeEditorId) == 0 || editorWindow(s, typeI16(type, kTypeEditorId)) == 0)
    SHEETTYPEEDITOR(s, type, false, "");
  return type;
}

bool isNumber(uint8_t code) { return code == kTypeFloat || code == kTypeInteger; }

// A negative limit means no limit. Otherwise the text is cut while it is copied: limit 5 turns
// "abcdefgh" into "abcde".
std::string windowText(HWND window, int limit) {
  int length = GetWindowTextLength(window);
  if (limit >= 0 && length > limit) length = limit;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowText(window, text.data(), length + 1);
  // GetWindowTextLength may report more than is really copied, so the string is shortened to the
  // terminator.
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The float editor's value with the type's decimals (none: one decimal, then cut).
std::string floatEditorText(HWND editor, const CellTypeRecord& type) {
  double value = 0;
  FLOATGETVALUE(editor, &value);
  // With 2 decimals, 12.6 becomes "12.60". With 0 decimals it is printed as "12.6" and loses its
  // last two characters, giving "12": the fraction is cut at the first decimal, not rounded to the
  // nearest whole number.
  int decimals = typeI16(type, kFloatDecimals);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals == 0 ? 1 : decimals, value);
  std::string text(buffer);
  if (decimals == 0 && text.size() >= 2) text.resize(text.size() - 2);
  return text;
}

// The length limit applies before the leading blanks go: with limit 4, "  ABC" is read as "  AB"
// and becomes "AB". Text of blanks alone becomes empty, and trailing blanks stay.
std::string trimmedEditText(HWND editor, const CellTypeRecord& type) {
  std::string text = windowText(editor, typeI16(type, kEditMaxLength));
  int charSet = typeI16(type, kEditCharSet);
  if (charSet == 1 || charSet == 2) text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
  return text;
}

// The text the cell would store now, by the editor's type; false when there is none.
bool EDITORCURRENTTEXT(Sheet& s, SheetWindow& w, std::string* out) {
  CellTypeRecord type = activeType(s);
  HWND editor = editorWindow(s, typeI16(type, kTypeEditorId));
  // During formula entry the open window is the long edit editor, not the one of the cell's own
  // type, so the lookup is replaced before the test for 0.
  if (w.formulaEditing) editor = editorWindow(s, typeI16(s.longEditType, kTypeEditorId));
  if (editor == 0) return false;
  if (w.formulaEditing) {
    *out = windowText(editor, typeI16(s.longEditType, kEditMaxLength));
    return true;
  }
  switch (typeCode(type)) {
    case kTypeFloat: *out = floatEditorText(editor, type); return true;
    case kTypePicMask: *out = windowText(editor, -1); return true;
    case kTypeDate: case kTypeTime: case kTypeInteger: *out = windowText(editor, 40); return true;
    case kTypeEdit: *out = trimmedEditText(editor, type); return true;
    // A button's text comes from the cell, not the window, because editorClicked already stores
    // its state at each click.
    case kTypeButton: *out = CELLTEXT(s, s.activeCol, s.activeRow); return true;
    case kTypeComboBox: {
      // CB_GETCURSEL gives a negative value when no item is selected. The combo then reports no
      // text here, while storeEditor takes its window text either way.
      int item = static_cast<int>(SendMessage(editor, CB_GETCURSEL, 0, 0));
      if (item < 0) return false;
      *out = windowText(editor, -1);
      return true;
    }
    default: return false;
  }
}

void showOver(SheetWindow& w, HWND editor, int x, int y, int width, int height, bool activate) {
  // SetFocus and ShowWindow send messages before they return, so editorBusy is held across the
  // whole group. leaveEdit holds it in the same way while it hides the editor.
  w.editorBusy = true;
  MoveWindow(editor, x, y, width, height, FALSE);
  ShowWindow(editor, activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
  UpdateWindow(editor);
  SetFocus(editor);
  w.editorBusy = false;
}

// An edit editor (or the formula editor) over the cell with the text.
void EDITORPLACEEDIT(Sheet& s, SheetWindow& w, HWND editor, const CellTypeRecord& type, const std::string& text,
               const RECT& cell, int mode) {
  uint32_t style = typeStyle(type);
  SetWindowLong(editor, GWL_STYLE, static_cast<LONG>((style & ~0x10000000u) | WS_CHILD));
  // EM_LIMITTEXT limits typing only. Longer text set by the next call is still shown whole, and is
  // cut to the limit when windowText reads it back.
  SendMessage(editor, EM_LIMITTEXT, static_cast<WPARAM>(typeI16(type, kEditMaxLength)), 0);
  SetWindowText(editor, text.c_str());
  // storeEditor writes an edit cell only if the modify flag is set, so loading the text must not
  // count as a change.
  SendMessage(editor, EM_SETMODIFY, 0, 0);
  w.firstKeySeen = false;
  int width = cell.right - cell.left, height = cell.bottom - cell.top;
  // For a cell 80 wide and 20 high, style bit 0x80 gives an editor of 76 by 17, bit 0x04 alone 75
  // by 17, and neither bit 79 by 19.
  if (style & 0x84) showOver(w, editor, cell.left + 3, cell.top + 2, width - ((style & 0x80) ? 4 : 5), height - 3, true);
  else showOver(w, editor, cell.left + 1, cell.top + 1, width - 1, height - 1, true);
  // Mode 0 leaves the selection alone, 1 puts the caret at the end and 2 selects everything;
  // editModePermanent makes 1 act like 2. Start and end travel packed in lParam: for "abc" that is
  // 0 and 3 to select all, 3 and 3 for the caret.
  if (mode != 0 && !text.empty()) {
    int length = static_cast<int>(text.size());
    bool all = s.editModePermanent || mode == 2;
    SendMessage(editor, EM_SETSEL, 0, all ? MAKELPARAM(0, length) : MAKELPARAM(length, length));
  }
}

// The text a typed editor starts with: the display text, a float's with the sheet's decimal point.
std::string startText(Sheet& s, const CellTypeRecord& type) {
  std::string text;
  if (typeCode(type) == kTypeFloat || typeCode(type) == kTypeInteger) {
    CELLVALUETEXT(s, s.activeCol, s.activeRow, &text);
    // Only a float's points are replaced: when the format's second character is a comma, "3.14" is
    // loaded as "3,14".
    if (typeCode(type) == kTypeFloat && s.defaultFloatFormat[1] != '.')
      for (char& c : text)
        if (c == '.') c = s.defaultFloatFormat[1];
  } else {
    text = CELLTEXT(s, s.activeCol, s.activeRow);
  }
  return text;
}

// The combo editor's items with the first one selected and shown, then the cell's text with its
// stored item (none for -1).
void loadComboEditor(const CellTypeRecord& type, HWND editor, const std::string& text) {
  SetWindowText(editor, "");
  loadTypedEditor(type, editor);
  SendMessage(editor, WM_COMMAND, 0, MAKELPARAM(0, 1));  // the combo takes the selected item as its text
  // An empty cell keeps showing the item chosen above. Leaving the editor then stores that item
  // even if the user touched nothing, because storeEditor skips the write only when the cell
  // already had text.
  if (text.empty()) return;
  SetWindowText(editor, text.c_str());
  int index = comboItemIndex(type, text.c_str());
  if (index != -1) SendMessage(editor, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The float editor's range, mask and own format; the integer editor's mask, range and spin.
void loadNumberEditor(const CellTypeRecord& type, HWND editor) {
  if (typeCode(type) == kTypeFloat) {
    FLOATSETRANGE(editor, typeDouble(type, kFloatMin), typeDouble(type, kFloatMax));
    // 5 integer digits and 2 decimals give "99999.99". Negative counts are taken as 0, and the
    // point is added even without decimals.
    std::string mask(static_cast<size_t>(std::max<int>(typeI16(type, kFloatIntDigits), 0)), '9');
    mask += '.';
    mask.append(static_cast<size_t>(std::max<int>(typeI16(type, kFloatDecimals), 0)), '9');
    FLOATSETMASK(editor, mask.c_str());
    if (typeI16(type, kFloatOwnFormat) == 1) FLOATSETFORMAT(editor, type.bytes + kFloatCurrency);
  } else if (typeCode(type) == kTypeInteger) {
    char digits[16];
    // The mask gets one 9 for each character of the printed maximum: 32000 gives "99999".
    std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(typeI32(type, kIntMax)));
    INTSETMASK(editor, std::string(std::strlen(digits), '9').c_str());
    INTSETRANGE(editor, typeI32(type, kIntMin), typeI32(type, kIntMax));
    if (typeStyle(type) & 0x1000) INTSETSPIN(editor, 1, typeI16(type, kIntSpinWrap), typeI32(type, kIntSpinStep));
  }
}

bool SHEETSHOWEDITOR(Sheet& s, SheetWindow& w, UINT message, WPARAM wParam, LPARAM lParam) {
  CellTypeRecord type = activeType(s);
  HWND editor = editorWindow(s, typeI16(type, kTypeEditorId));
  // True is returned here although nothing opened. s.editing stays unset, and that is what tells
  // whether an editor is really open.
  if (editor == 0) {
    w.entering = false;
    return true;
  }
  int x, y, width, height;
  SHEETCELLRECT(s, s.activeCol, s.activeRow, &x, &y, &width, &height);
  RECT client = SHEETCLIENTRECT(s);
  // A cell reaching past the client area gets a smaller editor: at x 260 with width 80 and a right
  // edge of 300, the width becomes 40.
  if (x + width > client.right) width = client.right - x;
  if (y + height > client.bottom) height = client.bottom - y;
  RECT cell{static_cast<int16_t>(client.left + x), static_cast<int16_t>(client.top + y),
            static_cast<int16_t>(client.left + x + width), static_cast<int16_t>(client.top + y + height)};
  // UpdateWindow paints at once, so the sheet is redrawn without the overflowing text before the
  // editor is laid over it.
  if (s.textOverflow && clearOverflowAround(s, s.activeCol, s.activeRow)) {
    InvalidateRect(s.window, nullptr, FALSE);
    UpdateWindow(s.window);
    SHEETDRAWACTIVECELL(s, false);
  }
  s.sendingCol = s.activeCol;
  s.sendingRow = s.activeRow;
  const FontEntry* font = FONTPOOLGET(SHEETCELLFONT(s, s.activeCol, s.activeRow));
  uint8_t code = typeCode(type);
  if (isNumber(code) && message == WM_CHAR && wParam == '=' && s.formulaEntry) {
    // A number cell edited as its formula, in the long edit editor.
    CellTypeRecord formulaType = s.longEditType;
    SHEETTYPEEDITOR(s, formulaType, false, "");
    // The record is written back because EDITORCURRENTTEXT and leaveEdit find the formula editor
    // again through s.longEditType.
    s.longEditType = formulaType;
    editor = editorWindow(s, typeI16(formulaType, kTypeEditorId));
    if (editor == 0) {
      w.entering = false;
      return true;
    }
    char formula[600] = "";
    // The formula is fetched only if it fits the buffer with room to spare; at 590 characters or
    // more the editor starts empty.
    if (SSGETFORMULALEN(s.window, external(s.activeCol, s.headerCols), external(s.activeRow, s.headerRows)) < 590)
      SSGETFORMULA(s.window, external(s.activeCol, s.headerCols), external(s.activeRow, s.headerRows), formula);
    if (font != nullptr) SendMessage(editor, WM_SETFONT, font->font, 1);
    EDITORPLACEEDIT(s, w, editor, formulaType, formula, cell, 0);
    SendMessage(editor, EM_SETSEL, 0, 0);
    // An existing formula already begins with "=", so the typed one is dropped by clearing the
    // message. With an empty editor the message is kept, and the forwarding at the end types the
    // "=".
    if (formula[0] == '=') message = 0;
    w.formulaEditing = true;
  } else {
    if (font != nullptr) SendMessage(editor, WM_SETFONT, font->font, 1);
    std::string text = startText(s, type);
    switch (code) {
      case kTypeEdit:
        EDITORPLACEEDIT(s, w, editor, type, text, cell,
                  (s.editModePermanent || s.selectTextOnEdit || message == WM_LBUTTONDBLCLK) ? 2 : 1);
        break;
      case kTypeButton:
        // Only the first character decides: "1" and "10" are on, "0" and an empty cell are off.
        SendMessage(editor, kButtonSetState, text.compare(0, 1, "1") == 0 ? 1 : 0, 0);
        showOver(w, editor, cell.left + 1, cell.top + 1, width - 1, height - 1, true);
        break;
      case kTypeCheckBox:
        SendMessage(editor, kCheckSetState, text.compare(0, 1, "1") == 0 ? 1 : 0, 0);
        showOver(w, editor, cell.left + 1, cell.top + 1, width - 1, height - 1, true);
        break;
      case kTypeComboBox: {
        loadComboEditor(type, editor, text);
        showOver(w, editor, cell.left + 1, cell.top + 1, width - 1, height - 1, false);
        if (message == WM_LBUTTONDBLCLK && !(typeStyle(type) & 0x02)) SendMessage(editor, CB_SHOWDROPDOWN, 1, 0);
        break;
      }
      default:
        loadTypedEditor(type, editor);
        // Date, time and mask cells pass through here as well; loadNumberEditor does nothing for
        // them.
        loadNumberEditor(type, editor);
        SetWindowText(editor, text.c_str());
        SendMessage(editor, EM_SETMODIFY, 0, 0);
        showOver(w, editor, cell.left + 1, cell.top + 1, width - 1, height - 1, true);
        break;
    }
  }
  w.entering = false;
  // Set before the opening message is passed on, because editorClicked ignores clicks while
  // s.editing is 0.
  s.editing = 1;
  // The key or click that opened the editor is repeated to it, so the first character typed is not
  // lost. A WM_CHAR with a zero wParam opens the editor without typing anything.
  if (message == WM_LBUTTONDOWN || (message == WM_CHAR && wParam != 0)) SendMessage(editor, message, wParam, lParam);
  return true;
}

// Reads the open editor back into the cell; true when the text changed.
bool storeEditor(Sheet& s, SheetWindow& w, const CellTypeRecord& type, HWND editor) {
  int col = s.activeCol, row = s.activeRow;
  if (w.formulaEditing) {
    std::string text = windowText(editor, typeI16(s.longEditType, kEditMaxLength));
    // Text that does not start with "=" is stored as an empty formula: "12" becomes "".
    if (text.compare(0, 1, "=") != 0) text.clear();
    if (SSSETFORMULA(s.window, external(col, s.headerCols), external(row, s.headerRows), text.c_str(), 1) != 0)
      sheetNotifyCommand(s, kFormulaEntered);
    // Formula entry reports no change, so leaveEdit neither marks the row as changed nor sends 1
    // with kEditEnds.
    return false;
  }
  auto modified = [&] { return SendMessage(editor, EM_GETMODIFY, 0, 0) != 0; };
  auto store = [&](const std::string& text) { SHEETSETCELLTEXT(s, col, row, text.c_str(), text.size()); };
  switch (typeCode(type)) {
    case kTypeEdit:
      if (!modified()) return false;
      store(trimmedEditText(editor, type));
      return true;
    case kTypeFloat:
      if (!modified()) return false;
      store(floatEditorText(editor, type));
      return true;
    case kTypeDate: case kTypeTime: case kTypeInteger: case kTypePicMask:
      if (!modified()) return false;
      store(windowText(editor, typeCode(type) == kTypePicMask ? -1 : 40));
      return true;
    case kTypeComboBox: {
      std::string text = windowText(editor, -1);
      std::string current = CELLTEXT(s, col, row);
      // The comparison ignores case, so "red" over a stored "Red" is not written.
      if (!current.empty() && lstrcmpi(current.c_str(), text.c_str()) == 0) return false;
      char index[12];
      std::snprintf(index, sizeof index, "%d", comboItemIndex(type, text.c_str()));
      // The cell receives text, a zero byte and the item index: "Red" at index 2 makes 5 bytes.
      // The store call passes the size, so the zero byte does not end the data. Text that matches
      // no item carries "-1".
      std::string pair = text + '\0' + index;
      store(pair);
      return true;
    }
    case kTypeButton:
      if ((typeStyle(type) & 0x0F) == 0) return false;  // a push button stores nothing
      store(SendMessage(editor, kButtonGetState, 0, 0) != 0 ? "1" : "0");
      return true;
    // The state is written without being compared with the old one, so a check box left untouched
    // still returns true.
    case kTypeCheckBox:
      store(SendMessage(editor, kCheckGetState, 0, 0) != 0 ? "1" : "0");
      return true;
    default: return false;
  }
}

}  // namespace

// Id 0 stands for no editor. Entries whose window has been destroyed are skipped, so a nonzero
// result was a live window at the time of the call.
HWND editorWindow(Sheet& sheet, int id) {
  SheetWindow* w = windowOf(sheet);
  if (w == nullptr || id == 0) return 0;
  for (const EditorEntry& entry : w->editors)
    if (entry.id == id && entry.editor != 0 && IsWindow(entry.editor)) return entry.editor;
  return 0;
}

// This is more than a lookup: through activeType it can start the editor search for a type that
// has no editor yet.
HWND activeTypeEditor(Sheet& sheet) { return editorWindow(sheet, typeI16(activeType(sheet), kTypeEditorId)); }

bool SHEETENTEREDIT(Sheet& s, UINT message, WPARAM wParam, LPARAM lParam) {
  SheetWindow* w = windowOf(s);
  // w->entering blocks a second entry from inside the calls made below, before s.editing is set.
  // Nothing has been changed yet when this test fails.
  if (w == nullptr || s.operationMode == 1 || s.operationMode == 3 || s.operationMode == 4 || s.editing ||
      w->entering || s.notifyDepth != 0)
    return false;
  HWND hwnd = s.window;
  int col = s.activeCol, row = s.activeRow;
  if (SHEETISCELLLOCKED(s, col, row)) {
    refuse(s, kLockedCell, activeCellParam(s));
    return false;
  }
  bool pastCols = s.keepInDataCols && col > s.dataCols, pastRows = s.keepInDataRows && row > s.dataRows;
  if (pastCols || pastRows) {
    // The parameter differs by case: past both limits it is the packed column and row, otherwise
    // just the one external number that is out of range.
    if (pastCols && pastRows) refuse(s, kPastBoth, activeCellParam(s));
    else if (pastCols) refuse(s, kPastDataCols, external(col, s.headerCols));
    else refuse(s, kPastDataRows, external(row, s.headerRows));
    return false;
  }
  uint8_t code = typeCode(CELLTYPEOF(s, col, row));
  // These types are turned down silently, with no notice to the owner and no beep.
  if (code == kTypeStaticText || code == kTypeOwnerDraw || code == kTypePicture) return false;
  w->formulaEditing = false;
  w->entering = true;
  SHEETSHOWCELL(s, 9, col, row);
  SHEETDRAWACTIVECELL(s, false);
  SHEETNOTIFY(s, kEditBegins, controlIdOf(hwnd), activeCellParam(s));
  // The owner may have destroyed the sheet while handling kEditBegins, so neither s nor w may be
  // touched before this test.
  if (SHEETDESTROYED(hwnd)) return false;
  if (!beginRowEdit(s)) return false;
  return SHEETSHOWEDITOR(s, *w, message, wParam, lParam);
}

// True means the caller may go on: no edit was open, or it closed and the active cell is still the
// same. False means the editor stayed open, the sheet was destroyed or the active cell was set
// anew.
bool leaveEdit(Sheet& s, HWND focus) {
  SheetWindow* w = windowOf(s);
  if (w == nullptr) return true;
  bool cancelled = w->cancelEdit;
  // The cancel request is used up even when no edit is open, so it cannot discard a later one.
  w->cancelEdit = false;
  if (!s.editing) return true;
  // While a notification is out the editor stays open, and the caller learns so.
  if (s.notifyDepth != 0) return false;
  HWND hwnd = s.window;
  CellTypeRecord type = activeType(s);
  HWND editor = editorWindow(s, typeI16(w->formulaEditing ? s.longEditType : type, kTypeEditorId));
  s.leavingEdit = 1;
  bool changed = false;
  std::string kept;
  if (!cancelled && editor != 0) {
    // The old text must be taken before storeEditor overwrites it; the recalculation step below
    // may need to put it back.
    if (isNumber(typeCode(type))) kept = CELLTEXT(s, s.activeCol, s.activeRow);
    changed = storeEditor(s, *w, type, editor);
  }
  if (SHEETDESTROYED(hwnd)) return false;
  if (editor != 0) {
    if (!cancelled && typeCode(type) == kTypeEdit) SendMessage(editor, EM_SETSEL, 0, 0);
    w->editorBusy = true;
    // Focus moves off the editor before it is hidden: 0 sends it to the sheet, kKeepFocus leaves
    // it where it is, and any other value is the window to receive it.
    if (focus == 0) SetFocus(hwnd);
    else if (focus != kKeepFocus) SetFocus(focus);
    ShowWindow(editor, SW_HIDE);
    uint8_t code = typeCode(type);
    if (code == kTypeDate || code == kTypeTime || code == kTypePicMask || isNumber(code)) MoveWindow(editor, 0, 0, 0, 0, FALSE);
    w->editorBusy = false;
  }
  // The order of the tests matters, since SHEETRECALCCELL runs inside the condition. If it fails
  // for a number cell changed from 5 to 7, the 5 is stored again; changed stays true, so the row
  // is still marked.
  if (!cancelled && s.autoRecalc && !w->formulaEditing && changed && !SHEETRECALCCELL(s, s.activeCol, s.activeRow) &&
      isNumber(typeCode(type)))
    SHEETSETCELLTEXT(s, s.activeCol, s.activeRow, kept.c_str(), kept.size());
  s.editing = 0;
  w->formulaEditing = false;
  int col = s.activeCol, row = s.activeRow;
  s.display().invalidateCell(col, row);
  if (cancelled) SHEETNOTIFY(s, kDataChanged, controlIdOf(hwnd), activeCellParam(s));
  s.leavingEdit = 0;
  if (changed) s.rowDataChanged = 1;
  if (s.redraw) UpdateWindow(hwnd);
  // Cleared right before kEditEnds, so a nonzero value afterwards can only come from that notice.
  // The cell chosen there is then drawn, and false keeps the caller from treating the old position
  // as current.
  s.activeSetByCall = 0;
  SHEETNOTIFY(s, kEditEnds, changed ? 1 : 0, activeCellParam(s));
  if (SHEETDESTROYED(hwnd)) return false;
  if (s.activeSetByCall) {
    s.activeSetByCall = 0;
    SHEETDRAWACTIVECELL(s, true);
    return false;
  }
  return col == s.activeCol && row == s.activeRow;
}

// Buttons and check boxes store at each click while the editor stays open. Clicks from a window
// other than the active cell's editor are ignored.
void editorClicked(Sheet& s, HWND editor) {
  SheetWindow* w = windowOf(s);
  if (w == nullptr || !s.editing) return;
  CellTypeRecord type = activeType(s);
  uint8_t code = typeCode(type);
  if ((code != kTypeButton && code != kTypeCheckBox) || editorWindow(s, typeI16(type, kTypeEditorId)) != editor) return;
  HWND hwnd = s.window;
  storeEditor(s, *w, type, editor);
  if (SHEETDESTROYED(hwnd)) return;
  s.sendingCol = s.activeCol;
  s.sendingRow = s.activeRow;
  bool on = SendMessage(editor, code == kTypeButton ? kButtonGetState : kCheckGetState, 0, 0) != 0;
  // The low word carries the sheet's window, the high word 0x3B for on and 0x3C for off. A push
  // button is reported too, although storeEditor writes nothing for it.
  SHEETSENDNOTIFY(s, WM_COMMAND, controlIdOf(hwnd), MAKELPARAM(hwnd, on ? 0x3B : 0x3C));
}

void SheetWindow::leaveEdit(bool store) {
  if (sheet == nullptr) return;
  if (!store) cancelEdit = true;
  // The namespace qualifier is needed: a plain leaveEdit would find this member function instead.
  // The 0 hands the focus back to the sheet.
  sheet::leaveEdit(*sheet, 0);
}

bool SheetWindow::editorText(char* buffer, int size) {
  std::string text;
  // On false the buffer is left as it was. The size test also keeps a negative size from turning
  // into a huge one in the cast below.
  if (sheet == nullptr || !sheet->editing || size <= 0 || !EDITORCURRENTTEXT(*sheet, *this, &text)) return false;
  // Longer text is cut and still terminated: "12345" into 4 bytes gives "123".
  std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
  return true;
}

// EDITORSETTEXT: data stored into the edited cell goes into its open editor.
void SheetWindow::editorReload() {
  // A formula being typed is left alone, since the cell's value would overwrite it.
  if (sheet == nullptr || !sheet->editing || formulaEditing) return;
  CellTypeRecord type = activeType(*sheet);
  HWND editor = editorWindow(*sheet, typeI16(type, kTypeEditorId));
  if (editor == 0) return;
  std::string text = startText(*sheet, type);
  switch (typeCode(type)) {
    case kTypeButton: SendMessage(editor, kButtonSetState, text.compare(0, 1, "1") == 0 ? 1 : 0, 0); break;
    case kTypeCheckBox: SendMessage(editor, kCheckSetState, text.compare(0, 1, "1") == 0 ? 1 : 0, 0); break;
    case kTypeComboBox: loadComboEditor(type, editor, text); break;
    default:
      SetWindowText(editor, text.c_str());
      // The text just came from the cell, so it must not count as a user change and be stored
      // again on leaving.
      SendMessage(editor, EM_SETMODIFY, 0, 0);
      break;
  }
}

}  // namespace sheet
