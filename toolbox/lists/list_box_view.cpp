// The list box's view: painting with inverted selected lines and an XOR focus frame, vertical and
// horizontal scrolling, the fit of its height to whole lines, its font and horizontal extent.
#include <algorithm>
#include <cstring>

#include "base/drawing.h"
#include "gdi.h"
#include "lists/list_box_internal.h"
#include "lists/segmented_heap.h"

namespace pltdll::listbox {

namespace {

// Maps items to pixels, paints them and keeps the scroll position in step with the item count,
// font and window size. The record's top, visible and horizontalPos fields describe the view;
// scrolling changes them, moves the scroll bar and repaints. paint() walks the lines of the update
// rectangle and hands each to the owner-drawn, disabled or normal routine, while the flags in
// r.paint choose which parts are drawn. Those flags matter because inversion and the focus frame
// undo themselves when drawn twice. LBS_NOREDRAW holds back both the repaints and the drawing.
bool redrawOff(const ListBoxRecord& r) { return (r.style & LBS_NOREDRAW) != 0; }

// The horizontal position counts average character widths: at position 3 with a width of 8, text
// starts at 2 - 24 = -22, after a margin of 2 pixels.
int textLeft(const ListBoxRecord& r) { return 2 - r.horizontalPos * r.charWidth; }

// DT_TABSTOP reads the tab size from bits 8 to 15 of the format, so the spacing is cut to one byte
// and shifted there: 4 becomes 0x400.
UINT tabFormat(const ListBoxRecord& r) {
  return DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (UINT(r.tabSpacing & 0xFF) << 8);
}

void writeText(HDC dc, const ListBoxRecord& r, const RECT& line, LPCSTR text) {
  if (r.style & LBS_USETABSTOPS) {
    RECT rest = {SHORT(textLeft(r)), line.top, r.client.right, line.bottom};
    DrawText(dc, text, -1, &rest, tabFormat(r));
  } else {
    TextOut(dc, textLeft(r), line.top, text, int(strlen(text)));
  }
}

void writeGrayText(HDC dc, const ListBoxRecord& r, const RECT& line, LPCSTR text) {
  // A gray text colour of 0 means that the display has no solid gray, so the text is dimmed by
  // GrayString instead, with BNCLISTGRAYSTRING doing the drawing.
  if (GetSysColor(COLOR_GRAYTEXT) != 0) {
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    writeText(dc, r, line, text);
    SetTextColor(dc, old);
    return;
  }
  GrayStringBlock block{r.font, HBRUSH(GetStockObject(LTGRAY_BRUSH)), text,
                        RECT{SHORT(textLeft(r)), line.top, r.client.right, line.bottom},
                        BYTE((r.style & LBS_USETABSTOPS) != 0), WORD(r.tabSpacing)};
  GrayString(dc, block.brush, BNCLISTGRAYSTRING, reinterpret_cast<LPARAM>(&block), 0, block.rect.left, line.top,
             r.client.right - block.rect.left, line.bottom - line.top);
}

RECT frameRect(const RECT& line) { return RECT{line.left, line.top, SHORT(line.right + 1), SHORT(line.bottom + 1)}; }

// kPaintFocus asks for the frame even without the focus, which lets toggleFocusFrame draw over an
// existing frame to remove it.
bool framed(const ListBoxRecord& r, int index) {
  return index == r.caret && ((r.state & kStateFocus) || (r.paint & kPaintFocus));
}

// The parent draws the item; the list adds only the focus frame, before or after according to
// kPaintFocusFirst. ODS_FOCUS follows the real focus state, not the kPaintFocus request.
void drawOwnerItem(HDC dc, HWND hwnd, ListBoxRecord& r, int index, const RECT& line, const RECT& update) {
  ListItem item = itemAt(r, index);
  bool frame = framed(r, index);
  if (frame && (r.paint & kPaintFocusFirst)) KXFOCUSRECT(dc, &line);
  UINT state = (r.state & kStateDisabled) | (item.selected ? ODS_SELECTED : 0);
  if (index == r.caret && (r.state & kStateFocus)) state |= ODS_FOCUS;
  RECT area = {SHORT(update.left - r.horizontalPos * r.charWidth), line.top, r.client.right, line.bottom};
  DRAWITEMSTRUCT draw{ODT_LISTBOX, r.id, UINT(index), r.paint, state, hwnd, dc, area, item.data()};
  SendMessage(r.parent, WM_DRAWITEM, r.id, reinterpret_cast<LPARAM>(&draw));
  if (frame && !(r.paint & kPaintFocusFirst)) KXFOCUSRECT(dc, &line);
}

void drawGrayItem(HDC dc, ListBoxRecord& r, int index, const RECT& line) {
  ListItem item = itemAt(r, index);
  if (item.selected && (r.paint & kPaintFocusFirst)) InvertRect(dc, &line);
  if (r.paint & kPaintText) {
    LockedText text(r.heap, item.data());
    if (text) writeGrayText(dc, r, line, text.get());
  }
  if (item.selected && (r.paint & kPaintInvert)) InvertRect(dc, &line);
}

void drawItem(HDC dc, ListBoxRecord& r, int index, const RECT& line) {
  ListItem item = itemAt(r, index);
  RECT frame = frameRect(line);
  auto text = [&] {
    if (!(r.paint & kPaintText)) return;
    LockedText t(r.heap, item.data());
    if (t) writeText(dc, r, line, t.get());
  };
  bool invert = item.selected && (r.paint & kPaintInvert);
  // In the usual order the inversion comes after the text, so that it reverses text and background
  // together.
  if (!(r.paint & kPaintFocusFirst)) {
    text();
    if (invert) InvertRect(dc, &line);
    if (framed(r, index)) KXFOCUSRECT(dc, &frame);
    return;
  }
  if (framed(r, index)) KXFOCUSRECT(dc, &frame);
  if (invert) InvertRect(dc, &line);
  text();
  // Two inversions cancel out, so when the text was drawn in between, a second one is needed to
  // leave the line inverted.
  if (invert && (r.paint & kPaintText)) InvertRect(dc, &line);
}

// The step a scroll code makes from `position`, limited to 0..maximum; 0 for the codes that do
// nothing (SB_THUMBPOSITION, SB_ENDSCROLL).
int scrollStep(WORD code, int thumb, int position, int maximum, int page) {
  int step = 0;
  switch (code) {
    case SB_LINEUP: step = -1; break;
    case SB_LINEDOWN: step = 1; break;
    case SB_PAGEUP: step = -page; break;
    case SB_PAGEDOWN: step = page; break;
    // The thumb gives an absolute position, which is turned into a distance like the other codes.
    case SB_THUMBTRACK: step = thumb - position; break;
    case SB_TOP: step = -position; break;
    case SB_BOTTOM: step = maximum - position; break;
    default: return 0;
  }
  // The limit applies to the target, not the step: from 8 with a maximum of 10, a page of 5 gives
  // 13, limited to 10, so the step is 2. The inner max keeps the bounds in the order that clamp
  // requires.
  return std::clamp(position + step, 0, std::max(0, maximum)) - position;
}

// The lines that fit into a window of the list's height, less the scroll bar and frame allowance;
// the window is fitted to them unless LBS_NOINTEGRALHEIGHT.
void fitToLines(HWND hwnd, ListBoxRecord& r) {
  RECT window;
  GetWindowRect(hwnd, &window);
  int allowance = ((r.style & WS_HSCROLL) && r.horizontalMax > 0 ? GetSystemMetrics(SM_CXHSCROLL) - 1 : 0) +
                  ((r.style & WS_THICKFRAME) ? 2 * GetSystemMetrics(SM_CYFRAME) : 0);
  // A window 100 pixels high with 16-pixel lines and no allowance holds 6 lines, and is then
  // resized to 6 * 16 + 2 = 98, which still gives 6 when fitted again.
  r.visible = SHORT(std::max(0, (window.bottom - window.top - allowance) / lineHeight(r)));
  if (r.style & LBS_NOINTEGRALHEIGHT) return;
  POINT corner = {window.left, window.top};
  HWND parent = GetParent(hwnd);
  // GetWindowRect gives screen coordinates, while MoveWindow places a child in its parent's client
  // coordinates.
  if (parent != 0) ScreenToClient(parent, &corner);
  MoveWindow(hwnd, corner.x, corner.y, window.right - window.left, r.visible * lineHeight(r) + allowance + 2, TRUE);
}

}  // namespace

// Without a font of its own the list measures the one already in the device context. The old font
// is selected back before the context is released.
void takeFontMetrics(HWND hwnd, ListBoxRecord& r) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = r.font != 0 ? SelectObject(dc, r.font) : 0;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  if (old != 0) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  r.charWidth = tm.tmAveCharWidth;
  r.itemHeight = SHORT(tm.tmHeight + tm.tmExternalLeading);
}

RECT lineRect(const ListBoxRecord& r, int index) {
  int y = (index - r.top) * lineHeight(r);
  return RECT{0, SHORT(y), r.client.right, SHORT(y + lineHeight(r))};
}

// A partly shown last line counts as visible: with 16-pixel lines and a client bottom of 100, the
// seventh line starts at 96 and qualifies.
bool lineVisible(const ListBoxRecord& r, int index) {
  return index >= r.top && index < r.count && (index - r.top) * lineHeight(r) < r.client.bottom;
}

void repaintLine(HWND hwnd, ListBoxRecord& r, int index) {
  if (redrawOff(r) || !lineVisible(r, index)) return;
  RECT line = lineRect(r, index);
  InvalidateRect(hwnd, &line, TRUE);
  UpdateWindow(hwnd);
}

void repaintAll(HWND hwnd, ListBoxRecord& r) {
  if (redrawOff(r)) return;
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

void toggleFocusFrame(HWND hwnd, ListBoxRecord& r) {
  if (redrawOff(r) || !lineVisible(r, r.caret)) return;
  // Pending painting is finished first, under the flags it was meant for. After that r.paint holds
  // kPaintFocus alone, so a normal line gets just its frame, and the invalidation without erasing
  // keeps the text beneath it.
  UpdateWindow(hwnd);
  r.paint = kPaintFocus;
  RECT line = lineRect(r, r.caret);
  InvalidateRect(hwnd, &line, FALSE);
  UpdateWindow(hwnd);
  r.paint = 0;
}

void paint(HWND hwnd, ListBoxRecord& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!redrawOff(r) && r.count > 0) {
    // Can lower r.top, so it has to come before the first and last lines are worked out.
    if ((r.style & WS_VSCROLL) && r.count > r.visible) updateVerticalRange(hwnd, r);
    const int h = lineHeight(r);
    int first = std::max(0, r.top + ps.rcPaint.top / h);
    // The end is exclusive. With top 10, 16-pixel lines and an update from y 40 to 70, first is 10
    // + 2 = 12 and last is 10 + 4 + 1 = 15, so items 12 to 14 are drawn.
    int last = std::min<int>(r.count, r.top + ps.rcPaint.bottom / h + 1);
    HGDIOBJ oldFont = 0;
    if (!ownerDrawn(r) && !(r.state & kStateDisabled)) {
      // Gives the parent the chance to set the text colours in the context before any line is
      // drawn.
      SendMessage(r.parent, WM_CTLCOLOR, dc, MAKELONG(hwnd, CTLCOLOR_LISTBOX));
    }
    if (!ownerDrawn(r) && r.font != 0) oldFont = SelectObject(dc, r.font);
    for (int i = first; i < last; ++i) {
      RECT line = lineRect(r, i);
      if (ownerDrawn(r)) drawOwnerItem(dc, hwnd, r, i, line, ps.rcPaint);
      else if (r.state & kStateDisabled) drawGrayItem(dc, r, i, line);
      else drawItem(dc, r, i, line);
    }
    if (oldFont != 0) SelectObject(dc, oldFont);
  }
  // Text and inversion are asked for one paint at a time; a later paint draws them only if the
  // flags have been set again.
  r.paint &= ~(kPaintText | kPaintInvert);
  EndPaint(hwnd, &ps);
}

void updateVerticalRange(HWND hwnd, ListBoxRecord& r) {
  // 20 items with 6 visible give a maximum of 14. A top beyond the new maximum is pulled back,
  // with or without a scroll bar.
  r.verticalMax = SHORT(std::max(0, int(r.count) - r.visible));
  if (r.top > r.verticalMax) r.top = r.verticalMax;
  if (!(r.style & WS_VSCROLL)) return;
  SetScrollRange(hwnd, SB_VERT, 0, r.verticalMax, FALSE);
  SetScrollPos(hwnd, SB_VERT, r.top, !redrawOff(r));
}

// Returns 1 only when the top line moved, which scrollThenPress relies on to decide whether to
// send its press. The notification follows the repaint, so the parent hears of it with the new
// view on screen.
LRESULT scrollVertically(HWND hwnd, ListBoxRecord& r, WORD code, SHORT thumb, bool) {
  if (r.visible >= r.count) return 0;
  r.verticalMax = SHORT(std::max(0, int(r.count) - r.visible));
  int step = scrollStep(code, thumb, r.top, r.verticalMax, r.visible > 0 ? r.visible : 1);
  if (step == 0) return 0;
  r.top = SHORT(r.top + step);
  if (r.style & WS_VSCROLL) SetScrollPos(hwnd, SB_VERT, r.top, TRUE);
  repaintAll(hwnd, r);
  notify(r, LISTBOXN_SCROLL);
  return 1;
}

LRESULT scrollHorizontally(HWND hwnd, ListBoxRecord& r, WORD code, SHORT thumb) {
  // A page is the whole range, so the page codes go straight to either end.
  int step = scrollStep(code, thumb, r.horizontalPos, r.horizontalMax, r.horizontalMax > 0 ? r.horizontalMax : 1);
  if (step == 0) return 0;
  r.horizontalPos = SHORT(r.horizontalPos + step);
  if (r.style & WS_HSCROLL) SetScrollPos(hwnd, SB_HORZ, r.horizontalPos, TRUE);
  repaintAll(hwnd, r);
  return 1;
}

void sizeTo(HWND hwnd, ListBoxRecord& r, int width, int height) {
  if (r.style & WS_THICKFRAME) height -= 2 * GetSystemMetrics(SM_CYFRAME);
  r.client = RECT{0, 0, SHORT(width), SHORT(height)};
  // A height of whole lines sets the count directly; any other goes through fitToLines, which may
  // resize the window.
  if (height >= 0 && height % lineHeight(r) == 0) r.visible = SHORT(height / lineHeight(r));
  else fitToLines(hwnd, r);
  updateVerticalRange(hwnd, r);
}

LRESULT setFont(HWND hwnd, ListBoxRecord& r, HFONT font) {
  HFONT previous = r.font;
  if (font == 0 && previous == 0) return 0;
  r.font = font;
  // The metrics come first, then the visible count, then the range, as each builds on the one
  // before.
  takeFontMetrics(hwnd, r);
  fitToLines(hwnd, r);
  updateVerticalRange(hwnd, r);
  repaintAll(hwnd, r);
  return previous;
}

LRESULT setHorizontalExtent(HWND hwnd, ListBoxRecord& r, int extent) {
  if (!(r.style & WS_HSCROLL)) return -1;
  r.horizontalExtent = SHORT(extent);
  int usable = r.client.right - ((r.style & WS_VSCROLL) && r.visible < r.count ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  // The range is in character widths: an extent of 400 with 200 usable pixels and a width of 8
  // gives 50 - 25 + 2 = 27. Taking at least 1 avoids a division by zero.
  int unit = r.charWidth > 0 ? r.charWidth : 1;
  // A text narrower than the list leaves nothing to scroll (not a negative range).
  r.horizontalMax = SHORT(std::max(0, extent / unit - usable / unit + 2));
  r.horizontalPos = 0;
  SetScrollRange(hwnd, SB_HORZ, 0, r.horizontalMax, FALSE);
  SetScrollPos(hwnd, SB_HORZ, 0, TRUE);
  return extent;
}

LRESULT setTopIndex(HWND hwnd, ListBoxRecord& r, int index) {
  // Refuses a top that would leave empty lines below the last item: with 20 items and 6 visible,
  // 14 is accepted and 15 is not. The result is 0 either way.
  if (index < 0 || index >= r.count || index == r.top || r.count < index + r.visible) return 0;
  r.top = SHORT(index);
  if (r.style & WS_VSCROLL) SetScrollPos(hwnd, SB_VERT, r.top, TRUE);
  repaintAll(hwnd, r);
  notify(r, LISTBOXN_SCROLL);
  return 0;
}

}  // namespace pltdll::listbox

PLT_API BOOL BNCLISTGRAYSTRING(HDC dc, LPARAM data, int) {
  auto* block = reinterpret_cast<GrayStringBlock*>(data);
  HGDIOBJ old = block->font != 0 ? SelectObject(dc, block->font) : 0;
  // GrayString has its callback draw at the origin of a memory context, so the rectangle is moved
  // there; width and height must be taken before left and top are cleared.
  block->rect.right = SHORT(block->rect.right - block->rect.left);
  block->rect.bottom = SHORT(block->rect.bottom - block->rect.top);
  block->rect.left = block->rect.top = 0;
  if (block->tabs) DrawText(dc, block->text, -1, &block->rect, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (UINT(block->tabSpacing & 0xFF) << 8));
  else TextOut(dc, 0, 0, block->text, int(strlen(block->text)));
  if (old != 0) SelectObject(dc, old);
  // A zero result would tell GrayString that the drawing failed.
  return 1;
}
