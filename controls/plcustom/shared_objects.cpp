// The shared drawing table (colours, brushes and bitmaps of every control), the attach and detach
// of windows that keep it alive, and the drawing steps the controls share.
#include <algorithm>
#include <cstring>

#include "kernel/locked_block.h"
#include "plcustom_internal.h"

namespace {

using namespace plcustom;

// A slot holds a colour, or a handle in its low word; the index alone tells which. The table is
// filled while g_attached is above zero and zeroed when it returns there.
DWORD g_slots[slot::kCount] = {};
WORD g_attached = 0;

constexpr LPCSTR kAttributeProperty = "ATTR";
constexpr DWORD kAttributeSize = 12;

// Slots that may hold a GDI object the library made (the stock brushes are left to the system).
bool holdsMadeObject(WORD index) {
  // Covers 3 to 12, 16 to 19, 35 and 43 to 52. The icon in slot 36 is left out because LoadIcon
  // hands out a shared icon. A new slot that owns a bitmap has to be added here, or its handle
  // leaks.
  return (index >= 3 && index <= 12) || (index >= 16 && index <= 19) || index == slot::kStaticBitmap ||
         index >= slot::kSwitchImages;
}

void store(WORD index, DWORD value) {
  if (holdsMadeObject(index) && g_slots[index] != 0) DeleteObject(static_cast<HGDIOBJ>(LOWORD(g_slots[index])));
  g_slots[index] = value;
}

// The slot number doubles as the bitmap's resource id, so renumbering a slot means renumbering the
// resource.
void storeBitmap(WORD index) { store(index, LoadBitmap(instance(), MAKEINTRESOURCE(index))); }

void buildTable() {
  const DWORD lightGrey = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  store(slot::kWhite, RGB(255, 255, 255));
  store(slot::kGrey, RGB(128, 128, 128));
  store(slot::kButtonBrush, lightGrey);
  for (WORD i = slot::kButtonNormal; i <= 12; ++i) storeBitmap(i);
  store(slot::kCheckBoxFont, 0);
  store(slot::kCheckBoxText, 0);
  store(slot::kCheckBoxBrush, lightGrey);
  for (WORD i = slot::kRadioImages; i <= 19; ++i) storeBitmap(i);
  store(slot::kRadioFont, 0);
  store(slot::kRadioText, 0);
  store(slot::kRadioBrush, lightGrey);
  store(37, 0);
  store(slot::kStaticText, 0);
  store(slot::kStaticLight, RGB(255, 255, 255));
  store(slot::kMeterBackground, RGB(192, 192, 192));
  store(slot::kMeterBar, RGB(0, 0, 128));
  store(slot::kShadeBrush, lightGrey);
  store(slot::kStaticBrush, lightGrey);
  storeBitmap(slot::kStaticBitmap);
  store(slot::kStaticIcon, LoadIcon(instance(), MAKEINTRESOURCE(slot::kStaticIcon)));
  store(40, lightGrey);
  store(41, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  store(slot::kDialogBrush, lightGrey);
  for (WORD i = slot::kSwitchImages; i < slot::kCount; ++i) storeBitmap(i);
}

void clearTable() {
  for (WORD i = 0; i < slot::kCount; ++i) {
    if (holdsMadeObject(i) && g_slots[i] != 0) DeleteObject(static_cast<HGDIOBJ>(LOWORD(g_slots[i])));
    // Zeroing matters: the next buildTable goes through store, which would delete a stale handle a
    // second time.
    g_slots[i] = 0;
  }
}

// Fills a strip with a solid brush of the colour through PatBlt.
void strip(HDC dc, int x, int y, int width, int height, HBRUSH brush) {
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, x, y, width, height, PATCOPY);
  SelectObject(dc, old);
}

}  // namespace

namespace plcustom {

HBRUSH askParentColour(HWND window, HDC dc, WORD type) {
  return static_cast<HBRUSH>(SendMessage(parentOrOwner(window), WM_CTLCOLOR, dc, MAKELPARAM(window, type)));
}

HBRUSH backgroundBrush(HWND window, HBRUSH answer, HBRUSH fallback) {
  return (classStyle(window) & CUST_COLOR) != 0 && answer != 0 ? answer : fallback;
}

void alignBrushTo(HDC dc, HWND window) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  SetBrushOrg(dc, origin.x, origin.y);
}

void notifyParent(HWND window, WORD code) {
  SendMessage(parentOrOwner(window), WM_COMMAND, GetWindowWord(window, GWW_ID), MAKELPARAM(window, code));
}

SIZE bitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap == 0 || GetObject(bitmap, sizeof info, &info) == 0) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

void drawStretched(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
  if (bitmap == 0 || GetObjectType(bitmap) != OBJ_BITMAP) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const SIZE size = bitmapSize(bitmap);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, x, y, width, height, memory, 0, 0, size.cx, size.cy, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

HBITMAP stretchedCopy(HBITMAP source, int side) {
  HDC screen = GetDC(0);
  // Made compatible with the screen DC, because a fresh memory DC holds a monochrome bitmap and
  // would yield a monochrome copy. The caller owns the result.
  HBITMAP copy = CreateCompatibleBitmap(screen, side, side);
  if (copy != 0) {
    HDC to = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(to, copy);
    drawStretched(to, source, 0, 0, side, side);
    SelectObject(to, old);
    DeleteDC(to);
  }
  ReleaseDC(0, screen);
  return copy;
}

HBRUSH brushForType(HGLOBAL table, int cells, int16_t type) {
  platform::LockedBlock<const BYTE> locked(table);
  const BYTE* p = locked.get();
  if (p == nullptr) return 0;
  HBRUSH brush = 0;
  // A cell is four bytes, the type word and then the brush word. The block's size caps the count,
  // so a block of 26 bytes gives at most 6 cells whatever `cells` says.
  const int count = std::min<int>(cells, static_cast<int>(GlobalSize(table) / 4));
  // A matching cell whose brush is 0 does not end the search.
  for (int i = 0; i < count && brush == 0; ++i)
    if (static_cast<int16_t>(ctl::getWord(p, 4 * i)) == type) brush = ctl::getWord(p, 4 * i + 2);
  return brush;
}

// Draws no text on `dc` itself: the caller's text must already be there, in the same font and
// format, so that the mask lies exactly over it. The DC is left with a black text colour and a
// white background colour.
void greyText(HDC dc, const RECT& rect, LPCSTR text, UINT format, HBRUSH background) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  HDC mask = CreateCompatibleDC(dc);
  HBITMAP bits = CreateBitmap(width, height, 1, 1, nullptr);
  if (mask == 0 || bits == 0) {
    if (bits != 0) DeleteObject(bits);
    if (mask != 0) DeleteDC(mask);
    return;
  }
  HGDIOBJ oldBits = SelectObject(mask, bits);
  // The DC's font, found by selecting another one for a moment.
  HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SelectObject(dc, font);
  HGDIOBJ oldFont = SelectObject(mask, font);
  PatBlt(mask, 0, 0, width, height, WHITENESS);
  SetBkMode(mask, TRANSPARENT);
  SetTextColor(mask, RGB(0, 0, 0));
  RECT local{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
  DrawText(mask, text, -1, &local, format);
  // Text pixels on the grey pattern's light dots become white: only every other one stays black.
  // (The grey stock brush of a colour screen is solid; the pattern is the dither it stood for.)
  static const WORD kChecker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  // Rows of a monochrome bitmap are word aligned, so each WORD is one row of 8 pixels; 0xAA is
  // 10101010 and 0x55 is 01010101, which shifts the dots by one from row to row.
  HBITMAP checker = CreateBitmap(8, 8, 1, 1, kChecker);
  HBRUSH grey = checker != 0 ? CreatePatternBrush(checker) : 0;
  HGDIOBJ oldBrush = SelectObject(mask, grey != 0 ? grey : GetStockObject(GRAY_BRUSH));
  // This raster operation ORs the pattern into the mask: black text (0) turns white where the
  // pattern is 1, and the white ground stays white.
  PatBlt(mask, 0, 0, width, height, 0x00FA0089);
  SelectObject(mask, oldBrush);
  if (grey != 0) DeleteObject(grey);
  if (checker != 0) DeleteObject(checker);
  oldBrush = SelectObject(dc, background);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  // This raster operation keeps the DC's pixel where the source is white and puts the brush where
  // it is black. The monochrome mask takes the DC's text and background colours on the way, hence
  // black and white above.
  BitBlt(dc, rect.left, rect.top, width, height, mask, 0, 0, 0x00B8074A);
  SelectObject(dc, oldBrush);
  SelectObject(mask, oldFont);
  SelectObject(mask, oldBits);
  DeleteObject(bits);
  DeleteDC(mask);
}

}  // namespace plcustom

PLT_API SHORT CTLATTRCREATE(HWND window) {
  // The first window builds the table. The count rises even when the allocation below fails and 0
  // is returned, so each create needs its CTLATTRDESTROY.
  if (g_attached++ == 0) buildTable();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kAttributeSize);
  if (block == 0) return 0;
  SetProp(window, kAttributeProperty, block);
  return 1;
}

PLT_API void CTLATTRDESTROY(HWND window) {
  HGLOBAL block = RemoveProp(window, kAttributeProperty);
  if (block != 0) GlobalFree(block);
  if (g_attached == 0) return;
  if (--g_attached == 0) clearTable();
}

PLT_API DWORD GETSHAREDOBJECT(WORD index) { return index < slot::kCount ? g_slots[index] : 0; }

// In a 10 x 8 rectangle with w = 1, the first brush covers column 0, rows 0 to 6, and row 0,
// columns 0 to 8; the second covers column 9, rows 1 to 7, and row 7, columns 1 to 9. The top
// right and bottom left corners stay as they were.
PLT_API void CTLDRAW3DFRAME(HWND window, HDC dc, LPRECT rect, BOOL raised, int w) {
  const int width = rect->right - rect->left;
  const int height = rect->bottom - rect->top;
  HBRUSH first = CreateSolidBrush(sharedColour(raised ? slot::kWhite : slot::kGrey));
  HBRUSH second = CreateSolidBrush(sharedColour(raised ? slot::kGrey : slot::kWhite));
  alignBrushTo(dc, window);
  strip(dc, rect->left, rect->top, w, height - w, first);
  strip(dc, rect->left, rect->top, width - w, w, first);
  strip(dc, rect->right - w, rect->top + w, w, height - w, second);
  strip(dc, rect->left + w, rect->bottom - w, width - w, w, second);
  DeleteObject(first);
  DeleteObject(second);
}

PLT_API void CTLDRAW3DLINE(HWND window, HDC dc, LPRECT rect, BOOL vertical, BOOL sunken, int w) {
  const int cx = (rect->left + rect->right) / 2;
  const int cy = (rect->top + rect->bottom) / 2;
  HBRUSH first = CreateSolidBrush(sharedColour(sunken ? slot::kGrey : slot::kWhite));
  HBRUSH second = CreateSolidBrush(sharedColour(sunken ? slot::kWhite : slot::kGrey));
  HWND parent = GetParent(window);
  alignBrushTo(dc, parent != 0 ? parent : window);
  if (vertical) {
    const int height = rect->bottom - rect->top;
    // The two strips sit side by side from the middle on: for left 0, right 10 and w = 1 they fill
    // columns 5 and 6.
    strip(dc, cx, rect->top, w, height, first);
    strip(dc, cx + w, rect->top, w, height, second);
  } else {
    const int width = rect->right - rect->left;
    strip(dc, rect->left, cy, width, w, first);
    strip(dc, rect->left, cy + w, width, w, second);
  }
  DeleteObject(first);
  DeleteObject(second);
}

PLT_API void CTLDRAWFOCUSFRAME(HWND window, HDC dc, LPRECT rect) {
  // A copy is inflated, so the caller's rectangle is unchanged. The frame lies one pixel outside
  // it and needs that room.
  RECT around = *rect;
  InflateRect(&around, 1, 1);
  CTLDRAW3DFRAME(window, dc, &around, TRUE, 1);
}

PLT_API void CTLDRAWBITMAPAT(HDC dc, HBITMAP bitmap, int x, int y) {
  HDC memory = CreateCompatibleDC(dc);
  if (memory == 0) return;
  HGDIOBJ old = SelectObject(memory, bitmap);
  SetMapMode(memory, GetMapMode(dc));
  const SIZE size = bitmapSize(bitmap);
  POINT extent{static_cast<int16_t>(size.cx), static_cast<int16_t>(size.cy)};
  // BitBlt wants logical units, so the size in pixels is converted under the DC's mapping mode.
  DPtoLP(dc, &extent, 1);
  POINT origin{0, 0};
  DPtoLP(memory, &origin, 1);
  BitBlt(dc, x, y, extent.x, extent.y, memory, origin.x, origin.y, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

PLT_API LONG HUGESTRCOPY(LPSTR destination, LPCSTR source) {
  // Longer text is cut at 32767 characters, so the destination may need 32768 bytes. The result
  // counts the zero: "abc" gives 4.
  constexpr LONG kLongest = 32767;
  LONG n = 0;
  while (n < kLongest && source[n] != '\0') {
    destination[n] = source[n];
    ++n;
  }
  destination[n] = '\0';
  return n + 1;
}

PLT_API void HUGESTRNCOPY(LPSTR destination, LPCSTR source, LONG maximum) {
  // No terminating zero is written: copying "abc" with maximum 10 writes three bytes and leaves
  // the fourth alone.
  for (LONG n = 0; n < maximum && source[n] != '\0'; ++n) destination[n] = source[n];
}

PLT_API LRESULT PLTDLGPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Breaks instead of returning, so that DefDlgProc sees the message too.
      CTLATTRCREATE(window);
      break;
    case WM_DESTROY:
      CTLATTRDESTROY(window);
      break;
    case WM_ERASEBKGND: {
      HDC dc = static_cast<HDC>(wParam);
      RECT client;
      GetClientRect(window, &client);
      alignBrushTo(dc, window);
      FillRect(dc, &client, static_cast<HBRUSH>(sharedHandle(slot::kDialogBrush)));
      CTLDRAW3DFRAME(window, dc, &client, TRUE, 2);
      return 1;
    }
    default:
      break;
  }
  return DefDlgProc(window, message, wParam, lParam);
}
