// LISTBOX: single, multiple and extended selection, sorted lists, owner-drawn items of fixed and
// variable height, several columns, tab stops and LB_DIR listings of files and drives.
#include <algorithm>
#include <vector>

#include "controls/control_util.h"
#include "user/kept_state.h"

namespace controls {

namespace {

// One entry of the list. Lists with strings use text; owner-drawn lists without LBS_HASSTRINGS
// keep the caller's value in data instead. The selected flag counts only in multiple and extended
// lists, and height is read only with LBS_OWNERDRAWVARIABLE.
struct Item {
  std::string text;
  DWORD data = 0;
  bool selected = false;
  int height = 0;
};

// Everything the control remembers between messages. The item top sits at the upper left of the
// client area, caret is the item with the keyboard focus, and anchor is the fixed end of a Shift
// range in an extended list.
struct ListState {
  std::vector<Item> items;
  int top = 0;
  int caret = 0;
  int anchor = 0;
  int current = -1;  // the selection of a single-selection list
  int itemHeight = 16;
  int columnWidth = 0;
  int horizontalExtent = 0;
  int xOffset = 0;  // pixels scrolled sideways (LB_SETHORIZONTALEXTENT lists)
  std::vector<int16_t> tabStops;
  bool focused = false;
  bool tracking = false;
  bool redraw = true;
  // The scroll bars asked for at creation: hiding an empty list's bar clears its style bit, and
  // the bar comes back when items no longer fit.
  DWORD scrollBars = 0;
};

// The reference belongs to the window's kept state, which WM_NCDESTROY drops. Code that sends a
// message to the parent should check the window and fetch the state again afterwards, as Insert
// and Delete do.
ListState& State(HWND hwnd) { return user::stateOf<ListState>(hwnd); }

DWORD lStyle(HWND hwnd) { return windowStyle(hwnd); }
bool multiSel(HWND hwnd) { return lStyle(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
bool ownerDraw(HWND hwnd) { return lStyle(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
// An owner-drawn list without LBS_HASSTRINGS has no text at all, so sorting, searching and
// LB_GETTEXT work on the 32-bit item value instead.
bool hasStrings(HWND hwnd) { return !ownerDraw(hwnd) || (lStyle(hwnd) & LBS_HASSTRINGS); }
int Count(const ListState& s) { return static_cast<int>(s.items.size()); }
bool valid(const ListState& s, int i) { return i >= 0 && i < Count(s); }

void repaintControl(HWND hwnd) {
  if (State(hwnd).redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// An index outside the list falls back to the common height, so callers may ask about items that
// do not exist.
int itemHeight(HWND hwnd, const ListState& s, int i) {
  if ((lStyle(hwnd) & LBS_OWNERDRAWVARIABLE) && valid(s, i)) return s.items[i].height;
  return s.itemHeight;
}

// Counts whole columns only: a client width of 300 with columns of 120 gives 2. Both max calls
// matter, the inner one against division by zero and the outer one because callers need at least
// one column.
int columnCount(HWND hwnd, const ListState& s) {
  if (!(lStyle(hwnd) & LBS_MULTICOLUMN)) return 1;
  RECT rc;
  GetClientRect(hwnd, &rc);
  return std::max(1, rc.right / std::max(1, s.columnWidth));
}

// Never returns zero, because callers divide by the result. A client height of 100 with items of
// 16 gives 6 rows.
int rowsPerColumn(HWND hwnd, const ListState& s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return std::max(1, rc.bottom / std::max(1, s.itemHeight));
}

// The item rectangle in client coordinates; empty when the item is not in view.
RECT itemRect(HWND hwnd, const ListState& s, int i) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  if (lStyle(hwnd) & LBS_MULTICOLUMN) {
    int rows = rowsPerColumn(hwnd, s);
    int rel = i - s.top;
    // Rounds towards minus infinity, so that items before top land in columns to the left of the
    // client area. With 5 rows, rel -1 gives column -1 and row 4, the bottom of the previous
    // column; plain division would give column 0 and a negative row.
    int col = rel >= 0 ? rel / rows : -1 - (-rel - 1) / rows;
    int row = rel - col * rows;
    int left = col * s.columnWidth;
    return makeRect(left, row * s.itemHeight, left + s.columnWidth, (row + 1) * s.itemHeight);
  }
  // Heights can differ from item to item, so the position is summed from top. Items before top get
  // a negative y: with top 3 and heights of 16, item 1 starts at -32.
  int y = 0;
  if (i >= s.top) {
    for (int k = s.top; k < i; ++k) y += itemHeight(hwnd, s, k);
  } else {
    for (int k = i; k < s.top; ++k) y -= itemHeight(hwnd, s, k);
  }
  // The row is as wide as the client area or the horizontal extent, whichever is larger, and moves
  // left by the scrolled pixels. A client width of 200, an extent of 500 and an offset of 50 give
  // -50 to 450.
  return makeRect(-s.xOffset, y, std::max<int>(rc.right, s.horizontalExtent) - s.xOffset, y + itemHeight(hwnd, s, i));
}

// Answers -1 when the point is on no item, such as the blank space below the last one. In a single
// column the search ends once a row starts below y; with several columns y starts again at each
// column, so that test is skipped.
int itemAt(HWND hwnd, const ListState& s, int x, int y) {
  for (int i = s.top; i < Count(s); ++i) {
    RECT r = itemRect(hwnd, s, i);
    if (r.top > 32000 || (!(lStyle(hwnd) & LBS_MULTICOLUMN) && r.top > y)) break;
    if (ptIn(r, x, y)) return i;
  }
  return -1;
}

// Counts the items that fit completely, starting at top, so in a single column the answer depends
// on the scroll position and on how many items follow. It is at least 1, even when the first item
// is taller than the window, so that paging still moves.
int visibleCount(HWND hwnd, const ListState& s) {
  if (lStyle(hwnd) & LBS_MULTICOLUMN) return rowsPerColumn(hwnd, s) * columnCount(hwnd, s);
  RECT rc;
  GetClientRect(hwnd, &rc);
  int n = 0, y = 0;
  for (int i = s.top; i < Count(s) && y + itemHeight(hwnd, s, i) <= rc.bottom; ++i, ++n) y += itemHeight(hwnd, s, i);
  return std::max(1, n);
}

int maxXOffset(HWND hwnd, const ListState& s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return std::max(0, s.horizontalExtent - rc.right);
}

// Brings top and xOffset back into range and then copies them to the scroll bars. Call it after
// any change to the items, their heights, the extent or the scroll position; callers rely on it to
// correct values that went too far.
void updateScroll(HWND hwnd, ListState& s) {
  int maxTop = std::max(0, Count(s) - visibleCount(hwnd, s));
  // The limit is the last item, not maxTop, so LB_SETTOPINDEX can put any item at the top.
  s.top = std::clamp(s.top, 0, std::max(0, Count(s) - 1));
  s.xOffset = std::clamp(s.xOffset, 0, maxXOffset(hwnd, s));
  // The bars come from the creation style, not the live one. A hidden bar has lost its style bit,
  // so testing the live style would skip the calls below and the bar would never return.
  DWORD style = (lStyle(hwnd) & ~(WS_VSCROLL | WS_HSCROLL)) | s.scrollBars;
  if ((style & WS_VSCROLL) && !(style & LBS_MULTICOLUMN)) {
    SetScrollRange(hwnd, SB_VERT, 0, maxTop, FALSE);
    SetScrollPos(hwnd, SB_VERT, s.top, TRUE);
  }
  if (style & WS_HSCROLL) {
    int rows = rowsPerColumn(hwnd, s);
    bool columns = style & LBS_MULTICOLUMN;
    // With several columns the bar counts columns: 23 items in rows of 5 give a range of 0 to 4.
    // Otherwise it counts pixels.
    SetScrollRange(hwnd, SB_HORZ, 0, columns ? std::max(0, (Count(s) - 1) / rows) : maxXOffset(hwnd, s), FALSE);
    SetScrollPos(hwnd, SB_HORZ, columns ? s.top / rows : s.xOffset, TRUE);
  }
}

// WM_HSCROLL: a list of several columns moves by columns, a wide list by pixels.
void scrollSideways(HWND hwnd, WPARAM code, int thumb) {
  ListState& s = State(hwnd);
  if (lStyle(hwnd) & LBS_MULTICOLUMN) {
    int rows = rowsPerColumn(hwnd, s), columns = columnCount(hwnd, s);
    int column = s.top / rows;
    switch (code) {
      case SB_LINELEFT: column--; break;
      case SB_LINERIGHT: column++; break;
      case SB_PAGELEFT: column -= columns; break;
      case SB_PAGERIGHT: column += columns; break;
      case SB_LEFT: column = 0; break;
      // Goes past the end on purpose; the clamp below brings it back to the last useful column.
      case SB_RIGHT: column = Count(s); break;
      case SB_THUMBPOSITION: case SB_THUMBTRACK: column = thumb; break;
      default: return;
    }
    // The leftmost column that still leaves the window filled. With 23 items, 5 rows and 2 visible
    // columns the last column is 4, so scrolling stops at 3 and shows columns 3 and 4.
    int lastColumn = std::max(0, (Count(s) - 1) / rows - columns + 1);
    s.top = std::clamp(column, 0, lastColumn) * rows;
  } else {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // One step is the width of a dialog base unit, about one character of the system font.
    int step = std::max(1, static_cast<int>(LOWORD(GetDialogBaseUnits())));
    switch (code) {
      case SB_LINELEFT: s.xOffset -= step; break;
      case SB_LINERIGHT: s.xOffset += step; break;
      case SB_PAGELEFT: s.xOffset -= rc.right; break;
      case SB_PAGERIGHT: s.xOffset += rc.right; break;
      case SB_LEFT: s.xOffset = 0; break;
      case SB_RIGHT: s.xOffset = maxXOffset(hwnd, s); break;
      case SB_THUMBPOSITION: case SB_THUMBTRACK: s.xOffset = thumb; break;
      default: return;
    }
  }
  // The pixel cases above may leave xOffset negative or too large, and this call clamps it before
  // the repaint.
  updateScroll(hwnd, s);
  repaintControl(hwnd);
}

// Without LBS_NOINTEGRALHEIGHT a list shows whole items only: its height shrinks to a multiple of
// the item height, as Windows sizes it.
void fitIntegralHeight(HWND hwnd) {
  DWORD style = lStyle(hwnd);
  // Items of variable height have no common multiple to shrink to, so those lists keep their size.
  if (style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) return;
  RECT client, window;
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &window);
  int item = std::max(1, State(hwnd).itemHeight);
  int extra = client.bottom % item;
  // A window lower than one item is left alone, since trimming would leave no client area: 10 % 16
  // is 10.
  if (extra == 0 || client.bottom < item) return;
  // The surplus comes off the outer height, so the borders keep their size. A client height of 100
  // with items of 16 loses 4 and becomes 96.
  SetWindowPos(hwnd, 0, 0, 0, window.right - window.left, window.bottom - window.top - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Scrolls only as far as needed: an item above the view becomes the top one, an item below it
// becomes the last visible one. With 6 visible from top 0, item 12 moves top to 7.
void ensureVisible(HWND hwnd, ListState& s, int i) {
  if (!valid(s, i)) return;
  int visible = visibleCount(hwnd, s);
  if (i < s.top) s.top = i;
  else if (i >= s.top + visible) s.top = i - visible + 1;
  updateScroll(hwnd, s);
}

// Lets the parent release what it attached to the item. It must run while the item is still in the
// list, because the message carries its data, and the parent may change the list or destroy the
// window before it returns.
void sendDelete(HWND hwnd, const ListState& s, int i) {
  if (!ownerDraw(hwnd)) return;
  DELETEITEMSTRUCT d{ODT_LISTBOX, controlId(hwnd), static_cast<UINT>(i), hwnd, s.items[i].data};
  SendMessage(notifyTarget(hwnd), WM_DELETEITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

// The structure starts out with the current common height, so a parent that leaves it alone gets
// that height. The minimum of 1 keeps later divisions and hit tests working.
int measure(HWND hwnd, int i, DWORD data) {
  MEASUREITEMSTRUCT m{ODT_LISTBOX, controlId(hwnd), static_cast<UINT>(i), 0, static_cast<UINT>(State(hwnd).itemHeight), data};
  SendMessage(notifyTarget(hwnd), WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
  return std::max<int>(1, m.itemHeight);
}

// Where a new item goes in a sorted list: by text, or by WM_COMPAREITEM for owner-drawn items
// without strings.
int sortedPosition(HWND hwnd, const ListState& s, const Item& item) {
  // A binary search, so it expects the items to be in order already; LB_INSERTSTRING puts items at
  // a given place without sorting.
  int lo = 0, hi = Count(s);
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int cmp;
    if (hasStrings(hwnd)) {
      cmp = lstrcmpi(s.items[mid].text.c_str(), item.text.c_str());
    } else {
      // The new item is not in the list yet, so it is passed with index -1 and only its data
      // identifies it.
      COMPAREITEMSTRUCT c{ODT_LISTBOX, controlId(hwnd), hwnd, static_cast<UINT>(mid), s.items[mid].data,
                          static_cast<UINT>(-1), item.data};
      cmp = static_cast<int>(SendMessage(notifyTarget(hwnd), WM_COMPAREITEM, c.CtlID, reinterpret_cast<LPARAM>(&c)));
    }
    // Equal items send the search to the right, so a new item goes after those that match it.
    // Adding b to a, b, b, d tests index 2, then index 3, and answers 3.
    if (cmp <= 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// Adds one item and answers its index. Without sorting, a position below 0 or past the end means
// append, which is how LB_ADDSTRING uses -1.
LRESULT Insert(HWND hwnd, int at, LPARAM lParam, bool sorted) {
  ListState& s = State(hwnd);
  Item item;
  if (hasStrings(hwnd)) item.text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
  else item.data = static_cast<DWORD>(lParam);
  if (sorted) at = sortedPosition(hwnd, s, item);
  else if (at < 0 || at > Count(s)) at = Count(s);
  // Item indexes travel through the messages as signed 16-bit numbers, so the list stops at 32767
  // items.
  if (Count(s) >= 32767) {
    notify(hwnd, LBN_ERRSPACE);
    return LB_ERRSPACE;
  }
  s.items.insert(s.items.begin() + at, item);
  if (lStyle(hwnd) & LBS_OWNERDRAWVARIABLE) {
    int h = measure(hwnd, at, item.data);
    if (!IsWindow(hwnd) || at >= Count(State(hwnd))) return LB_ERR;  // the parent removed it meanwhile
    State(hwnd).items[at].height = h;
  }
  ListState& st = State(hwnd);
  // The selection and caret stay with their items when one is inserted at or before them: current
  // 3 becomes 4 after an insertion at 1. The caret is left alone for the first item, where moving
  // it would put it past the end.
  if (st.current >= at) st.current++;
  if (st.caret >= at && Count(st) > 1) st.caret++;
  updateScroll(hwnd, st);
  repaintControl(hwnd);
  return at;
}

// Answers the number of items left. The index is checked twice because the parent handles
// WM_DELETEITEM in between and may have shortened the list.
LRESULT Delete(HWND hwnd, int i) {
  ListState& s = State(hwnd);
  if (!valid(s, i)) return LB_ERR;
  sendDelete(hwnd, s, i);
  if (!IsWindow(hwnd)) return LB_ERR;
  ListState& st = State(hwnd);
  if (!valid(st, i)) return LB_ERR;
  st.items.erase(st.items.begin() + i);
  if (st.current == i) st.current = -1;
  else if (st.current > i) st.current--;
  // When the item under the caret goes, the caret keeps its index and so lands on the next item.
  // Deleting the last of 5 items with the caret on it moves the caret from 4 to 3.
  if (st.caret > i || st.caret >= Count(st)) st.caret = std::max(0, st.caret - 1);
  updateScroll(hwnd, st);
  repaintControl(hwnd);
  return Count(st);
}

void Reset(HWND hwnd) {
  // Items stay in the list until each has been reported, so the indexes sent to the parent match
  // the list. Window and count are tested on every pass because the parent runs in between.
  for (int i = 0; IsWindow(hwnd) && i < Count(State(hwnd)); ++i) sendDelete(hwnd, State(hwnd), i);
  ListState& st = State(hwnd);
  st.items.clear();
  st.top = st.caret = st.anchor = 0;
  st.current = -1;
  updateScroll(hwnd, st);
  repaintControl(hwnd);
}

// Finds the first item after start (wrapping) whose text begins with (or equals) text.
int Find(HWND hwnd, int start, LPCSTR text, bool exact) {
  const ListState& s = State(hwnd);
  int n = Count(s);
  if (n == 0) return LB_ERR;
  std::string key = text ? text : "";
  for (int k = 1; k <= n; ++k) {
    // The search begins after start and looks at start itself last: with 5 items and start 3 the
    // order is 4, 0, 1, 2, 3. A negative start begins at item 0.
    int i = ((start < 0 ? -1 : start) + k) % n;
    if (!hasStrings(hwnd)) {
      if (s.items[i].data == static_cast<DWORD>(reinterpret_cast<uintptr_t>(text))) return i;
      continue;
    }
    const std::string& t = s.items[i].text;
    // Both comparisons ignore case. The prefix test cuts the item to the length of the key, so
    // "Ap" finds "apple".
    if (exact ? lstrcmpi(t.c_str(), key.c_str()) == 0
              : (t.size() >= key.size() && lstrcmpi(t.substr(0, key.size()).c_str(), key.c_str()) == 0))
      return i;
  }
  return LB_ERR;
}

// An index outside the list clears the selection but leaves the caret where it was. No
// LBN_SELCHANGE is sent from here; that notification belongs to choices made by the user in choose
// and keyDown.
void setCurrent(HWND hwnd, int i) {
  ListState& s = State(hwnd);
  s.current = valid(s, i) ? i : -1;
  if (valid(s, i)) s.caret = i;
  ensureVisible(hwnd, s, i);
  repaintControl(hwnd);
}

void Select(HWND hwnd, int i, bool on) {
  ListState& s = State(hwnd);
  if (valid(s, i)) s.items[i].selected = on;
}

// The ends may come in either order and may lie outside the list: 7 to 4 changes items 4 to 7.
void selectRange(HWND hwnd, int from, int to, bool on) {
  ListState& s = State(hwnd);
  if (from > to) std::swap(from, to);
  for (int i = std::max(0, from); i <= to && i < Count(s); ++i) s.items[i].selected = on;
}

void notifySelChange(HWND hwnd) {
  if (lStyle(hwnd) & LBS_NOTIFY) notify(hwnd, LBN_SELCHANGE);
}

// A click or keyboard move onto item i, with the selection rules of each style.
void choose(HWND hwnd, int i, bool shift, bool ctrl, bool byMouse) {
  ListState& s = State(hwnd);
  if (!valid(s, i)) return;
  DWORD style = lStyle(hwnd);
  if (style & LBS_EXTENDEDSEL) {
    if (shift) {
      // Shift alone drops the old selection, while Shift with Ctrl adds the range to it. The
      // anchor does not move, so with anchor 5 a Shift click on 2 selects 2 to 5 and a second one
      // on 7 selects 5 to 7.
      for (Item& it : s.items) it.selected = ctrl ? it.selected : false;
      selectRange(hwnd, s.anchor, i, true);
    } else if (ctrl) {
      if (byMouse) {
        s.items[i].selected = !s.items[i].selected;
        s.anchor = i;
      }
    } else {
      for (Item& it : s.items) it.selected = false;
      s.items[i].selected = true;
      s.anchor = i;
    }
  } else if (style & LBS_MULTIPLESEL) {
    if (byMouse) s.items[i].selected = !s.items[i].selected;
  } else {
    s.current = i;
  }
  s.caret = i;
  ensureVisible(hwnd, s, i);
  repaintControl(hwnd);
  // Paints at once, so the new selection is on screen before the parent starts handling the
  // notification.
  UpdateWindow(hwnd);
  notifySelChange(hwnd);
}

void paintItem(HWND hwnd, HDC hdc, const ListState& s, int i, const RECT& r) {
  bool selected = multiSel(hwnd) ? s.items[i].selected : s.current == i;
  bool focus = s.focused && s.caret == i;
  // The parent draws the whole item, including selection and focus, from the state bits it is
  // given; none of the drawing below applies.
  if (ownerDraw(hwnd)) {
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_LISTBOX;
    d.CtlID = controlId(hwnd);
    d.itemID = static_cast<UINT>(i);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    d.hwndItem = hwnd;
    d.hDC = hdc;
    d.rcItem = r;
    d.itemData = s.items[i].data;
    SendMessage(notifyTarget(hwnd), WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    return;
  }
  COLORREF oldText = GetTextColor(hdc), oldBack = GetBkColor(hdc);
  if (selected) {
    fillSys(hdc, r, COLOR_HIGHLIGHT);
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  // Comes after the highlight colour, so a disabled list shows gray text even on the selected
  // item.
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  // Text must not paint its own background, or it would cover the highlight bar.
  int mode = SetBkMode(hdc, TRANSPARENT);
  const std::string& t = s.items[i].text;
  if (lStyle(hwnd) & LBS_USETABSTOPS) {
    std::vector<int16_t> tabs;
    int baseX = LOWORD(GetDialogBaseUnits());
    // Tab stops are stored in dialog units, a quarter of the base width each: with a base of 8,
    // stop 32 becomes 64 pixels.
    for (int16_t stop : s.tabStops) tabs.push_back(static_cast<int16_t>(stop * baseX / 4));
    // A single value makes TabbedTextOut repeat it as an even spacing, so the default is a tab
    // every two base widths.
    if (tabs.empty()) tabs.push_back(static_cast<int16_t>(2 * baseX));
    TabbedTextOut(hdc, r.left + 1, r.top, t.c_str(), static_cast<int>(t.size()), static_cast<int>(tabs.size()), tabs.data(), r.left + 1);
  } else {
    TextOut(hdc, r.left + 1, r.top, t.c_str(), static_cast<int>(t.size()));
  }
  SetBkMode(hdc, mode);
  SetTextColor(hdc, oldText);
  SetBkColor(hdc, oldBack);
  if (focus) DrawFocusRect(hdc, &r);
}

void paint(HWND hwnd, HDC hdc) {
  ListState& s = State(hwnd);
  RECT rc;
  GetClientRect(hwnd, &rc);
  // Fills the whole client area, because WM_ERASEBKGND leaves the background to this function.
  FillRect(hdc, &rc, controlBrush(hwnd, hdc, CTLCOLOR_LISTBOX));
  HGDIOBJ old = selectFont(hwnd, hdc);
  for (int i = s.top; i < Count(s); ++i) {
    RECT r = itemRect(hwnd, s, i);
    // A single column ends at the bottom edge. With several columns an item below the edge says
    // nothing about the next column, so only the right edge ends the loop.
    if (r.top >= rc.bottom && !(lStyle(hwnd) & LBS_MULTICOLUMN)) break;
    if (r.left >= rc.right) break;
    paintItem(hwnd, hdc, s, i, r);
  }
  SelectObject(hdc, old);
}

// WM_VKEYTOITEM / WM_CHARTOITEM: -2 handled, -1 default, an index moves the caret there.
int askParent(HWND hwnd, UINT message, WPARAM key) {
  // The answer is the low 16 bits read as a signed number, so 0xFFFE arrives as -2.
  return static_cast<int16_t>(SendMessage(notifyTarget(hwnd), message, key, MAKELPARAM(hwnd, State(hwnd).caret)));
}

void keyDown(HWND hwnd, WPARAM key) {
  ListState& s = State(hwnd);
  if (lStyle(hwnd) & LBS_WANTKEYBOARDINPUT) {
    int r = askParent(hwnd, WM_VKEYTOITEM, key);
    if (r == -2) return;
    if (r >= 0) {
      choose(hwnd, r, false, false, false);
      return;
    }
  }
  // The clamp below needs an upper limit of at least 0, which an empty list cannot give.
  if (Count(s) == 0) return;
  // A page is one item less than what is visible, so one item stays in view as a link between
  // pages: 6 visible items move the caret by 5.
  int page = std::max(1, visibleCount(hwnd, s) - 1);
  // Left and right move by a whole column. In a single-column list the step is 1, so they act like
  // up and down.
  int rows = (lStyle(hwnd) & LBS_MULTICOLUMN) ? rowsPerColumn(hwnd, s) : 1;
  int to = -1;
  switch (key) {
    case VK_UP: to = s.caret - 1; break;
    case VK_DOWN: to = s.caret + 1; break;
    case VK_LEFT: to = s.caret - rows; break;
    case VK_RIGHT: to = s.caret + rows; break;
    case VK_PRIOR: to = s.caret - page; break;
    case VK_NEXT: to = s.caret + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count(s) - 1; break;
    case VK_SPACE:
      if (lStyle(hwnd) & LBS_MULTIPLESEL) {
        s.items[s.caret].selected = !s.items[s.caret].selected;
        repaintControl(hwnd);
        notifySelChange(hwnd);
      } else if (lStyle(hwnd) & LBS_EXTENDEDSEL) {
        choose(hwnd, s.caret, false, false, true);
      }
      return;
    default:
      return;
  }
  to = std::clamp(to, 0, Count(s) - 1);
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  if (lStyle(hwnd) & LBS_MULTIPLESEL) {
    s.caret = to;
    ensureVisible(hwnd, s, to);
    repaintControl(hwnd);
    return;
  }
  // Ctrl with a movement key moves only the caret; the selected items and the anchor stay as they
  // are.
  if ((lStyle(hwnd) & LBS_EXTENDEDSEL) && ctrl && !shift) {
    s.caret = to;
    ensureVisible(hwnd, s, to);
    repaintControl(hwnd);
    return;
  }
  choose(hwnd, to, shift, false, false);
}

void charKey(HWND hwnd, WPARAM ch) {
  ListState& s = State(hwnd);
  int target = -1;
  // Without text there is nothing to search, so the parent has to name the item. Any negative
  // answer ends the key here.
  if (ownerDraw(hwnd) && !hasStrings(hwnd)) {
    int r = askParent(hwnd, WM_CHARTOITEM, ch);
    if (r < 0) return;
    target = r;
  } else {
    if (lStyle(hwnd) & LBS_WANTKEYBOARDINPUT) {
      int r = askParent(hwnd, WM_CHARTOITEM, ch);
      if (r == -2) return;
      if (r >= 0) target = r;
    }
    if (target < 0) {
      char key[2] = {static_cast<char>(ch), 0};
      // Starting after the caret makes repeated presses of one letter step through the items that
      // begin with it, wrapping at the end.
      target = Find(hwnd, s.caret, key, false);
    }
  }
  if (target >= 0) choose(hwnd, target, false, false, false);
}

// LB_DIR: files matching the pattern with the DDL_ attributes, directories as [name] and
// drives as [-x-]. Answers the index of the last item added, LB_ERR when nothing could be listed.
LRESULT Dir(HWND hwnd, UINT attributes, LPCSTR spec) {
  LRESULT last = LB_ERR;
  auto add = [&](const std::string& text) {
    // Goes through LB_ADDSTRING, so sorted and owner-drawn lists treat these entries like any
    // others. In a sorted list the answer is the position of the entry added last, not the end of
    // the list.
    LRESULT r = SendMessage(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (r >= 0) last = r;
  };
  BYTE record[64] = {};
  UINT findAttr = attributes & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_DIRECTORY | DDL_ARCHIVE);
  if (spec && DosFindFirst(spec, findAttr, record) == 0) {
    do {
      DOSFINDDATA f{};
      DosReadFindRecord(record, &f);
      std::string name = f.name;
      bool dir = f.attrib & DOS_ATTR_DIRECTORY;
      // In this do loop, continue jumps to the DosFindNext test, so skipped entries still advance
      // the search. The parent directory is kept and shows as [..].
      if (name == ".") continue;
      if (dir) {
        if (attributes & DDL_DIRECTORY) add("[" + name + "]");
        continue;
      }
      if (attributes & DDL_EXCLUSIVE) {
        // Only files that carry one of the asked attributes.
        if (!(f.attrib & findAttr & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE))) continue;
      } else if ((f.attrib & (DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM)) & ~findAttr) {
        continue;
      }
      add(name);
    } while (DosFindNext(record) == 0);
  }
  if (attributes & DDL_DRIVES) {
    DWORD map = DosGetDriveMap();
    for (int d = 0; d < 26; ++d)
      if (map & (1UL << d)) add(std::string("[-") + static_cast<char>('a' + d) + "-]");
  }
  return last;
}

LRESULT listProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT fontResult;
  if (handleFontMessage(hwnd, message, wParam, lParam, &fontResult)) {
    // A new font changes the row height, except with LBS_OWNERDRAWFIXED, where the parent set the
    // height at creation.
    if (message == WM_SETFONT && !(lStyle(hwnd) & LBS_OWNERDRAWFIXED)) {
      State(hwnd).itemHeight = lineHeight(hwnd);
      fitIntegralHeight(hwnd);
    }
    return fontResult;
  }
  switch (message) {
    case WM_CREATE: {
      ListState& s = State(hwnd);
      s = ListState{};
      s.scrollBars = lStyle(hwnd) & (WS_VSCROLL | WS_HSCROLL);
      s.itemHeight = lineHeight(hwnd);
      s.columnWidth = 15 * LOWORD(GetDialogBaseUnits());
      // Fixed owner-drawn lists ask for the height once, and before the window is fitted to it.
      // Variable lists ask for each item as it is inserted.
      if (lStyle(hwnd) & LBS_OWNERDRAWFIXED) s.itemHeight = measure(hwnd, 0, 0);
      fitIntegralHeight(hwnd);
      updateScroll(hwnd, State(hwnd));
      return 0;
    }
    case WM_DESTROY:
      // The window still exists here, so the parent can receive WM_DELETEITEM for each item. The
      // state itself is kept until WM_NCDESTROY.
      Reset(hwnd);
      break;
    case WM_NCDESTROY:
      user::dropState(hwnd);
      break;
    case WM_SIZE:
      updateScroll(hwnd, State(hwnd));
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
      return paintWith(hwnd, paint);
    case WM_ERASEBKGND:
      // Reports the background as done, since painting fills it; erasing here as well would only
      // flicker.
      return 1;
    case WM_SETREDRAW:
      // While off, changes do not invalidate the window, so many items can be added without
      // repainting each time. Turning it on again repaints once.
      State(hwnd).redraw = wParam != 0;
      if (wParam) repaintControl(hwnd);
      return 0;
    case WM_SETFOCUS:
      State(hwnd).focused = true;
      repaintControl(hwnd);
      if (lStyle(hwnd) & LBS_NOTIFY) notify(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      State(hwnd).focused = false;
      repaintControl(hwnd);
      if (lStyle(hwnd) & LBS_NOTIFY) notify(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      // A list that is itself a popup window does not take the focus on a click. Moving the focus
      // notifies other windows, which may destroy this one, hence the test that follows.
      if (GetFocus() != hwnd && !(GetWindowLong(hwnd, GWL_STYLE) & WS_POPUP)) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      // Coordinates are read as signed because they can be negative while the mouse is captured.
      int i = itemAt(hwnd, State(hwnd), static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      if (i < 0) return 0;
      State(hwnd).tracking = true;
      SetCapture(hwnd);
      choose(hwnd, i, wParam & MK_SHIFT, wParam & MK_CONTROL, true);
      return 0;
    }
    case WM_MOUSEMOVE: {
      ListState& s = State(hwnd);
      // In a multiple-selection list a click toggles, so dragging must not act as a series of
      // clicks.
      if (!s.tracking || (lStyle(hwnd) & LBS_MULTIPLESEL)) return 0;
      int i = itemAt(hwnd, s, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      // Acts only when the pointer reaches another item, so small movements do not send repeated
      // notifications.
      if (i < 0 || i == s.caret) return 0;
      // Dragging works like a Shift click: the range runs from the item first pressed to the one
      // under the pointer.
      if (lStyle(hwnd) & LBS_EXTENDEDSEL) choose(hwnd, i, true, false, true);
      else choose(hwnd, i, false, false, true);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      if (State(hwnd).tracking) {
        State(hwnd).tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (lStyle(hwnd) & LBS_NOTIFY) notify(hwnd, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      keyDown(hwnd, wParam);
      return 0;
    case WM_CHAR:
      charKey(hwnd, wParam);
      return 0;
    case WM_VSCROLL: {
      ListState& s = State(hwnd);
      int page = visibleCount(hwnd, s);
      switch (wParam) {
        case SB_LINEUP: s.top--; break;
        case SB_LINEDOWN: s.top++; break;
        case SB_PAGEUP: s.top -= page; break;
        case SB_PAGEDOWN: s.top += page; break;
        case SB_TOP: s.top = 0; break;
        // Past the end on purpose; the clamp after the switch settles on the last full page.
        case SB_BOTTOM: s.top = Count(s); break;
        case SB_THUMBPOSITION: case SB_THUMBTRACK: s.top = static_cast<int16_t>(LOWORD(lParam)); break;
        default: return 0;
      }
      s.top = std::clamp(s.top, 0, std::max(0, Count(s) - page));
      updateScroll(hwnd, s);
      repaintControl(hwnd);
      return 0;
    }
    case WM_HSCROLL:
      scrollSideways(hwnd, wParam, static_cast<int16_t>(LOWORD(lParam)));
      return 0;
    case LB_ADDSTRING:
      return Insert(hwnd, -1, lParam, (lStyle(hwnd) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      return Insert(hwnd, static_cast<int16_t>(wParam), lParam, false);
    case LB_DELETESTRING:
      return Delete(hwnd, static_cast<int16_t>(wParam));
    case LB_RESETCONTENT:
      Reset(hwnd);
      return 0;
    case LB_GETCOUNT:
      return Count(State(hwnd));
    case LB_GETTEXT: {
      const ListState& s = State(hwnd);
      int i = static_cast<int16_t>(wParam);
      if (!valid(s, i) || !lParam) return LB_ERR;
      if (!hasStrings(hwnd)) {
        DWORD d = s.items[i].data;
        // Lists without strings give out the four bytes of the item value, with no terminating
        // zero.
        std::copy_n(reinterpret_cast<const char*>(&d), 4, reinterpret_cast<char*>(lParam));
        return 4;
      }
      const std::string& t = s.items[i].text;
      // The caller's buffer must hold the text and one more byte for the terminator, which
      // LB_GETTEXTLEN does not count.
      std::copy(t.begin(), t.end(), reinterpret_cast<char*>(lParam));
      reinterpret_cast<char*>(lParam)[t.size()] = '\0';
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN: {
      const ListState& s = State(hwnd);
      int i = static_cast<int16_t>(wParam);
      if (!valid(s, i)) return LB_ERR;
      return hasStrings(hwnd) ? static_cast<LRESULT>(s.items[i].text.size()) : 4;
    }
    case LB_GETITEMDATA: {
      const ListState& s = State(hwnd);
      int i = static_cast<int16_t>(wParam);
      if (!valid(s, i)) return LB_ERR;
      return static_cast<LRESULT>(s.items[i].data);
    }
    case LB_SETITEMDATA: {
      ListState& s = State(hwnd);
      int i = static_cast<int16_t>(wParam);
      if (!valid(s, i)) return LB_ERR;
      s.items[i].data = static_cast<DWORD>(lParam);
      return LB_OKAY;
    }
    case LB_SETCURSEL: {
      if (multiSel(hwnd)) return LB_ERR;
      int i = static_cast<int16_t>(wParam);
      setCurrent(hwnd, i);
      return valid(State(hwnd), i) ? i : LB_ERR;
    }
    case LB_GETCURSEL: {
      const ListState& s = State(hwnd);
      // Lists with several selections have no single current item, so the caret index is given
      // instead.
      if (multiSel(hwnd)) return Count(s) ? s.caret : LB_ERR;
      return s.current;
    }
    case LB_SETSEL: {
      if (!multiSel(hwnd)) return LB_ERR;
      ListState& s = State(hwnd);
      int i = static_cast<int16_t>(LOWORD(lParam));
      // Index -1 applies to all items and leaves the caret alone.
      if (i == -1) selectRange(hwnd, 0, Count(s) - 1, wParam != 0);
      else if (!valid(s, i)) return LB_ERR;
      else {
        Select(hwnd, i, wParam != 0);
        s.caret = i;
      }
      repaintControl(hwnd);
      return LB_OKAY;
    }
    case LB_GETSEL: {
      const ListState& s = State(hwnd);
      int i = static_cast<int16_t>(wParam);
      if (!valid(s, i)) return LB_ERR;
      return multiSel(hwnd) ? s.items[i].selected : s.current == i;
    }
    case LB_GETSELCOUNT: {
      if (!multiSel(hwnd)) return LB_ERR;
      const ListState& s = State(hwnd);
      return std::count_if(s.items.begin(), s.items.end(), [](const Item& it) { return it.selected; });
    }
    case LB_GETSELITEMS: {
      if (!multiSel(hwnd) || !lParam) return LB_ERR;
      const ListState& s = State(hwnd);
      int16_t* out = reinterpret_cast<int16_t*>(lParam);
      int n = 0;
      // wParam is the room in the caller's array; selected items beyond it are left out.
      for (int i = 0; i < Count(s) && n < static_cast<int>(wParam); ++i)
        if (s.items[i].selected) out[n++] = static_cast<int16_t>(i);
      return n;
    }
    case LB_SELITEMRANGE: {
      if (!multiSel(hwnd)) return LB_ERR;
      selectRange(hwnd, LOWORD(lParam), HIWORD(lParam), wParam != 0);
      repaintControl(hwnd);
      return LB_OKAY;
    }
    case LB_SETCARETINDEX: {
      ListState& s = State(hwnd);
      int i = static_cast<int16_t>(wParam);
      if (!valid(s, i)) return LB_ERR;
      s.caret = i;
      ensureVisible(hwnd, s, i);
      repaintControl(hwnd);
      return LB_OKAY;
    }
    case LB_GETCARETINDEX:
      return State(hwnd).caret;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(hwnd, static_cast<int16_t>(wParam), reinterpret_cast<LPCSTR>(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      if (multiSel(hwnd)) return LB_ERR;
      int i = Find(hwnd, static_cast<int16_t>(wParam), reinterpret_cast<LPCSTR>(lParam), false);
      if (i >= 0) setCurrent(hwnd, i);
      return i;
    }
    case LB_GETTOPINDEX:
      return State(hwnd).top;
    case LB_SETTOPINDEX: {
      ListState& s = State(hwnd);
      int i = static_cast<int16_t>(wParam);
      if (!valid(s, i)) return LB_ERR;
      s.top = i;
      updateScroll(hwnd, s);
      repaintControl(hwnd);
      return LB_OKAY;
    }
    case LB_GETITEMRECT: {
      const ListState& s = State(hwnd);
      int i = static_cast<int16_t>(wParam);
      if (!valid(s, i) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = itemRect(hwnd, s, i);
      return LB_OKAY;
    }
    case LB_SETITEMHEIGHT: {
      ListState& s = State(hwnd);
      int h = std::clamp<int>(static_cast<int16_t>(LOWORD(lParam)), 1, 255);
      if (lStyle(hwnd) & LBS_OWNERDRAWVARIABLE) {
        int i = static_cast<int16_t>(wParam);
        // With variable heights the message sets one item; otherwise the index is ignored and the
        // height applies to all items.
        if (!valid(s, i)) return LB_ERR;
        s.items[i].height = h;
      } else {
        s.itemHeight = h;
      }
      updateScroll(hwnd, s);
      repaintControl(hwnd);
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
      return itemHeight(hwnd, State(hwnd), static_cast<int16_t>(wParam));
    case LB_SETTABSTOPS: {
      ListState& s = State(hwnd);
      s.tabStops.clear();
      const int16_t* stops = reinterpret_cast<const int16_t*>(lParam);
      if (wParam == 1 && stops) s.tabStops.push_back(stops[0]);
      for (WPARAM i = 0; wParam > 1 && stops && i < wParam; ++i) s.tabStops.push_back(stops[i]);
      repaintControl(hwnd);
      return TRUE;
    }
    case LB_SETHORIZONTALEXTENT:
      State(hwnd).horizontalExtent = static_cast<int16_t>(wParam);
      // A smaller extent may leave the list scrolled too far sideways, and this call pulls it
      // back.
      updateScroll(hwnd, State(hwnd));
      repaintControl(hwnd);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return State(hwnd).horizontalExtent;
    case LB_SETCOLUMNWIDTH:
      State(hwnd).columnWidth = std::max<int>(1, static_cast<int16_t>(wParam));
      repaintControl(hwnd);
      return 0;
    case LB_DIR:
      return Dir(hwnd, static_cast<UINT>(wParam), reinterpret_cast<LPCSTR>(lParam));
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void registerListBox() { registerControlClass("LISTBOX", listProc, IDC_ARROW); }

}  // namespace controls
