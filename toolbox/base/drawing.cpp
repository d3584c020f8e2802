// PLTDLL shared drawing and notification routines.
#include "base/drawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pictures/dib.h"
#include "user.h"

namespace {

// Draws focus frames, 3D edges, icons, bitmaps and packed DIBs, and offers small helpers for
// notifying parents and centring dialogs. Icons are first painted on a background bitmap by
// iconOnBackground, then clipped to a rectangle or stretched. The DIB routines go through
// withPackedDib, which locks the block, has readPackedDib check it against its size, draws, and
// frees the handle whatever the outcome. The focus brush is the one object kept between calls; the
// other GDI objects made here are deleted again or handed to the caller.
HBRUSH focusBrush = 0;  // the checkerboard, made on first use, kept for the library's life

HBRUSH checkerboard() {
  if (focusBrush == 0) {
    // Alternating 01010101 and 10101010 rows give the checkerboard. Each row is a WORD because
    // rows of a monochrome bitmap are padded to 16 bits.
    static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    focusBrush = CreatePatternBrush(pattern);
    // The brush keeps its own copy of the pattern, so the bitmap can go at once.
    DeleteObject(pattern);
  }
  return focusBrush;
}

void fillSolid(HDC dc, int x, int y, int width, int height, HBRUSH brush) {
  // Callers may compute an empty or negative band, as when a frame is thicker than its rectangle;
  // nothing is drawn then.
  if (width <= 0 || height <= 0) return;
  RECT band{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width),
            static_cast<int16_t>(y + height)};
  FillRect(dc, &band, brush);
}

SIZE bitmapSize(HBITMAP bitmap) {
  // Zeroed first, so that a failed GetObject yields a size of 0 by 0, which copyClipped and
  // DRAWBITMAPSTRETCHED treat as nothing to draw.
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  return SIZE{static_cast<int16_t>(info.bmWidth), static_cast<int16_t>(info.bmHeight)};
}

// Copies the part of a source of `size` that falls in the rectangle, from (srcX, srcY) in the
// source to (max(x, left), max(y, top)).
void copyClipped(HDC dc, HDC source, SIZE size, LPCRECT rect, int x, int y, int srcX, int srcY) {
  int destX = std::max(x, static_cast<int>(rect->left));
  int destY = std::max(y, static_cast<int>(rect->top));
  // The copy ends at the source's edge or the rectangle's, whichever comes first: a 32-wide source
  // from column 6, placed at 10 in a rectangle ending at 30, gives min(26, 20) = 20 columns.
  int width = std::min(size.cx - srcX, rect->right - destX);
  int height = std::min(size.cy - srcY, rect->bottom - destY);
  if (width > 0 && height > 0) BitBlt(dc, destX, destY, width, height, source, srcX, srcY, SRCCOPY);
}

// A bitmap of the icon's size with the icon drawn on the background colour.
HBITMAP iconOnBackground(HDC dc, COLORREF background, HICON icon) {
  int width = GetSystemMetrics(SM_CXICON);
  int height = GetSystemMetrics(SM_CYICON);
  HDC memory = CreateCompatibleDC(dc);
  // Made compatible with dc rather than memory: a new memory context holds a monochrome bitmap,
  // and the result would be monochrome too.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  HBRUSH brush = CreateSolidBrush(background);
  fillSolid(memory, 0, 0, width, height, brush);
  DeleteObject(brush);
  DrawIcon(memory, 0, 0, icon);
  // The bitmap must be out of this context before it is returned, since the caller selects it into
  // another one. The caller also deletes it.
  SelectObject(memory, previous);
  DeleteDC(memory);
  return bitmap;
}

DWORD dwordAt(const uint8_t* p) {
  // Built byte by byte, lowest first, so p needs no alignment. The top byte is widened before the
  // shift to keep it out of the sign bit of an int.
  return static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24));
}
WORD wordAt(const uint8_t* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// Runs `draw` over the locked packed DIB, then unlocks and frees its handle in every case.
template <typename Draw>
int withPackedDib(HGLOBAL handle, Draw draw) {
  int result = 0;
  {
    // The inner scope ends the lock before GlobalFree. The caller's handle is no longer valid
    // after this call, even when the block was rejected and the result is 0.
    platform::LockedBlock<const uint8_t> block(handle);
    pltdll::PackedDib dib;
    if (block && pltdll::readPackedDib(block.get(), GlobalSize(handle), dib)) result = draw(dib);
  }
  GlobalFree(handle);
  return result;
}

}  // namespace

namespace pltdll {

// Accepts only an uncompressed DIB with the 40-byte header whose colour table and rows fit in size
// bytes. dib is filled only on success, and its pointers lead into block, so they last only as
// long as the lock.
bool readPackedDib(const uint8_t* block, size_t size, PackedDib& dib) {
  if (size < 40) return false;
  DWORD headerSize = dwordAt(block);
  if (headerSize != 40) return false;
  auto width = static_cast<LONG>(dwordAt(block + 4));
  auto height = static_cast<LONG>(dwordAt(block + 8));
  WORD bitCount = wordAt(block + 14);
  DWORD compression = dwordAt(block + 16);
  DWORD coloursUsed = dwordAt(block + 32);
  // A negative height marks rows stored from the top down and is allowed; a height of 0 is not.
  if (width <= 0 || width > 32767 || height == 0 || height < -32767 || height > 32767 || compression != 0) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return false;
  // A colour count of 0 means the full table for the depth, such as 16 for 4 bits or 256 for 8. At
  // 24 bits there is no table unless the header declares one.
  DWORD colours = bitCount == 24 ? coloursUsed : (coloursUsed != 0 ? coloursUsed : (1u << bitCount));
  if (colours > 256) return false;
  size_t rows = static_cast<size_t>(height < 0 ? -height : height);
  size_t stride = size_t(dibRowBytes(width, bitCount));
  size_t bitsOffset = headerSize + colours * 4;
  // The offset is tested first so that the subtraction cannot wrap. With 256 colours the rows
  // start at 40 + 1024 = 1064.
  if (bitsOffset > size || stride * rows > size - bitsOffset) return false;
  dib.info = reinterpret_cast<const BITMAPINFO*>(block);  // the block holds the API's own layout
  dib.bits = block + bitsOffset;
  dib.width = static_cast<int>(width);
  dib.height = static_cast<int>(rows);
  return true;
}

void DRAWFOCUSFRAME(HDC dc, LPCRECT rect) {
  // XOR makes the frame its own eraser: drawing it again on the same rectangle restores the
  // pixels.
  int previousRop = SetROP2(dc, R2_XORPEN);
  HGDIOBJ previousPen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ previousBrush = SelectObject(dc, checkerboard());
  // With the null pen, Rectangle fills one pixel less in width and height, so a strip 2 high
  // paints a single row.
  Rectangle(dc, rect->left, rect->top, rect->right, rect->top + 2);
  Rectangle(dc, rect->left, rect->bottom - 2, rect->right, rect->bottom);
  // The side strips start one row lower, because inverting the upper corner pixels twice would
  // undo them.
  Rectangle(dc, rect->left, rect->top + 1, rect->left + 2, rect->bottom);
  Rectangle(dc, rect->right - 2, rect->top + 1, rect->right, rect->bottom);
  SelectObject(dc, previousBrush);
  SelectObject(dc, previousPen);
  SetROP2(dc, previousRop);
}

BOOL POSTTOPARENT(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Posted, not sent: the result tells only that the message was queued, not how the parent
  // answered.
  return PostMessage(GetParent(window), message, wParam, lParam);
}

LRESULT SENDTOSELFANDPARENT(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SendMessage(window, message, wParam, lParam);
  // The window's own answer is dropped; the parent is looked up only after the window has handled
  // the message.
  return SendMessage(GetParent(window), message, wParam, lParam);
}

void DRAW3DFRAME(HDC dc, LPCRECT rect, int thickness, COLORREF colour1, COLORREF colour2, bool raised,
                 bool topLeftOnly) {
  if (thickness <= 0) return;
  // A sunken frame is the raised one with the two colours exchanged.
  HBRUSH light = CreateSolidBrush(raised ? colour1 : colour2);
  HBRUSH dark = CreateSolidBrush(raised ? colour2 : colour1);
  bool bothEdges = !(raised && topLeftOnly);
  int width = rect->right - rect->left;
  int height = rect->bottom - rect->top;
  for (int i = 0; i < thickness; ++i) {
    // Each pass moves one pixel inward and shortens the lines by one, so light and dark meet in a
    // diagonal. In a 10 by 10 rectangle, pass 1 draws the left line at column 1 with height 9; the
    // dark lines come last and win the shared corners.
    fillSolid(dc, rect->left + i, rect->top, 1, height - i, light);
    fillSolid(dc, rect->left, rect->top + i, width - i, 1, light);
    if (!bothEdges) continue;
    fillSolid(dc, rect->right - i - 1, rect->top + i, 1, height - i, dark);
    fillSolid(dc, rect->left + i, rect->bottom - i - 1, width - i, 1, dark);
  }
  DeleteObject(light);
  DeleteObject(dark);
}

void SHRINKRECT(LPRECT rect, int dx, int dy) {
  // Negative distances enlarge the rectangle. Nothing stops the edges from crossing when a
  // distance exceeds half the size.
  rect->left = static_cast<int16_t>(rect->left + dx);
  rect->top = static_cast<int16_t>(rect->top + dy);
  rect->right = static_cast<int16_t>(rect->right - dx);
  rect->bottom = static_cast<int16_t>(rect->bottom - dy);
}

void DRAWICONCENTERED(HDC dc, LPCRECT rect, COLORREF background, int x, int y, HICON icon) {
  HBITMAP bitmap = iconOnBackground(dc, background, icon);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  // An icon starting left of the rectangle loses the columns outside it: x = 4 with left = 10
  // copies from column 6.
  copyClipped(dc, memory, bitmapSize(bitmap), rect, x, y, std::max(rect->left - x, 0), std::max(rect->top - y, 0));
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

void DRAWBITMAPCENTERED(HDC dc, HBITMAP bitmap, LPCRECT rect, int x, int y) {
  HDC memory = CreateCompatibleDC(dc);
  // Both contexts need the same mapping mode for BitBlt to read the widths in the same units.
  SetMapMode(memory, GetMapMode(dc));
  HGDIOBJ previous = SelectObject(memory, bitmap);
  copyClipped(dc, memory, bitmapSize(bitmap), rect, x, y, std::max(-x, 0), std::max(-y, 0));
  SelectObject(memory, previous);
  DeleteDC(memory);
}

HBITMAP DRAWICONSTRETCHED(HDC dc, LPCRECT rect, COLORREF background, HICON icon) {
  HBITMAP bitmap = iconOnBackground(dc, background, icon);
  SIZE size = bitmapSize(bitmap);
  // An icon that already has the rectangle's size is returned unscaled; either way the caller owns
  // the bitmap.
  if (rect->right - rect->left == size.cx && rect->bottom - rect->top == size.cy) return bitmap;
  HBITMAP stretched = DRAWBITMAPSTRETCHED(dc, bitmap, rect);
  DeleteObject(bitmap);
  return stretched;
}

HBITMAP DRAWBITMAPSTRETCHED(HDC dc, HBITMAP bitmap, LPCRECT rect) {
  SIZE size = bitmapSize(bitmap);
  if (size.cx <= 0 || size.cy <= 0) return 0;
  int rectWidth = rect->right - rect->left;
  int rectHeight = rect->bottom - rect->top;
  // Fits the width first and falls back to the height, keeping the proportions: 32 by 32 in a 100
  // by 50 rectangle gives 100 by 100, then 50 by 50.
  int width = rectWidth;
  int height = size.cy * rectWidth / size.cx;
  if (height > rectHeight) {
    height = rectHeight;
    width = size.cx * rectHeight / size.cy;
  }
  // An exact doubling is made one pixel smaller each way, so 32 by 32 becomes 63 by 63 instead of
  // 64 by 64.
  if (width == 2 * size.cx && height == 2 * size.cy) {
    --width;
    --height;
  }
  // Integer division can bring a very flat bitmap to 0 rows, as 100 by 1 in a width of 50.
  if (width <= 0 || height <= 0) return 0;
  HDC source = CreateCompatibleDC(dc);
  HDC target = CreateCompatibleDC(dc);
  HBITMAP result = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ previousSource = SelectObject(source, bitmap);
  HGDIOBJ previousTarget = SelectObject(target, result);
  // Rows and columns lost in shrinking are dropped instead of being combined with their
  // neighbours, which would spoil colours.
  SetStretchBltMode(target, COLORONCOLOR);
  StretchBlt(target, 0, 0, width, height, source, 0, 0, size.cx, size.cy, SRCCOPY);
  SelectObject(source, previousSource);
  SelectObject(target, previousTarget);
  DeleteDC(source);
  DeleteDC(target);
  return result;
}

int DRAWDIBCLIPPED(HDC dc, HGLOBAL dib, LPCRECT rect, int x, int y) {
  return withPackedDib(dib, [&](const PackedDib& packed) {
    int srcX = std::max(-x, 0);
    int srcY = std::max(-y, 0);
    int destX = std::max(static_cast<int>(rect->left), x);
    int destY = std::max(static_cast<int>(rect->top), y);
    int width = std::min(packed.width - srcX, rect->right - destX);
    int height = std::min(packed.height - srcY, rect->bottom - destY);
    if (width <= 0 || height <= 0) return 0;
    // Rows count from the bottom of the bitmap.
    int bottomY = packed.height - srcY - height;
    return SetDIBitsToDevice(dc, destX, destY, width, height, srcX, bottomY, 0, packed.height, packed.bits,
                             packed.info, DIB_RGB_COLORS);
  });
}

int DRAWDIBSTRETCHED(HDC dc, int x, int y, int width, int height, HGLOBAL dib, int srcX, int srcY, int srcWidth,
                     int srcHeight, DWORD rop) {
  return withPackedDib(dib, [&](const PackedDib& packed) {
    return StretchDIBits(dc, x, y, width, height, srcX, srcY, srcWidth, srcHeight, packed.bits, packed.info,
                         DIB_RGB_COLORS, rop);
  });
}

HDC DEFAULTPRINTERDC() {
  char device[81];
  // The entry reads device,driver,port. The default of bare commas leaves the three parts empty,
  // which leads to the 0 below.
  GetProfileString("Windows", "device", ",,,", device, sizeof device);
  std::string parts[3];
  std::string text = device;
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    size_t comma = text.find(',', start);
    parts[i] = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (comma == std::string::npos) {
      // Starting at the end makes the remaining parts empty strings, where a start beyond it would
      // make substr throw.
      start = text.size();
    } else {
      start = comma + 1;
    }
  }
  for (const std::string& part : parts) {
    if (part.empty()) return 0;
  }
  // CreateDC wants the driver before the device, the reverse of the profile entry. The caller
  // deletes the context.
  return CreateDC(parts[1].c_str(), parts[0].c_str(), parts[2].c_str(), nullptr);
}

}  // namespace pltdll

PLT_API SHORT KXFOCUSRECT(HDC dc, LPCRECT rect) {
  pltdll::DRAWFOCUSFRAME(dc, rect);
  return 1;
}

PLT_API void DLGBOXCENTER(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  // Centred on the screen, not on a parent. A window larger than the screen gets a negative
  // position: 800 wide on 640 goes to -80.
  SetWindowPos(window, 0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0,
               0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
