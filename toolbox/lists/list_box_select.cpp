// How the list box's selection follows presses, keys, typed letters, drags and LB_SETCURSEL in
// its three selection modes, and its double clicks.
#include <algorithm>

#include "lists/list_box_internal.h"

namespace pltdll::listbox {

namespace {

// Turns presses, keys and typed letters into changes of the record's selected flags, caret, anchor
// and current item. Keys that move the caret send the window a left-button press marked
// kMadeUpPress, so that press() applies the rules of the selection mode in one place. The record's
// shift and control fields carry the modifier state through that chain, and whoever sets them puts
// them back. Items are changed through a helper that ignores bad indexes and unchanged values, so
// that only lines that really change are repainted.
void select(HWND hwnd, ListBoxRecord& r, int index, uint8_t value) {
  if (index < 0 || index >= r.count || itemAt(r, index).selected == value) return;
  setSelected(r, index, value);
  repaintLine(hwnd, r, index);
}

// The caret field changes before the repaints because painting compares each line with it: the old
// line is then drawn without the focus frame and the new one with it.
void moveCaret(HWND hwnd, ListBoxRecord& r, int index) {
  if (r.caret == index) return;
  int old = r.caret;
  r.caret = SHORT(index);
  repaintLine(hwnd, r, old);
  repaintLine(hwnd, r, index);
}

// An `except` of -1 spares no item.
void deselectAll(HWND hwnd, ListBoxRecord& r, int except) {
  for (int i = 0; i < r.count; ++i)
    if (i != except) select(hwnd, r, i, 0);
}

// Selects anchor to index and clears what the previous range covered beyond it. With anchor 2,
// caret 6 and index 4, items 2 to 6 are visited: 2 to 4 are selected, 5 and 6 cleared. The caret
// must move last, since its old place marks the end of the previous range.
void selectRange(HWND hwnd, ListBoxRecord& r, int index) {
  if (r.anchor < 0) r.anchor = SHORT(index);
  int low = std::min<int>(r.anchor, index), high = std::max<int>(r.anchor, index);
  int outerLow = std::min({low, int(r.caret)}), outerHigh = std::max({high, int(r.caret)});
  for (int i = outerLow; i <= outerHigh; ++i) select(hwnd, r, i, i >= low && i <= high ? 1 : 0);
  moveCaret(hwnd, r, index);
}

// A made-up press only moves the caret, so arrow keys can travel through a multiple-selection list
// without changing it.
void toggle(HWND hwnd, ListBoxRecord& r, int index, bool madeUp) {
  moveCaret(hwnd, r, index);
  if (!madeUp) select(hwnd, r, index, isSelected(r, index) ? 0 : 1);
}

// Shift extends from the anchor and leaves it in place; the other branches that change anything
// move it to the pressed item. A plain press on a caret item that is already selected keeps the
// whole selection.
void pressExtended(HWND hwnd, ListBoxRecord& r, int index, bool madeUp) {
  if (r.shift) {
    selectRange(hwnd, r, index);
  } else if (r.control) {
    r.anchor = SHORT(index);
    toggle(hwnd, r, index, madeUp);
  } else if (index != r.caret || !isSelected(r, index)) {
    if (r.anchor >= 0) deselectAll(hwnd, r, index);
    select(hwnd, r, index, 1);
    r.anchor = SHORT(index);
    moveCaret(hwnd, r, index);
  }
  r.current = SHORT(index);
}

// A press the list makes up on the line at `line` (0 is the first visible line).
void pressLine(HWND hwnd, ListBoxRecord& r, int line) {
  SendMessage(hwnd, WM_LBUTTONDOWN, kMadeUpPress, MAKELONG(0, line * lineHeight(r)));
}

// The target of a press that follows a scroll: in single selection the caret goes there first,
// in extended selection without Shift the previous caret item is deselected.
void prepareScrolledPress(HWND hwnd, ListBoxRecord& r, int target) {
  if (singleSelection(r)) r.caret = SHORT(target);
  else if (extendedSelection(r) && !r.shift) select(hwnd, r, r.caret, 0);
}

// Sends no press when the view did not move. Otherwise r.top is already the new one, so the first
// or last shown line gives the target.
bool scrollThenPress(HWND hwnd, ListBoxRecord& r, WORD code, bool toLast) {
  if (!scrollVertically(hwnd, r, code, 0, true)) return false;
  int line = toLast ? shownLines(r) - 1 : 0;
  prepareScrolledPress(hwnd, r, r.top + line);
  pressLine(hwnd, r, line);
  return true;
}

// Brings a caret outside the view back: as the last line when below it, the first when above.
void showCaret(HWND hwnd, ListBoxRecord& r) {
  if (r.count == 0 || r.visible <= 0) return;
  int top = r.top;
  // With 5 visible lines from top 0 and the caret at 7, the new top is 7 - 5 + 1 = 3, which makes
  // the caret line the last one.
  if (r.caret < r.top) top = r.caret;
  else if (r.caret >= r.top + r.visible) top = r.caret - r.visible + 1;
  if (top == r.top) return;
  r.top = SHORT(std::clamp(top, 0, std::max<int>(0, r.verticalMax)));
  if (r.style & WS_VSCROLL) SetScrollPos(hwnd, SB_VERT, r.top, TRUE);
  repaintAll(hwnd, r);
}

}  // namespace

LRESULT setCurrentSelection(HWND hwnd, ListBoxRecord& r, int index) {
  if (index < 0 || index >= r.count) {
    deselectAll(hwnd, r, -1);
    r.current = -1;
    return 0;
  }
  // The scroll comes before the selection changes because line repaints take their place from
  // r.top.
  int top = r.top;
  if (index < r.top) top = index;
  else if (r.visible > 0 && index >= r.top + r.visible) top = index - r.visible + 1;
  if (top != r.top) {
    r.top = SHORT(top);
    if (r.style & WS_VSCROLL) SetScrollPos(hwnd, SB_VERT, r.top, TRUE);
    repaintAll(hwnd, r);
  }
  if (r.current != index) select(hwnd, r, r.current, 0);
  select(hwnd, r, index, 1);
  r.current = SHORT(index);
  moveCaret(hwnd, r, index);
  return index;
}

void press(HWND hwnd, ListBoxRecord& r, WPARAM flags, int y) {
  const bool madeUp = (flags & kMadeUpPress) != 0;
  // Only flags that were clear are set here and cleared at the end, so a shift state set by
  // keyDown or dragTo outlives the press.
  const bool setShift = !r.shift && (flags & MK_SHIFT), setControl = !r.control && (flags & MK_CONTROL);
  if (setShift) r.shift = 1;
  if (setControl) r.control = 1;
  r.mouseDownY = SHORT(y);
  // Division rounds towards zero, so a y of -5 would count as the top line; negative positions
  // need their own case.
  int index = r.top + (y < 0 ? -1 : y / lineHeight(r));
  if (y >= 0 && index < r.count) {
    if (singleSelection(r)) {
      if (index != r.current) select(hwnd, r, r.current, 0);
      select(hwnd, r, index, 1);
      r.current = SHORT(index);
      moveCaret(hwnd, r, index);
    } else if (multipleSelection(r)) {
      toggle(hwnd, r, index, madeUp);
    } else {
      pressExtended(hwnd, r, index, madeUp);
    }
  }
  notify(r, LBN_SELCHANGE);
  // Made-up presses have no button release of their own to end a capture.
  if (!madeUp) {
    SetCapture(hwnd);
    r.capture = 1;
  }
  if (setShift) r.shift = 0;
  if (setControl) r.control = 0;
}

void keyDown(HWND hwnd, ListBoxRecord& r, WPARAM key) {
  if (key == VK_CONTROL || r.count == 0) return;
  const bool setShift = !r.shift && GetKeyState(VK_SHIFT) < 0, setControl = !r.control && GetKeyState(VK_CONTROL) < 0;
  if (setShift) r.shift = 1;
  if (setControl) r.control = 1;
  // Must run before lastShown is computed and the caret is compared with it, as it can change
  // r.top.
  showCaret(hwnd, r);
  const int lastShown = r.top + shownLines(r) - 1;
  switch (key) {
    case VK_UP:
      if (r.caret == r.top) scrollThenPress(hwnd, r, SB_LINEUP, false);
      else if (r.caret > 0) pressLine(hwnd, r, r.caret - 1 - r.top);
      break;
    case VK_DOWN:
      if (r.caret >= lastShown) scrollThenPress(hwnd, r, SB_LINEDOWN, true);
      else if (r.caret < r.count - 1) pressLine(hwnd, r, r.caret + 1 - r.top);
      break;
    case VK_PRIOR: scrollThenPress(hwnd, r, SB_PAGEUP, false); break;
    case VK_NEXT: scrollThenPress(hwnd, r, SB_PAGEDOWN, true); break;
    case VK_HOME: scrollThenPress(hwnd, r, SB_TOP, false); break;
    case VK_END: scrollThenPress(hwnd, r, SB_BOTTOM, true); break;
    case VK_LEFT:
    case VK_RIGHT: {
      WORD code = key == VK_LEFT ? (r.control ? SB_PAGEUP : SB_LINEUP) : (r.control ? SB_PAGEDOWN : SB_LINEDOWN);
      scrollHorizontally(hwnd, r, code, 0);
      break;
    }
    default: break;
  }
  if (setShift) r.shift = 0;
  if (setControl) r.control = 0;
}

void character(HWND hwnd, ListBoxRecord& r, WPARAM key) {
  const int c = int(key & 0xFF);
  if (!ownerDrawn(r) && r.count > 0 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
    char text[2] = {char(c), '\0'};
    // Repeating the same letter searches on from the caret; another letter starts from the top.
    // Upper and lower case count as different letters here.
    WPARAM after = c == r.typeAhead ? WPARAM(r.caret) : WPARAM(-1);
    r.typeAhead = WORD(c);
    LPARAM searched = reinterpret_cast<LPARAM>(text);
    if (SendMessage(hwnd, LB_SELECTSTRING, after, searched) == LB_ERR)
      SendMessage(hwnd, LB_SELECTSTRING, WPARAM(-1), searched);
  } else if (c == ' ') {
    if (r.count == 0 || !lineVisible(r, r.caret)) return;
    LPARAM at = MAKELONG(0, (r.caret - r.top) * lineHeight(r));
    // Flags of 0 make this an ordinary press, so it toggles in multiple selection, and the release
    // sent next belongs to the capture it takes.
    SendMessage(hwnd, WM_LBUTTONDOWN, 0, at);
    SendMessage(hwnd, WM_LBUTTONUP, 0, at);
  } else if (c == '\r') {
    notify(r, LISTBOXN_ENTER);
  }
}

void doubleClick(ListBoxRecord& r, UINT message, LPARAM lParam) {
  r.doubleClickX = SHORT(LOWORD(lParam));
  int y = SHORT(HIWORD(lParam));
  r.doubleClickItem = SHORT(r.top + (y < 0 ? -1 : y / lineHeight(r)));
  if (r.doubleClickItem < 0 || r.doubleClickItem >= r.count) return;
  WORD code = message == WM_LBUTTONDBLCLK ? LBN_DBLCLK : message == WM_RBUTTONDBLCLK ? LISTBOXN_RDBLCLK : LISTBOXN_MDBLCLK;
  notify(r, code);
}

void dragTo(HWND hwnd, ListBoxRecord& r, int y) {
  int line = y < 0 ? -1 : y / lineHeight(r);
  int pressed = r.mouseDownY < 0 ? 0 : r.mouseDownY / lineHeight(r);
  if (line == pressed) return;
  r.mouseDownY = SHORT(y);
  WORD saved = r.shift;
  r.shift = 1;
  SendMessage(hwnd, WM_KEYDOWN, line > pressed ? VK_DOWN : VK_UP, 0);
  r.shift = saved;
}

}  // namespace pltdll::listbox
