// The shared pieces of the picture buttons' windows.
#include "lists/button_window.h"

#include <algorithm>
#include <cstring>

#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "user.h"

namespace pltdll {

// Helpers for button windows: double-buffered painting, texts in movable global blocks, the
// drawing font and the pointer test. windowBitmap makes a bitmap of at least 1 by 1 in the window
// DC's colour format; paintOffscreen draws into such a bitmap and copies it to the screen. Bitmaps
// and text blocks belong to the caller.
HBITMAP windowBitmap(HWND hwnd, int width, int height) {
  HDC dc = GetDC(hwnd);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max(1, width), std::max(1, height));
  ReleaseDC(hwnd, dc);
  return bitmap;
}

void paintOffscreen(HWND hwnd, HBITMAP offscreen, bool wholeClient, const std::function<void(HDC, const RECT&)>& draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, offscreen);
  SetMapMode(memory, MM_TEXT);
  SetBkMode(memory, TRANSPARENT);
  draw(memory, client);
  // The callback gets the whole client rectangle either way; only the copy is narrowed to the
  // invalid part.
  RECT copy = wholeClient ? client : ps.rcPaint;
  BitBlt(dc, copy.left, copy.top, copy.right - copy.left, copy.bottom - copy.top, memory, copy.left, copy.top, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  EndPaint(hwnd, &ps);
}

HGLOBAL globalTextCopy(LPCSTR text) {
  // A null text becomes an empty one, so a result of 0 means that memory failed.
  if (text == nullptr) text = "";
  size_t length = strlen(text);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(length + 1));
  platform::LockedBlock<> bytes(copy);
  if (!bytes) {
    if (copy != 0) GlobalFree(copy);
    return 0;
  }
  memcpy(bytes.get(), text, length + 1);
  return copy;
}

LRESULT copyGlobalText(HGLOBAL text, WPARAM size, LPSTR buffer) {
  platform::LockedBlock<const char> bytes(text);
  if (!bytes || size == 0 || buffer == nullptr) return 0;
  // Size 5 with "Cancel" copies 4 characters and answers 5, the terminator included.
  size_t n = std::min(strlen(bytes.get()), size_t(size) - 1);
  memcpy(buffer, bytes.get(), n);
  buffer[n] = '\0';
  return LRESULT(n + 1);
}

LRESULT globalTextLength(HGLOBAL text) {
  platform::LockedBlock<const char> bytes(text);
  return bytes ? LRESULT(strlen(bytes.get())) : 0;
}

HFONT fontOrDefault(HWND hwnd, HFONT font) {
  if (font != 0) return font;
  HDC dc = GetDC(hwnd);
  // SelectObject answers the font the DC held; the stock font is selected only to learn it.
  HGDIOBJ current = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SelectObject(dc, current);
  ReleaseDC(hwnd, dc);
  return HFONT(current);
}

std::string withoutAmpersands(const char* text) {
  std::string out;
  for (const char* c = text; *c != '\0'; ++c)
    if (*c != '&') out += *c;
  return out;
}

bool inClient(HWND hwnd, LPARAM position) {
  RECT client;
  GetClientRect(hwnd, &client);
  // SHORT keeps the sign: an x of 0xFFFF becomes -1, left of the client area, not 65535.
  POINT p = {SHORT(LOWORD(position)), SHORT(HIWORD(position))};
  return PtInRect(&client, p) != 0;
}

}  // namespace pltdll
