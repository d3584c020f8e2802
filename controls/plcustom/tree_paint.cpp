// Painting the tree (boxes with shadows, 3-D frames and connecting lines, or the list's rows and
// lines), redrawing one node after a change, the mouse press that selects, and the type icons.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "kernel/locked_block.h"
#include "tree_window.h"

namespace plcustom::tree {

namespace {

// Draws the tree into a device context, whole on WM_PAINT or one node at a time after a change.
// Node rectangles are stored without scrolling, so drawing and hit testing both pass them through
// moved() with the result of drawOffset(). A full paint runs from paintTree to paintBoxes or
// paintList, which follow walkShown; drawNodeNow handles a single node. Both paths call
// TREEPREPAREDC first, because it selects the font and stores the parent's brush that the fills
// read. A node's state picks its frame or highlight, so pressAt changes the state before it
// redraws.
constexpr int kShadowDrop = 5;
constexpr int kCorner = 18;
constexpr int kFrameWidth = 1;
constexpr int kDoubleFrameInset = 2;

// Points on the corner arcs of round boxes: 9 times the cosine and sine of 135 and 315 degrees.
struct ArcPoints {
  int cx1, cy1, cx2, cy2;
};
// Worked out once, on the first call. The cast cuts towards zero, so 9 * 0.707 = 6.36 gives 6: the
// points are (-6, 6) and (6, -6), and with y growing downwards these lie to the lower left and the
// upper right of a corner's centre.
const ArcPoints& arcPoints() {
  static const ArcPoints points = [] {
    const double pi = std::acos(-1.0);
    auto at = [&](double degrees, bool sine) {
      return static_cast<int>(9 * (sine ? std::sin(degrees * pi / 180) : std::cos(degrees * pi / 180)));
    };
    return ArcPoints{at(135, false), at(135, true), at(315, false), at(315, true)};
  }();
  return points;
}

// Pins each edge to the signed 16-bit range instead of letting it wrap: 40000 becomes 32767, where
// a wrapped value would be -25536 and would turn the rectangle inside out.
RECT toRect(const Box& b) {
  auto clip = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); };
  return RECT{clip(b.left), clip(b.top), clip(b.right), clip(b.bottom)};
}

// True when some pixel of the box lies in the client area. Right and bottom are exclusive, so a
// box with right == 0 is outside. An empty box fails the last two tests, which keeps nodes without
// a rectangle from being drawn.
bool meets(const Box& b, const TreeWindow& t) {
  return b.right > 0 && b.bottom > 0 && b.left < t.m.clientWidth && b.top < t.m.clientHeight && b.left < b.right &&
         b.top < b.bottom;
}

// Selects the font, transparent text and pixel units, and asks the parent for colours: with
// custom colours its brush becomes the custom brush.
void TREEPREPAREDC(HWND window, const TreeWindow& t, HDC dc) {
  HFONT font = static_cast<HFONT>(GetWindowWord(window, kWordFont));
  if (font != 0) SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetMapMode(dc, MM_TEXT);
  // The parent is asked on each preparation, but its answer is kept only with custom colours. This
  // has to come before any fill, since boxFill and drawRowContent read the brush back from the
  // window word.
  HBRUSH answer = askParentColour(window, dc, CTLCOLOR_PLTTREE);
  if (t.customColours) SetWindowWord(window, kWordCustomBrush, answer);
}

HBRUSH word(HWND window, int offset) { return static_cast<HBRUSH>(GetWindowWord(window, offset)); }

// The first cell with the node's type wins. Its second bitmap stands for a collapsed node with
// children and falls back to the first when it is 0. The result is 0 when no cell has the type,
// and the callers then draw no icon.
HBITMAP typeBitmap(const TreeWindow& t, int index) {
  const int16_t type = nodeType(t, index);
  for (const BitmapCell& cell : t.cells) {
    if (cell.type != type) continue;
    return collapsedWithChildren(t.nodes[index]) && cell.second != 0 ? cell.second : cell.first;
  }
  return 0;
}

HBRUSH typeBrush(const TreeWindow& t, int index) { return brushForType(t.brushTable, t.iconCount, nodeType(t, index)); }

// The box fill of the box styles; `indentedFill` is the brush indented text uses without custom colours.
HBRUSH boxFill(HWND window, const TreeWindow& t, int index, int indentedFill) {
  // A type's own brush goes before custom colours, and custom colours before the window's brushes.
  // The order matters because a tree can have both a brush table and custom colours.
  if (t.sourceKind == kRecords && t.iconKind == kIconBrushes) return typeBrush(t, index);
  if (t.customColours) return word(window, kWordCustomBrush);
  return word(window, t.sourceKind == kRecords ? kWordBoxBrush : indentedFill);
}

void fillShape(HDC dc, const Box& b, HBRUSH brush, int16_t nodeStyle) {
  // Without a brush the shape is left unfilled and the background shows through; the frame is
  // still drawn by the caller.
  if (brush == 0) return;
  if (nodeStyle == kRoundNodes) {
    HRGN region = CreateRoundRectRgn(b.left, b.top, b.right, b.bottom, kCorner, kCorner);
    FillRgn(dc, region, brush);
    // FillRgn does not take the region over, so it is deleted here; otherwise each round box
    // painted would leave a GDI object behind.
    DeleteObject(region);
  } else {
    const RECT r = toRect(b);
    FillRect(dc, &r, brush);
  }
}

// Fills with the brush selected at the moment, so drawFrame must select the light or the dark
// brush before it calls this.
void edge(HDC dc, int x, int y, int width, int height) { PatBlt(dc, x, y, width, height, PATCOPY); }

// The 3-D frame: raised for a normal node, sunken for a selected one.
void drawFrame(HDC dc, const Box& b, int16_t state, int16_t nodeStyle) {
  if (state != kNormal && state != kSelected) return;
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF white = RGB(255, 255, 255);
  // Swapping the two colours is all that makes a frame look raised or sunken: light on the left
  // and top reads as raised, dark there as sunken.
  const COLORREF light = state == kNormal ? white : frame;
  const COLORREF dark = state == kNormal ? frame : white;
  HBRUSH lightBrush = CreateSolidBrush(light), darkBrush = CreateSolidBrush(dark);
  const int w = kFrameWidth;
  const int x0 = b.left, y0 = b.top, x1 = b.right, y1 = b.bottom;
  HGDIOBJ oldBrush = SelectObject(dc, lightBrush);
  if (nodeStyle != kRoundNodes) {
    // Each strip is one unit shorter than its side, so light and dark do not overlap. For a box of
    // 40 by 20 at (0, 0) the light strips are 1 by 19 and 39 by 1, the dark ones start at (39, 1)
    // and (1, 19), and the pixels at (39, 0) and (0, 19) keep the fill.
    edge(dc, x0, y0, w, (y1 - y0) - w);
    edge(dc, x0, y0, (x1 - x0) - w, w);
    SelectObject(dc, darkBrush);
    edge(dc, x1 - w, y0 + w, w, (y1 - y0) - w);
    edge(dc, x0 + w, y1 - w, (x1 - x0) - w, w);
  } else {
    // With a corner of 18 and a width of 1, e is 16 and f is 8: each arc belongs to a circle in a
    // 16 by 16 square, and the straight pieces start 8 pixels in from the corner.
    const int e = kCorner - 2 * w, f = e / 2;
    const ArcPoints& a = arcPoints();
    HPEN lightPen = CreatePen(PS_SOLID, w, light), darkPen = CreatePen(PS_SOLID, w, dark);
    HGDIOBJ oldPen = SelectObject(dc, lightPen);
    edge(dc, x0, y0 + f, w, (y1 - y0) - e);
    Arc(dc, x0, y0, x0 + e, y0 + e, x0 + f, y0, x0, y0 + f);
    // Arc runs counter-clockwise from its first point to its second. The lower left corner is
    // where light turns to dark, so this arc stops at the 135 degree point and the dark pen
    // carries on from there below. The upper right corner is split the same way at 315 degrees.
    Arc(dc, x0, y1 - e, x0 + e, y1, x0, y1 - f, x0 + f + a.cx1, y1 - f + a.cy1);
    edge(dc, x0 + f, y0, (x1 - x0) + w - e, w);
    Arc(dc, x1 - e, y0, x1, y0 + e, x1 - f + a.cx2, y0 + f + a.cy2, x1 - f, y0);
    // Pen and brush change together, as the arcs are drawn with the pen and the straight edges
    // with the brush.
    SelectObject(dc, darkPen);
    SelectObject(dc, darkBrush);
    edge(dc, x1 - w, y0 + f, w, (y1 - y0) + w - e);
    Arc(dc, x1 - e, y1 - e, x1, y1, x1 - f, y1, x1, y1 - f);
    Arc(dc, x1 - e, y0, x1, y0 + e, x1, y0 + f, x1 - f + a.cx2, y0 + f + a.cy2);
    edge(dc, x0 + f, y1 - w, (x1 - x0) - e, w);
    Arc(dc, x0, y1 - e, x0 + e, y1, x0 + f + a.cx1, y1 - f + a.cy1, x0 + f, y1);
    // The old pen goes back before the two pens are deleted, since a GDI object must not be
    // deleted while it is selected into a DC. The brushes below follow the same rule.
    SelectObject(dc, oldPen);
    DeleteObject(lightPen);
    DeleteObject(darkPen);
  }
  SelectObject(dc, oldBrush);
  DeleteObject(lightBrush);
  DeleteObject(darkBrush);
}

void TREEBOXFRAME(HDC dc, const Box& b, HBRUSH fill, int16_t state, int16_t nodeStyle) {
  // The fill comes first because it covers the whole shape, including the pixels the frame is then
  // drawn on.
  fillShape(dc, b, fill, nodeStyle);
  drawFrame(dc, b, state, nodeStyle);
}

void writeText(HDC dc, int x, int y, const char* text) { TextOut(dc, x, y, text, static_cast<int>(std::strlen(text))); }

// One box: fill and frame (twice for the double frame), the bitmap icon and the text.
void drawBox(HWND window, const TreeWindow& t, HDC dc, int index, const NodeRect& r, int indentedFill) {
  const int16_t state = t.nodes[index].state;
  TREEBOXFRAME(dc, r.box, boxFill(window, t, index, indentedFill), state, t.nodeStyle);
  if (t.frameStyle == kDoubleFrameStyle) {
    // An inset of 2 around a frame 1 pixel wide leaves one pixel of fill between the two frames.
    // Only the frame is repeated; a second fill would gain nothing.
    const Box inner{r.box.left + kDoubleFrameInset, r.box.top + kDoubleFrameInset, r.box.right - kDoubleFrameInset,
                    r.box.bottom - kDoubleFrameInset};
    drawFrame(dc, inner, state, t.nodeStyle);
  }
  const bool bitmaps = t.iconKind == kIconBitmaps;
  if (bitmaps) {
    HBITMAP bitmap = typeBitmap(t, index);
    if (bitmap != 0) drawStretched(dc, bitmap, r.icon.left, r.icon.top, r.icon.right - r.icon.left, r.icon.bottom - r.icon.top);
  }
  // The text starts at the icon's right edge with or without bitmaps; the half character of space
  // is added only when there is a bitmap to stand clear of.
  writeText(dc, r.icon.right + (bitmaps ? t.m.halfWidth : 0), r.icon.top, nodeText(t, index));
}

Box dropped(const Box& b) { return Box{b.left + kShadowDrop, b.top + kShadowDrop, b.right + kShadowDrop, b.bottom + kShadowDrop}; }

// Draws the line from (x0, y0) to (x1, y1), cut to the client area first (a little beyond it), so
// that lines of far-away nodes cost nothing and their coordinates stay small.
void clippedLine(HDC dc, const TreeWindow& t, double x0, double y0, double x1, double y1) {
  // The line is treated as a start plus a fraction from 0 to 1 of its length, and each of the four
  // borders narrows that range. With a client 100 wide, a level line from x = -102 to 98 enters at
  // (-102 + 2) / -200 = 0.5, so drawing starts at x = -2. The margin keeps the cut ends just out
  // of sight.
  constexpr double kMargin = 2;
  const double minX = -kMargin, minY = -kMargin, maxX = t.m.clientWidth + kMargin, maxY = t.m.clientHeight + kMargin;
  double from = 0, to = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {x0 - minX, maxX - x0, y0 - minY, maxY - y0};
  for (int i = 0; i < 4; ++i) {
    // A line parallel to this border does not cross it: it is either wholly outside, and nothing
    // is drawn, or the border sets no limit. The test also avoids a division by zero.
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) from = std::max(from, r);
    else to = std::min(to, r);
  }
  // The line leaves through one border before it enters through another, so no part of it is
  // inside.
  if (from > to) return;
  MoveTo(dc, static_cast<int>(std::lround(x0 + from * dx)), static_cast<int>(std::lround(y0 + from * dy)));
  LineTo(dc, static_cast<int>(std::lround(x0 + to * dx)), static_cast<int>(std::lround(y0 + to * dy)));
}

// A polyline through the points, each piece cut to the client area.
void clippedPolyline(HDC dc, const TreeWindow& t, std::initializer_list<std::pair<int32_t, int32_t>> points) {
  // Points into the caller's list, which lives until the call returns. Each piece is cut by itself
  // because a polyline can leave the client area and come back.
  const std::pair<int32_t, int32_t>* previous = nullptr;
  for (const auto& point : points) {
    if (previous != nullptr) clippedLine(dc, t, previous->first, previous->second, point.first, point.second);
    previous = &point;
  }
}

// Joins the middle of the parent's side that faces the child to the middle of the child's side
// that faces the parent: bottom to top in the top-down style, right to left in the left-right
// style.
void connect(HDC dc, const TreeWindow& t, const Box& parent, const Box& child) {
  const bool topDown = t.style == kTopDown;
  const int32_t px = topDown ? parent.left + (parent.right - parent.left) / 2 : parent.right;
  const int32_t py = topDown ? parent.bottom : parent.top + (parent.bottom - parent.top) / 2;
  const int32_t cx = topDown ? child.left + (child.right - child.left) / 2 : child.left;
  const int32_t cy = topDown ? child.top : child.top + (child.bottom - child.top) / 2;
  if (t.lineStyle != kAngleLines) {
    clippedPolyline(dc, t, {{px, py}, {cx, cy}});
  } else if (topDown) {
    // The bend lies halfway across the gap: with the parent's bottom at 30 and the child's top at
    // 50, the cross piece runs at y = 40. Children whose near sides are level therefore share one
    // cross line.
    const int32_t middle = py + (cy - py) / 2;
    clippedPolyline(dc, t, {{px, py}, {px, middle}, {cx, middle}, {cx, cy}});
  } else {
    const int32_t middle = px + (cx - px) / 2;
    clippedPolyline(dc, t, {{px, py}, {middle, py}, {middle, cy}, {cx, cy}});
  }
}

void paintBoxes(HWND window, const TreeWindow& t, HDC dc) {
  const Offset off = drawOffset(t);
  HBRUSH shadow = word(window, kWordShadow);
  walkShown(t.nodes, [&](int n, Step) {
    const NodeRect r{moved(t.rects[n].box, off), moved(t.rects[n].icon, off)};
    const bool shadowed = collapsedWithChildren(t.nodes[n]);
    if (meets(r.box, t)) {
      // The shadow is painted before the box, which then covers all of it but the strip that
      // sticks out at the right and bottom.
      if (shadowed) fillShape(dc, dropped(r.box), shadow, t.nodeStyle);
      drawBox(window, t, dc, n, r, kWordBackground);
    } else if (shadowed && meets(dropped(r.box), t)) {
      fillShape(dc, dropped(r.box), shadow, t.nodeStyle);
    }
    const int parent = t.nodes[n].parent;
    // The link is tried even when neither box is in view, as a line between two hidden boxes can
    // cross the client area. A top-level node has no parent in range and gets no line.
    if (parent >= 1 && static_cast<size_t>(parent) <= t.nodes.size())
      connect(dc, t, moved(t.rects[parent - 1].box, off), r.box);
  });
}

// The icon square (or bitmap) and the text of one list row; `plusShift` moves the "+" of a
// collapsed node right.
void drawRowContent(HWND window, const TreeWindow& t, HDC dc, int index, const NodeRect& r, bool selected, int plusShift) {
  if (t.sourceKind == kRecords && t.iconKind == kIconBitmaps) {
    HBITMAP bitmap = typeBitmap(t, index);
    if (bitmap != 0) drawStretched(dc, bitmap, r.icon.left, r.icon.top, r.icon.right - r.icon.left, r.icon.bottom - r.icon.top);
  } else {
    HBRUSH brush = t.sourceKind == kRecords && t.iconKind == kIconBrushes ? typeBrush(t, index)
                   : t.customColours                                     ? word(window, kWordCustomBrush)
                                                                         : word(window, kWordBoxBrush);
    // With no brush the null brush is selected, so the square is outlined but not filled with
    // whatever brush the DC held before.
    HGDIOBJ oldBrush = SelectObject(dc, brush != 0 ? brush : GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, r.icon.left, r.icon.top, r.icon.right, r.icon.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (collapsedWithChildren(t.nodes[index])) writeText(dc, r.icon.left + plusShift, r.icon.top, "+");
  }
  // The colour is changed after the "+" is written, so only the text takes the highlight colour.
  // Both branches yield the present colour, which lets the line after the text restore it in
  // either case.
  const COLORREF previous = selected ? SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT)) : GetTextColor(dc);
  writeText(dc, r.icon.right + t.m.halfWidth, r.icon.top, nodeText(t, index));
  SetTextColor(dc, previous);
}

// The height follows the current font, the leading the creation font: 16 and 3 give 22. The lower
// bound of 1 matters because paintList divides by the result.
int rowHeight(const TreeWindow& t) { return std::max(1, t.m.charHeight + 2 * t.m.leading); }

void paintList(HWND window, const TreeWindow& t, HDC dc) {
  const Offset off = drawOffset(t);
  const int R = rowHeight(t);
  const int visibleRows = t.m.clientHeight / R;
  const int W = t.m.charWidth, H = t.m.charHeight;
  // A node's vertical line starts one character right of its icon's left edge, at the bottom of
  // its row.
  auto lineStart = [&](int n) { return Offset{t.rects[n].icon.left + W + off.x, t.rects[n].box.bottom + off.y}; };
  int i = 0;
  int32_t lastY = 0;  // where the line of the node before ended
  walkShown(t.nodes, [&](int n, Step step) {
    const NodeRect r{moved(t.rects[n].box, off), moved(t.rects[n].icon, off)};
    // verticalPosition is the first row in view. The upper comparison includes one row more than
    // fits, for the row cut off at the bottom: a height of 100 with rows of 22 gives 4 full rows,
    // and rows 0 to 4 are painted.
    if (i - t.verticalPosition >= 0 && i - t.verticalPosition <= visibleRows) {
      const bool selected = t.nodes[n].state == kSelected;
      if (selected && t.highlight != 0) {
        const RECT box = toRect(r.box);
        FillRect(dc, &box, t.highlight);
      }
      drawRowContent(window, t, dc, n, r, selected, 1);
    }
    if (n != 0) {
      // From the parent's line (or from where the sibling before ended) down to this row, then
      // across to its box; lines wholly above or below the client are left out.
      const int parent = t.nodes[n].parent;
      const Offset from = lineStart(parent >= 1 && static_cast<size_t>(parent) <= t.nodes.size() ? parent - 1 : 0);
      // Stepping across to a sibling continues from where the last line ended, so the shared
      // vertical is not drawn twice. After a step up, lastY belongs to a deeper node, so the line
      // starts from the parent again.
      const int32_t startY = step == Step::kAcross ? lastY : from.y;
      const int32_t y = r.icon.top + H / 2;
      clippedPolyline(dc, t, {{from.x, startY}, {from.x, y}, {r.box.left, y}});
      lastY = y;
    }
    // Counts rows outside the view too, because i has to stay equal to the node's row number.
    ++i;
  });
}

bool visible(const TreeWindow& t, int index) { return meets(moved(t.rects[index].box, drawOffset(t)), t); }

// Draws straight to the window instead of waiting for WM_PAINT, so only this node changes on
// screen. A node out of view is skipped; it gets its new look when it is next painted.
void drawNodeNow(HWND window, TreeWindow* t, int index, int16_t state) {
  const Offset off = drawOffset(*t);
  const NodeRect r{moved(t->rects[index].box, off), moved(t->rects[index].icon, off)};
  if (!meets(r.box, *t)) return;
  HDC dc = GetDC(window);
  TREEPREPAREDC(window, *t, dc);
  if (boxStyle(*t)) {
    // drawBox reads the state from the node itself, so the wanted state is put in for the call and
    // the kept one put back afterwards.
    const int16_t kept = t->nodes[index].state;
    t->nodes[index].state = state;
    drawBox(window, *t, dc, index, r, kWordBoxBrush);
    t->nodes[index].state = kept;
  } else {
    const bool selected = state == kSelected;
    const RECT box = toRect(r.box);
    // The whole row is filled again, which removes the highlight of a row that is no longer
    // selected.
    FillRect(dc, &box, selected ? t->highlight : word(window, kWordBackground));
    drawRowContent(window, *t, dc, index, r, selected, 0);
  }
  ReleaseDC(window, dc);
}

}  // namespace

// The box styles keep their offsets in pixels, while the list works them out from its scroll
// positions: position 3 with rows of 22 gives y = -66.
Offset drawOffset(const TreeWindow& t) {
  if (boxStyle(t)) return Offset{t.view.horizontalOffset, t.view.verticalOffset};
  return Offset{-t.horizontalPosition * t.m.charWidth, -t.verticalPosition * rowHeight(t)};
}

Box moved(const Box& b, Offset offset) { return Box{b.left + offset.x, b.top + offset.y, b.right + offset.x, b.bottom + offset.y}; }

void paintTree(HWND window, TreeWindow* t) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint frame even an empty tree: they validate the update region, without
  // which WM_PAINT would keep coming.
  HDC dc = BeginPaint(window, &ps);
  TREEPREPAREDC(window, *t, dc);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, word(window, kWordBackground));
  // The paint functions index rects by node number, so nothing is drawn unless the two arrays have
  // the same length.
  if (!t->emptyTree && t->rects.size() == t->nodes.size()) {
    if (boxStyle(*t)) paintBoxes(window, *t, dc);
    else paintList(window, *t, dc);
  }
  EndPaint(window, &ps);
}

void redrawNode(HWND window, TreeWindow* t, int index) {
  if (static_cast<size_t>(index) < t->rects.size()) drawNodeNow(window, t, index, t->nodes[index].state);
}

void pressAt(HWND window, TreeWindow* t, int x, int y) {
  const Offset off = drawOffset(*t);
  // Counts from 1, with 0 for a press on no node. The search stops at the first box, in node
  // order, that holds the point.
  int pressed = 0;
  for (size_t i = 0; i < t->rects.size() && pressed == 0; ++i)
    if (moved(t->rects[i].box, off).contains(x, y)) pressed = static_cast<int>(i) + 1;
  t->pressed = pressed;
  const int previous = t->selectedNode;
  const bool hadPrevious = previous >= 1 && static_cast<size_t>(previous) <= t->nodes.size();
  if (pressed != 0 && pressed == previous) {
    t->pressed = 0;
    return;
  }
  // A press beside the nodes clears the selection in the box styles, while the list goes this way
  // only when a row was hit.
  if (boxStyle(*t) || pressed != 0) {
    if (hadPrevious) {
      // The old node is set back and redrawn before the new one is marked, so at no point are both
      // drawn as selected.
      t->nodes[previous - 1].state = kNormal;
      if (visible(*t, previous - 1)) drawNodeNow(window, t, previous - 1, kNormal);
    }
    if (pressed != 0) {
      t->selectedNode = pressed;
      t->nodes[pressed - 1].state = kSelected;
      // Callers know nodes by item number, which for records follows the record's place and not
      // the node's, so the index is converted.
      t->currentSelection = itemOfNode(*t, pressed - 1);
      if (visible(*t, pressed - 1)) drawNodeNow(window, t, pressed - 1, kSelected);
    } else {
      t->currentSelection = 0;
      t->selectedNode = 0;
    }
  } else {
    t->currentSelection = 0;  // the list keeps its highlighted row
  }
  t->pressed = 0;
}

void deleteIconCopies(TreeWindow* t) {
  for (BitmapCell& cell : t->cells) {
    for (HBITMAP bitmap : {cell.first, cell.second})
      if (bitmap != 0 && GetObjectType(bitmap) == OBJ_BITMAP) DeleteObject(bitmap);
  }
  t->cells.clear();
}

void TREEMAKEICONCOPIES(TreeWindow* t) {
  // Old copies go first because this also runs after a font change, when they have the wrong
  // height.
  deleteIconCopies(t);
  platform::LockedBlock<const BYTE> locked(t->bitmapTable);
  const BYTE* table = locked.get();
  if (table == nullptr) return;
  // A cell takes 6 bytes: two bitmap handles and a type, a word each. The count is held to what
  // the block contains, so a block of 20 bytes yields at most 3 cells however large iconCount is.
  const int cells = std::min<int>(t->iconCount, static_cast<int>(GlobalSize(t->bitmapTable) / 6));
  for (int i = 0; i < cells; ++i) {
    BitmapCell cell;
    const HBITMAP first = ctl::getWord(table, 6 * i), second = ctl::getWord(table, 6 * i + 2);
    cell.first = first != 0 ? stretchedCopy(first, t->m.charHeight) : 0;
    cell.second = second != 0 ? stretchedCopy(second, t->m.charHeight) : 0;
    cell.type = static_cast<int16_t>(ctl::getWord(table, 6 * i + 4));
    t->cells.push_back(cell);
  }
}

LRESULT drawIcon(HWND window, TreeWindow* t, int item, HBITMAP bitmap, HBITMAP collapsedBitmap) {
  if (t->sourceKind != kRecords || t->iconKind != kIconBitmaps || item < 1 || static_cast<size_t>(item) > t->nodes.size())
    return 0;
  // An item number in range may still have no node, since for records nodeOfItem searches the keys
  // and can return -1.
  const int n = nodeOfItem(*t, item);
  if (n < 0 || static_cast<size_t>(n) >= t->rects.size()) return 0;
  HBITMAP chosen = collapsedWithChildren(t->nodes[n]) && collapsedBitmap != 0 ? collapsedBitmap : bitmap;
  const Box icon = moved(t->rects[n].icon, drawOffset(*t));
  HDC dc = GetDC(window);
  drawStretched(dc, chosen, icon.left + 1, icon.top + 1, icon.right - icon.left, icon.bottom - icon.top);
  ReleaseDC(window, dc);
  return item;
}

}  // namespace plcustom::tree
