// The shared pieces of the picture buttons' windows.
#include "lists/button_window.h"

#include <algorithm>
#include <cstring>

#include "gdi.h"
#include "kernel.h"
#include "user.h"

namespace pltdll {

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
  RECT copy = wholeClient ? client : ps.rcPaint;
  BitBlt(dc, copy.left, copy.top, copy.right - copy.left, copy.bottom - copy.top, memory, copy.left, copy.top, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  EndPaint(hwnd, &ps);
}

HGLOBAL globalTextCopy(LPCSTR text) {
  if (text == nullptr) text = "";
  size_t length = strlen(text);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(length + 1));
  void* bytes = copy != 0 ? GlobalLock(copy) : nullptr;
  if (bytes == nullptr) {
    if (copy != 0) GlobalFree(copy);
    return 0;
  }
  memcpy(bytes, text, length + 1);
  GlobalUnlock(copy);
  return copy;
}

LRESULT copyGlobalText(HGLOBAL text, WPARAM size, LPSTR buffer) {
  const char* bytes = text != 0 ? static_cast<const char*>(GlobalLock(text)) : nullptr;
  if (bytes == nullptr || size == 0 || buffer == nullptr) {
    if (bytes != nullptr) GlobalUnlock(text);
    return 0;
  }
  size_t n = std::min(strlen(bytes), size_t(size) - 1);
  memcpy(buffer, bytes, n);
  buffer[n] = '\0';
  GlobalUnlock(text);
  return LRESULT(n + 1);
}

LRESULT globalTextLength(HGLOBAL text) {
  const char* bytes = text != 0 ? static_cast<const char*>(GlobalLock(text)) : nullptr;
  if (bytes == nullptr) return 0;
  LRESULT length = LRESULT(strlen(bytes));
  GlobalUnlock(text);
  return length;
}

HFONT fontOrDefault(HWND hwnd, HFONT font) {
  if (font != 0) return font;
  HDC dc = GetDC(hwnd);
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
  POINT p = {SHORT(LOWORD(position)), SHORT(HIWORD(position))};
  return PtInRect(&client, p) != 0;
}

}  // namespace pltdll
