// The toolbox and the custom tool palette (see toolbox.h).
#include "designer/toolbox.h"

#include <vector>

#include "designer/designer_state.h"
#include "designer/status_line.h"
#include "kernel/locked_block.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Runs two owned tool windows, a fixed toolbox and a palette whose buttons come from a memory
// block. Each window procedure handles its own painting, destruction and WM_COMMAND and hands the
// rest to commonMessage, which turns clicks and keys into selectButton calls. The toolbox's
// bitmaps and selection, and the drag of either window, live in the shared designer state; a
// palette keeps its fields in a control block whose handle sits in its window word 0. Painting and
// hit testing both work from a Grid, and a choice reaches the owner as a posted WM_COMMAND.
constexpr int kTools[18] = {50, 51, 52, 53, 54, 57, 56, 550, 55, 555, 556, 551, 558, 560, 557, 570, 599, 58};
constexpr int kCell = 27;  // a toolbox cell and its separating line
constexpr int kToolSize = 26;
// Limits one ADDPALETTEBUTTONS call, not the palette's total.
constexpr int kMaxPaletteAdd = 200;

int titleHeight() { return GetSystemMetrics(SM_CYCAPTION) / 3 + 1; }
// Rounds up so that a part-filled last row counts: 17 buttons in 2 columns give (17 + 1) / 2 = 9.
// Without columns it answers 0 rather than divide by zero.
int rowsOf(int n, int columns) { return columns > 0 ? (n + columns - 1) / columns : 0; }

// The palette control block: eight words, read and written by number 1-8.
enum PaletteField { kEntries = 1, kColumns, kRows, kCount, kSelected, kWidth, kHeight, kGap };

// Field f lies at byte (f - 1) * 2, so kSelected, number 5, is at byte 8. Sign extension brings a
// stored -1, meaning no selection, back as -1 and not 65535. A number outside 1-8 or a block that
// cannot be locked reads as 0.
int GETPALETTEFIELD(HWND palette, int field) {
  if (field < 1 || field > 8) return 0;
  platform::LockedBlock<uint8_t> block(static_cast<HGLOBAL>(GetWindowWord(palette, 0)));
  return block ? static_cast<int16_t>(getU16(block.get(), (field - 1) * 2)) : 0;
}

void SETPALETTEFIELD(HWND palette, int field, int value) {
  if (field < 1 || field > 8) return;
  platform::LockedBlock<uint8_t> block(static_cast<HGLOBAL>(GetWindowWord(palette, 0)));
  if (block) putU16(block.get(), (field - 1) * 2, static_cast<WORD>(value));
}

// One button as decoded from four bytes of the entries block: the bitmap handle in the first word,
// the signed class index in the second.
struct PaletteEntry {
  HBITMAP bitmap;
  int classIndex;
};

// Deletes the bitmaps of a block of `count` entries and frees it.
void freeEntries(HGLOBAL entries, int count) {
  if (entries == 0) return;
  {
    platform::LockedBlock<uint8_t> block(entries);
    // A count too large for the block deletes no bitmaps, but the block is still freed below.
    if (block && GlobalSize(entries) >= static_cast<DWORD>(count) * 4)
      for (int i = 0; i < count; ++i) DeleteObject(static_cast<HBITMAP>(getU16(block.get(), i * 4)));
  }
  GlobalFree(entries);
}

// Copies the entries out under the lock, so callers paint or post messages with the block no
// longer held. The bitmaps still belong to the palette, whose WM_DESTROY deletes them. The result
// is empty when the block is shorter than count * 4 bytes.
std::vector<PaletteEntry> paletteEntries(HWND palette) {
  std::vector<PaletteEntry> entries;
  HGLOBAL handle = static_cast<HGLOBAL>(GETPALETTEFIELD(palette, kEntries));
  int count = GETPALETTEFIELD(palette, kCount);
  platform::LockedBlock<uint8_t> block(handle);
  if (!block || count <= 0 || GlobalSize(handle) < static_cast<DWORD>(count) * 4) return entries;
  for (int i = 0; i < count; ++i)
    entries.push_back({static_cast<HBITMAP>(getU16(block.get(), i * 4)), static_cast<int16_t>(getU16(block.get(), i * 4 + 2))});
  return entries;
}

// The geometry both windows share: cells of w by h with a gap, below a title strip.
struct Grid {
  int columns, count, width, height, gap;
  // Cell 3 of the toolbox is column 1, row 1: x = 27 and y = titleHeight() + 1 + 27. The columns
  // have no gap before the first one, but the rows do, below the title.
  RECT cell(int k) const {
    int c = k % columns, r = k / columns;
    int x = c * (width + gap), y = titleHeight() + gap + r * (height + gap);
    return RECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width),
                static_cast<int16_t>(y + height)};
  }
  // The inverse of cell(). Dividing by size plus gap makes a separator belong to the cell on its
  // left or above it: in the toolbox x = 26 is still column 0.
  int at(POINT p) const {
    int column = p.x / (width + gap), row = (p.y - titleHeight() - gap) / (height + gap);
    // The sign test is needed because integer division rounds towards zero, which would turn a
    // point just above the first row into row 0.
    if (column >= columns || p.y - titleHeight() - gap < 0) return -1;
    int k = row * columns + column;
    return k < count ? k : -1;
  }
};

// Counts the bitmaps that loaded, not the entries of kTools, so clicks and keys cannot reach a
// button without a picture.
Grid toolboxGrid() { return Grid{2, static_cast<int>(state().toolboxState.bitmaps.size()), kToolSize, kToolSize, 1}; }

Grid paletteGrid(HWND palette) {
  return Grid{GETPALETTEFIELD(palette, kColumns), GETPALETTEFIELD(palette, kCount), GETPALETTEFIELD(palette, kWidth),
              GETPALETTEFIELD(palette, kHeight), GETPALETTEFIELD(palette, kGap)};
}

void fillSysColor(HDC dc, const RECT& r, int colour) {
  HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Repaints the strip at once on a focus change. paintGrid picks its colour from GetFocus, so a
// later full repaint agrees.
void paintTitle(HWND window, bool active) {
  HDC dc = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  client.bottom = static_cast<int16_t>(titleHeight());
  fillSysColor(dc, client, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  ReleaseDC(window, dc);
}

// A cell showing its bitmap, pressed when selected, or the button face when empty.
void paintCell(HDC dc, const RECT& r, HBITMAP bitmap, bool pressed) {
  int w = r.right - r.left, h = r.bottom - r.top;
  if (bitmap == 0) {
    fillSysColor(dc, r, COLOR_BTNFACE);
    return;
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  if (!pressed) {
    BitBlt(dc, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
  } else {
    // Copying from (2, 2) to (4, 4) shifts the picture two pixels right and down. The two strips
    // this leaves at the top and left are filled with the button face next.
    BitBlt(dc, r.left + 4, r.top + 4, w - 4, h - 4, memory, 2, 2, SRCCOPY);
    fillSysColor(dc, RECT{r.left, r.top, r.right, static_cast<int16_t>(r.top + 4)}, COLOR_BTNFACE);
    fillSysColor(dc, RECT{r.left, r.top, static_cast<int16_t>(r.left + 4), r.bottom}, COLOR_BTNFACE);
    HBRUSH dark = CreateSolidBrush(RGB(128, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, dark);
    PatBlt(dc, r.left, r.top, w, h, 0x00FA0089);
    // The old brush goes back first, as GDI does not delete a brush that is still selected.
    SelectObject(dc, oldBrush);
    DeleteObject(dark);
    // The shadow edges come after the pattern pass over the whole cell, so they keep their plain
    // system colour.
    fillSysColor(dc, RECT{r.left, r.top, r.right, static_cast<int16_t>(r.top + 2)}, COLOR_BTNSHADOW);
    fillSysColor(dc, RECT{r.left, r.top, static_cast<int16_t>(r.left + 2), r.bottom}, COLOR_BTNSHADOW);
  }
  SelectObject(memory, old);
  DeleteDC(memory);
}

void paintGrid(HWND window, const Grid& grid, int selected, const std::vector<HBITMAP>& bitmaps, bool toolbox) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  RECT title = client;
  title.bottom = static_cast<int16_t>(titleHeight());
  fillSysColor(dc, title, GetFocus() == window ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  int rows = rowsOf(grid.count, grid.columns);
  HGDIOBJ old = SelectObject(dc, GetStockObject(toolbox ? BLACK_BRUSH : GRAY_BRUSH));
  for (int r = 0; r < rows; ++r)
    PatBlt(dc, 0, titleHeight() + r * (grid.height + grid.gap), client.right, grid.gap, PATCOPY);
  for (int c = 1; c < grid.columns; ++c)
    PatBlt(dc, grid.width + (c - 1) * (grid.width + grid.gap), titleHeight(), grid.gap, client.bottom, PATCOPY);
  SelectObject(dc, old);
  // Goes on to the end of the last row, past the last button. WM_ERASEBKGND paints nothing here,
  // so places without a button must get their button face from paintCell.
  for (int k = 0; k < rows * grid.columns; ++k) {
    RECT cell = grid.cell(k), meet;
    if (!IntersectRect(&meet, &cell, &ps.rcPaint)) continue;
    paintCell(dc, cell, k < static_cast<int>(bitmaps.size()) ? bitmaps[k] : 0, k == selected);
  }
  EndPaint(window, &ps);
}

void invalidateCell(HWND window, const Grid& grid, int k) {
  if (k < 0) return;
  RECT cell = grid.cell(k);
  InvalidateRect(window, &cell, TRUE);
}

// Selects button k of either window; notify posts the button's command (toolbox) or class
// (palette) to the owner.
void selectButton(HWND window, bool toolbox, int k, bool notify) {
  int& selectedToolbox = state().toolboxState.selected;
  int selected = toolbox ? selectedToolbox : GETPALETTEFIELD(window, kSelected);
  // Choosing the current button again is a no-op when silent, but with notify it goes on, so
  // clicking a pressed button posts its command once more.
  if (k == selected && (k < 0 || !notify)) return;
  Grid grid = toolbox ? toolboxGrid() : paletteGrid(window);
  // This only marks the old and new cells. WM_PAINT comes later and reads the selection stored
  // below, which draws one raised and the other pressed.
  invalidateCell(window, grid, selected);
  invalidateCell(window, grid, k);
  if (toolbox) selectedToolbox = k;
  else SETPALETTEFIELD(window, kSelected, k);
  if (!notify || k < 0) return;
  HWND owner = GetWindow(window, GW_OWNER);
  if (toolbox) {
    PostMessage(owner, WM_COMMAND, static_cast<WPARAM>(toolCommand(k)), 0);
  } else {
    // The palette's message carries 0 in wParam, the window in the low word of lParam and the
    // class index in the high word.
    std::vector<PaletteEntry> entries = paletteEntries(window);
    if (k < static_cast<int>(entries.size()))
      PostMessage(owner, WM_COMMAND, 0, MAKELPARAM(window, static_cast<WORD>(entries[k].classIndex)));
  }
}

// Moving a window by its title strip, its outline drawn on the screen by inversion.
void drawMoveOutline(HWND window) {
  const ToolboxState& t = state().toolboxState;
  RECT r;
  GetWindowRect(window, &r);
  // The window stays put during the drag, so the outline is its rectangle plus the distance
  // dragged: from (100, 80) to (130, 95) is a shift of (30, 15).
  OffsetRect(&r, t.movePoint.x - t.moveStart.x, t.movePoint.y - t.moveStart.y);
  HDC screen = GetDC(0);
  // Drawing the same rectangle a second time removes it, so movePoint must not change between an
  // outline's drawing and its erasing.
  DrawFocusRect(screen, &r);
  ReleaseDC(0, screen);
}

// The words are sign-extended because a captured mouse can report negative client coordinates,
// left of or above the window.
POINT screenPoint(HWND window, LPARAM lParam) {
  POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  ClientToScreen(window, &p);
  return p;
}

// The messages both windows handle alike; answers true when handled.
bool commonMessage(HWND window, bool toolbox, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  ToolboxState& t = state().toolboxState;
  result = 0;
  switch (message) {
    case WM_SETFOCUS: paintTitle(window, true); return true;
    case WM_KILLFOCUS: paintTitle(window, false); return true;
    // Claims the background as erased, since paintGrid covers the client area itself.
    case WM_ERASEBKGND: result = 1; return true;
    case WM_KEYDOWN: {
      Grid grid = toolbox ? toolboxGrid() : paletteGrid(window);
      int selected = toolbox ? t.selected : GETPALETTEFIELD(window, kSelected);
      int next = keyedButton(selected, grid.count, grid.columns, static_cast<UINT>(wParam));
      if (next >= 0) selectButton(window, toolbox, next, true);
      return true;
    }
    case WM_SYSKEYDOWN:
      // Alt+F6 hands the focus back to the owner; other system keys go on to DefWindowProc.
      if (wParam != VK_F6) return false;
      SetFocus(GetWindow(window, GW_OWNER));
      return true;
    case WM_SYSCOMMAND:
      // Swallows the close command, so Alt+F4 does not destroy the window. The mask drops the low
      // four bits, which the system uses itself.
      return (wParam & 0xFFF0) == SC_CLOSE;
    case WM_LBUTTONDOWN: {
      int y = static_cast<int16_t>(HIWORD(lParam));
      // The row just below the strip also starts a drag, because y may equal titleHeight().
      if (y <= titleHeight()) {
        t.moving = true;
        t.moveStart = t.movePoint = screenPoint(window, lParam);
        drawMoveOutline(window);
        // Capture keeps the mouse messages coming once the pointer leaves the window.
        SetCapture(window);
      } else {
        Grid grid = toolbox ? toolboxGrid() : paletteGrid(window);
        int k = grid.at(POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(y)});
        if (k >= 0) selectButton(window, toolbox, k, true);
      }
      return true;
    }
    case WM_MOUSEMOVE:
      if (t.moving) {
        // Erases the outline at the old point, before movePoint takes the new one.
        drawMoveOutline(window);
        t.movePoint = screenPoint(window, lParam);
        drawMoveOutline(window);
      } else if (toolbox) {
        int k = toolboxGrid().at(POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
        showToolName(k >= 0 ? toolCommand(k) : -1);
      }
      return true;
    case WM_LBUTTONUP:
      if (t.moving) {
        t.moving = false;
        ReleaseCapture();
        // Must precede SetWindowPos, as the outline is measured from the window's current place.
        // The window lands where the last mouse move put the outline; the point of the button's
        // release is not read.
        drawMoveOutline(window);
        RECT r;
        GetWindowRect(window, &r);
        SetWindowPos(window, 0, r.left + t.movePoint.x - t.moveStart.x, r.top + t.movePoint.y - t.moveStart.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return true;
    default:
      return false;
  }
}

HWND createPopup(LPCSTR className, HINSTANCE instance, HWND owner, int x, int y, int width, int height) {
  return CreateWindow(className, "", WS_POPUP | WS_BORDER, x, y, width, height, owner, 0, instance, nullptr);
}

}  // namespace

namespace plt::designer {

// A button's number is its place in kTools: 0 gives 50 and 7 gives 550.
int toolCommand(int button) { return button >= 0 && button < 18 ? kTools[button] : -1; }

// Left and right step through the buttons in order and wrap at the ends. Up and down stay in a
// column until its end, then go on in the neighbouring one.
int keyedButton(int s, int n, int columns, UINT key) {
  if (n <= 0 || columns <= 0) return -1;
  int step;
  switch (key) {
    case VK_HOME: step = -s; break;
    case VK_END: step = n - 1 - s; break;
    case VK_LEFT: step = -1; break;
    case VK_RIGHT: step = 1; break;
    case VK_UP: step = -columns; break;
    case VK_DOWN: step = columns; break;
    default: return -1;
  }
  if (step == 0) return -1;
  int t = s + step;
  if (key == VK_UP || key == VK_DOWN) {
    int cells = columns * rowsOf(n, columns);
    // Up from the top goes to the foot of the previous column. With 18 buttons in 2 columns,
    // button 1 gives t = -1 and then 17 - 1 = 16, while button 0 gives 17.
    if (t < 0) t = cells - 1 - ((-t) % columns);
    else if (t >= cells) t = (t + 1) % columns;
    // The place may lie in the unfilled end of the last row. With 17 buttons in 2 columns, up from
    // 0 lands on 17 and steps on to 15; down from 15 reaches 17, then 19, and wraps to 22 % 2 = 0.
    if (t >= n) {
      t += step;
      if (t >= n || t < 0) t = (t + 1 + columns) % columns;
    }
  } else {
    if (t < 0) t += n;
    else if (t >= n) t -= n;
  }
  return t >= 0 && t < n ? t : -1;
}

// Adding 11 rounds up: 24 buttons still take 35 / 12 = 2 columns, 25 take 36 / 12 = 3.
int paletteColumns(int n) { return n <= 18 ? 2 : (n + 11) / 12; }

}  // namespace plt::designer

HWND SHOWTOOLBOX(HWND frame) {
  HWND toolbox = CREATETOOLBOX(0, 62, frame, nullptr);
  // Shown without activation, so the focus stays where it was.
  if (toolbox != 0) ShowWindow(toolbox, SW_SHOWNOACTIVATE);
  return toolbox;
}

HWND CREATETOOLBOX(int x, int y, HWND frame, LPCSTR) {
  ToolboxState& t = state().toolboxState;
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(frame, GWW_HINSTANCE));
  if (!t.classRegistered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = KX_WNDPROC;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "PLT_TOOLS";
    if (!RegisterClass(&wc)) return 0;
    t.classRegistered = true;
  }
  // The bitmaps belong to the shared state, so those of an earlier creation are deleted before
  // loading again.
  for (HBITMAP b : t.bitmaps) DeleteObject(b);
  t.bitmaps.clear();
  for (int k = 0; k < 18; ++k) {
    HBITMAP bitmap = LoadBitmap(instance, MAKEINTRESOURCE(300 + k));
    // Stopping at the first missing bitmap, rather than skipping it, keeps each bitmap's index
    // equal to its button's place in kTools.
    if (bitmap == 0) break;
    t.bitmaps.push_back(bitmap);
  }
  t.selected = -1;
  int rows = rowsOf(static_cast<int>(t.bitmaps.size()), 2);
  POINT at{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  ClientToScreen(frame, &at);
  // 53 is two cells of 26 and the line between them. All eighteen bitmaps give 9 rows, so 243
  // pixels below the title.
  return createPopup("PLT_TOOLS", instance, frame, at.x, at.y, 2 * GetSystemMetrics(SM_CXBORDER) + 53,
                     2 * GetSystemMetrics(SM_CYBORDER) + rows * kCell + titleHeight());
}

PLT_API LRESULT KX_WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  ToolboxState& t = state().toolboxState;
  LRESULT result = 0;
  switch (message) {
    case WM_DESTROY:
      for (HBITMAP b : t.bitmaps) DeleteObject(b);
      t.bitmaps.clear();
      if (state().toolbox == window) state().toolbox = 0;
      return 0;
    case WM_PAINT:
      paintGrid(window, toolboxGrid(), t.selected, t.bitmaps, true);
      return 0;
    case WM_COMMAND: {
      int k = -1;
      for (int i = 0; i < static_cast<int>(t.bitmaps.size()); ++i)
        if (kTools[i] == static_cast<int16_t>(wParam)) k = i;
      // Shows the owner's choice without posting it back. A command that matches no button leaves
      // the selection alone.
      if (k >= 0) selectButton(window, true, k, false);
      return 0;
    }
    default:
      if (commonMessage(window, true, message, wParam, lParam, result)) return result;
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// Takes over the entries block even on failure: each return of 0 first frees it together with its
// bitmaps.
HWND CREATETOOLPALETTE(HWND owner, DWORD style, int x, int y, int buttonWidth, int buttonHeight, int gap, int columns,
                       int count, HGLOBAL entries, BOOL show) {
  ToolboxState& t = state().toolboxState;
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(owner, GWW_HINSTANCE));
  if (!t.paletteClassRegistered) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PLTTOOLBARWNDPROC;
    wc.cbWndExtra = 2;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "PLTToolBar";
    if (!RegisterClass(&wc)) {
      freeEntries(entries, count);
      return 0;
    }
    t.paletteClassRegistered = true;
  }
  // Sixteen bytes hold the eight words of PaletteField.
  HGLOBAL control = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  if (control == 0) {
    freeEntries(entries, count);
    return 0;
  }
  int rows = rowsOf(count, columns);
  POINT at{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  // A popup is placed in screen coordinates, a child window in those of its parent, so only the
  // popup's point is converted.
  if (style & WS_POPUP) ClientToScreen(owner, &at);
  HWND palette = CreateWindow("PLTToolBar", "", style, at.x, at.y,
                              columns * (buttonWidth + gap) - gap + 2 * GetSystemMetrics(SM_CXBORDER),
                              rows * (buttonHeight + gap) + 2 * GetSystemMetrics(SM_CYBORDER) + titleHeight(), owner, 0,
                              instance, nullptr);
  if (palette == 0) {
    GlobalFree(control);
    freeEntries(entries, count);
    return 0;
  }
  // Must come before the field writes, as SETPALETTEFIELD finds the block through this word.
  SetWindowWord(palette, 0, static_cast<WORD>(control));
  // The order must follow PaletteField, because the loop stores value f as field f + 1.
  const int fields[8] = {static_cast<int>(entries), columns, rows, count, -1, buttonWidth, buttonHeight, gap};
  for (int f = 0; f < 8; ++f) SETPALETTEFIELD(palette, f + 1, fields[f]);
  if (show) ShowWindow(palette, SW_SHOWNOACTIVATE);
  return palette;
}

namespace {

// Appends n entries and lays the palette out anew. A request refused before the copy leaves the
// block as it was; after that the block is used up, whether or not the palette can grow.
LRESULT ADDPALETTEBUTTONS(HWND palette, int n, HGLOBAL block) {
  if (n <= 0 || n > kMaxPaletteAdd || block == 0) return 0;
  std::vector<uint8_t> added;
  {
    platform::LockedBlock<uint8_t> source(block);
    if (!source || GlobalSize(block) < static_cast<DWORD>(n) * 4) return 0;
    added.assign(source.get(), source.get() + n * 4);
  }
  int count = GETPALETTEFIELD(palette, kCount);
  HGLOBAL entries = static_cast<HGLOBAL>(GETPALETTEFIELD(palette, kEntries));
  HGLOBAL grown = entries != 0 ? GlobalReAlloc(entries, (count + n) * 4, GMEM_MOVEABLE)
                               : GlobalAlloc(GMEM_MOVEABLE, (count + n) * 4);
  platform::LockedBlock<uint8_t> target(grown);
  if (!target) {
    // The palette keeps what it had; the new buttons' bitmaps go with their block.
    freeEntries(block, n);
    return 0;
  }
  std::copy(added.begin(), added.end(), target.get() + count * 4);
  target.unlock();
  // Frees just the block; its bitmaps now belong to the palette's entries.
  GlobalFree(block);
  count += n;
  // The column count given at creation is replaced here by the one that suits the new total.
  int columns = paletteColumns(count), rows = rowsOf(count, columns);
  const int values[4] = {static_cast<int>(grown), columns, rows, count};
  // Writes fields 1 to 4 and so leaves the selection, button size and gap as they were.
  for (int f = 0; f < 4; ++f) SETPALETTEFIELD(palette, f + 1, values[f]);
  Grid grid = paletteGrid(palette);
  SetWindowPos(palette, 0, 0, 0, columns * (grid.width + grid.gap) - grid.gap + 2 * GetSystemMetrics(SM_CXBORDER),
               rows * (grid.height + grid.gap) + 2 * GetSystemMetrics(SM_CYBORDER) + titleHeight(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(palette, nullptr, TRUE);
  return 1;
}

}  // namespace

PLT_API LRESULT PLTTOOLBARWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  LRESULT result = 0;
  switch (message) {
    case WM_DESTROY: {
      // The entries go first, since their handle and count are read from the control block freed
      // next.
      freeEntries(static_cast<HGLOBAL>(GETPALETTEFIELD(window, kEntries)), GETPALETTEFIELD(window, kCount));
      if (HGLOBAL control = static_cast<HGLOBAL>(GetWindowWord(window, 0))) GlobalFree(control);
      SetWindowWord(window, 0, 0);
      if (state().palette == window) state().palette = 0;
      return 0;
    }
    case WM_PAINT: {
      std::vector<HBITMAP> bitmaps;
      for (const PaletteEntry& e : paletteEntries(window)) bitmaps.push_back(e.bitmap);
      paintGrid(window, paletteGrid(window), GETPALETTEFIELD(window, kSelected), bitmaps, false);
      return 0;
    }
    case WM_COMMAND: {
      int k = -1;
      std::vector<PaletteEntry> entries = paletteEntries(window);
      for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        if (entries[i].classIndex == static_cast<int16_t>(wParam)) k = i;
      // Unlike in the toolbox, a class index without a button arrives here as -1 and clears the
      // selection.
      selectButton(window, false, k, false);
      return 0;
    }
    case kAddPaletteButtons:
      return ADDPALETTEBUTTONS(window, static_cast<int>(wParam), static_cast<HGLOBAL>(LOWORD(lParam)));
    default:
      if (commonMessage(window, false, message, wParam, lParam, result)) return result;
      return DefWindowProc(window, message, wParam, lParam);
  }
}
