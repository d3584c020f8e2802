// "PltColor": a grid of colour swatches picked with the mouse or the keyboard. The grid's rows and
// columns come from the window text ("rows columns").
#include "plcustom_internal.h"
#include "palette_layout.h"

namespace {

using namespace plcustom;

// Window words.
constexpr int kWordColours = 0;
constexpr int kWordCells = 2;
// This word is the index of the selected cell, counted from 0 row by row.
constexpr int kWordSelected = 4;
// Holds 1 from the button press until the release; it allows dragging and keeps the caret away
// meanwhile.
constexpr int kWordCaptured = 6;
// Holds 1 while a caret made by this window exists, so that hideCaret destroys no other window's
// caret.
constexpr int kWordCaret = 8;

constexpr WORD kSelectionCode = 1;
constexpr int kGridTextLength = 50;

// The palette's blocks, locked for one use.
class LockedPalette {
 public:
  // Both blocks stay locked as long as the object lives. The colour block starts with the columns
  // word and the rows word, followed by 4 bytes per colour; the cell block has 8 bytes per
  // rectangle. The counts exist only in the colour block, so check valid() or coloursValid()
  // before reading anything.
  explicit LockedPalette(HWND window)
      : colours_(GetWindowWord(window, kWordColours)), cells_(GetWindowWord(window, kWordCells)) {}
  bool valid() const { return colours_ && cells_; }
  bool coloursValid() const { return bool(colours_); }
  int columns() const { return ctl::getWord(colours_.get(), 0); }
  int rows() const { return ctl::getWord(colours_.get(), 2); }
  int count() const { return rows() * columns(); }
  COLORREF colour(int i) const { return ctl::getDword(colours_.get(), 4 + 4 * i); }
  void setColour(int i, COLORREF c) { ctl::putDword(colours_.get(), 4 + 4 * i, c); }
  RECT cell(int i) const { return palette::cellRect(cells_.get(), i); }
  BYTE* cells() const { return cells_.get(); }

 private:
  platform::LockedBlock<BYTE> colours_, cells_;
};

int selected(HWND window) { return GetWindowWord(window, kWordSelected); }

// The stored rectangles depend on both the client size and the grid, so this must run after either
// changes: at creation, on WM_SIZE and after a new palette.
void layOut(HWND window) {
  LockedPalette p(window);
  if (!p.valid()) return;
  RECT client;
  GetClientRect(window, &client);
  palette::layOut(p.cells(), p.rows(), p.columns(), client.right, client.bottom);
}

// The selection mark: inverted where it lies, so a second drawing removes it.
void drawMark(HWND window, HDC dc) {
  LockedPalette p(window);
  if (!p.valid() || selected(window) >= p.count()) return;
  const RECT r = p.cell(selected(window));
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // With this mode a black pen inverts the pixels below it, and the null brush leaves the inside
  // of the cell alone. Drawing the same rectangle twice therefore restores the picture.
  const int oldRop = SetROP2(dc, R2_NOTXORPEN);
  Rectangle(dc, r.left + 3, r.top + 3, r.right - 1, r.bottom - 1);
  SetROP2(dc, oldRop);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void markNow(HWND window) {
  HDC dc = GetDC(window);
  drawMark(window, dc);
  ReleaseDC(window, dc);
}

void hideCaret(HWND window) {
  // The caret is shared between windows, so it is destroyed only when the window word says that
  // this window created it.
  if (GetWindowWord(window, kWordCaret) == 0) return;
  DestroyCaret();
  SetWindowWord(window, kWordCaret, 0);
}

void showCaret(HWND window) {
  // Removing an existing caret first makes repeated calls harmless, for example one WM_KEYUP after
  // another.
  hideCaret(window);
  if (GetFocus() != window || GetWindowWord(window, kWordCaptured) != 0) return;
  LockedPalette p(window);
  if (!p.valid() || selected(window) >= p.count()) return;
  const RECT r = p.cell(selected(window));
  // The caret is a line one pixel high at the bottom of the cell, two pixels in from each side: a
  // cell 20 wide gets a caret 16 wide.
  CreateCaret(window, 0, r.right - r.left - 4, 1);
  SetCaretPos(r.left + 2, r.bottom - 1);
  ShowCaret(window);
  SetWindowWord(window, kWordCaret, 1);
}

// Moves the mark to the cell and notifies (also when the cell stays the same).
void selectAndNotify(HWND window, int index) {
  // The order matters: the first call removes the mark at the old index, so the word may change
  // only after it, and the second call draws the mark at the new index.
  markNow(window);
  SetWindowWord(window, kWordSelected, static_cast<WORD>(index));
  markNow(window);
  notifyParent(window, kSelectionCode);
}

int cellAt(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  LockedPalette p(window);
  if (!p.valid()) return 0;
  // During capture the mouse can be left of or above the client area. The signed casts keep such
  // coordinates negative, so that hitTest clamps them to the nearest edge instead of the far one.
  return palette::hitTest(p.cells(), p.count(), client.right, client.bottom, static_cast<int16_t>(LOWORD(lParam)),
                          static_cast<int16_t>(HIWORD(lParam)));
}

void paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  {
    LockedPalette p(window);
    if (p.valid()) {
      HPEN frame = CreatePen(PS_INSIDEFRAME, 1, RGB(128, 128, 128));
      HGDIOBJ oldPen = SelectObject(dc, frame);
      HBRUSH grey = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
      for (int i = 0; i < p.count(); ++i) {
        const RECT r = p.cell(i);
        // The top and left pixel lines are light grey, and the framed swatch starts one pixel
        // further in. A cell from 0 to 20 has its grey lines at 0 and the swatch on pixels 1 to
        // 19.
        RECT top{r.left, r.top, r.right, static_cast<int16_t>(r.top + 1)};
        RECT left{r.left, r.top, static_cast<int16_t>(r.left + 1), r.bottom};
        FillRect(dc, &top, grey);
        FillRect(dc, &left, grey);
        HBRUSH fill = CreateSolidBrush(p.colour(i));
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        Rectangle(dc, r.left + 1, r.top + 1, r.right, r.bottom);
        // The fill brush must leave the DC before it is deleted; the grey one is a stock object
        // and is not deleted.
        SelectObject(dc, oldBrush);
        DeleteObject(fill);
      }
      SelectObject(dc, oldPen);
      DeleteObject(frame);
    }
  }
  // The cells have just been painted over the old mark, so one inverting draw makes it visible.
  // Cells and mark are clipped to the same update region, which keeps a partly repainted mark
  // whole.
  drawMark(window, dc);
  EndPaint(window, &ps);
}

LRESULT create(HWND window) {
  char text[kGridTextLength + 1] = {};
  GetWindowText(window, text, sizeof text);
  const palette::Grid grid = palette::parseGrid(text);
  const int n = grid.rows * grid.columns;
  // The colour block has 4 bytes of counts and 4 per cell, the other block 8 per cell: a 2 x 8
  // grid needs 68 and 128 bytes.
  HGLOBAL colours = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4 + 4 * static_cast<DWORD>(n));
  HGLOBAL cells = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8 * static_cast<DWORD>(n));
  {
    platform::LockedBlock<BYTE> c(colours);
    if (!c || cells == 0) {
      // The block is unlocked before it is freed, because GlobalFree does not free a locked block.
      // The answer -1 to WM_CREATE makes the window creation fail.
      c.unlock();
      if (colours != 0) GlobalFree(colours);
      if (cells != 0) GlobalFree(cells);
      return -1;
    }
    ctl::putWord(c.get(), 0, static_cast<WORD>(grid.columns));
    ctl::putWord(c.get(), 2, static_cast<WORD>(grid.rows));
    for (int j = 0; j < n; ++j) ctl::putDword(c.get(), 4 + 4 * j, palette::defaultColour(j, n));
  }
  // From here the window owns both blocks, and WM_DESTROY frees them. layOut() finds them through
  // these words, so it has to come after them.
  SetWindowWord(window, kWordColours, colours);
  SetWindowWord(window, kWordCells, cells);
  SetWindowWord(window, kWordSelected, 0);
  SetWindowWord(window, kWordCaptured, 0);
  SetWindowWord(window, kWordCaret, 0);
  layOut(window);
  return 0;
}

LRESULT setPalette(HWND window, HGLOBAL block) {
  DWORD n = 0;
  {
    platform::LockedBlock<BYTE> c(block);
    if (!c) return 0;
    // The caller's block: its size is checked before the counts at its start are read.
    const DWORD size = GlobalSize(block);
    // The block must hold the 4 bytes of counts before they are read, and then a colour for each
    // cell: 4 x 4 needs at least 68 bytes. A zero count, too many cells or a short block answers 0
    // and leaves the window as it was.
    n = size >= 4 ? static_cast<DWORD>(ctl::getWord(c.get(), 0)) * ctl::getWord(c.get(), 2) : 0;
    if (n == 0 || n > palette::kMostCells || size < 4 + 4 * n) return 0;
  }
  // The new cell block is allocated before any window word changes, so running out of memory
  // leaves the present palette in use.
  HGLOBAL cells = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8 * n);
  if (cells == 0) return 0;
  HGLOBAL previous = SetWindowWord(window, kWordCells, cells);
  SetWindowWord(window, kWordColours, block);
  // The old index could lie beyond the new grid, so the selection returns to the first cell.
  SetWindowWord(window, kWordSelected, 0);
  layOut(window);
  InvalidateRect(window, nullptr, TRUE);
  return previous;
}

// Answers the previous index, -1 without a colour block or -2 for an index outside the grid.
// Unlike selectAndNotify, it tells the parent only when the cell really changes.
LRESULT setSelection(HWND window, WPARAM index) {
  int count;
  {
    LockedPalette p(window);
    if (!p.coloursValid()) return -1;
    count = p.count();
  }
  // The comparison is unsigned, so a negative index passed as WPARAM counts as too large.
  if (index >= static_cast<WPARAM>(count)) return -2;
  const int previous = selected(window);
  if (static_cast<int>(index) != previous) {
    SetWindowWord(window, kWordSelected, static_cast<WORD>(index));
    InvalidateRect(window, nullptr, TRUE);
    notifyParent(window, kSelectionCode);
  }
  return previous;
}

void keyDown(HWND window, WPARAM key) {
  int count, columns;
  {
    LockedPalette p(window);
    if (!p.valid()) return;
    count = p.count();
    columns = p.columns();
  }
  // The lock has ended by now; the counts were copied out, so no block is held locked by this
  // function while the parent is notified.
  const int next = palette::keyMove(static_cast<int>(key), selected(window), count, columns);
  if (next < 0) return;
  // The caret stays hidden while the key is down, also during auto-repeat, and WM_KEYUP shows it
  // at the new cell.
  hideCaret(window);
  selectAndNotify(window, next);
}

}  // namespace

PLT_API LRESULT PLTCOLORWND(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return create(window);
    case WM_DESTROY: {
      hideCaret(window);
      // SetWindowWord answers the old value, so the handle is taken and its word cleared in one
      // step, and no later message finds a freed block.
      HGLOBAL colours = SetWindowWord(window, kWordColours, 0);
      HGLOBAL cells = SetWindowWord(window, kWordCells, 0);
      if (colours != 0) GlobalFree(colours);
      if (cells != 0) GlobalFree(cells);
      return 0;
    }
    case WM_SIZE:
      layOut(window);
      return 0;
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      // Without this answer a dialog would use the arrow keys to move between its controls.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
      showCaret(window);
      return 0;
    case WM_KILLFOCUS:
      hideCaret(window);
      return 0;
    case WM_KEYDOWN:
      keyDown(window, wParam);
      return 0;
    case WM_KEYUP:
      showCaret(window);
      return 0;
    case WM_LBUTTONDOWN:
      hideCaret(window);
      SetCapture(window);
      // The flag is set before SetFocus, because the WM_SETFOCUS it causes calls showCaret, which
      // must do nothing until the button is released.
      SetWindowWord(window, kWordCaptured, 1);
      SetFocus(window);
      selectAndNotify(window, cellAt(window, lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (GetWindowWord(window, kWordCaptured) != 0 && (wParam & MK_LBUTTON) != 0) {
        const int cell = cellAt(window, lParam);
        // Mouse moves arrive in quick succession, so the parent is notified only when the drag
        // reaches another cell.
        if (cell != selected(window)) selectAndNotify(window, cell);
      }
      return 0;
    case WM_LBUTTONUP:
      // A release whose press did not begin in this window is ignored.
      if (GetWindowWord(window, kWordCaptured) == 0) return 0;
      ReleaseCapture();
      // showCaret refuses to work while this word is set, so it is cleared first.
      SetWindowWord(window, kWordCaptured, 0);
      showCaret(window);
      return 0;
    case PALM_GETPALETTE:
      // The answer is the window's own block, not a copy: PALM_SETCOLOR later writes into the same
      // memory.
      return GetWindowWord(window, kWordColours);
    case PALM_SETPALETTE:
      return setPalette(window, static_cast<HGLOBAL>(wParam));
    case PALM_GETCURSEL:
      return selected(window);
    case PALM_SETCURSEL:
      return setSelection(window, wParam);
    case PALM_GETCOLOR: {
      LockedPalette p(window);
      if (!p.coloursValid() || selected(window) >= p.count()) return 0;
      return static_cast<LRESULT>(p.colour(selected(window)));
    }
    case PALM_SETCOLOR: {
      LockedPalette p(window);
      if (!p.coloursValid()) return -1;
      if (wParam >= static_cast<WPARAM>(p.count())) return -2;
      p.setColour(static_cast<int>(wParam), static_cast<COLORREF>(lParam));
      InvalidateRect(window, nullptr, TRUE);
      return static_cast<LRESULT>(wParam);
    }
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
