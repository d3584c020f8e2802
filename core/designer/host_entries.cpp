// The designer's start-up in its host's frame: the child windows (status line, design surface,
// rulers, toolbox, custom tool palette), their layout when the frame changes size, and the menu's
// pattern swatches and arrange pictures.
#include <algorithm>

#include "designer/designer_state.h"
#include "designer/font_lists.h"
#include "designer/rulers.h"
#include "designer/status_line.h"
#include "designer/toolbox.h"
#include "model/custom_classes.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

constexpr int kSwatches = 15, kArrangePictures = 8;
// Identifiers run upward from each first value: 401 to 415 for the swatches, 65 to 72 for the
// arrange pictures. An arrange number is both the bitmap resource and the menu item it replaces.
constexpr UINT kSwatchPlaceholder = 40, kFirstSwatch = 401, kFirstArrange = 65;
// The popup's swatches get their own range, 1401 to 1415, so their commands differ from those of
// the frame's menu.
constexpr UINT kPopupPlaceholder = 1040, kFirstPopupSwatch = 1401;
constexpr UINT kLineWidthOne = 76;

// Screen metrics from a display context of the frame.
void takeMetrics(HWND frame) {
  ScreenMetrics& screen = task().screen;
  HDC dc = GetDC(frame);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  screen.charWidth = static_cast<WORD>(metrics.tmAveCharWidth);
  // External leading is added so that the height is the distance from one text line to the next,
  // not just the height of a character.
  screen.lineHeight = static_cast<WORD>(metrics.tmHeight + metrics.tmExternalLeading);
  screen.dpiX = static_cast<WORD>(GetDeviceCaps(dc, LOGPIXELSX));
  screen.dpiY = static_cast<WORD>(GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(frame, dc);
}

// Answers 0 while there is no status line, as when the frame's first WM_SIZE arrives before
// _INITCHILDS; the layout then starts at the top edge.
int statusHeight() {
  HWND status = task().host.statusWindow;
  if (status == 0) return 0;
  RECT r;
  GetWindowRect(status, &r);
  return r.bottom - r.top;
}

// A 32 by 15 swatch of fill pattern bitmap 401 + i in the menu's colours.
HBITMAP makeSwatch(int i) {
  HINSTANCE instance = task().host.instance;
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made compatible with the screen, not with the memory context: a new memory
  // context holds a monochrome bitmap and would give a monochrome swatch.
  HBITMAP swatch = CreateCompatibleBitmap(screen, 32, 15);
  ReleaseDC(0, screen);
  if (dc == 0 || swatch == 0) {
    if (dc != 0) DeleteDC(dc);
    return swatch;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, swatch);
  HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_MENU));
  RECT all{0, 0, 32, 15};
  FillRect(dc, &all, background);
  DeleteObject(background);
  HBRUSH pattern = PATTERNBRUSHFROMBITMAP(instance, MAKEINTRESOURCE(kFirstSwatch + i), GetSysColor(COLOR_MENUTEXT),
                                          GetSysColor(COLOR_MENU));
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_MENUTEXT));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // When the pattern bitmap cannot be made into a brush, the null brush leaves just the outlined
  // box on the menu colour.
  HGDIOBJ oldBrush = SelectObject(dc, pattern != 0 ? static_cast<HGDIOBJ>(pattern) : GetStockObject(NULL_BRUSH));
  SetBrushOrg(dc, 0, 2);
  // Rectangle leaves out its right and bottom edges, so the box fills rows 2 to 12 of 15, with two
  // rows of menu colour above and below. The brush origin is set to the same top row.
  Rectangle(dc, 0, 2, 32, 13);
  // The old objects go back first, because a pen or brush must not be deleted while it is
  // selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  if (pattern != 0) DeleteObject(pattern);
  // The swatch must leave the context before a menu can draw it, as a bitmap can be selected into
  // one context at a time. The caller owns it from here.
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return swatch;
}

// Inserts the swatches into a menu as bitmap items before `placeholder`, the seventh starting a
// new column, then removes the placeholder.
void insertSwatches(HMENU menu, UINT placeholder, UINT firstId) {
  // The menus receive the handles kept in the designer state, not copies, so the swatches must
  // exist before this call and outlive the menus' use of them.
  const DesignerState& d = state();
  for (int i = 0; i < kSwatches; ++i) {
    UINT flags = MF_BYCOMMAND | MF_BITMAP | (i == 6 ? MF_MENUBARBREAK : 0);
    // Inserting each item before the same placeholder keeps them in ascending order. The break at
    // i = 6 gives a first column of six and a second of nine.
    InsertMenu(menu, placeholder, flags, firstId + i, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(d.patternSwatches[i])));
  }
  DeleteMenu(menu, placeholder, MF_BYCOMMAND);
}

}  // namespace

// Creates the status line first, since its height sets the top of everything below. The answer is
// the custom tool palette, so 0 can simply mean that there are no custom tools.
PLT_API HWND _INITCHILDS(HWND frame) {
  PLT_ENTRY(0);
  DesignerState& d = state();
  takeMetrics(frame);
  const ScreenMetrics& screen = task().screen;
  // Rulers are a sixth of an inch thick: 16 pixels at 96 dots per inch.
  int rw = screen.dpiX / 6, rh = screen.dpiY / 6;
  RECT client;
  GetClientRect(frame, &client);
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  task().host.statusWindow = CREATESTATUSLINE(frame);
  int sh = statusHeight();
  HINSTANCE instance = task().host.instance;
  RECT surface = childLayout(client.right, client.bottom, sh, screen.dpiX, screen.dpiY, task().settings.rulers != 0).surface;
  d.surface = CreateWindow("PlsForm", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, surface.left, surface.top,
                           surface.right - surface.left, surface.bottom - surface.top, frame,
                           static_cast<HMENU>(kSurfaceChildId), instance, nullptr);
  // The rulers are created hidden even when the setting is off, so that _UPDATECHILDSIZE can show
  // them later. The two long ones start at full screen length.
  d.rulers[0] = CreateWindow("PlsRulers", "HORZ", WS_CHILD, rw, sh, screenWidth, rh, frame,
                             static_cast<HMENU>(kHorizontalRuler), instance, nullptr);
  d.rulers[1] = CreateWindow("PlsRulers", "VERT", WS_CHILD, 0, rh + sh, rw, screenHeight, frame,
                             static_cast<HMENU>(kVerticalRuler), instance, nullptr);
  d.rulers[2] = CreateWindow("PlsRulers", "INTER", WS_CHILD, 0, sh, rw, rh, frame,
                             static_cast<HMENU>(kCornerRuler), instance, nullptr);
  if (task().settings.rulers)
    for (HWND ruler : d.rulers) ShowWindow(ruler, SW_SHOW);
  if (task().settings.toolBox) d.toolbox = SHOWTOOLBOX(frame);
  HGLOBAL entries = 0;
  int n = GETCUSTOMTOOLBITMAPS(&entries, 0);
  if (n == 0) return 0;
  int columns = paletteColumns(n);
  // Each column takes 25 pixels, so two columns put the left edge 50 pixels plus one border width
  // before the client's right edge.
  d.palette = CREATETOOLPALETTE(frame, WS_POPUP | WS_BORDER,
                                client.right - columns * 25 - GetSystemMetrics(SM_CXBORDER), sh + rh, 24, 24, 1, columns,
                                n, entries, task().settings.customToolBox);
  return d.palette;
}

PLT_API WORD _INITMENU(HWND frame) {
  PLT_ENTRY(0);
  DesignerState& d = state();
  HMENU menu = GetMenu(frame);
  // The swatches are drawn before insertSwatches reads them; ADDTOOLBITMAPS later reuses the same
  // set.
  for (int i = 0; i < kSwatches; ++i) d.patternSwatches[i] = makeSwatch(i);
  insertSwatches(menu, kSwatchPlaceholder, kFirstSwatch);
  for (int i = 0; i < kArrangePictures; ++i) {
    d.arrangeBitmaps[i] = LoadBitmap(task().host.instance, MAKEINTRESOURCE(kFirstArrange + i));
    // If a picture fails to load, its menu item stays as the menu resource defined it.
    if (d.arrangeBitmaps[i] != 0)
      ModifyMenu(menu, kFirstArrange + i, MF_BYCOMMAND | MF_BITMAP, kFirstArrange + i,
                 reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(d.arrangeBitmaps[i])));
  }
  // Posted, not sent, so the starting tool, fill pattern and line width are chosen through the
  // frame's ordinary command path once messages are being fetched.
  PostMessage(frame, WM_COMMAND, kToolSelection, 0);
  PostMessage(frame, WM_COMMAND, task().designer.fillPattern, 0);
  PostMessage(frame, WM_COMMAND, kLineWidthOne, 0);
  return static_cast<WORD>(_INITFONTLIST(frame));
}

// Each handle is cleared after deletion, so a second call finds nothing to free.
PLT_API void _FREEBITMAPS() {
  PLT_ENTRY_VOID();
  DesignerState& d = state();
  for (HBITMAP& swatch : d.patternSwatches) {
    if (swatch != 0) DeleteObject(swatch);
    swatch = 0;
  }
  for (HBITMAP& picture : d.arrangeBitmaps) {
    if (picture != 0) DeleteObject(picture);
    picture = 0;
  }
}

namespace plt::designer {

// Works purely from its arguments and touches no window. For a client of 760 by 560, a status
// height of 20 and 96 dots per inch, the surface runs from (16, 36) to (760, 560); without rulers
// it starts at (0, 20).
ChildLayout childLayout(int clientWidth, int clientHeight, int statusHeight, int dpiX, int dpiY, bool rulers) {
  int rw = rulers ? dpiX / 6 : 0, rh = rulers ? dpiY / 6 : 0;
  auto box = [](int x, int y, int w, int h) {
    // Edges are narrowed to 16 bits, so coordinates must stay within -32768 to 32767.
    return RECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w), static_cast<int16_t>(y + h)};
  };
  ChildLayout layout;
  layout.status = box(0, 0, clientWidth, statusHeight);
  layout.rulers[0] = box(rw, statusHeight, clientWidth - rw, rh);
  layout.rulers[1] = box(0, rh + statusHeight, rw, clientHeight - rh - statusHeight);
  layout.rulers[2] = box(0, statusHeight, rw, rh);
  layout.surface = box(rw, rh + statusHeight, clientWidth - rw, clientHeight - statusHeight - rh);
  return layout;
}

}  // namespace plt::designer

namespace {

void place(HWND window, const RECT& r) { MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE); }

}  // namespace

// Metrics and the ruler setting are read afresh on each call, so this also applies a ruler setting
// changed since the last layout.
PLT_API void _UPDATECHILDSIZE(HWND frame) {
  PLT_ENTRY_VOID();
  DesignerState& d = state();
  takeMetrics(frame);
  RECT client;
  GetClientRect(frame, &client);
  const ScreenMetrics& screen = task().screen;
  bool rulers = task().settings.rulers != 0;
  ChildLayout layout = childLayout(client.right, client.bottom, statusHeight(), screen.dpiX, screen.dpiY, rulers);
  // The status rectangle starts at (0, 0), so its right and bottom serve as width and height.
  // SWP_NOMOVE makes the zero position ignored.
  if (HWND status = task().host.statusWindow)
    SetWindowPos(status, 0, 0, 0, layout.status.right, layout.status.bottom, SWP_NOMOVE | SWP_NOZORDER);
  // The index pairs window and rectangle: 0 horizontal, 1 vertical, 2 corner. A ruler is moved
  // before it is shown, so it does not appear at its old place.
  for (int i = 0; i < 3; ++i) {
    if (rulers) place(d.rulers[i], layout.rulers[i]);
    ShowWindow(d.rulers[i], rulers ? SW_SHOW : SW_HIDE);
  }
  place(d.surface, layout.surface);
  // Paints the surface at once instead of leaving it until the queue is empty.
  UpdateWindow(d.surface);
}

// Needs _INITMENU to have made the swatches, and a popup that still holds its placeholder item,
// which is removed here.
PLT_API void ADDTOOLBITMAPS(HMENU popup) {
  PLT_ENTRY_VOID();
  insertSwatches(popup, kPopupPlaceholder, kFirstPopupSwatch);
}
