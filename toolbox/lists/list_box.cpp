// The list box's window procedure: creation and destruction of its record, and the dispatch of
// every message it answers to the item, selection and view files.
#include <cstring>

#include "base/caller_buffer.h"
#include "gdi.h"
#include "lists/list_box_internal.h"
#include "lists/segmented_heap.h"
#include "pltdll/mem.h"

namespace pltdll::listbox {

// Runs a list box window from one record in a moveable global block, whose handle sits in window
// word 0. The window procedure builds the record on WM_NCCREATE, locks it while dispatch handles a
// message, and frees everything on WM_DESTROY. Items are copied in and out of the table with no
// index check, so callers must keep the index in range; a read gives a zeroed item when the lock
// fails. Messages that dispatch does not settle go to DefWindowProc after the unlock.
ListItem itemAt(const ListBoxRecord& r, int index) {
  ListItem item{};
  auto* table = static_cast<ListItem*>(KXMEMLOCK(r.items));
  if (table == nullptr) return item;
  item = table[index];
  KXMEMUNLOCK(r.items);
  return item;
}

// The index is bounded by the capacity, not the count: storeItem fills the slot at the count
// before raising it. A failed lock drops the write silently.
void setItem(const ListBoxRecord& r, int index, const ListItem& item) {
  auto* table = static_cast<ListItem*>(KXMEMLOCK(r.items));
  if (table == nullptr) return;
  table[index] = item;
  KXMEMUNLOCK(r.items);
}

void setSelected(const ListBoxRecord& r, int index, uint8_t value) {
  ListItem item = itemAt(r, index);
  item.selected = value;
  setItem(r, index, item);
}

// Posting returns without running the parent's code; the parent meets the notification later, in
// its queue. lParam holds the window in its low word and the code in its high word.
void notify(const ListBoxRecord& r, WORD code) {
  if (r.style & LBS_NOTIFY) PostMessage(r.parent, WM_COMMAND, r.id, MAKELONG(r.window, code));
}

}  // namespace pltdll::listbox

namespace {

using namespace pltdll::listbox;

constexpr SHORT kInitialTabSpacing = 2;
constexpr UINT kTextSegmentSize = 256;

// Replaces the font's height and width with the parent's answer. The struct starts zeroed, so a
// parent that fills in nothing leaves both at 0, and lineHeight then counts a line as 1.
void askOwnerForHeight(ListBoxRecord& r) {
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_LISTBOX;
  measure.CtlID = r.id;
  SendMessage(r.parent, WM_MEASUREITEM, r.id, reinterpret_cast<LPARAM>(&measure));
  r.itemHeight = SHORT(measure.itemHeight);
  r.charWidth = SHORT(measure.itemWidth);
}

// The table and the heap are reached through the record, so they go first, while it is locked.
// Clearing the window word keeps later messages away from the freed block.
void freeRecord(HWND hwnd) {
  HGLOBAL handle = HGLOBAL(GetWindowWord(hwnd, 0));
  auto* r = static_cast<ListBoxRecord*>(KXMEMLOCK(handle));
  if (r != nullptr) {
    KXMEMFREE(r->items);
    pltdll::destroyTextHeap(r->heap);
    KXMEMUNLOCK(handle);
  }
  KXMEMFREE(handle);
  SetWindowWord(hwnd, 0, 0);
}

BOOL create(HWND hwnd, const CREATESTRUCT& cs) {
  HGLOBAL handle = KXMEMALLOC(0, sizeof(ListBoxRecord), kSharedBlockFlags);
  if (handle == 0) return FALSE;
  // Stored before the first step that can fail, because freeRecord finds the block through the
  // window word.
  SetWindowWord(hwnd, 0, handle);
  auto* r = static_cast<ListBoxRecord*>(KXMEMLOCK(handle));
  if (r == nullptr) {
    freeRecord(hwnd);
    return FALSE;
  }
  r->instance = cs.hInstance;
  r->parent = cs.hwndParent;
  r->window = hwnd;
  r->id = WORD(cs.hMenu);
  r->style = cs.style;
  r->items = KXMEMALLOC(0, kTableStep * sizeof(ListItem), kSharedBlockFlags);
  takeFontMetrics(hwnd, *r);  // the system font
  r->columnWidth = r->charWidth;
  r->current = r->anchor = r->doubleClickX = r->doubleClickItem = r->mouseDownY = -1;
  r->capacity = kTableStep;
  r->tabSpacing = kInitialTabSpacing;
  bool ready = r->items != 0;
  // An owner-drawn list holds its owner's values, so it gets no text heap. For other lists a
  // failed heap ends creation as a failed table does.
  if (ready && ownerDrawn(*r)) askOwnerForHeight(*r);
  else if (ready) ready = (r->heap = pltdll::createTextHeap(kTextSegmentSize)) != 0;
  KXMEMUNLOCK(handle);
  if (!ready) {
    freeRecord(hwnd);
    return FALSE;
  }
  // A range of 0 to 0 hides the scroll bar, so an empty list starts without one.
  if (cs.style & WS_VSCROLL) SetScrollRange(hwnd, SB_VERT, 0, 0, FALSE);
  if (cs.style & WS_HSCROLL) SetScrollRange(hwnd, SB_HORZ, 0, 0, FALSE);
  return TRUE;
}

// Returns the full length even when the copy is cut: for a text of 6 and a size of 4, three
// characters and a terminator are written and 6 is returned. A null buffer or a size of 0 copies
// nothing.
LRESULT getWindowText(const ListBoxRecord& r, size_t size, LPSTR buffer) {
  if (ownerDrawn(r) || r.current < 0 || r.current >= r.count) return -1;
  pltdll::LockedText text(r.heap, itemAt(r, r.current).data());
  if (!text) return -1;
  size_t length = strlen(text.get());
  if (buffer != nullptr && size > 0) {
    size_t copied = length < size ? length : size - 1;
    memcpy(buffer, text.get(), copied);
    buffer[copied] = '\0';
  }
  return LRESULT(length);
}

// Accepts a single spacing, which textWidth counts in widths of a space. The result is 1 when the
// spacing changed and 0 when it was the same already.
LRESULT setTabStops(HWND hwnd, ListBoxRecord& r, WPARAM count, LPARAM stops) {
  if (!(r.style & LBS_USETABSTOPS) || count != 1 || stops == 0) return 0;
  SHORT spacing = *reinterpret_cast<const int16_t*>(stops);
  if (spacing == r.tabSpacing) return 0;
  r.tabSpacing = spacing;
  repaintAll(hwnd, r);
  return 1;
}

// Fills the array in ascending order and stops at size entries, so the result counts what was
// written, not what is selected.
LRESULT getSelectedItems(const ListBoxRecord& r, WPARAM size, LPARAM array) {
  auto* out = reinterpret_cast<int16_t*>(array);
  UINT written = 0;
  for (UINT i = 0; i < r.count && written < size && out != nullptr; ++i)
    if (isSelected(r, int(i))) out[written++] = int16_t(i);
  return written;
}

// An index of -1 means the whole list. With 5 items, -1 covers 0 to 4, 2 covers 2 alone, and 5 is
// refused.
LRESULT setSelection(HWND hwnd, ListBoxRecord& r, WPARAM value, int index) {
  if (index >= int(r.count) || index < -1) return -1;
  for (int i = index == -1 ? 0 : index; i < (index == -1 ? int(r.count) : index + 1); ++i)
    setSelected(r, i, uint8_t(value));
  repaintAll(hwnd, r);
  return 0;
}

LRESULT doubleClickItem(const ListBoxRecord& r) {
  if (r.doubleClickItem < 0 || r.doubleClickItem >= r.count) return -1;
  return MAKELONG(r.doubleClickItem, itemAt(r, r.doubleClickItem).selected);
}

// Messages that need the record; `handled` is cleared for those that go on to the default.
LRESULT dispatch(HWND hwnd, ListBoxRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  // Restores the sign of a 16-bit item number, so 0xFFFF becomes -1. Cases that return have
  // settled the message; those that break reach the end, where handled is cleared and the 0 is
  // ignored.
  const int index = SHORT(wParam);
  switch (message) {
    case LB_ADDSTRING: return storeItem(r, lParam, -1, true);
    case LB_INSERTSTRING: return storeItem(r, lParam, index, false);
    // A negative index turns into a huge UINT, which the upper test in deleteItem refuses.
    case LB_DELETESTRING: return deleteItem(r, UINT(index));
    case LB_RESETCONTENT: resetContent(r); return 0;
    case LB_SETSEL: return setSelection(hwnd, r, wParam, SHORT(lParam));
    case LB_SETCURSEL: return singleSelection(r) ? setCurrentSelection(hwnd, r, index) : -1;
    case LB_GETSEL: return index >= 0 && index < r.count ? itemAt(r, index).selected : -1;
    case LB_GETCURSEL: return r.current;
    case LB_GETTEXT: return textOf(r, UINT(index), reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN: return textOf(r, UINT(index), nullptr);
    case LB_GETCOUNT: return r.count;
    case LB_SELECTSTRING: {
      // An index of -1 starts at item 0. The match is selected by message, so the single-selection
      // test of LB_SETCURSEL applies.
      LRESULT found = findItem(r, index + 1, lParam, true);
      return found < 0 ? -1 : SendMessage(hwnd, LB_SETCURSEL, WPARAM(found), 0);
    }
    case LB_FINDSTRING: return findItem(r, index < 0 ? 0 : index, lParam, false);
    case LB_DIR: return listDirectory(hwnd, r, WORD(wParam), reinterpret_cast<LPCSTR>(lParam));
    case LB_GETTOPINDEX: return r.count == 0 ? -1 : r.top;
    case LB_GETSELCOUNT: {
      int selected = 0;
      for (UINT i = 0; i < r.count; ++i) selected += isSelected(r, int(i));
      return selected == 0 ? -1 : selected;
    }
    case LB_GETSELITEMS: return getSelectedItems(r, wParam, lParam);
    case LB_SETTABSTOPS: return setTabStops(hwnd, r, wParam, lParam);
    case LB_GETHORIZONTALEXTENT: return (r.style & WS_HSCROLL) ? r.horizontalExtent : -1;
    case LB_SETHORIZONTALEXTENT: return setHorizontalExtent(hwnd, r, SHORT(wParam));
    case LB_SETCOLUMNWIDTH:
      if (!(r.style & LBS_MULTICOLUMN)) return -1;
      r.columnWidth = SHORT(wParam);
      return SHORT(wParam);
    case LB_SETTOPINDEX: return setTopIndex(hwnd, r, index);
    case LISTBOX_SETMULTIPLESEL:
      r.style = wParam != 0 ? r.style | LBS_MULTIPLESEL : r.style & ~LBS_MULTIPLESEL;
      // Posted, so it is handled after the style has changed. LB_SETCURSEL acts on a
      // single-selection list alone, so a switch to multiple selection keeps the selection.
      PostMessage(hwnd, LB_SETCURSEL, WPARAM(-1), 0);
      return 0;
    case LISTBOX_GETTEXTWIDTH: return textWidth(hwnd, r, index, reinterpret_cast<LPCSTR>(lParam));
    case LISTBOX_GETDBLCLKPOS:
      return r.doubleClickItem < 0 ? -1 : MAKELONG(r.doubleClickItem, r.doubleClickX);
    case LISTBOX_GETDBLCLKITEM: return doubleClickItem(r);
    case WM_SETTEXT: return -2;
    case WM_GETTEXT: return getWindowText(r, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_SETFONT: return ownerDrawn(r) ? -1 : setFont(hwnd, r, HFONT(wParam));
    case WM_GETFONT: return r.font;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE: sizeTo(hwnd, r, SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Pending painting is finished first, because the XOR frame must be toggled over a picture
      // that is up to date.
      UpdateWindow(hwnd);
      r.state = message == WM_SETFOCUS ? r.state | kStateFocus : r.state & ~kStateFocus;
      toggleFocusFrame(hwnd, r);
      notify(r, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      if ((wParam == 0) == ((r.state & kStateDisabled) != 0)) return 0;
      r.state = WORD((wParam == 0 ? r.state | kStateDisabled : r.state & ~kStateDisabled) | kStateSelected);
      repaintAll(hwnd, r);
      return 0;
    case WM_SETREDRAW:
      r.style = wParam == 0 ? r.style | LBS_NOREDRAW : r.style & ~LBS_NOREDRAW;
      if (wParam != 0) updateVerticalRange(hwnd, r);  // the scroll bar was left as it was
      return 0;
    case WM_PAINT: paint(hwnd, r); return 0;
    case WM_ERASEBKGND:
      r.state |= kStateSelected;
      r.paint |= kPaintText | kPaintInvert;
      break;
    case WM_MOUSEACTIVATE: SetFocus(hwnd); break;
    case WM_NCACTIVATE:
      if (wParam == 1) SetFocus(hwnd);
      break;
    case WM_KEYDOWN: keyDown(hwnd, r, wParam); break;
    case WM_CHAR: character(hwnd, r, wParam); return 0;
    case WM_VSCROLL: return scrollVertically(hwnd, r, WORD(wParam), SHORT(LOWORD(lParam)), LOWORD(lParam) == kKeyScroll);
    case WM_HSCROLL: return scrollHorizontally(hwnd, r, WORD(wParam), SHORT(LOWORD(lParam)));
    case WM_MOUSEMOVE:
      if ((wParam & MK_LBUTTON) && (r.state & kStateFocus)) dragTo(hwnd, r, SHORT(HIWORD(lParam)));
      break;
    case WM_LBUTTONDOWN: press(hwnd, r, wParam, SHORT(HIWORD(lParam))); return 0;
    case WM_LBUTTONUP:
      if (r.capture) {
        r.capture = 0;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: doubleClick(r, message, lParam); return 0;
    default: break;
  }
  handled = false;
  return 0;
}

}  // namespace

// The record stays locked for the whole of dispatch, so its address holds while messages are sent.
// A nested call for this window locks the same block again, and the outer call sees its changes.
PLT_API LRESULT BRENNICKLISTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    if (!create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam))) return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  HGLOBAL handle = HGLOBAL(GetWindowWord(hwnd, 0));
  auto* r = static_cast<ListBoxRecord*>(KXMEMLOCK(handle));
  if (r == nullptr) {
    if (message >= LB_ADDSTRING && message <= LISTBOX_GETDBLCLKITEM) return -1;
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  if (message == WM_DESTROY) {
    // An owner-drawn list's parent is told of each deleted item here, while the record and the
    // table still exist.
    releaseItems(*r);
    KXMEMUNLOCK(handle);
    freeRecord(hwnd);
    return 0;
  }
  bool handled = true;
  LRESULT result = dispatch(hwnd, *r, message, wParam, lParam, handled);
  KXMEMUNLOCK(handle);
  return handled ? result : DefWindowProc(hwnd, message, wParam, lParam);
}
