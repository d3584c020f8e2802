// The directory list's window: the view and its scrolling, mouse and keys, and the private
// messages.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/caller_buffer.h"
#include "base/drawing.h"
#include "base/startup.h"
#include "base/window_block.h"
#include "directories/dir_list_internal.h"
#include "directories/disk_tree.h"
#include "gdi.h"
#include "kernel.h"
#include "pltdll/colour_objects.h"
#include "user.h"

namespace {

using namespace pltdll::disk;
using namespace pltdll::dirlist;

// ---- Notifications, view ----

void notify(HWND hwnd, WORD code) {
  pltdll::SENDTOSELFANDPARENT(hwnd, WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, code));
}

// For changes that may hide or move lines: view and selection go back to the root, which is at
// index 0 whatever was opened, closed or sorted. It sends no notice, so a caller that needs one
// sends it.
void resetView(HWND hwnd, DirListRecord& r) {
  r.top = r.current = r.root;
  r.topIndex = r.currentIndex = r.horizontal = 0;
  recount(hwnd, r);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Walks top by the difference alone, which works only while top and topIndex name the same line,
// so the two change together here. With repaint the whole client is redrawn, for cases where lines
// were opened or closed and shifting the old pixels would not do.
void scrollTo(HWND hwnd, DirListRecord& r, int topIndex, int horizontal, bool repaint) {
  int dy = topIndex - r.topIndex, dx = horizontal - r.horizontal;
  if (dy != 0) r.top = walk(r.top, dy);
  r.topIndex = SHORT(topIndex);
  r.horizontal = SHORT(horizontal);
  if (repaint) InvalidateRect(hwnd, nullptr, TRUE);
  else if (dx != 0 || dy != 0) ScrollWindow(hwnd, -dx * r.charWidth, -dy * r.lineHeight, nullptr, nullptr);
  SetScrollPos(hwnd, SB_VERT, r.topIndex, TRUE);
  SetScrollPos(hwnd, SB_HORZ, r.horizontal, TRUE);
}

// Scrolls no further than needed. With ten lines to a page and the top at 0, a current index of 12
// makes the top 3, so the item becomes the last line of the page.
void bringIntoView(HWND hwnd, DirListRecord& r, bool repaint) {
  int top = r.topIndex, horizontal = r.horizontal;
  if (r.currentIndex < top) top = r.currentIndex;
  else if (r.currentIndex >= top + r.pageLines) top = std::max(0, r.currentIndex - r.pageLines + 1);
  if (r.current != 0) {
    int depth = depthOf(r.current);
    int leftColumn = depth * kIndent / r.charWidth;
    // Rounds up to whole columns: at depth 2, with characters 8 pixels wide and a name of 50, the
    // item starts in column 6 and ends at pixel 136, which is column 17.
    int rightColumn = (depth * kIndent + textWidth(hwnd, r, itemName(r.current)) + 34 + r.charWidth - 1) / r.charWidth;
    // An item too wide for the page shows its start. With ten columns, no scroll yet and an item
    // from column 6 to 17, its end would need a shift of 7, but the shift stops at 6.
    if (leftColumn < horizontal) horizontal = leftColumn;
    else if (rightColumn - horizontal > r.pageColumns) horizontal += std::min(rightColumn - horizontal - r.pageColumns, leftColumn - horizontal);
  }
  scrollTo(hwnd, r, top, horizontal, repaint);
}

// Makes `node` (at visible index `index`) current: the old item redrawn normal, the new one
// selected, code 12, and the view brought to it.
void moveTo(HWND hwnd, DirListRecord& r, HGLOBAL node, int index) {
  // The old item is redrawn first, while its index and the scroll position still belong together.
  redrawItem(hwnd, r, r.current, r.currentIndex, Mode::kNormal);
  r.current = node;
  r.currentIndex = SHORT(index);
  bringIntoView(hwnd, r, false);
  UpdateWindow(hwnd);
  redrawItem(hwnd, r, r.current, r.currentIndex, Mode::kSelected);
  notify(hwnd, kDirListChanged);
}

// Opens or closes the current node, which must not be 0. State 1 is open, state 0 has nothing to
// open, and other states are opened by one level. Lines above the node keep their places, so only
// the part from its line down is repainted.
void toggleOpen(HWND hwnd, DirListRecord& r) {
  bringIntoView(hwnd, r, false);
  int state = stateOf(r.current);
  if (state == 0) return;
  if (state == 1) collapse(r.current);
  else expand(r.current, false);
  recount(hwnd, r);
  RECT below;
  GetClientRect(hwnd, &below);
  below.top = int16_t((r.currentIndex - r.topIndex) * r.lineHeight);
  InvalidateRect(hwnd, &below, TRUE);
}

void keyDown(HWND hwnd, DirListRecord& r, WPARAM key, LPARAM lParam) {
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (r.current == 0) return;
  int page = std::max<int>(r.pageLines, 1);
  bool onPage = r.currentIndex >= r.topIndex && r.currentIndex < r.topIndex + r.pageLines;
  switch (key) {
    case VK_TAB: SendMessage(GetParent(hwnd), WM_KEYDOWN, key, lParam); return;
    case VK_UP:
      if (r.currentIndex > 0) moveTo(hwnd, r, before(r.current), r.currentIndex - 1);
      return;
    case VK_DOWN:
      if (r.currentIndex + 1 < r.visibleCount) moveTo(hwnd, r, after(r.current, false), r.currentIndex + 1);
      return;
    case VK_HOME: moveTo(hwnd, r, r.root, 0); return;
    case VK_END: moveTo(hwnd, r, walk(r.root, r.visibleCount - 1), r.visibleCount - 1); return;
    case VK_LEFT: {
      if (ctrl) {
        SendMessage(GetParent(hwnd), WM_KEYDOWN, key, lParam);
        return;
      }
      HGLOBAL parent = parentOf(r.current);
      if (parent != 0) moveTo(hwnd, r, parent, visibleIndex(r, parent));
      return;
    }
    case VK_RIGHT:
      if (ctrl) {
        SendMessage(GetParent(hwnd), WM_KEYDOWN, key, lParam);
        return;
      }
      if (stateOf(r.current) == 1 && firstChild(r.current) != 0) moveTo(hwnd, r, firstChild(r.current), r.currentIndex + 1);
      return;
    case VK_PRIOR: {
      if (!onPage) {
        bringIntoView(hwnd, r, false);
        return;
      }
      if (r.currentIndex == 0) return;
      // Near the top the step shrinks to the lines hidden above: with a page of 10 and the top at
      // 4, current index 6 goes to 2. With the top at 0 it goes to the first line.
      int by = r.topIndex == 0 ? r.currentIndex : r.topIndex < page ? r.topIndex : page;
      moveTo(hwnd, r, walk(r.current, -by), r.currentIndex - by);
      SendMessage(hwnd, WM_VSCROLL, SB_PAGEUP, 0);
      return;
    }
    case VK_NEXT: {
      if (!onPage) {
        bringIntoView(hwnd, r, false);
        return;
      }
      int last = r.visibleCount - 1;
      if (r.currentIndex == last) return;
      // With 14 lines, a page of 10 and the top at 0, four lines remain below, so current index 3
      // goes to 7. Once the last line is on the page, the step runs to the end.
      int by = r.topIndex + r.pageLines < r.visibleCount ? std::min(page, r.visibleCount - (r.topIndex + r.pageLines)) : last - r.currentIndex;
      by = std::min(by, last - r.currentIndex);
      moveTo(hwnd, r, walk(r.current, by), r.currentIndex + by);
      SendMessage(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
      return;
    }
    default: return;
  }
}

void scroll(HWND hwnd, DirListRecord& r, bool vertical, int code, int thumb) {
  int position = vertical ? r.topIndex : r.horizontal;
  int page = vertical ? r.pageLines : r.pageColumns;
  // Greatest position that still fills the page: 4 for 14 lines and a page of 10, and 0 when
  // everything fits.
  int last = std::max(0, (vertical ? r.visibleCount : r.widest) - page);
  int target = position;
  switch (code) {
    case SB_LINEUP: if (position > 0) target = position - 1; break;
    case SB_LINEDOWN: if (position < last) target = position + 1; break;
    case SB_PAGEUP: target = position - std::min(position, page); break;
    case SB_PAGEDOWN: target = std::min(position + page, last); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = std::clamp(thumb, 0, last); break;
    default: return;
  }
  if (target == position) return;
  if (vertical) scrollTo(hwnd, r, target, r.horizontal, false);
  else scrollTo(hwnd, r, r.topIndex, target, false);
}

// ---- Messages ----

void makeObjects(DirListRecord& r) {
  // Can be run again after a change of colours, because MAKECOLOROBJECTS deletes the handle it
  // replaces. It also writes the fallback into the record's colour. Background, text and lines
  // have kDefaultColour as their fallback, so left at the default they get no object and their
  // handles stay 0.
  COLORREF* c = r.colours.colours;
  MAKECOLOROBJECTS(&c[kBackground], kDefaults[kBackground], nullptr, &r.background);
  MAKECOLOROBJECTS(&c[kText], kDefaults[kText], &r.textPen, nullptr);
  MAKECOLOROBJECTS(&c[kLines], kDefaults[kLines], &r.linePen, nullptr);
  MAKECOLOROBJECTS(&c[kShadow], kDefaults[kShadow], nullptr, &r.shadow);
  MAKECOLOROBJECTS(&c[kFace], kDefaults[kFace], nullptr, &r.face);
  MAKECOLOROBJECTS(&c[kOutline], kDefaults[kOutline], &r.outline, nullptr);
}

// Shows a tree (or none); the earlier one is freed unless `keep`.
void showTree(HWND hwnd, DirListRecord& r, HGLOBAL drive, bool keep) {
  // Has to come before the handle is overwritten. The same tree shown again is not freed, and with
  // keep the earlier tree is left for the caller to free.
  if (r.tree != 0 && r.tree != drive && !keep) FREEDRIVEENTRY(r.tree);
  r.tree = drive;
  r.root = r.top = r.current = 0;
  r.topIndex = r.currentIndex = r.horizontal = 0;
  r.visibleCount = r.widest = 0;
  if (drive != 0) {
    {
      platform::LockedBlock<BYTE> d(drive);
      r.root = d ? get16(d.get(), driveentry::kRoot) : 0;
    }
    r.top = r.current = r.root;
    if (r.startMode == 0) expand(r.root, true);
    else if (r.startMode == 1) expand(r.root, false);
    sortTree(r);
  }
  recount(hwnd, r);
  if (drive != 0) notify(hwnd, kDirListChanged);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// A node found by a path relative to the drive's root (WINDOWS\SYSTEM), 0 for none.
void copyNode(HGLOBAL node, void* out) {
  // Leaves the buffer untouched when there is no node. When knownRoom gives 0 the full
  // dirnode::kSize_ is written, so the caller must have that much space.
  if (out == nullptr || node == 0) return;
  platform::LockedBlock<BYTE> n(node);
  if (!n) return;
  size_t room = pltdll::knownRoom(out);
  memcpy(out, n.get(), room != 0 ? std::min<size_t>(room, dirnode::kSize_) : dirnode::kSize_);
}

// With marks: the first marked node after full index n; -1 for none.
int nextMarked(const DirListRecord& r, int n, HGLOBAL* found) {
  // Counts over the full tree, closed levels included. With marks at 2 and 5, starting from -1
  // gives 2, passing 2 gives 5, and passing 5 gives -1, so a caller can step through them by
  // handing back each answer.
  int i = 0;
  for (HGLOBAL at = r.root; at != 0; at = after(at, true), ++i)
    if (i > n && marked(at)) {
      *found = at;
      return i;
    }
  return -1;
}

// With marks it only stores markValue in the node found and leaves the selection alone. Otherwise
// it opens the ancestors first, since a node inside a closed one has no visible line, then
// recounts and looks up the index. No kDirListChanged goes out, so the caller has to act on the
// new selection itself.
bool selectPath(HWND hwnd, DirListRecord& r, WPARAM markValue, const char* path, bool marks) {
  if (path == nullptr || r.root == 0) return false;
  HGLOBAL node = findPath(r.root, path);
  if (node == 0) return false;
  if (marks) {
    setField16(node, dirnode::kMark, WORD(markValue));
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
  }
  for (HGLOBAL a = parentOf(node); a != 0; a = parentOf(a)) expand(a, false);
  recount(hwnd, r);
  r.current = node;
  r.currentIndex = SHORT(visibleIndex(r, node));
  bringIntoView(hwnd, r, true);
  return true;
}

LRESULT create(HWND hwnd, const CREATESTRUCT& cs) {
  if (!pltdll::allocateWindowBlock<DirListRecord>(hwnd)) return -1;
  RecordLock r(hwnd);
  r->indent = kIndent;
  for (COLORREF& c : r->colours.colours) c = kDefaultColour;
  makeObjects(*r);
  measureFont(hwnd, *r);
  r->sortKey = keyOfStyle(cs.style);
  r->descending = (cs.style & kDirListDescending) != 0;
  r->startMode = (cs.style & kDirListCollapsed) ? 2 : (cs.style & kDirListOneLevel) ? 1 : 0;
  return 0;
}

void destroy(HWND hwnd) {
  {
    // The inner block ends the lock before the record's memory is freed.
    RecordLock r(hwnd);
    if (!r) return;
    // The tree on show belongs to the list and goes with it. A caller who wants to keep it must
    // first show another, or none, with the keep argument set.
    if (r->tree != 0) FREEDRIVEENTRY(r->tree);
    for (HGDIOBJ o : {HGDIOBJ(r->background), HGDIOBJ(r->textPen), HGDIOBJ(r->linePen), HGDIOBJ(r->shadow), HGDIOBJ(r->face), HGDIOBJ(r->outline)})
      if (o != 0) DeleteObject(o);
  }
  pltdll::freeWindowBlock(hwnd, 0);
}

// Selects the item hit before any toggling, because toggleOpen works on the current node. Clicks
// below the last line or beside the item do nothing and start no capture. The toggling area runs
// from 6 to 30 pixels right of the item's left edge.
void leftDown(HWND hwnd, DirListRecord& r, int x, int y) {
  if (r.tree == 0) return;
  int line = y / r.lineHeight, index = r.topIndex + line;
  if (index >= r.visibleCount) return;
  HGLOBAL node = walk(r.top, line);
  Geometry g = geometry(hwnd, r, node, index);
  if (x < g.left || x >= g.right) return;
  if (node != r.current) {
    redrawItem(hwnd, r, r.current, r.currentIndex, Mode::kNormal);
    r.current = node;
    r.currentIndex = SHORT(index);
    redrawItem(hwnd, r, r.current, r.currentIndex, Mode::kSelected);
    notify(hwnd, kDirListChanged);
  }
  SetCapture(hwnd);
  r.capturing = 1;
  if (x >= g.left + 6 && x <= g.left + 30 && y >= g.y + 2 && y < g.y + r.lineHeight - 2) toggleOpen(hwnd, r);
}

LRESULT dispatch(HWND hwnd, DirListRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  bool marks = (style & kDirListMarks) != 0;
  switch (message) {
    case kDirListShowTree: showTree(hwnd, r, HGLOBAL(wParam), lParam != 0); return 1;
    case kDirListScan: {
      HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
      // The old tree stays in the record during the scan and is freed by showTree afterwards; if
      // no handle comes back, the list ends up empty.
      HGLOBAL drive = SCANDRIVE(char(wParam), reinterpret_cast<SCANPROGRESSPROC>(lParam));
      SetCursor(old);
      showTree(hwnd, r, drive, false);
      return 0;
    }
    case kDirListNode:
    case kDirListCurrentNode:
      if (marks && message == kDirListNode) {
        HGLOBAL found = 0;
        int index = nextMarked(r, int(SHORT(wParam)), &found);
        if (index >= 0) copyNode(found, reinterpret_cast<void*>(lParam));
        return index;
      }
      copyNode(r.current, reinterpret_cast<void*>(lParam));
      return r.current;
    case kDirListPath:
    case kDirListCurrentPath: {
      char* out = reinterpret_cast<char*>(lParam);
      if (marks && message == kDirListPath) {
        HGLOBAL found = 0;
        int index = nextMarked(r, int(SHORT(wParam)), &found);
        if (index >= 0 && out != nullptr) pltdll::copyToCallerBuffer(out, pathOf(found).c_str());
        return index;
      }
      if (r.current != 0 && out != nullptr) pltdll::copyToCallerBuffer(out, pathOf(r.current).c_str());
      // The index is returned even without a buffer, and the pair's markFilesOfDirectory relies on
      // that.
      return fullIndex(r, r.current);
    }
    case kDirListCount: {
      platform::LockedBlock<BYTE> d(r.tree);
      return d ? get16(d.get(), driveentry::kDirectories) : 0;
    }
    case kDirListFind:
    case kDirListSelectPath:
      return selectPath(hwnd, r, wParam, reinterpret_cast<const char*>(lParam), marks && message == kDirListFind);
    case kDirListSetColours:
      if (lParam != 0) memcpy(&r.colours, reinterpret_cast<const void*>(lParam), sizeof r.colours);
      makeObjects(r);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 1;
    case kDirListGetColours:
      if (lParam != 0) memcpy(reinterpret_cast<void*>(lParam), &r.colours, sizeof r.colours);
      return 1;
    case kDirListCommand:
      if (r.root == 0) return 0;
      switch (wParam) {
        case 0: expand(r.root, true); resetView(hwnd, r); break;
        case 1: collapse(r.root); expand(r.root, false); resetView(hwnd, r); break;
        case 2: collapse(r.root); resetView(hwnd, r); break;
        case 3:
        case 4:
        case 5: {
          int state = stateOf(r.current);
          // Command 3 acts only on a closed node, 4 only on an open one, and 5 on either; in the
          // remaining cases the node is just brought into view.
          if (wParam == 5 || (wParam == 3 && state == 2) || (wParam == 4 && state == 1)) toggleOpen(hwnd, r);
          else bringIntoView(hwnd, r, false);
          break;
        }
        default: break;
      }
      return 0;
    case kDirListSort:
    case kDirListDirection:
      if (message == kDirListSort) r.sortKey = keyOfStyle(LONG(lParam));
      else r.descending = wParam != 0;
      sortTree(r);
      resetView(hwnd, r);
      notify(hwnd, kDirListChanged);
      return 1;
    case kDirListMarkAt: {
      HGLOBAL node = atFullIndex(r, int(SHORT(wParam)));
      if (node == 0) return -1;
      // Without marks the current node answers 1 and the others 0, so it stands in for the marked
      // one.
      return marks ? field16(node, dirnode::kMark) : node == r.current;
    }
    case kDirListTree: return r.tree;
    case WM_SIZE:
      pageSizes(hwnd, r);
      setRanges(hwnd, r);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      // The font stays the sender's: destroy deletes the pens and brushes but not this handle.
      r.font = HFONT(wParam);
      measureFont(hwnd, r);
      pageSizes(hwnd, r);
      recount(hwnd, r);
      if (lParam != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return r.font;
    case WM_ERASEBKGND: {
      if (r.background == 0) break;
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(HDC(wParam), &client, r.background);
      return 1;
    }
    case WM_PAINT: paint(hwnd, r); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (r.current != 0) redrawItem(hwnd, r, r.current, r.currentIndex, Mode::kSelected);
      notify(hwnd, message == WM_SETFOCUS ? kDirListGotFocus : kDirListLostFocus);
      break;
    case WM_LBUTTONDOWN: leftDown(hwnd, r, SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))); return 0;
    case WM_MOUSEMOVE:
      if (r.capturing && (wParam & MK_LBUTTON)) {
        int line = SHORT(HIWORD(lParam)) / r.lineHeight + r.topIndex;
        if (line < r.currentIndex) keyDown(hwnd, r, VK_UP, 0);
        else if (line > r.currentIndex) keyDown(hwnd, r, VK_DOWN, 0);
      }
      return 0;
    case WM_LBUTTONUP:
      if (r.capturing) ReleaseCapture();
      r.capturing = 0;
      return 0;
    case WM_LBUTTONDBLCLK:
      if (r.current == 0) return 0;
      if (marks) {
        setField16(r.current, dirnode::kMark, marked(r.current) ? 0 : 1);
        // The mark is stored before the notice goes out, so a parent that asks for it at once
        // reads the new value.
        notify(hwnd, kDirListMarkToggled);
        redrawItem(hwnd, r, r.current, r.currentIndex, Mode::kSelected);
      }
      notify(hwnd, kDirListDoubleClick);
      return 0;
    case WM_KEYDOWN: keyDown(hwnd, r, wParam, lParam); return 0;
    case WM_CHAR:
      if (wParam == ' ' && r.current != 0) toggleOpen(hwnd, r);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: scroll(hwnd, r, message == WM_VSCROLL, int(wParam), SHORT(LOWORD(lParam))); return 0;
    default: break;
  }
  handled = false;
  return 0;
}

}  // namespace

PLT_API LRESULT DIRLISTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Creation and destruction stay out of dispatchToRecord, as the record does not exist before the
  // one and is gone after the other.
  if (message == WM_CREATE) return create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
  if (message == WM_DESTROY) {
    destroy(hwnd);
    return 0;
  }
  if (message == WM_MOUSEACTIVATE) SetFocus(hwnd);
  return pltdll::dispatchToRecord<DirListRecord>(hwnd, message, wParam, lParam, dispatch);
}

PLT_API SHORT REGISTERDIRLISTCLASS(HINSTANCE instance) {
  if (!pltdll::registerControlClass(instance, "kxDirList", DIRLISTPROC, pltdll::kControlClassStyle, 4)) return 0;
  return 1;
}
