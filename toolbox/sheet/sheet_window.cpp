// The window class KXSpreadSheet: registration, creation and tear-down, layout, and the window
// procedure's message map.
#include "sheet_window.h"

#include <algorithm>

#include "attributes.h"
#include "cell_types.h"
#include "gdi.h"
#include "kernel.h"
#include "pools.h"
#include "pltdll/sheet_exports.h"
#include "pltdll/sheet_window_exports.h"
#include "user/controls.h"

namespace sheet {

namespace {

// Registers the sheet's window class and its editor classes, and runs a sheet window from creation
// to destruction. SHEETREGISTERCLASSES has to come first, since it sets the instance and the base
// procedures used later. WM_CREATE builds a SheetWindow and hands it to a new Sheet as its view;
// later messages find the sheet by window handle and are passed on to the paint, key, mouse,
// scroll, focus or edit code. The SheetWindow methods answer the engine from a real device
// context. sheetCount is shared by the windows, and its return to zero releases the pools.
constexpr UINT kFocusLossWork = 1570, kFocusGainWork = 1571, kClickWork = 1572, kDoubleClickWork = 1573;
int sheetCount = 0;
HINSTANCE classInstance = 0;

// The in-cell editor classes over the library's controls: the sheet's own names for them, so
// the editing code can tell its editors apart. Each forwards to the control it stands for.
struct EditorClass {
  const char* name;
  const char* base;
  EditorClassKind kind = EditorClassKind::kOther;
  // Null until registerEditorClass takes it from the base class; editorProc forwards through it.
  WNDPROC baseProc = nullptr;
};
// The order matters: a row's index picks its editorProc instance, and SHEETREGISTERCLASSES treats
// the first six rows as required.
EditorClass editorClasses[] = {
    {"SSEdit", "KXEdit", EditorClassKind::kEdit}, {"SSEditHScroll", "KXEdit", EditorClassKind::kEditHScroll},
    {"SSPic", "KXPic"},         {"SSDate", "KXDate", EditorClassKind::kDate},
    {"SSFloat", "KXFloat"},     {"SSInteger", "KXInteger"},
    {"SSTime", "KXTime"},       {"SSSuperBtn", "BUTTON"},
    {"SSCheckBox", "BUTTON"},
};

// A window procedure is not told which table row it serves, so each row gets its own instance with
// the index fixed at compile time: editorProc<3> serves SSDate over KXDate.
template <int Index>
LRESULT editorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const EditorClass& entry = editorClasses[Index];
  return EDITORKEYPROC(entry.baseProc, hwnd, message, wParam, lParam, entry.kind);
}

// Turns a run-time index into a template instance by expanding all of them into an array. The
// index is not checked, so it must lie below the length of the sequence.
template <int... I>
constexpr WNDPROC editorProcAt(int index, std::integer_sequence<int, I...>) {
  WNDPROC procs[] = {editorProc<I>...};
  return procs[index];
}

// Clones the base control's class under the sheet's name, looking among the system classes first
// and then in the instance. Copying the whole WNDCLASS keeps the extra window bytes that the base
// procedure relies on. Returns false if the base class is not found or the registration fails.
bool registerEditorClass(HINSTANCE instance, int index) {
  EditorClass& entry = editorClasses[index];
  WNDCLASS wc{};
  if (!GetClassInfo(0, entry.base, &wc) && !GetClassInfo(instance, entry.base, &wc)) return false;
  // Must be saved before the next line replaces it, or the editor would have no control to forward
  // to.
  entry.baseProc = wc.lpfnWndProc;
  wc.lpfnWndProc = editorProcAt(index, std::make_integer_sequence<int, std::size(editorClasses)>{});
  wc.hInstance = instance;
  wc.style |= CS_GLOBALCLASS;
  wc.lpszClassName = entry.name;
  return RegisterClass(&wc) != 0;
}

// Alternates a row pattern with its complement: 0xAA gives AA, 55, AA and so on, and 0x55 gives
// the inverse board. Rows are WORDs because CreateBitmap expects word-aligned scan lines, and the
// BYTE cast drops the high bits that ~ sets after promotion to int.
HBITMAP checkerBitmap(BYTE first) {
  WORD rows[8];
  for (int i = 0; i < 8; ++i) rows[i] = static_cast<WORD>((i % 2 == 0) ? first : static_cast<BYTE>(~first));
  return CreateBitmap(8, 8, 1, 1, rows);
}

void createWindowObjects(SheetWindow& w) {
  HINSTANCE instance = classInstance;
  // Both bars start with no size; SHEETLAYOUT places them.
  w.hScrollWnd = CreateWindow("ScrollBar", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_HORZ, 0, 0, 0, 0,
                              w.hwnd, 0, instance, nullptr);
  w.vScrollWnd = CreateWindow("ScrollBar", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_VERT, 0, 0, 0, 0,
                              w.hwnd, 0, instance, nullptr);
  w.vScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  w.hScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  w.patternBitmap1 = checkerBitmap(0xAA);
  w.patternBitmap2 = checkerBitmap(0x55);
  w.patternBrush1 = CreatePatternBrush(w.patternBitmap1);
  w.patternBrush2 = CreatePatternBrush(w.patternBitmap2);
  // Rounds the scroll bar width up to an even number: 17 becomes 18, 16 stays 16.
  w.comboButtonWidth = 2 * ((GetSystemMetrics(SM_CXVSCROLL) + 1) / 2);
  // The layer shows only its standard shapes: a cross over cells, the two sizing arrows on borders.
  w.cellCursor = LoadCursor(0, IDC_CROSS);
  w.rowResizeCursor = LoadCursor(0, IDC_SIZENS);
  w.colResizeCursor = LoadCursor(0, IDC_SIZEWE);
}

// SHEETTEARDOWN's window part: the objects and children the window owns.
void releaseWindowObjects(SheetWindow& w) {
  // The class cursor may be one of this window's.
  SetCursor(LoadCursor(0, IDC_ARROW));
  SetClassWord(w.hwnd, GCW_HCURSOR, 0);
  // The brushes go before the bitmaps they were made from.
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(w.patternBrush1), static_cast<HGDIOBJ>(w.patternBrush2),
                         static_cast<HGDIOBJ>(w.patternBitmap1), static_cast<HGDIOBJ>(w.patternBitmap2)})
    if (object != 0) DeleteObject(object);
  w.patternBrush1 = w.patternBrush2 = 0;
  w.patternBitmap1 = w.patternBitmap2 = 0;
  for (EditorEntry& entry : w.editors)
    if (entry.editor != 0 && IsWindow(entry.editor)) DestroyWindow(entry.editor);
  w.editors.clear();
  for (HWND bar : {w.vScrollWnd, w.hScrollWnd})
    if (bar != 0 && IsWindow(bar)) DestroyWindow(bar);
  w.vScrollWnd = w.hScrollWnd = 0;
}

LRESULT onCreate(HWND hwnd, const CREATESTRUCT* create) {
  ++sheetCount;
  auto view = std::make_unique<SheetWindow>(hwnd);
  // The raw pointer is kept because createSheet takes over ownership of the view.
  SheetWindow* w = view.get();
  createWindowObjects(*w);
  Sheet* s = createSheet(hwnd, static_cast<DWORD>(create->style) & 0xFFFF, std::move(view));
  // Until this link is set, the SheetWindow methods that need the sheet see a null pointer and do
  // nothing or answer zero.
  w->sheet = s;
  s->owner = GetParent(hwnd);
  SHEETUPDATEVSCROLL(*s);
  SHEETUPDATEHSCROLL(*s);
  return 0;
}

// The order is fixed: the open edit is stored while the sheet and its editor windows still exist,
// then the window's objects go, then the sheet with its view. After destroySheet neither may be
// touched, so the caller goes on with the handle alone.
void onDestroy(HWND hwnd) {
  --sheetCount;
  Sheet* s = sheetOf(hwnd);
  if (s != nullptr) {
    s->display().leaveEdit(true);
    if (SheetWindow* w = windowOf(*s)) releaseWindowObjects(*w);
    destroySheet(hwnd);
  }
  if (sheetCount == 0) releasePoolsWhenUnused(0);
}

void onSize(Sheet& s, int width, int height) {
  SheetWindow& w = *windowOf(s);
  SHEETLAYOUT(s);
  // clientW and clientH hold the size recorded by the last completed WM_SIZE and are updated at
  // the end. Growing from 300 to 340 wide invalidates the strip from x 300 to 340; shrinking
  // invalidates no strip.
  if (width > w.clientW) {
    RECT strip{static_cast<int16_t>(w.clientW), 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    InvalidateRect(w.hwnd, &strip, TRUE);
  }
  if (height > w.clientH) {
    RECT strip{0, static_cast<int16_t>(w.clientH), static_cast<int16_t>(width), static_cast<int16_t>(height)};
    InvalidateRect(w.hwnd, &strip, TRUE);
  }
  // With both bars shown, the corner between them belongs to neither, so its new and its former
  // place are both repainted.
  if (w.vScrollShown && w.hScrollShown) {
    RECT now{static_cast<int16_t>(width - w.vScrollWidth), static_cast<int16_t>(height - w.hScrollHeight),
             static_cast<int16_t>(width), static_cast<int16_t>(height)};
    RECT before{static_cast<int16_t>(w.clientW - w.vScrollWidth), static_cast<int16_t>(w.clientH - w.hScrollHeight),
                static_cast<int16_t>(w.clientW), static_cast<int16_t>(w.clientH)};
    InvalidateRect(w.hwnd, &now, TRUE);
    InvalidateRect(w.hwnd, &before, TRUE);
  }
  w.clientW = width;
  w.clientH = height;
}

// The window is resized to show autoSizeVisibleCols columns and autoSizeVisibleRows rows.
void autoSizeWindow(Sheet& s, const RECT& area) {
  SheetWindow& w = *windowOf(s);
  HWND parent = GetParent(w.hwnd);
  RECT window, parentClient{};
  GetWindowRect(w.hwnd, &window);
  if (parent != 0) {
    GetClientRect(parent, &parentClient);
    // GetWindowRect answers in screen coordinates, so the parent's client corner is converted to
    // match before the two are subtracted.
    POINT corner{parentClient.right, parentClient.bottom};
    ClientToScreen(parent, &corner);
    parentClient.right = corner.x;
    parentClient.bottom = corner.y;
  }
  // Finds the pixels needed to show the wanted columns or rows, capped at the room available. A
  // wanted count of 0 stands for 50 and a negative max for no limit. With one header and max 10, a
  // wanted 0 gives last = min(50, 10) = 10, so the position of index 11 is the size needed.
  auto fit = [&](int wanted, int limit, int headers, int max, bool cols) {
    int last = std::min(wanted != 0 ? wanted : 50, (max < 0 ? kNoLimit : max + headers) - 1);
    int needed = cols ? SHEETCOLPOS(s, headers, last + 1) : SHEETROWPOS(s, headers, last + 1);
    return std::min(needed, limit);
  };
  // The present area plus the gap to the parent's edge: area 300, window right edge 500 and parent
  // right edge 800 allow 600. Without a parent the window cannot grow.
  int availableW = area.right + (parent != 0 ? parentClient.right - window.right : 0);
  int availableH = area.bottom + (parent != 0 ? parentClient.bottom - window.bottom : 0);
  int width = fit(s.autoSizeVisibleCols, availableW, s.headerCols, s.maxCols, true);
  int height = fit(s.autoSizeVisibleRows, availableH, s.headerRows, s.maxRows, false);
  // This also ends the recursion: MoveWindow brings a WM_SIZE, whose layout calls this function
  // again until the size fits.
  if (width == area.right && height == area.bottom) return;
  POINT origin{window.left, window.top};
  if (parent != 0) ScreenToClient(parent, &origin);
  // Only the difference is added, so borders and scroll bars keep their share: a 320 wide window
  // with a 300 wide area that needs 360 becomes 380 wide.
  MoveWindow(w.hwnd, origin.x, origin.y, window.right - window.left + width - area.right,
             window.bottom - window.top + height - area.bottom, TRUE);
}

// The highlight is taken off while the block's coordinates are still set; SSDESELECTBLOCK comes
// after. Without any block nothing is redrawn.
void removeBlock(Sheet& s) {
  if (s.blockCol1 == -1 && s.blockRow1 == -1 && s.multiBlocks.empty()) return;
  showSelection(s, false);
  SSDESELECTBLOCK(s.window);
}

// A typed character starts editing the active cell with it.
LRESULT onChar(Sheet& s, WPARAM wParam, LPARAM lParam) {
  bool shiftOrCtrl = (GetKeyState(VK_SHIFT) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000);
  // In this mode a space toggles the row's mark and other characters are swallowed, so typing
  // never opens an editor.
  if (s.operationMode == 4) {
    if (wParam == ' ') toggleRowMark(s);
    return 0;
  }
  if ((wParam == ' ' && shiftOrCtrl) || wParam == '\t' || wParam == '\r') return 0;
  if (!IsWindowEnabled(s.window) || !IsWindowVisible(s.window)) return 0;
  // With permanent edit mode on, a character opens the editor only in operation mode 2 while no
  // row is being edited.
  if (s.editModePermanent && !(s.operationMode == 2 && !s.rowEditActive)) return 0;
  removeBlock(s);
  windowOf(s)->extendSelection = false;
  SHEETENTEREDIT(s, WM_CHAR, wParam, lParam);
  return 0;
}

// WM_CTLCOLOR: a scroll bar gets the scroll bar colour; an editor the colours of the cell it
// edits (the last cell whose type was resolved), a raised static text the header face colour.
LRESULT childColours(Sheet& s, HDC dc, WORD kind) {
  int back, fore = 0;
  if (kind == CTLCOLOR_SCROLLBAR) {
    // setPoolColours takes colour pool indexes, so the system colour is added to the pool first.
    back = COLORPOOLADD(GetSysColor(COLOR_SCROLLBAR));
  } else {
    const CellTypeRecord& type = CELLTYPEOF(s, s.lastTypeCol, s.lastTypeRow);
    SHEETCOLORSOF(s, s.lastTypeCol, s.lastTypeRow, &back, &fore);
    if (typeCode(type) == kTypeStaticText && (typeStyle(type) & 0x80)) back = s.shadowColorIndex;
  }
  return static_cast<LRESULT>(setPoolColours(dc, back, fore));
}

LRESULT CALLBACK sheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
    // The sheet has its own scroll bar children, so the standard ones are stripped from the style
    // before the frame is made.
    create->style &= ~(WS_HSCROLL | WS_VSCROLL);
    SetWindowLong(hwnd, GWL_STYLE, create->style);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  if (message == WM_CREATE) return onCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
  Sheet* s = sheetOf(hwnd);
  // Messages that arrive before WM_CREATE has made the sheet, or after WM_DESTROY has freed it,
  // get default handling; so does a sheet whose view is not a window. Below this line both s and w
  // are valid.
  if (s == nullptr || windowOf(*s) == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  SheetWindow& w = *windowOf(*s);
  switch (message) {
    case WM_DESTROY:
      onDestroy(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE:
      onSize(*s, LOWORD(lParam), HIWORD(lParam));
      return DefWindowProc(hwnd, message, wParam, lParam);
    // Reports the background as erased, so it is not filled before the sheet paints itself, which
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return paintSheet(*s, static_cast<HDC>(wParam));
    case WM_GETDLGCODE:
      // Tab is claimed from a dialog only if it moves between cells here, and the remaining keys
      // only if Enter has an action.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->moveAfterEdit ? DLGC_WANTTAB : 0) |
             (s->editEnterAction != 0 ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN: return sheetKeyDown(*s, wParam);
    case WM_KEYUP:
      if (wParam == VK_SHIFT) w.extendSelection = false;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL:
      scrollBarAction(*s, message == WM_VSCROLL, static_cast<int>(wParam), static_cast<int16_t>(LOWORD(lParam)));
      return 0;
    case WM_SETFOCUS:
    case WM_USER + 4:
      focusArrives(*s);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KILLFOCUS:
    case WM_USER + 3:
      focusLeaves(*s, wParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case kFocusLossWork:
      focusLossWork(*s, wParam);
      return 0;
    case kFocusGainWork:
      focusGainWork(*s);
      return 0;
    case WM_NCHITTEST:
      // Called for its effect on the sheet; the hit code still comes from DefWindowProc. The casts
      // keep the sign, since screen coordinates can be negative left of or above the primary
      // monitor.
      pointerZoneAt(*s, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP: case WM_MOUSEMOVE: case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: case kClickWork: case kDoubleClickWork:
      return sheetMouse(*s, message, wParam, lParam);
    case WM_CHAR: return onChar(*s, wParam, lParam);
    case WM_USER:
      removeBlock(*s);
      // A nonzero wParam opens the editor; zero closes it, and the active cell is redrawn only if
      // leaveEdit succeeds.
      if (wParam != 0) SHEETENTEREDIT(*s, 0, 0, 0);
      else if (leaveEdit(*s, 0)) SHEETDRAWACTIVECELL(*s, true);
      return 0;
    case WM_USER + 1:
    case WM_USER + 2:
      removeBlock(*s);
      message == WM_USER + 1 ? SHEETNEXTCELL(*s) : SHEETPREVCELL(*s);
      return 0;
    case WM_USER + 6: {
      bool move = !rowModes(*s) && s->operationMode != 1;
      if (!s->moveAfterEdit || !move) return 0;
      removeBlock(*s);
      (GetKeyState(VK_SHIFT) & 0x8000) ? SHEETPREVCELL(*s) : SHEETNEXTCELL(*s);
      // Moving the cell can end with the window destroyed, so from here only the handle is used,
      // not s or w.
      if (!SHEETDESTROYED(hwnd)) UpdateWindow(hwnd);
      return 0;
    }
    case WM_COMMAND:
      // In the 16-bit packing the low word of lParam is the child window and the high word its
      // notification code, with 0 for a click. EN_CHANGE counts only during an edit and reports
      // the cell without headers, from 1: activeCol 3 with two header columns is sent as 2.
      if (HIWORD(lParam) == 0) editorClicked(*s, static_cast<HWND>(LOWORD(lParam)));
      else if (HIWORD(lParam) == EN_CHANGE && s->editing)
        SHEETNOTIFY(*s, 1288, controlIdOf(hwnd),
                    MAKELPARAM(s->activeCol - s->headerCols + 1, s->activeRow - s->headerRows + 1));
      else if (HIWORD(lParam) == 0x1000) sheetNotifyCommand(*s, 0x35);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CTLCOLOR: return childColours(*s, static_cast<HDC>(wParam), HIWORD(lParam));
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WORD controlIdOf(HWND hwnd) { return static_cast<WORD>(GetWindowWord(hwnd, GWW_ID)); }

// Null when the sheet runs on another view such as NullView. The layout functions use the result
// unchecked, so they may be called only for a sheet with a window.
SheetWindow* windowOf(Sheet& sheet) { return dynamic_cast<SheetWindow*>(sheet.view.get()); }

bool SHEETDESTROYED(HWND hwnd) { return !IsWindow(hwnd); }

RECT SHEETCLIENTRECT(Sheet& sheet) {
  SheetWindow& w = *windowOf(sheet);
  RECT r{};
  GetClientRect(w.hwnd, &r);
  // One pixel less than the bar's width, because SHEETLAYOUT pushes the bar one pixel over the
  // edge: 640 with a 17 pixel bar leaves 624.
  if (w.vScrollShown) r.right = static_cast<int16_t>(r.right - (w.vScrollWidth - 1));
  if (w.hScrollShown) r.bottom = static_cast<int16_t>(r.bottom - (w.hScrollHeight - 1));
  return r;
}

void SHEETLAYOUT(Sheet& sheet) {
  SheetWindow& w = *windowOf(sheet);
  SHEETUPDATEVSCROLL(sheet);
  SHEETUPDATEHSCROLL(sheet);
  RECT full;
  GetClientRect(w.hwnd, &full);
  int width = full.right, height = full.bottom;
  // The bars' outer borders fall outside the client area: at width 640 a 17 pixel bar starts at
  // 624 and ends at 641, and it runs from -1 to one pixel below the bottom. If the other bar is
  // shown, its visible thickness is taken off the length.
  if (w.vScrollWnd != 0)
    MoveWindow(w.vScrollWnd, width - w.vScrollWidth + 1, -1, w.vScrollWidth,
               height + 2 - (w.hScrollShown ? w.hScrollHeight - 1 : 0), TRUE);
  if (w.hScrollWnd != 0)
    MoveWindow(w.hScrollWnd, -1, height - w.hScrollHeight + 1, width + 2 - (w.vScrollShown ? w.vScrollWidth - 1 : 0),
               w.hScrollHeight, TRUE);
  if (sheet.autoSize) autoSizeWindow(sheet, SHEETCLIENTRECT(sheet));
}

SheetWindow::SheetWindow(HWND window) : hwnd(window) {}

// The window's objects go at WM_DESTROY; a sheet still alive when the program ends leaves them
// to the layer.
SheetWindow::~SheetWindow() = default;

WORD SheetWindow::controlId() { return controlIdOf(hwnd); }
bool SheetWindow::windowVisible() { return IsWindow(hwnd) && IsWindowVisible(hwnd); }
bool SheetWindow::hasFocus() { return GetFocus() == hwnd; }
void SheetWindow::layout() {
  if (sheet != nullptr) SHEETLAYOUT(*sheet);
}
void SheetWindow::updateScrollBars(bool horizontal, bool vertical) {
  if (sheet == nullptr) return;
  if (vertical) SHEETUPDATEVSCROLL(*sheet);
  if (horizontal) SHEETUPDATEHSCROLL(*sheet);
}
// Never answers -1, so the engine does not make the cell active on its own; without a sheet the
// move is refused.
int SheetWindow::gotoCell(int col, int row) { return sheet != nullptr && sheet::gotoCell(*sheet, col, row, true) ? 1 : 0; }

// Measures with the font selected into the window's DC; a font of 0 measures the one the DC
// already holds. The former font is put back before the DC is released.
FontMetrics SheetWindow::fontMetrics(HFONT font) {
  FontMetrics metrics;
  HDC dc = GetDC(hwnd);
  HGDIOBJ previous = font != 0 ? SelectObject(dc, font) : 0;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  if (previous != 0) SelectObject(dc, previous);
  ReleaseDC(hwnd, dc);
  metrics.height = tm.tmHeight;
  metrics.internalLeading = tm.tmInternalLeading;
  metrics.ascent = tm.tmAscent;
  return metrics;
}

namespace {
int deviceCaps(HWND hwnd, int index) {
  HDC dc = GetDC(hwnd);
  int value = GetDeviceCaps(dc, index);
  ReleaseDC(hwnd, dc);
  return value;
}
}  // namespace

int SheetWindow::logPixelsX() { return deviceCaps(hwnd, LOGPIXELSX); }
int SheetWindow::logPixelsY() { return deviceCaps(hwnd, LOGPIXELSY); }

int SheetWindow::charWidth() {
  HDC dc = GetDC(hwnd);
  HGDIOBJ previous = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  // The extent packs the width in the low word and the height in the high word.
  DWORD extent = GetTextExtent(dc, "1", 1);
  SelectObject(dc, previous);
  ReleaseDC(hwnd, dc);
  return LOWORD(extent);
}

int SheetWindow::clientWidth() {
  RECT r = sheet != nullptr ? SHEETCLIENTRECT(*sheet) : RECT{};
  return r.right - r.left;
}

int SheetWindow::clientHeight() {
  RECT r = sheet != nullptr ? SHEETCLIENTRECT(*sheet) : RECT{};
  return r.bottom - r.top;
}

void SheetWindow::measureText(const char* text, HFONT font, int* width, int* height) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ previous = font != 0 ? SelectObject(dc, font) : 0;
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only sizes r. Line breaks in the text count, and DT_NOPREFIX
  // measures an ampersand as a character instead of an underline mark.
  DrawText(dc, text, -1, &r, DT_CALCRECT | DT_NOPREFIX);
  if (previous != 0) SelectObject(dc, previous);
  ReleaseDC(hwnd, dc);
  *width = r.right - r.left;
  *height = r.bottom - r.top;
}

}  // namespace sheet

PLT_API BOOL SHEETREGISTERCLASSES(HINSTANCE instance, LPCSTR className) {
  using namespace sheet;
  classInstance = instance;
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_NOKEYCVT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = sheetProc;
  wc.cbWndExtra = 8;
  wc.hInstance = instance;
  // A system colour index plus one is the form a class background takes in place of a brush
  // handle.
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = className;
  if (RegisterClass(&wc) == 0) return FALSE;
  for (int i = 0; i < static_cast<int>(std::size(editorClasses)); ++i) {
    bool required = i < 6;  // the edit, picture, date, float and integer editors
    // Registration is tried before required is tested, so optional classes are attempted too but
    // cannot fail the call.
    if (!registerEditorClass(instance, i) && required) return FALSE;
  }
  // The combo editor classes are optional, as the time, button and check box ones are: without
  // them the sheet still works, and a combo cell type cannot be set (SSSETTYPECOMBOBOX fails, as
  // its editor window cannot be made).
  (void)registerComboEditorClasses(instance);
  return TRUE;
}

// Makes the same procedure reachable from other modules, as sheetProc itself has internal linkage.
PLT_API LRESULT SPREADSHEETPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return sheet::sheetProc(hwnd, message, wParam, lParam);
}
