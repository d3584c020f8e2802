// The keys of a sheet window: the owner sees each key first (1291), then the movement keys,
// Tab and Enter, the selection keys with Space and the clipboard keys.
#include "pltdll/sheet_exports.h"
#include "sheet_window.h"
#include "pltdll/sheet_notifications.h"

namespace sheet {

using namespace sheet_notice;

namespace {

// Must equal the constant of the same name in mouse.cpp, because the Enter key sends this message
// for sheetMouse to handle there.
constexpr UINT kDoubleClickWork = 1573;

bool down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// There is no block only when both starts are -1. A whole-row or whole-column block keeps -1 in an
// end field, so testing the ends would miss it.
bool hasBlock(const Sheet& s) { return !(s.blockCol1 == -1 && s.blockRow1 == -1); }

void removeBlock(Sheet& s) {
  if (!hasBlock(s)) return;
  showSelection(s, false);
  SSDESELECTBLOCK(s.window);
}

// Takes external coordinates, where -1 in a direction means all of it. The old highlight is taken
// off before the block changes and the new one is drawn after.
void selectBlock(Sheet& s, int col1, int row1, int col2, int row2) {
  showSelection(s, false);
  POINT first{static_cast<int16_t>(col1), static_cast<int16_t>(row1)};
  POINT last{static_cast<int16_t>(col2), static_cast<int16_t>(row2)};
  SSSETSELECTBLOCK(s.window, &first, &last);
  showSelection(s, true);
}

// Turns an internal index, which counts the headers, into the 1-based number callers use: with 2
// header rows, index 2 becomes 1.
int external(int index, int headers) { return index - headers + 1; }

}  // namespace

LRESULT sheetKeyDown(Sheet& s, WPARAM key) {
  SheetWindow& w = *windowOf(s);
  HWND hwnd = s.window;
  bool shift = down(VK_SHIFT), ctrl = down(VK_CONTROL);
  // Shift with another key turns on extending. Without a block, the active cell first becomes a
  // one-cell block and the anchor, before any movement changes the active cell. Shift alone
  // creates nothing.
  if (shift && key != VK_SHIFT) {
    if (hasBlock(s)) {
      w.extendSelection = true;
    } else if ((s.selBlockOptions & 4) && !w.extendSelection && s.maxRows != 0 && s.maxCols != 0) {
      s.blockAnchorCol = s.activeCol;
      s.blockAnchorRow = s.activeRow;
      s.blockCol1 = s.blockCol2 = s.activeCol;
      s.blockRow1 = s.blockRow2 = s.activeRow;
      w.extendSelection = true;
    }
  }
  s.prevLeftCol = s.leftCol;
  s.prevTopRow = s.topRow;
  // The high word carries 1 for Shift and 2 for Ctrl, so both give 3. A nonzero answer drops the
  // key. The owner may destroy the window while answering, so the check uses the local handle.
  if (SHEETNOTIFY(s, kKeyDown, controlIdOf(hwnd), MAKELPARAM(key, (shift ? 1 : 0) | (ctrl ? 2 : 0))) != 0 ||
      SHEETDESTROYED(hwnd))
    return 0;
  // The row modes move the active row but not the column. Outside them, operation mode 1 turns
  // both flags off.
  bool rowUnit = rowModes(s);
  bool move = !rowUnit && s.operationMode != 1;
  bool moveRows = move || rowUnit;
  if (rowUnit) s.activeCol = s.leftCol;
  if (ctrl && s.clipboardKeys) {
    if (key == 'X') SSCLIPBOARDCUT(hwnd);
    else if (key == 'C') SSCLIPBOARDCOPY(hwnd);
    else if (key == 'V') SSCLIPBOARDPASTE(hwnd);
  }
  w.lastMoveKey = 0;
  bool extend = w.extendSelection;
  switch (key) {
    case VK_TAB:
      if (s.moveAfterEdit) {
        if (move) {
          removeBlock(s);
          shift ? SHEETPREVCELL(s) : SHEETNEXTCELL(s);
        }
      } else {
        // Without moveAfterEdit, Tab leaves the sheet: the dialog gets 1 for the previous control
        // or 0 for the next.
        PostMessage(GetParent(hwnd), WM_NEXTDLGCTL, shift ? 1 : 0, 0);
      }
      break;
    case VK_RETURN:
      removeBlock(s);
      // When the edit can't be left, the active cell is drawn again and Enter goes no further.
      if (!leaveEdit(s, 0)) {
        if (!SHEETDESTROYED(hwnd)) SHEETDRAWACTIVECELL(s, true);
        return 1;
      }
      if (ctrl || s.editEnterAction == 0 || s.editEnterAction == 7) {
        // Opens the editor as a double click on the cell would.
        int x, y, width, height;
        SHEETCELLRECT(s, s.activeCol, s.activeRow, &x, &y, &width, &height);
        // One pixel inside the cell makes the hit test find this cell: a corner at 100,40 sends
        // 101,41.
        SendMessage(hwnd, kDoubleClickWork, static_cast<WPARAM>(x + 1), y + 1);
      } else {
        EDITORENTERKEY(s);
      }
      if (!SHEETDESTROYED(hwnd)) UpdateWindow(hwnd);
      return 1;
    case VK_ESCAPE: return 0;
    case VK_SPACE:
      if (ctrl && shift) {
        selectBlock(s, -1, -1, -1, -1);
        return 1;
      }
      if (shift || ctrl) {
        // Shift selects rows and Ctrl columns, widened from the block or else from the active
        // cell. With one header row and a block on rows 3 to 6, Shift+Space selects rows 3 to 6
        // entirely.
        int first = hasBlock(s) ? (shift ? s.blockRow1 : s.blockCol1) : (shift ? s.activeRow : s.activeCol);
        int last = hasBlock(s) ? (shift ? s.blockRow2 : s.blockCol2) : first;
        if (shift) selectBlock(s, -1, external(first, s.headerRows), -1, external(last, s.headerRows));
        else selectBlock(s, external(first, s.headerCols), -1, external(last, s.headerCols), -1);
        return 1;
      }
      return DefWindowProc(hwnd, WM_KEYDOWN, key, 0);
    case VK_PRIOR:
    case VK_NEXT:
      if (!extend) removeBlock(s);
      if (ctrl) key == VK_PRIOR ? SHEETPAGELEFT(s, move) : SHEETPAGERIGHT(s, move);
      else key == VK_PRIOR ? SHEETPAGEUP(s, moveRows) : SHEETPAGEDOWN(s, moveRows);
      break;
    case VK_HOME:
    case VK_END:
      if (!extend && move) removeBlock(s);
      // A refused leave cancels the movement, and the window may be gone by then.
      if (!leaveEditForMove(s) || SHEETDESTROYED(hwnd)) return 0;
      if (ctrl) key == VK_HOME ? ctrlHome(s, moveRows) : ctrlEnd(s, moveRows);
      else key == VK_HOME ? SHEETMOVEHOME(s, moveRows) : SHEETMOVEEND(s, moveRows, false);
      break;
    case VK_LEFT: SHEETMOVELEFT(s, move); break;
    case VK_RIGHT: SHEETMOVERIGHT(s, move); break;
    case VK_UP: SHEETMOVEUP(s, moveRows); break;
    case VK_DOWN: SHEETMOVEDOWN(s, moveRows); break;
    case VK_INSERT:
      if (s.clipboardKeys && shift) SSCLIPBOARDPASTE(hwnd);
      else if (s.clipboardKeys && ctrl) SSCLIPBOARDCOPY(hwnd);
      return 0;
    case VK_DELETE:
      if (s.clipboardKeys && shift) SSCLIPBOARDCUT(hwnd);
      return 0;
    default: return DefWindowProc(hwnd, WM_KEYDOWN, key, 0);
  }
  // Only the keys that break out of the switch get here, and their movement is painted at once
  // instead of waiting for the queue.
  if (SHEETDESTROYED(hwnd)) return 0;
  UpdateWindow(hwnd);
  return 0;
}

}  // namespace sheet
