// The directory list: walking the tree in visible and full order, expanding, collapsing and
// sorting it, the item geometry and pictures, painting, mouse, keys, scrolling and the private
// messages.
#include "directories/dir_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/caller_buffer.h"
#include "base/drawing.h"
#include "base/startup.h"
#include "base/sort.h"
#include "base/window_block.h"
#include "directories/colour_objects.h"
#include "directories/disk_tree.h"
#include "gdi.h"
#include "kernel.h"
#include "user.h"

namespace {

using namespace pltdll::disk;

constexpr int kIndent = 26;
constexpr COLORREF kMarkColour = RGB(255, 0, 0);
constexpr size_t kMostComponent = 12;
enum Colour { kBackground, kText, kLines, kShadow, kFace, kOutline };
const COLORREF kDefaults[6] = {kDefaultColour, kDefaultColour, kDefaultColour, RGB(192, 192, 192), RGB(255, 255, 0), RGB(0, 0, 0)};

struct DirListRecord {
  DirListColors colours;
  HGLOBAL tree, root, current, top;
  DWORD sortKey;
  WORD descending;
  WORD lineHeight, indent, pageLines, pageColumns, visibleCount, widest, charWidth;
  SHORT topIndex, currentIndex, horizontal;
  WORD startMode;
  HFONT font;
  WORD capturing;
  HBRUSH background;
  HPEN textPen, linePen;
  HBRUSH shadow, face;
  HPEN outline;
};

struct RecordLock : pltdll::WindowBlockLock<DirListRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};

// ---- Node fields ----
WORD field16(HGLOBAL n, int at) {
  platform::LockedBlock<BYTE> b(n);
  return b ? get16(b.get(), at) : 0;
}
BYTE field8(HGLOBAL n, int at) {
  platform::LockedBlock<BYTE> b(n);
  return b ? b.get()[at] : 0;
}
void setField8(HGLOBAL n, int at, BYTE v) {
  platform::LockedBlock<BYTE> b(n);
  if (b) b.get()[at] = v;
}
void setField16(HGLOBAL n, int at, WORD v) {
  platform::LockedBlock<BYTE> b(n);
  if (b) put16(b.get(), at, v);
}
HGLOBAL next(HGLOBAL n) { return field16(n, dirnode::kNext); }
HGLOBAL previous(HGLOBAL n) { return field16(n, dirnode::kPrevious); }
HGLOBAL firstChild(HGLOBAL n) { return field16(n, dirnode::kFirstChild); }
HGLOBAL parentOf(HGLOBAL n) { return field16(n, dirnode::kParent); }
int depthOf(HGLOBAL n) { return field8(n, dirnode::kDepth); }
int stateOf(HGLOBAL n) { return field8(n, dirnode::kState); }
bool marked(HGLOBAL n) { return field16(n, dirnode::kMark) != 0; }

// The item text: the name, or name "." extension.
std::string itemName(HGLOBAL n) {
  platform::LockedBlock<BYTE> b(n);
  if (!b) return {};
  const char* name = reinterpret_cast<const char*>(b.get() + dirnode::kName);
  const char* extension = reinterpret_cast<const char*>(b.get() + dirnode::kExtension);
  std::string text(name, strnlen(name, 9));
  if (extension[0] != '\0') text += "." + std::string(extension, strnlen(extension, 3));
  return text;
}

// ---- Orders ----

// The node after n: its first subdirectory when it is open (visible order) or has any (full
// order), else the next sibling of n or of its nearest ancestor that has one.
HGLOBAL after(HGLOBAL n, bool full) {
  int state = stateOf(n);
  if ((full ? state != 0 : state == 1) && firstChild(n) != 0) return firstChild(n);
  for (HGLOBAL at = n; at != 0; at = parentOf(at))
    if (next(at) != 0) return next(at);
  return 0;
}

HGLOBAL before(HGLOBAL n) {
  HGLOBAL p = previous(n);
  if (p == 0) return parentOf(n);
  for (;;) {
    while (next(p) != 0) p = next(p);
    if (stateOf(p) != 1 || firstChild(p) == 0) return p;
    p = firstChild(p);
  }
}

// The node `steps` lines after (or before, negative) n in visible order, stopping at the ends.
HGLOBAL walk(HGLOBAL n, int steps) {
  for (; steps > 0 && n != 0; --steps) {
    HGLOBAL a = after(n, false);
    if (a == 0) break;
    n = a;
  }
  for (; steps < 0 && n != 0; ++steps) {
    HGLOBAL b = before(n);
    if (b == 0) break;
    n = b;
  }
  return n;
}

int visibleIndex(const DirListRecord& r, HGLOBAL node) {
  int i = 0;
  for (HGLOBAL n = r.root; n != 0; n = after(n, false), ++i)
    if (n == node) return i;
  return -1;
}

int fullIndex(const DirListRecord& r, HGLOBAL node) {
  int i = 0;
  for (HGLOBAL n = r.root; n != 0; n = after(n, true), ++i)
    if (n == node) return i;
  return -1;
}

HGLOBAL atFullIndex(const DirListRecord& r, int index) {
  HGLOBAL n = r.root;
  for (int i = 0; n != 0 && i < index; ++i) n = after(n, true);
  return index < 0 ? 0 : n;
}

// ---- Metrics ----

int textWidth(HWND hwnd, const DirListRecord& r, const std::string& text) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, r.font != 0 ? HGDIOBJ(r.font) : GetStockObject(SYSTEM_FONT));
  int width = LOWORD(GetTextExtent(dc, text.c_str(), int(text.size())));
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return width;
}

void measureFont(HWND hwnd, DirListRecord& r) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, r.font != 0 ? HGDIOBJ(r.font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  r.lineHeight = WORD(std::max<int>(tm.tmHeight, 1));
  r.charWidth = WORD(std::max<int>(tm.tmAveCharWidth, 1));
}

void pageSizes(HWND hwnd, DirListRecord& r) {
  RECT c;
  GetClientRect(hwnd, &c);
  r.pageLines = WORD(c.bottom / r.lineHeight);
  r.pageColumns = WORD(c.right / r.charWidth);
}

void setRanges(HWND hwnd, const DirListRecord& r) {
  SetScrollRange(hwnd, SB_VERT, 0, std::max(r.visibleCount - r.pageLines, 0), FALSE);
  SetScrollPos(hwnd, SB_VERT, r.topIndex, TRUE);
  SetScrollRange(hwnd, SB_HORZ, 0, std::max(r.widest - r.pageColumns, 0), FALSE);
  SetScrollPos(hwnd, SB_HORZ, r.horizontal, TRUE);
}

// The visible count and the widest item over the visible lines, and both scroll ranges.
void recount(HWND hwnd, DirListRecord& r) {
  int count = 0, widest = 0;
  for (HGLOBAL n = r.root; n != 0; n = after(n, false), ++count) {
    int right = depthOf(n) * kIndent + textWidth(hwnd, r, itemName(n)) + 34;
    widest = std::max(widest, (right + r.charWidth - 1) / r.charWidth);
  }
  r.visibleCount = WORD(count);
  r.widest = WORD(widest);
  setRanges(hwnd, r);
}

// ---- Expanding, collapsing, sorting ----

void expand(HGLOBAL node, bool allLevels) {
  if (stateOf(node) == 0) return;
  if (allLevels)
    for (HGLOBAL c = firstChild(node); c != 0; c = next(c)) expand(c, true);
  setField8(node, dirnode::kState, 1);
}

void collapse(HGLOBAL node) {
  if (stateOf(node) != 1) return;
  for (HGLOBAL c = firstChild(node); c != 0; c = next(c)) collapse(c);
  setField8(node, dirnode::kState, 2);
}

DWORD sortKey = 16;  // handed to DIRLISTCOMPARE for one sort
bool sortDescending = false;

DWORD keyOfStyle(LONG style) {
  if (style & kDirListSortName) return 16;
  if (style & kDirListSortDisk) return 8;
  if (style & kDirListSortDate) return 32;
  if (style & kDirListSortExtension) return 64;
  if (style & kDirListSortSize) return 256;
  return 16;
}

void sortChildren(HGLOBAL node) {
  std::vector<WORD> children;
  for (HGLOBAL c = firstChild(node); c != 0; c = next(c)) children.push_back(c);
  if (children.size() > 1) {
    QUICKSORT(children.data(), UINT(children.size()), sizeof(WORD), DIRLISTCOMPARE);
    setField16(node, dirnode::kFirstChild, children.front());
    for (size_t i = 0; i < children.size(); ++i) {
      setField16(children[i], dirnode::kPrevious, i > 0 ? children[i - 1] : 0);
      setField16(children[i], dirnode::kNext, i + 1 < children.size() ? children[i + 1] : 0);
    }
  }
  for (WORD c : children) sortChildren(c);
}

void sortTree(DirListRecord& r) {
  if (r.root == 0) return;
  sortKey = r.sortKey;
  sortDescending = r.descending != 0;
  sortChildren(r.root);
}

// ---- Drawing ----

void line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

struct Geometry {
  int depth, x0, y, left, right, mid;
};

Geometry geometry(HWND hwnd, const DirListRecord& r, HGLOBAL node, int index) {
  Geometry g;
  g.depth = depthOf(node);
  int h = r.horizontal * r.charWidth;
  g.x0 = g.depth * kIndent - h + 18;
  g.y = (index - r.topIndex) * r.lineHeight;
  g.left = g.depth * kIndent - h;
  g.right = g.x0 + textWidth(hwnd, r, itemName(node)) + 16;
  g.mid = g.y + r.lineHeight / 2;
  return g;
}

void folder(HDC dc, const DirListRecord& r, int x, int y, int h, bool open) {
  const int w = 24, t = x + int((w - 5) * 0.43), rr = x + w - 3, b = y + h - 2, f = y + 2 + int((h - 6) * 0.40);
  auto P = [](int px, int py) { return POINT{int16_t(px), int16_t(py)}; };
  HPEN outline = r.outline;
  if (!open) {
    POINT tab[] = {P(x + 1, y + 2), P(t - 1, y + 2), P(t - 1, y + 3), P(t, y + 3), P(t, y + 5), P(x, y + 5), P(x, y + 3), P(x + 1, y + 3), P(x + 1, y + 2)};
    POINT body[] = {P(x, y + 5), P(t, y + 5), P(t, y + 4), P(rr - 4, y + 4), P(rr - 3, y + 5), P(rr - 3, b - 3), P(x, b - 3), P(x, y + 5)};
    POINT shadow[] = {P(x + 2, b - 2), P(rr - 2, b - 2), P(rr - 2, y + 6), P(rr - 1, y + 6), P(rr - 1, b - 1), P(x + 2, b - 1), P(x + 2, b - 2)};
    FILLPOLYGON(dc, tab, 9, r.face, outline);
    FILLPOLYGON(dc, body, 8, r.face, outline);
    FILLPOLYGON(dc, shadow, 7, r.shadow, 0);
    return;
  }
  POINT back[] = {P(x, b - 3), P(x, y + 3), P(x + 1, y + 2), P(t - 1, y + 2), P(t - 1, y + 3), P(t, y + 3), P(t, y + 4),
                  P(rr - 4, y + 4), P(rr - 4, y + 5), P(rr - 3, y + 5), P(rr - 3, f), P(x + 3, f), P(x, b - 3)};
  POINT flap[] = {P(x, b - 3), P(x + 3, f), P(rr, f), P(rr - 3, b - 3), P(x, b - 3)};
  POINT shadow[] = {P(x + 2, b - 2), P(rr - 2, b - 2), P(rr + 1, f), P(rr + 2, f), P(rr - 2, b - 1), P(x + 2, b - 1), P(x + 2, b - 2)};
  FILLPOLYGON(dc, back, 13, r.face, outline);
  FILLPOLYGON(dc, flap, 5, r.face, outline);
  FILLPOLYGON(dc, shadow, 7, r.shadow, 0);
}

enum class Mode { kNormal, kSelected, kPlain };

void drawItem(HWND hwnd, HDC dc, const DirListRecord& r, HGLOBAL node, int index, Mode mode) {
  if (node == 0) return;
  Geometry g = geometry(hwnd, r, node, index);
  RECT box = {int16_t(g.left), int16_t(g.y), int16_t(g.right), int16_t(g.y + r.lineHeight)};
  HGDIOBJ oldFont = SelectObject(dc, r.font != 0 ? HGDIOBJ(r.font) : GetStockObject(SYSTEM_FONT));
  COLORREF oldText = GetTextColor(dc), oldBack = GetBkColor(dc);
  if (mode == Mode::kNormal) {
    HBRUSH brush = r.background != 0 ? r.background : CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, &box, brush);
    if (brush != r.background) DeleteObject(brush);
  }
  if (mode == Mode::kSelected) {
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (marked(node)) {
    SetTextColor(dc, kMarkColour);
  } else if (r.colours.colours[kText] != kDefaultColour) {
    SetTextColor(dc, r.colours.colours[kText]);
  }
  int oldMode = SetBkMode(dc, TRANSPARENT);
  std::string text = itemName(node);
  TextOut(dc, g.x0 + 12, g.y, text.c_str(), int(text.size()));
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  HGDIOBJ oldPen = r.linePen != 0 ? SelectObject(dc, r.linePen) : 0;
  int state = stateOf(node);
  if (g.depth > 0) line(dc, g.left, g.mid, g.x0, g.mid);
  if (state == 1) line(dc, g.x0, g.mid, g.x0, g.y + r.lineHeight);
  bool open = (GetWindowLong(hwnd, GWL_STYLE) & kDirListOpenExpanded) ? state == 1 : mode == Mode::kSelected;
  folder(dc, r, g.x0 - 11, g.y, r.lineHeight, open);
  if (marked(node)) DRAWCHECKMARK(dc, 0, kMarkColour, g.x0 - 17, g.y, 6, r.lineHeight - 2);
  if (state != 0) {
    line(dc, g.x0 - 2, g.mid, g.x0 + 3, g.mid);
    if (state == 2) line(dc, g.x0, g.mid - 2, g.x0, g.mid + 3);
  }
  if (oldPen != 0) SelectObject(dc, oldPen);
  if (mode == Mode::kSelected && GetFocus() == hwnd) DrawFocusRect(dc, &box);
  SelectObject(dc, oldFont);
}

void redrawItem(HWND hwnd, const DirListRecord& r, HGLOBAL node, int index, Mode mode) {
  HDC dc = GetDC(hwnd);
  drawItem(hwnd, dc, r, node, index, mode);
  ReleaseDC(hwnd, dc);
}

void paint(HWND hwnd, DirListRecord& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (r.tree != 0) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HGDIOBJ oldPen = r.linePen != 0 ? SelectObject(dc, r.linePen) : 0;
    HGLOBAL node = r.top;
    const int h = r.horizontal * r.charWidth;
    for (int i = 0; i <= r.pageLines && node != 0 && r.topIndex + i < r.visibleCount; ++i, node = after(node, false)) {
      int y = i * r.lineHeight;
      if (y >= ps.rcPaint.bottom || y + r.lineHeight <= ps.rcPaint.top) continue;
      int d = depthOf(node), mid = y + r.lineHeight / 2;
      std::vector<HGLOBAL> ancestors(size_t(d + 1), 0);
      for (HGLOBAL a = node; a != 0; a = parentOf(a)) {
        int ad = depthOf(a);
        if (ad <= d) ancestors[size_t(ad)] = a;
      }
      for (int k = 1; k < d; ++k)
        if (ancestors[size_t(k)] != 0 && next(ancestors[size_t(k)]) != 0) line(dc, (k - 1) * kIndent - h + 18, y, (k - 1) * kIndent - h + 18, y + r.lineHeight);
      int x0 = d * kIndent - h + 18;
      if (d > 0) {
        int x = (d - 1) * kIndent - h + 18;
        line(dc, x, y, x, next(node) != 0 ? y + r.lineHeight : mid);
        line(dc, x, mid, x0, mid);
      }
      if (stateOf(node) == 1) line(dc, x0, mid, x0, y + r.lineHeight);
      drawItem(hwnd, dc, r, node, r.topIndex + i, Mode::kPlain);
    }
    if (oldPen != 0) SelectObject(dc, oldPen);
    if (r.currentIndex >= r.topIndex && r.currentIndex <= r.topIndex + r.pageLines + 1)
      drawItem(hwnd, dc, r, r.current, r.currentIndex, Mode::kSelected);
  }
  EndPaint(hwnd, &ps);
}

// ---- Notifications, view ----

void notify(HWND hwnd, WORD code) {
  pltdll::sendToSelfAndParent(hwnd, WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, code));
}

void resetView(HWND hwnd, DirListRecord& r) {
  r.top = r.current = r.root;
  r.topIndex = r.currentIndex = r.horizontal = 0;
  recount(hwnd, r);
  InvalidateRect(hwnd, nullptr, TRUE);
}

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

void bringIntoView(HWND hwnd, DirListRecord& r, bool repaint) {
  int top = r.topIndex, horizontal = r.horizontal;
  if (r.currentIndex < top) top = r.currentIndex;
  else if (r.currentIndex >= top + r.pageLines) top = std::max(0, r.currentIndex - r.pageLines + 1);
  if (r.current != 0) {
    int depth = depthOf(r.current);
    int leftColumn = depth * kIndent / r.charWidth;
    int rightColumn = (depth * kIndent + textWidth(hwnd, r, itemName(r.current)) + 34 + r.charWidth - 1) / r.charWidth;
    if (leftColumn < horizontal) horizontal = leftColumn;
    else if (rightColumn - horizontal > r.pageColumns) horizontal += std::min(rightColumn - horizontal - r.pageColumns, leftColumn - horizontal);
  }
  scrollTo(hwnd, r, top, horizontal, repaint);
}

// Makes `node` (at visible index `index`) current: the old item redrawn normal, the new one
// selected, code 12, and the view brought to it.
void moveTo(HWND hwnd, DirListRecord& r, HGLOBAL node, int index) {
  redrawItem(hwnd, r, r.current, r.currentIndex, Mode::kNormal);
  r.current = node;
  r.currentIndex = SHORT(index);
  bringIntoView(hwnd, r, false);
  UpdateWindow(hwnd);
  redrawItem(hwnd, r, r.current, r.currentIndex, Mode::kSelected);
  notify(hwnd, kDirListChanged);
}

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
HGLOBAL findPath(HGLOBAL under, const char* path) {
  if (*path == '\\') ++path;
  const char* slash = strchr(path, '\\');
  size_t length = slash != nullptr ? size_t(slash - path) : strlen(path);
  if (length == 0 || length > kMostComponent) return 0;
  std::string component(path, length);
  for (HGLOBAL c = firstChild(under); c != 0; c = next(c)) {
    if (lstrcmpi(itemName(c).c_str(), component.c_str()) != 0) continue;
    if (slash == nullptr || slash[1] == '\0') return c;
    if (HGLOBAL found = findPath(c, slash + 1)) return found;
  }
  return 0;
}

std::string pathOf(HGLOBAL node) {
  char buffer[DOS_MAX_PATH] = "";
  DIRNODEPATH(buffer, node);
  return buffer;
}

// Copies a node's 64 bytes into a caller's buffer, cut to the block the layer knows there.
void copyNode(HGLOBAL node, void* out) {
  if (out == nullptr || node == 0) return;
  platform::LockedBlock<BYTE> n(node);
  if (!n) return;
  size_t room = pltdll::knownRoom(out);
  memcpy(out, n.get(), room != 0 ? std::min<size_t>(room, dirnode::kSize_) : dirnode::kSize_);
}

// With marks: the first marked node after full index n; -1 for none.
int nextMarked(const DirListRecord& r, int n, HGLOBAL* found) {
  int i = 0;
  for (HGLOBAL at = r.root; at != 0; at = after(at, true), ++i)
    if (i > n && marked(at)) {
      *found = at;
      return i;
    }
  return -1;
}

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
    RecordLock r(hwnd);
    if (!r) return;
    if (r->tree != 0) FREEDRIVEENTRY(r->tree);
    for (HGDIOBJ o : {HGDIOBJ(r->background), HGDIOBJ(r->textPen), HGDIOBJ(r->linePen), HGDIOBJ(r->shadow), HGDIOBJ(r->face), HGDIOBJ(r->outline)})
      if (o != 0) DeleteObject(o);
  }
  pltdll::freeWindowBlock(hwnd, 0);
}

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
      return marks ? field16(node, dirnode::kMark) : node == r.current;
    }
    case kDirListTree: return r.tree;
    case WM_SIZE:
      pageSizes(hwnd, r);
      setRanges(hwnd, r);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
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

PLT_API SHORT DIRLISTCOMPARE(LPCVOID a, LPCVOID b) {
  HGLOBAL na = *static_cast<const WORD*>(a), nb = *static_cast<const WORD*>(b);
  platform::LockedBlock<BYTE> x(na), y(nb);
  if (!x || !y) return 0;
  auto text = [](const BYTE* n, int at) { return reinterpret_cast<const char*>(n + at); };
  auto sign = [](long long v) { return SHORT(v < 0 ? -1 : v > 0 ? 1 : 0); };
  SHORT c = 0;
  switch (sortKey) {
    case 8: c = sign((long long)get16(x.get(), dirnode::kPosition) - get16(y.get(), dirnode::kPosition)); break;
    case 32:
      c = sign((long long)get16(x.get(), dirnode::kDate) - get16(y.get(), dirnode::kDate));
      if (c == 0) c = sign((long long)get16(x.get(), dirnode::kTime) - get16(y.get(), dirnode::kTime));
      break;
    case 64:
      c = sign(lstrcmp(text(x.get(), dirnode::kExtension), text(y.get(), dirnode::kExtension)));
      if (c == 0) c = sign(lstrcmp(text(x.get(), dirnode::kName), text(y.get(), dirnode::kName)));
      break;
    case 256: c = sign((long long)LONG(get32(x.get(), dirnode::kSize)) - LONG(get32(y.get(), dirnode::kSize))); break;
    default:
      c = sign(lstrcmp(text(x.get(), dirnode::kName), text(y.get(), dirnode::kName)));
      if (c == 0) c = sign(lstrcmp(text(x.get(), dirnode::kExtension), text(y.get(), dirnode::kExtension)));
      break;
  }
  return sortDescending ? SHORT(-c) : c;
}

PLT_API void DRAWCHECKMARK(HDC dc, HPEN pen, COLORREF colour, int x, int y, int width, int height) {
  HPEN made = pen == 0 ? CreatePen(PS_SOLID, 1, colour) : 0;
  HGDIOBJ old = SelectObject(dc, pen != 0 ? pen : made);
  int h = height - 4;
  POINT first[] = {{int16_t(x), int16_t(y + 2 + 2 * h / 3)}, {int16_t(x + width / 3), int16_t(y + 2 + h)}, {int16_t(x + width), int16_t(y + 2)}};
  POINT second[] = {{int16_t(x + 1), int16_t(y + 2 + 2 * h / 3)}, {int16_t(x + width / 3 + 1), int16_t(y + 2 + h)}, {int16_t(x + width), int16_t(y + 3)}};
  Polyline(dc, first, 3);
  Polyline(dc, second, 3);
  SelectObject(dc, old);
  if (made != 0) DeleteObject(made);
}

PLT_API void FILLPOLYGON(HDC dc, const POINT* points, int count, HBRUSH fill, HPEN outline) {
  if (points == nullptr || count < 2) return;
  HRGN region = CreatePolygonRgn(points, count, WINDING);
  if (region != 0) {
    if (fill != 0) FillRgn(dc, region, fill);
    DeleteObject(region);
  }
  if (outline == 0) return;
  HGDIOBJ old = SelectObject(dc, outline);
  Polyline(dc, points, count);
  SelectObject(dc, old);
}

PLT_API LRESULT DIRLISTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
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
