// The non-client area: frame widths, caption, boxes, menu bar and window scroll bars; their hit
// testing (WM_NCHITTEST) and painting (WM_NCPAINT), drawn with the layer's GDI.
#include <algorithm>

#include "gdi.h"
#include "user/user_internal.h"

namespace user {

namespace {

// WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain test for
// non-zero would give a merely bordered window a caption.
bool hasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// Parts of the non-client area in window coordinates (0,0 the window's top-left corner).
struct Layout {
  // A part that the window lacks keeps its default box, and the painters and trackOf skip it by
  // testing empty().
  Box window, client, caption, sysBox, minBox, maxBox, menu, vscroll, hscroll, sizeBox;
  int fx = 0, fy = 0;
  bool thick = false;
};

// Cuts the frame, caption, menu row and scroll bars off an inner box one after another; what
// remains is the client area. It reads only window, style, exStyle and menu, and computeClient
// copies just those four, so a further field read here must be copied there too.
Layout layoutOf(const Window* w) {
  Layout l;
  int width = w->window.right - w->window.left, height = w->window.bottom - w->window.top;
  l.window = {0, 0, width, height};
  // A minimized window is all client: no frame, no caption, and fx and fy stay 0.
  if (w->style & WS_MINIMIZE) {
    l.client = l.window;
    return l;
  }
  frameWidths(w->style, w->exStyle, &l.fx, &l.fy);
  l.thick = (w->style & WS_THICKFRAME) != 0;
  Box inner{l.fx, l.fy, width - l.fx, height - l.fy};
  if (hasCaption(w->style)) {
    // The boxes are one row shorter than the caption, which leaves its last row free for the black
    // line that paintCaption draws. With a metric of 20, ch is 19 and the boxes are 18 high.
    int ch = GetSystemMetrics(SM_CYCAPTION) - 1;
    l.caption = {inner.left, inner.top, inner.right, inner.top + ch};
    int box = GetSystemMetrics(SM_CXSIZE);
    int boxHeight = ch - 1;
    int right = inner.right;
    if (w->style & WS_SYSMENU) l.sysBox = {inner.left, inner.top, inner.left + box, inner.top + boxHeight};
    if (w->style & WS_MAXIMIZEBOX) {
      // The maximize box takes the right end and the minimize box moves left only if it is there.
      // With right 200 and box 18, they span 182 to 200 and 164 to 182; alone, the minimize box
      // gets 182 to 200.
      l.maxBox = {right - box, inner.top, right, inner.top + boxHeight};
      right -= box;
    }
    if (w->style & WS_MINIMIZEBOX) l.minBox = {right - box, inner.top, right, inner.top + boxHeight};
    inner.top += ch;
  }
  // A child window gets no menu row, whatever its menu field holds.
  if (!(w->style & WS_CHILD) && w->menu) {
    int mh = GetSystemMetrics(SM_CYMENU);
    l.menu = {inner.left, inner.top, inner.right, inner.top + mh};
    inner.top += mh;
  }
  // Scroll bars lie on the frame's inner line, so that their outlines and the frame's share one line.
  int over = l.fx > 0 ? 1 : 0;
  bool vertical = (w->style & WS_VSCROLL) != 0, horizontal = (w->style & WS_HSCROLL) != 0;
  // The bar moves up onto the frame's line only when it touches the frame; below a caption or menu
  // row it starts at inner.top.
  int top = inner.top - (inner.top == l.fy ? over : 0);
  if (vertical) {
    // Both sides shift by over, so the bar keeps its full width. With a window 200 wide, fx 1 and
    // a metric of 17, inner.right is 199 and the bar spans 183 to 200, its last column being the
    // frame's own.
    l.vscroll = {inner.right - GetSystemMetrics(SM_CXVSCROLL) + over, top, inner.right + over, inner.bottom + over};
  }
  if (horizontal) {
    l.hscroll = {inner.left - over, inner.bottom - GetSystemMetrics(SM_CYHSCROLL) + over, inner.right + over,
                 inner.bottom + over};
  }
  if (vertical && horizontal) {
    // Each bar ends one pixel inside the other's outline, so the two share a line at the corner.
    // The size box takes the space left between those outlines and the frame.
    l.vscroll.bottom = l.hscroll.top + 1;
    l.hscroll.right = l.vscroll.left + 1;
    l.sizeBox = {l.vscroll.left + 1, l.hscroll.top + 1, inner.right, inner.bottom};
  }
  // The client ends where the bar's outline begins, so the client never overlaps a bar.
  if (vertical) inner.right = l.vscroll.left;
  if (horizontal) inner.bottom = l.hscroll.top;
  // In a window too small for its parts the client shrinks to an empty box at its left or top edge
  // instead of turning inside out.
  inner.right = std::max(inner.left, inner.right);
  inner.bottom = std::max(inner.top, inner.bottom);
  l.client = inner;
  return l;
}

// The test for empty lets callers pass parts that may be absent, as paintFrame does with the size
// box.
void Fill(HDC dc, const Box& b, HBRUSH brush) {
  if (b.empty()) return;
  RECT r = b.toRect();
  FillRect(dc, &r, brush);
}

// FrameRect draws its line inside the box, so a frame takes no pixel beyond b and leaves the
// interior as it was.
void Frame(HDC dc, const Box& b, HBRUSH brush) {
  if (b.empty()) return;
  RECT r = b.toRect();
  FrameRect(dc, &r, brush);
}

// A raised box with a highlight on the top and left edges and a shadow on the bottom and right.
void raisedBox(HDC dc, const Box& b) {
  Fill(dc, b, PltSysColorBrush(COLOR_BTNFACE));
  // The highlight strips stop one pixel short, so the top right and bottom left corners belong to
  // the shadow.
  Fill(dc, {b.left, b.top, b.right - 1, b.top + 1}, PltSysColorBrush(COLOR_BTNHIGHLIGHT));
  Fill(dc, {b.left, b.top, b.left + 1, b.bottom - 1}, PltSysColorBrush(COLOR_BTNHIGHLIGHT));
  Fill(dc, {b.left, b.bottom - 1, b.right, b.bottom}, PltSysColorBrush(COLOR_BTNSHADOW));
  Fill(dc, {b.right - 1, b.top, b.right, b.bottom}, PltSysColorBrush(COLOR_BTNSHADOW));
}

// A solid black triangle pointing up (dir -1) or down (dir 1), centred at cx, cy.
void triangle(HDC dc, int cx, int cy, int half, int dir) {
  // The base is 2 * half wide and the height comes to half, split around cy. With cy 10, half 4
  // and dir 1, the base lies at 8 and the tip at 12. Taking half - half / 2 for the tip keeps the
  // full height when half is odd.
  POINT pts[3] = {{static_cast<int16_t>(cx - half), static_cast<int16_t>(cy - dir * half / 2)},
                  {static_cast<int16_t>(cx + half), static_cast<int16_t>(cy - dir * half / 2)},
                  {static_cast<int16_t>(cx), static_cast<int16_t>(cy + dir * (half - half / 2))}};
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Polygon(dc, pts, 3);
  // The previous brush and pen go back, so the DC leaves with the objects it came with.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

// A triangle pointing left (dir -1) or right (dir 1).
void sideTriangle(HDC dc, int cx, int cy, int half, int dir) {
  // The same shape as in triangle with the axes swapped. With cx 20, half 4 and dir -1, the
  // upright base lies at 22 and the tip at 18.
  POINT pts[3] = {{static_cast<int16_t>(cx - dir * half / 2), static_cast<int16_t>(cy - half)},
                  {static_cast<int16_t>(cx - dir * half / 2), static_cast<int16_t>(cy + half)},
                  {static_cast<int16_t>(cx + dir * (half - half / 2)), static_cast<int16_t>(cy)}};
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Polygon(dc, pts, 3);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

// Paints the bar and its boxes first and narrows the text box by each one found, so that the title
// is centred in the space left between them.
void paintCaption(HDC dc, const Window* w, const Layout& l) {
  bool active = w->active;
  HBRUSH black = PltSysColorBrush(COLOR_WINDOWFRAME);
  Box bar = l.caption;
  Fill(dc, {bar.left, bar.top, bar.right, bar.bottom - 1}, PltSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  Fill(dc, {bar.left, bar.bottom - 1, bar.right, bar.bottom}, black);
  Box text = {bar.left, bar.top, bar.right, bar.bottom - 1};
  if (!l.sysBox.empty()) {
    Box s = l.sysBox;
    Fill(dc, {s.left, s.top, s.right - 1, s.bottom}, PltSysColorBrush(COLOR_BTNFACE));
    Fill(dc, {s.right - 1, s.top, s.right, s.bottom}, black);
    int cy = (s.top + s.bottom) / 2;
    // The bar in the system box is three rows high. A box from (1,1) to (19,19) gives cy 10 and a
    // bar from (4,8) to (15,11). Its shadow is drawn first, one pixel down and right, so only the
    // shadow's lower and right edges stay visible.
    Box bar2{s.left + 3, cy - 2, s.right - 4, cy + 1};
    Fill(dc, bar2.offset(1, 1), PltSysColorBrush(COLOR_BTNSHADOW));
    Fill(dc, bar2, PltSysColorBrush(COLOR_BTNHIGHLIGHT));
    Frame(dc, bar2, black);
    text.left = s.right;
  }
  for (const Box* b : {&l.minBox, &l.maxBox}) {
    if (b->empty()) continue;
    Fill(dc, {b->left, b->top, b->left + 1, b->bottom}, black);
    // The first column is the black divider; the raised face starts to its right.
    Box face{b->left + 1, b->top, b->right, b->bottom};
    raisedBox(dc, face);
    int cx = (face.left + face.right) / 2, cy = (face.top + face.bottom) / 2;
    // The loop walks over pointers into l, so the address tells which box this is. Minimize shows
    // a triangle pointing down, maximize one pointing up, and a window already maximized shows
    // both.
    if (b == &l.minBox) triangle(dc, cx, cy, 4, 1);
    else if (w->style & WS_MAXIMIZE) {
      triangle(dc, cx, cy - 3, 3, -1);
      triangle(dc, cx, cy + 4, 3, 1);
    } else triangle(dc, cx, cy, 4, -1);
    text.right = std::min(text.right, b->left);
  }
  if (!w->text.empty()) {
    RECT r = text.toRect();
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // DT_NOPREFIX makes an ampersand in the title appear as itself rather than underline the next
    // letter.
    DrawText(dc, w->text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
  }
}

void paintScrollBar(HDC dc, const Window* w, const Box& area, bool vertical) {
  if (area.empty()) return;
  HBRUSH black = PltSysColorBrush(COLOR_WINDOWFRAME);
  Fill(dc, area, PltSysColorBrush(COLOR_SCROLLBAR));
  Frame(dc, area, black);
  // Arrows take at most half the length each, so they cannot overlap in a short bar. A bar 20 long
  // with a metric of 17 gets arrows of 10, a track of 0 and therefore no thumb. trackOf repeats
  // this limit and must stay in step.
  int arrow = vertical ? std::min(GetSystemMetrics(SM_CYVSCROLL), (area.bottom - area.top) / 2)
                       : std::min(GetSystemMetrics(SM_CXHSCROLL), (area.right - area.left) / 2);
  Box first = vertical ? Box{area.left, area.top, area.right, area.top + arrow} : Box{area.left, area.top, area.left + arrow, area.bottom};
  Box last = vertical ? Box{area.left, area.bottom - arrow, area.right, area.bottom} : Box{area.right - arrow, area.top, area.right, area.bottom};
  for (const Box& b : {first, last}) {
    raisedBox(dc, {b.left + 1, b.top + 1, b.right - 1, b.bottom - 1});
    Frame(dc, b, black);
  }
  // In the window's scroll arrays, index 1 is the vertical bar and index 0 the horizontal one.
  int bar = vertical ? 1 : 0;
  if (vertical) {
    triangle(dc, (first.left + first.right) / 2, (first.top + first.bottom) / 2, 4, -1);
    triangle(dc, (last.left + last.right) / 2, (last.top + last.bottom) / 2, 4, 1);
  } else {
    sideTriangle(dc, (first.left + first.right) / 2, (first.top + first.bottom) / 2, 4, -1);
    sideTriangle(dc, (last.left + last.right) / 2, (last.top + last.bottom) / 2, 4, 1);
  }
  int range = w->scrollMax[bar] - w->scrollMin[bar];
  int track = vertical ? (area.bottom - area.top) - 2 * arrow : (area.right - area.left) - 2 * arrow;
  int thumb = arrow;
  // An empty range shows arrows but no thumb, and this return also keeps the division below from
  // dividing by zero.
  if (range <= 0 || track < thumb) return;
  // The thumb is as long as an arrow and moves over track - thumb pixels. In a bar 134 long with
  // arrows of 17, the track is 100; position 50 in 0 to 100 gives 17 + 50 * 83 / 100 = 58.
  int offset = arrow + (w->scrollPos[bar] - w->scrollMin[bar]) * (track - thumb) / range;
  // The thumb's box is one pixel longer at both ends, so at either limit its outline falls on the
  // outline of the arrow next to it.
  Box t = vertical ? Box{area.left, area.top + offset - 1, area.right, area.top + offset + thumb + 1}
                   : Box{area.left + offset - 1, area.top, area.left + offset + thumb + 1, area.bottom};
  raisedBox(dc, {t.left + 1, t.top + 1, t.right - 1, t.bottom - 1});
  Frame(dc, t, black);
}

// A frame of one pixel is just the black outline. A wider one gets a coloured ring inside it, and
// a sizing frame also an inner black line and corner marks.
void paintBorders(HDC dc, const Window* w, const Layout& l) {
  HBRUSH black = PltSysColorBrush(COLOR_WINDOWFRAME);
  if (l.fx == 0 && l.fy == 0) return;
  Frame(dc, l.window, black);
  if (l.fx <= 1 && l.fy <= 1) return;
  bool dialog = !l.thick;
  HBRUSH ring = dialog ? PltSysColorBrush(w->active ? COLOR_ACTIVECAPTION : COLOR_INACTIVEBORDER)
                       : PltSysColorBrush(w->active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
  Box in{1, 1, l.window.right - 1, l.window.bottom - 1};
  // The strips fill what lies between the outer line and the frame's inner edge. With fx 4 the
  // left strip covers columns 1 to 3; on a sizing frame the inner black line then takes column 3.
  Fill(dc, {in.left, in.top, in.right, l.fy}, ring);
  Fill(dc, {in.left, in.bottom - (l.fy - 1), in.right, in.bottom}, ring);
  Fill(dc, {in.left, in.top, l.fx, in.bottom}, ring);
  Fill(dc, {in.right - (l.fx - 1), in.top, in.right, in.bottom}, ring);
  if (l.thick) {
    Frame(dc, {l.fx - 1, l.fy - 1, l.window.right - l.fx + 1, l.window.bottom - l.fy + 1}, black);
    // The corner marks of a sizing frame.
    int c = GetSystemMetrics(SM_CYCAPTION) + l.fy - 1;
    int wdt = l.window.right, hgt = l.window.bottom;
    // c equals corner in nonClientHitTest, and each mark is the first pixel beyond the corner
    // zone. Change both together, or the marks no longer show where diagonal sizing begins.
    Fill(dc, {0, c, l.fx, c + 1}, black);
    Fill(dc, {wdt - l.fx, c, wdt, c + 1}, black);
    Fill(dc, {0, hgt - c - 1, l.fx, hgt - c}, black);
    Fill(dc, {wdt - l.fx, hgt - c - 1, wdt, hgt - c}, black);
    Fill(dc, {c, 0, c + 1, l.fy}, black);
    Fill(dc, {c, hgt - l.fy, c + 1, hgt}, black);
    Fill(dc, {wdt - c - 1, 0, wdt - c, l.fy}, black);
    Fill(dc, {wdt - c - 1, hgt - l.fy, wdt - c, hgt}, black);
  }
}

// While this is null, paintFrame draws the menu row as an empty bar.
PLTMENUBARPAINTER g_menuBarPainter = nullptr;

}  // namespace

// The order decides between styles: a thick frame wins over a dialog frame, and that over a plain
// border. The masked comparison matches WS_DLGFRAME without WS_BORDER, so a captioned window with
// neither thick nor modal frame falls through to the border width. Both results are set in every
// case.
void frameWidths(DWORD style, DWORD exStyle, int* cx, int* cy) {
  if (style & WS_THICKFRAME) {
    *cx = GetSystemMetrics(SM_CXFRAME);
    *cy = GetSystemMetrics(SM_CYFRAME);
  } else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME) {
    *cx = GetSystemMetrics(SM_CXDLGFRAME);
    *cy = GetSystemMetrics(SM_CYDLGFRAME);
  } else if (style & WS_BORDER) {
    *cx = GetSystemMetrics(SM_CXBORDER);
    *cy = GetSystemMetrics(SM_CYBORDER);
  } else {
    *cx = *cy = 0;
  }
}

// Works out the client area for a box that the window need not have yet, by laying out a scratch
// window. The result is in the coordinates of windowBox: a client starting at (4,23) in a window
// at (100,50) comes back starting at (104,73).
Box computeClient(const Window* w, const Box& windowBox) {
  Window copy = Window();
  copy.style = w->style;
  copy.exStyle = w->exStyle;
  copy.menu = w->menu;
  copy.window = windowBox;
  Layout l = layoutOf(&copy);
  return l.client.offset(windowBox.left, windowBox.top);
}

// Tests the boxes of the same layout that paintFrame draws. The order matters where they overlap:
// the buttons lie within the caption and the scroll bars on the frame's line, so each must come
// before the part around it.
LRESULT nonClientHitTest(HWND hwnd, POINT screen) {
  Window* w = windowOf(hwnd);
  if (!w) return HTNOWHERE;
  Box box = screenWindowBox(hwnd);
  if (!box.contains(screen.x, screen.y)) return HTNOWHERE;
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  Layout l = layoutOf(w);
  int x = screen.x - box.left, y = screen.y - box.top;
  if (l.client.contains(x, y)) return HTCLIENT;
  if (l.sysBox.contains(x, y)) return HTSYSMENU;
  if (l.minBox.contains(x, y)) return HTMINBUTTON;
  if (l.maxBox.contains(x, y)) return HTMAXBUTTON;
  if (l.caption.contains(x, y)) return HTCAPTION;
  if (l.menu.contains(x, y)) return HTMENU;
  if (l.vscroll.contains(x, y)) return HTVSCROLL;
  if (l.hscroll.contains(x, y)) return HTHSCROLL;
  // Without a sizing frame the corner between the scroll bars is dead space.
  if (l.sizeBox.contains(x, y)) return (w->style & WS_THICKFRAME) ? HTGROWBOX : HTNOWHERE;
  // A maximized window skips the sizing codes, and its frame answers HTBORDER.
  if (l.thick && !(w->style & WS_MAXIMIZE)) {
    int corner = GetSystemMetrics(SM_CYCAPTION) + l.fy - 1;
    int wdt = l.window.right, hgt = l.window.bottom;
    bool left = x < l.fx, right = x >= wdt - l.fx, top = y < l.fy, bottom = y >= hgt - l.fy;
    bool nearLeft = x < corner, nearRight = x >= wdt - corner, nearTop = y < corner, nearBottom = y >= hgt - corner;
    // Corners come before edges, since a corner point also satisfies an edge test. With a caption
    // metric of 20 and fy 4, corner is 23: in a window 300 wide, (10,2) is HTTOPLEFT and (100,2)
    // is HTTOP.
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  return HTBORDER;
}


void paintFrame(HWND hwnd) {
  Window* w = windowOf(hwnd);
  if (!w) return;
  // Cleared before any drawing or early return, so a request made while the frame is being painted
  // is kept for the next round.
  w->framePending = false;
  if (w->style & WS_MINIMIZE) return;
  Layout l = layoutOf(w);
  // Here the client fills the window, so there is nothing to draw and no DC is fetched.
  if (l.client.left == 0 && l.client.top == 0 && l.client.right == l.window.right && l.client.bottom == l.window.bottom)
    return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  RECT client = l.client.toRect();
  // The window DC covers the client too; cutting it out keeps frame painting off the client's
  // pixels.
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  paintBorders(dc, w, l);
  if (!l.caption.empty()) paintCaption(dc, w, l);
  if (!l.menu.empty()) {
    Fill(dc, {l.menu.left, l.menu.top, l.menu.right, l.menu.bottom - 1}, PltSysColorBrush(COLOR_MENU));
    Fill(dc, {l.menu.left, l.menu.bottom - 1, l.menu.right, l.menu.bottom}, PltSysColorBrush(COLOR_WINDOWFRAME));
    if (g_menuBarPainter) {
      RECT bar = Box{l.menu.left, l.menu.top, l.menu.right, l.menu.bottom - 1}.toRect();
      g_menuBarPainter(hwnd, dc, &bar);
    }
  }
  // The menu painter is outside code and may have destroyed the window, so it is looked up again
  // before its scroll values are read. The layout is a local copy and stays usable.
  if ((w = windowOf(hwnd))) {
    paintScrollBar(dc, w, l.vscroll, true);
    paintScrollBar(dc, w, l.hscroll, false);
    Fill(dc, l.sizeBox, PltSysColorBrush(COLOR_BTNFACE));
  }
  ReleaseDC(hwnd, dc);
}

// Fills in the defaults, then sends them to the window, which may change them in place. The caller
// reads the result from info, which stays untouched if the window does not exist.
void getMinMaxInfo(HWND hwnd, MINMAXINFO* info) {
  Window* w = windowOf(hwnd);
  if (!w) return;
  int fx = 0, fy = 0;
  frameWidths(w->style, w->exStyle, &fx, &fy);
  Window* p = windowOf(w->parent);
  int pw = p ? p->client.right - p->client.left : GetSystemMetrics(SM_CXSCREEN);
  int ph = p ? p->client.bottom - p->client.top : GetSystemMetrics(SM_CYSCREEN);
  info->ptReserved = POINT{0, 0};
  // A maximized window is larger than its parent's client by the frame on each side and starts at
  // minus the frame, so the frame falls outside. A 640 by 480 area with a frame of 4 gives 648 by
  // 488 at (-4,-4).
  info->ptMaxSize = POINT{static_cast<int16_t>(pw + 2 * fx), static_cast<int16_t>(ph + 2 * fy)};
  info->ptMaxPosition = POINT{static_cast<int16_t>(-fx), static_cast<int16_t>(-fy)};
  info->ptMinTrackSize = POINT{static_cast<int16_t>(GetSystemMetrics(SM_CXMINTRACK)), static_cast<int16_t>(GetSystemMetrics(SM_CYMINTRACK))};
  info->ptMaxTrackSize = POINT{static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN) + 2 * fx),
                               static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN) + 2 * fy)};
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(info));
}

namespace {

// The track of a window scroll bar along its direction, in window coordinates.
struct Track {
  // start, end and pos are measured from the window's edge along the bar; bar is the index into
  // the window's scroll arrays.
  int start = 0, end = 0, arrow = 0, pos = 0, bar = 0;
  bool ok = false;
};

Track trackOf(HWND hwnd, bool vertical, POINT screen) {
  Track t;
  Window* w = windowOf(hwnd);
  if (!w) return t;
  Layout l = layoutOf(w);
  Box area = vertical ? l.vscroll : l.hscroll;
  Box box = screenWindowBox(hwnd);
  t.pos = vertical ? screen.y - box.top : screen.x - box.left;
  t.start = vertical ? area.top : area.left;
  t.end = vertical ? area.bottom : area.right;
  // The same limit as in paintScrollBar, so that clicks meet the arrows where they are drawn.
  t.arrow = std::min(vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL), (t.end - t.start) / 2);
  t.bar = vertical ? 1 : 0;
  t.ok = !area.empty();
  return t;
}

}  // namespace

// The part of a window scroll bar under a screen point, for the system command of a click there.
int scrollBarPart(HWND hwnd, bool vertical, POINT screen) {
  Track t = trackOf(hwnd, vertical, screen);
  // The result is -1 when there is no bar, and also when the point is between the arrows but no
  // thumb can move there.
  if (!t.ok) return -1;
  if (t.pos < t.start + t.arrow) return SB_LINEUP;
  if (t.pos >= t.end - t.arrow) return SB_LINEDOWN;
  Window* w = windowOf(hwnd);
  int range = w->scrollMax[t.bar] - w->scrollMin[t.bar];
  int track = (t.end - t.start) - 2 * t.arrow;
  if (range <= 0 || track <= t.arrow) return -1;
  // The thumb's start is found as in paintScrollBar. With a bar from 0 to 134, arrows of 17 and
  // position 50 of 100, it is 58: pixels 58 to 74 are the thumb, those before it page up and those
  // after it page down.
  int thumb = t.start + t.arrow + (w->scrollPos[t.bar] - w->scrollMin[t.bar]) * (track - t.arrow) / range;
  if (t.pos < thumb) return SB_PAGEUP;
  if (t.pos >= thumb + t.arrow) return SB_PAGEDOWN;
  return SB_THUMBPOSITION;
}

// The scroll position that the thumb of a window scroll bar takes with its centre at a screen point.
int scrollPosAt(HWND hwnd, bool vertical, POINT screen) {
  Track t = trackOf(hwnd, vertical, screen);
  Window* w = windowOf(hwnd);
  if (!t.ok || !w) return 0;
  int lo = w->scrollMin[t.bar], hi = w->scrollMax[t.bar];
  int room = (t.end - t.start) - 3 * t.arrow;  // where the thumb's top can go
  // With no room or no range the lower limit is the only answer, and the division below is
  // avoided.
  if (room <= 0 || hi <= lo) return lo;
  // Half a thumb is taken off because the point marks the thumb's centre, not its top.
  int offset = t.pos - (t.start + t.arrow + t.arrow / 2);
  // Adding room / 2 rounds to the nearest position. With a bar from 0 to 134, arrows of 17 and a
  // range of 0 to 100, room is 83; a point at 67 gives offset 42 and (4200 + 41) / 83 = 51. The
  // clamp handles points beyond either end.
  return std::clamp(lo + (offset * (hi - lo) + room / 2) / room, lo, hi);
}

}  // namespace user

// One painter serves all windows; a new one replaces the last, and null leaves menu bars empty.
PLT_API void PltSetMenuBarPainter(PLTMENUBARPAINTER painter) { user::g_menuBarPainter = painter; }
