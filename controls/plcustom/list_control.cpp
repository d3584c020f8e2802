// "PltList": an icon list of typed items, each one line with an icon (a square in a brush, or a
// bitmap by type) and its text; one or several items selected with the mouse. Scripts drive it
// with the PLLIST* entries, each also a private message.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "list_model.h"
#include "plcustom_internal.h"
#include "tree_data.h"

namespace {

using namespace plcustom;

// Window words.
constexpr int kWordFont = 0;
// Holds the brush the parent last answered with, stored by paint() for lists with the custom
// colour style.
constexpr int kWordParentBrush = 4;
constexpr int kWordIconBrush = 6;
constexpr int kWordBackground = 8;

// The two low style bits choose the sort: 2 by text, 3 by type, and 0 or 1 keep the order of
// loading.
constexpr WORD kSortMask = 0x3;
constexpr WORD kMultipleBit = 0x8;
constexpr WORD kCustomBit = 0x10;
constexpr WORD kClickCode = 1;
constexpr WORD kDoubleClickCode = 2;
constexpr int kSortByText = 3;
constexpr int kSortByType = 4;
constexpr LONG kLargestFile = 4 * 1024 * 1024;

// Squares are outlined and share one brush, bitmaps come from the list's own copies by type, and
// brushes fill a square without an outline by type.
enum IconMode { kIconSquares = 0, kIconBitmaps = 1, kIconBrushes = 2 };

// Item numbers start at 1, with 0 for none. `top` counts the items scrolled off above, and
// `horizontalPos` counts average character widths, not pixels. The list owns ownBitmaps, highlight
// and madeBackground and deletes them in destroy(); it does not delete the two tables or the font.
struct ListState {
  IconMode iconMode = kIconSquares;
  int lead = 0, indent = 0, averageWidth = 1, iconSize = 1;
  int verticalMax = 1, horizontalMax = 1, horizontalPos = 0, top = 0;
  int clientWidth = 0, clientHeight = 0;
  int sortCode = 0;
  bool customColours = false, multiple = false;
  std::string fileName;
  std::vector<list::Item> items;
  list::Selection selection;
  HGLOBAL brushTable = 0;
  int brushCells = 0;
  HGLOBAL bitmapTable = 0;
  int bitmapCells = 0;
  std::vector<std::pair<HBITMAP, int16_t>> ownBitmaps;
  HBRUSH highlight = 0;
  HBRUSH madeBackground = 0;
};

// The state of each list, found by its window (a window word cannot hold a host pointer).
std::map<HWND, std::unique_ptr<ListState>>& lists() {
  static std::map<HWND, std::unique_ptr<ListState>> all;
  return all;
}
// Null until create() has stored the state and again after destroy(), so the window procedure must
// test it before use.
ListState* stateOf(HWND window) {
  auto found = lists().find(window);
  return found != lists().end() ? found->second.get() : nullptr;
}

// At least 1, because scrolling, painting and hit testing divide by it.
int lineHeight(const ListState& s) { return std::max(1, s.iconSize + s.lead); }

// Average width and height of the list's font (the system font without one).
void measureFont(HWND window, ListState* s, bool withLeading) {
  HDC dc = GetDC(window);
  HFONT font = GetWindowWord(window, kWordFont);
  // Without a font the DC keeps its default system font, and nothing needs to be selected back.
  HGDIOBJ old = font != 0 ? SelectObject(dc, font) : 0;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  if (old != 0) SelectObject(dc, old);
  ReleaseDC(window, dc);
  s->averageWidth = std::max<int>(1, tm.tmAveCharWidth);
  s->iconSize = std::max<int>(1, tm.tmHeight);
  // True only at creation. A later font changes the icon size and character width but keeps the
  // first lead and indent. The lead is split above and below the text: a height of 16 with
  // internal leading 3 gives a lead of 6, a line of 22 and text starting 3 pixels down.
  if (withLeading) {
    s->lead = 2 * tm.tmInternalLeading;
    s->indent = tm.tmAveCharWidth / 2;
  }
}

void measureScroll(HWND window, ListState* s) {
  const int count = static_cast<int>(s->items.size());
  const int visible = s->clientHeight / lineHeight(*s);
  // With 25 items and 10 visible lines the maximum is 16, which leaves one blank line below the
  // last item at the end. It never falls to 0, since a range with equal ends would make Windows
  // hide the scroll bar.
  s->verticalMax = visible < count ? count - visible + 1 : 1;
  HDC dc = GetDC(window);
  HFONT font = GetWindowWord(window, kWordFont);
  HGDIOBJ old = font != 0 ? SelectObject(dc, font) : 0;
  int widest = 0;
  for (const list::Item& item : s->items) {
    SIZE size{0, 0};
    GetTextExtentPoint(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
    widest = std::max<int>(widest, size.cx);
  }
  if (old != 0) SelectObject(dc, old);
  ReleaseDC(window, dc);
  // The width in characters, rounded up: text of 201, indent 4, icon 16 and average width 8 give
  // (201 + 16 + 16 + 7) / 8 = 30. A client width of 160 holds 20 of them, so horizontalMax becomes
  // 11.
  const int wide = (widest + 4 * s->indent + s->iconSize + s->averageWidth - 1) / s->averageWidth;
  const int columns = s->clientWidth / s->averageWidth;
  s->horizontalMax = columns < wide ? wide - columns + 1 : 1;
}

void resetScroll(HWND window, ListState* s) {
  s->top = 0;
  s->horizontalPos = 0;
  // The ranges are set without drawing; the positions that follow draw each bar once with both
  // values in place.
  SetScrollRange(window, SB_VERT, 0, s->verticalMax, FALSE);
  SetScrollRange(window, SB_HORZ, 0, s->horizontalMax, FALSE);
  SetScrollPos(window, SB_VERT, 0, TRUE);
  SetScrollPos(window, SB_HORZ, 0, TRUE);
}

// The steps every load ends with: sort, a fresh selection, the scroll maxima, the repaint.
LRESULT finishLoad(HWND window, ListState* s, std::vector<list::Item> items, bool redraw) {
  // The order matters: the selection works by position, so it is made anew after sorting and for
  // the new count, and the scroll ranges need the new items measured first.
  s->items = std::move(items);
  if (s->sortCode == kSortByText) list::LISTSORTBYTEXT(&s->items);
  if (s->sortCode == kSortByType) list::LISTSORTBYTYPE(&s->items);
  s->selection = list::Selection(static_cast<int>(s->items.size()));
  measureScroll(window, s);
  resetScroll(window, s);
  if (redraw) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  return 1;
}

// Gives 1 when loaded, -1 when the file could not be read, and 0 for a null or empty name or the
// name already remembered, in which case nothing is read.
LRESULT LISTLOADFILE(HWND window, ListState* s, LPCSTR name, bool redraw) {
  if (name == nullptr || name[0] == '\0' || s->fileName == name) return 0;
  s->fileName = name;
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  std::string text;
  LRESULT result = readWholeFile(name, kLargestFile, &text) ? 1 : -1;
  if (result == 1) {
    const std::string normal = tree::normalizeText(text);
    result = finishLoad(window, s, list::LISTPARSELINES(normal.data(), normal.size()), redraw);
  }
  SetCursor(previous);
  return result;
}

// The block changes hands only on success: it is freed here after parsing, while a result of 0
// leaves it with the caller.
LRESULT LISTLOADTEXTHANDLE(HWND window, ListState* s, HGLOBAL block, bool redraw) {
  platform::LockedBlock<const char> text(block);
  const char* p = text.get();
  if (p == nullptr) return 0;
  // The length is bounded by the block, so text that fills it without a final zero is not read
  // past its end.
  const size_t length = strnlen(p, GlobalSize(block));
  std::vector<list::Item> items = list::LISTPARSELINES(p, length);
  // Text without any line end yields no items, because the parser completes an item at '\n'; the
  // list then keeps its present contents.
  const bool hasLine = std::find(p, p + length, '\n') != p + length;
  // The lock has to be given up before GlobalFree, which must not be called on a locked block.
  text.unlock();
  if (!hasLine) return 0;
  GlobalFree(block);
  return finishLoad(window, s, std::move(items), redraw);
}

// Unlike the text handle, this block is not freed and stays with the caller. Bytes after the last
// whole record are ignored.
LRESULT loadRecords(HWND window, ListState* s, HGLOBAL block, bool redraw) {
  platform::LockedBlock<const BYTE> records(block);
  const BYTE* p = records.get();
  if (p == nullptr) return 0;
  std::vector<list::Item> items;
  for (size_t i = 0; i < GlobalSize(block) / list::kRecordSize; ++i) items.push_back(list::fromRecord(p + i * list::kRecordSize));
  records.unlock();
  // A single record of type 0 refuses the whole block, and the check runs before finishLoad so
  // that the old items survive a refusal.
  for (const list::Item& item : items)
    if (item.type == 0) return 0;
  return finishLoad(window, s, std::move(items), redraw);
}

void deleteOwnBitmaps(ListState* s) {
  for (auto& [bitmap, type] : s->ownBitmaps)
    if (bitmap != 0) DeleteObject(bitmap);
  s->ownBitmaps.clear();
}

// The list's own icon-size copies of the first bitmaps of the caller's table.
void buildOwnBitmaps(ListState* s) {
  // The old copies go first, so a null or unlockable table leaves the list without bitmaps instead
  // of with outdated ones.
  deleteOwnBitmaps(s);
  platform::LockedBlock<const BYTE> locked(s->bitmapTable);
  const BYTE* table = locked.get();
  if (table == nullptr) return;
  // The caller's count is capped by the real size of the block: 10 cells claimed for 48 bytes give
  // 8.
  const int cells = std::min<int>(s->bitmapCells, static_cast<int>(GlobalSize(s->bitmapTable) / 6));
  for (int i = 0; i < cells; ++i)
    s->ownBitmaps.emplace_back(stretchedCopy(ctl::getWord(table, 6 * i), s->iconSize),
                               static_cast<int16_t>(ctl::getWord(table, 6 * i + 4)));
}

HBRUSH brushOfType(const ListState& s, int16_t type) { return brushForType(s.brushTable, s.brushCells, type); }

// One item's line: highlight, icon and text.
void LISTPAINTITEM(HDC dc, const ListState& s, int item, HBRUSH iconBrush, bool fillUnselected, HBRUSH background) {
  const int line = item - 1 - s.top;
  const int height = lineHeight(s);
  const int y = line * height;
  const int h = s.horizontalPos * s.averageWidth;
  const bool selected = s.selection.marked(item);
  RECT row{0, static_cast<int16_t>(y), static_cast<int16_t>(s.clientWidth), static_cast<int16_t>(y + height)};
  // paint() has already filled the whole client area and passes false; repaintItems() passes true
  // so that an item losing its selection has its old highlight erased.
  if (selected) FillRect(dc, &row, s.highlight);
  else if (fillUnselected) FillRect(dc, &row, background);
  const list::Item& it = s.items[static_cast<size_t>(item - 1)];
  const int x = s.indent - h;
  if (s.iconMode == kIconBitmaps) {
    // The first copy with the item's type wins, and cells without a bitmap are passed over. An
    // item with no match has no icon, but its text keeps its place.
    for (const auto& [bitmap, type] : s.ownBitmaps) {
      if (type != it.type || bitmap == 0) continue;
      CTLDRAWBITMAPAT(dc, bitmap, x, y + s.lead / 2);
      break;
    }
  } else {
    HBRUSH brush = s.iconMode == kIconBrushes ? brushOfType(s, it.type) : iconBrush;
    if (brush != 0) {
      HGDIOBJ old = SelectObject(dc, brush);
      // Rectangle draws an outline with the DC's pen and fills with the selected brush; FillRect
      // uses the brush it is given and draws no outline.
      if (s.iconMode == kIconSquares) {
        Rectangle(dc, x, y + s.lead / 2, x + s.iconSize, y + height - s.lead / 2);
      } else {
        RECT square{static_cast<int16_t>(x), static_cast<int16_t>(y + s.lead / 2), static_cast<int16_t>(x + s.iconSize),
                    static_cast<int16_t>(y + height - s.lead / 2)};
        FillRect(dc, &square, brush);
      }
      SelectObject(dc, old);
    }
  }
  // The colour in force is remembered in both cases, so the restoring call below needs no
  // condition.
  const COLORREF oldColour = selected ? SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT)) : GetTextColor(dc);
  // Text starts after an indent, the icon and a second indent: indent 4 and icon 16 put it at 24,
  // less the horizontal scroll.
  TextOut(dc, s.iconSize + 2 * s.indent - h, y + s.lead / 2, it.text.c_str(), static_cast<int>(it.text.size()));
  SetTextColor(dc, oldColour);
}

HBRUSH iconBrushOf(HWND window, const ListState& s) {
  return static_cast<HBRUSH>(GetWindowWord(window, s.customColours ? kWordParentBrush : kWordIconBrush));
}

void paint(HWND window, ListState* s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  HBRUSH background = static_cast<HBRUSH>(GetWindowWord(window, kWordBackground));
  FillRect(dc, &client, background);
  if (!s->items.empty()) {
    HFONT font = GetWindowWord(window, kWordFont);
    HGDIOBJ oldFont = font != 0 ? SelectObject(dc, font) : 0;
    SetBkMode(dc, TRANSPARENT);
    SetMapMode(dc, MM_TEXT);
    HBRUSH answer = askParentColour(window, dc, CTLCOLOR_PLTLIST);
    // Stored before any item is drawn, because iconBrushOf() reads this word. repaintItems() and
    // WM_CTLCOLOR use it later without asking the parent again.
    if (s->customColours) SetWindowWord(window, kWordParentBrush, answer);
    const int visible = s->clientHeight / lineHeight(*s);
    // The limit includes `visible` itself so that a cut-off last line is drawn too: a height of
    // 230 with lines of 22 has 10 full lines, and 11 are painted.
    for (int item = s->top + 1; item <= static_cast<int>(s->items.size()) && item - 1 - s->top <= visible; ++item)
      LISTPAINTITEM(dc, *s, item, iconBrushOf(window, *s), false, background);
    if (oldFont != 0) SelectObject(dc, oldFont);
  }
  EndPaint(window, &ps);
}

// Draws outside WM_PAINT, straight to the window, and touches just the items given, so a click
// does not make the whole list flicker.
void repaintItems(HWND window, ListState* s, const std::vector<int>& items) {
  HDC dc = GetDC(window);
  HFONT font = GetWindowWord(window, kWordFont);
  HGDIOBJ oldFont = font != 0 ? SelectObject(dc, font) : 0;
  SetBkMode(dc, TRANSPARENT);
  for (int item : items)
    LISTPAINTITEM(dc, *s, item, iconBrushOf(window, *s), true,
                  static_cast<HBRUSH>(GetWindowWord(window, kWordBackground)));
  if (oldFont != 0) SelectObject(dc, oldFont);
  ReleaseDC(window, dc);
}

void click(HWND window, ListState* s, WPARAM keys, LPARAM lParam) {
  const int y = static_cast<int16_t>(HIWORD(lParam));
  const int item = s->top + y / lineHeight(*s) + 1;
  const bool control = (keys & MK_CONTROL) != 0;
  // Control wins when both keys are held.
  const bool shift = (keys & MK_SHIFT) != 0 && !control;
  repaintItems(window, s, s->selection.click(item, s->multiple, control, shift));
  // The parent is told after the selection has changed, so it can ask for the new one while
  // handling the notification.
  notifyParent(window, kClickCode);
  SetFocus(window);
}

void scroll(HWND window, ListState* s, int bar, WORD code, int thumb) {
  const bool vertical = bar == SB_VERT;
  // A reference, so the one addition below moves whichever position belongs to the bar.
  int& position = vertical ? s->top : s->horizontalPos;
  const int maximum = vertical ? s->verticalMax : s->horizontalMax;
  const int page = std::max(1, s->clientHeight / lineHeight(*s));
  int change = 0;
  switch (code) {
    // Vertical steps are items; horizontal steps are average character widths, 4 for a line and 16
    // for a page.
    case SB_LINEUP: change = vertical ? -1 : -4; break;
    case SB_LINEDOWN: change = vertical ? 1 : 4; break;
    case SB_PAGEUP: change = vertical ? -page : -16; break;
    case SB_PAGEDOWN: change = vertical ? page : 16; break;
    // The vertical bar follows the thumb while it is dragged; the horizontal one waits until it is
    // released.
    case SB_THUMBTRACK: if (vertical) change = thumb - position; break;
    case SB_THUMBPOSITION: if (!vertical) change = thumb - position; break;
    case SB_TOP: if (vertical) change = -position; break;
    case SB_BOTTOM: if (vertical) change = maximum - position; break;
    default: return;
  }
  // Cuts the step to what is really left, since the pixels moved must match the new position: a
  // page of 10 up from position 3 becomes -3. A step of 0 ends here without drawing.
  change = std::clamp(position + change, 0, maximum) - position;
  if (change == 0) return;
  position += change;
  // Moves the existing pixels the opposite way and invalidates the uncovered strip, which
  // UpdateWindow below then paints at once. The position is already the new one, as paint() needs
  // it.
  if (vertical) ScrollWindow(window, 0, -change * lineHeight(*s), nullptr, nullptr);
  else ScrollWindow(window, -change * s->averageWidth, 0, nullptr, nullptr);
  SetScrollPos(window, bar, position, TRUE);
  UpdateWindow(window);
}

// The state enters the map as the last step, so until then the window procedure passes other
// messages to DefWindowProc.
LRESULT create(HWND window) {
  auto state = std::make_unique<ListState>();
  const WORD style = classStyle(window);
  state->customColours = (style & kCustomBit) != 0;
  state->multiple = (style & kMultipleBit) != 0;
  const WORD sort = style & kSortMask;
  state->sortCode = sort == 2 ? kSortByText : sort == 3 ? kSortByType : 0;
  // Must come before measureFont(), which reads this word.
  SetWindowWord(window, kWordFont, 0);
  measureFont(window, state.get(), true);
  state->highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  // Stock brushes need no deleting; a brush made later for message 1027 is kept in madeBackground
  // as well so that destroy() can delete it.
  SetWindowWord(window, kWordBackground, GetStockObject(WHITE_BRUSH));
  SetWindowWord(window, kWordIconBrush, GetStockObject(LTGRAY_BRUSH));
  RECT client;
  GetClientRect(window, &client);
  state->clientWidth = client.right;
  state->clientHeight = client.bottom;
  lists()[window] = std::move(state);
  return 0;
}

void destroy(HWND window, ListState* s) {
  if (s->madeBackground != 0) DeleteObject(s->madeBackground);
  if (s->highlight != 0) DeleteObject(s->highlight);
  deleteOwnBitmaps(s);
  // Last, because erasing the entry frees the state `s` points to.
  lists().erase(window);
}

LRESULT copyRecord(const ListState& s, WPARAM item, BYTE* record) {
  // Item numbers start at 1. PLLISTGETITEMINFO passes its number as a WORD, so -1 arrives as 65535
  // and fails the upper test in a shorter list.
  if (record == nullptr || item < 1 || item > s.items.size()) return 0;
  list::toRecord(s.items[item - 1], record);
  return 1;
}

}  // namespace

PLT_API LRESULT PLTLISTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return create(window);
  ListState* s = stateOf(window);
  if (s == nullptr) return DefWindowProc(window, message, wParam, lParam);
  // Has this meaning just for the load and colour messages; elsewhere wParam is a handle, an item
  // number or key flags.
  const bool redraw = wParam != 0;
  switch (message) {
    case WM_DESTROY:
      destroy(window, s);
      return 0;
    case WM_PAINT:
      paint(window, s);
      return 0;
    case WM_SIZE:
      s->clientWidth = static_cast<int16_t>(LOWORD(lParam));
      s->clientHeight = static_cast<int16_t>(HIWORD(lParam));
      return 0;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_CTLCOLOR:
      return GetWindowWord(window, s->customColours ? kWordParentBrush : kWordBackground);
    case WM_GETFONT:
      return GetWindowWord(window, kWordFont);
    case WM_SETFONT:
      // The word is set first because both measuring functions read the font from it, and the
      // scroll measure in turn needs the new character width and icon size.
      SetWindowWord(window, kWordFont, static_cast<WORD>(wParam));
      measureFont(window, s, false);
      measureScroll(window, s);
      SetScrollRange(window, SB_VERT, 0, s->verticalMax, FALSE);
      SetScrollRange(window, SB_HORZ, 0, s->horizontalMax, FALSE);
      // The position is limited to the new maximum, not reset as after a load, so the user's place
      // in the list is kept where possible.
      s->top = std::min(s->top, s->verticalMax);
      s->horizontalPos = std::min(s->horizontalPos, s->horizontalMax);
      SetScrollPos(window, SB_VERT, s->top, TRUE);
      SetScrollPos(window, SB_HORZ, s->horizontalPos, TRUE);
      // The copies were stretched to the old icon size, so they are made again from the caller's
      // table, which must therefore still exist.
      if (s->iconMode == kIconBitmaps) buildOwnBitmaps(s);
      if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, TRUE);
      UpdateWindow(window);
      return 0;
    case WM_LBUTTONDOWN:
      click(window, s, wParam, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      notifyParent(window, kDoubleClickCode);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      scroll(window, s, message == WM_VSCROLL ? SB_VERT : SB_HORZ, static_cast<WORD>(wParam),
             static_cast<int16_t>(LOWORD(lParam)));
      return 0;
    case 1024:
      return LISTLOADFILE(window, s, reinterpret_cast<LPCSTR>(lParam), redraw);
    case 1025:
      return LISTLOADTEXTHANDLE(window, s, LOWORD(lParam), redraw);
    case 1026:
      return loadRecords(window, s, LOWORD(lParam), redraw);
    case 1027: {
      if (s->madeBackground != 0) DeleteObject(s->madeBackground);
      s->madeBackground = CreateSolidBrush(static_cast<COLORREF>(lParam));
      SetWindowWord(window, kWordBackground, s->madeBackground);
      // Square icons take the background colour too and then show as outlines, unless the parent's
      // brush is in use.
      SetWindowWord(window, kWordIconBrush, s->madeBackground);
      if (redraw) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
      }
      return lParam;
    }
    case 1028:
      return 0;
    case 1029:
      // The bitmaps are copied now, so changes to the caller's table show up only after this
      // message is sent again or the font changes.
      s->iconMode = kIconBitmaps;
      s->bitmapTable = static_cast<HGLOBAL>(wParam);
      s->bitmapCells = LOWORD(lParam);
      buildOwnBitmaps(s);
      return 1;
    case 1030:
      // Nothing is copied here: the table is consulted at each drawing of an item, so it has to
      // outlive its use by the list.
      s->iconMode = kIconBrushes;
      s->brushTable = static_cast<HGLOBAL>(wParam);
      s->brushCells = LOWORD(lParam);
      return 1;
    case 1031:
      return static_cast<LRESULT>(s->items.size());
    case 1032:
      return static_cast<LRESULT>(s->multiple ? s->selection.selected().size() : (s->selection.current() > 0 ? 1 : 0));
    case 1033: {
      auto* out = reinterpret_cast<WORD*>(lParam);
      if (out == nullptr) return 0;
      if (!s->multiple) *out = static_cast<WORD>(s->selection.current());
      else std::copy(s->selection.selected().begin(), s->selection.selected().end(), out);
      return 1;
    }
    case 1034: {
      auto* out = reinterpret_cast<BYTE*>(lParam);
      if (out == nullptr) return 0;
      // The buffer needs room for the item count from message 1031 times kRecordSize.
      for (size_t i = 0; i < s->items.size(); ++i) list::toRecord(s->items[i], out + i * list::kRecordSize);
      return 1;
    }
    case 1035:
      return copyRecord(*s, wParam, reinterpret_cast<BYTE*>(lParam));
    case 1036: {
      const auto* in = reinterpret_cast<const BYTE*>(lParam);
      if (in == nullptr || wParam < 1 || wParam > s->items.size()) return 0;
      // Replaces the item in place without sorting, measuring or repainting; the caller has to
      // trigger a repaint to see it.
      s->items[wParam - 1] = list::fromRecord(in);
      return 1;
    }
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

PLT_API SHORT PLLISTFMFILE(HWND window, LPCSTR name, SHORT redraw) {
  return static_cast<SHORT>(SendMessage(window, 1024, static_cast<WPARAM>(redraw), reinterpret_cast<LPARAM>(name)));
}
PLT_API SHORT PLLISTFMFILEHANDLE(HWND window, HGLOBAL text, SHORT redraw) {
  return static_cast<SHORT>(SendMessage(window, 1025, static_cast<WPARAM>(redraw), text));
}
PLT_API SHORT PLLISTFMHANDLE(HWND window, HGLOBAL records, SHORT redraw) {
  return static_cast<SHORT>(SendMessage(window, 1026, static_cast<WPARAM>(redraw), records));
}
PLT_API DWORD PLLISTBKCOLOR(HWND window, SHORT redraw, DWORD colour) {
  return static_cast<DWORD>(SendMessage(window, 1027, static_cast<WPARAM>(redraw), static_cast<LPARAM>(colour)));
}
PLT_API SHORT PLLISTICONBMP(HWND window, HGLOBAL table, SHORT cells) {
  // The cast to WORD keeps the count from being sign-extended into the upper half of lParam.
  return static_cast<SHORT>(SendMessage(window, 1029, table, static_cast<WORD>(cells)));
}
PLT_API SHORT PLLISTICONCOLOR(HWND window, HGLOBAL table, SHORT cells) {
  return static_cast<SHORT>(SendMessage(window, 1030, table, static_cast<WORD>(cells)));
}
PLT_API SHORT PLLISTGETCOUNT(HWND window) { return static_cast<SHORT>(SendMessage(window, 1031, 0, 0)); }
PLT_API SHORT PLLISTGETCURSELNUM(HWND window) { return static_cast<SHORT>(SendMessage(window, 1032, 0, 0)); }
PLT_API SHORT PLLISTGETCURSEL(HWND window, LPWORD items) {
  return static_cast<SHORT>(SendMessage(window, 1033, 0, reinterpret_cast<LPARAM>(items)));
}
PLT_API SHORT PLLISTGETLISTINFO(HWND window, LPBYTE records) {
  return static_cast<SHORT>(SendMessage(window, 1034, 0, reinterpret_cast<LPARAM>(records)));
}
PLT_API SHORT PLLISTGETITEMINFO(HWND window, SHORT item, LPBYTE record) {
  return static_cast<SHORT>(SendMessage(window, 1035, static_cast<WORD>(item), reinterpret_cast<LPARAM>(record)));
}
PLT_API SHORT PLLISTSETITEMINFO(HWND window, SHORT item, LPBYTE record) {
  return static_cast<SHORT>(SendMessage(window, 1036, static_cast<WORD>(item), reinterpret_cast<LPARAM>(record)));
}
// The list stores the handle without taking ownership, so the font must live as long as the list
// uses it.
PLT_API void PLLISTSETFONT(HWND window, HFONT font, SHORT redraw) {
  SendMessage(window, WM_SETFONT, font, MAKELPARAM(static_cast<WORD>(redraw), 0));
}
