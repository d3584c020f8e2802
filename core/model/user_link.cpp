// USER services resolved at run time (see user_link.h). This file includes no USER header, so the
// layer's own declarations, when they come, cannot clash with the weak ones here.
#include "model/user_link.h"

#include "gdi.h"

extern "C" __attribute__((weak)) int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
extern "C" __attribute__((weak)) DWORD GetDialogBaseUnits();
extern "C" HDC GetDC(HWND window);
extern "C" int ReleaseDC(HWND window, HDC dc);

namespace plt {

int messageBoxOk(HWND owner, LPCSTR text, LPCSTR caption) { return messageBox(owner, text, caption, 0 /* MB_OK */); }

int messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return MessageBox != nullptr ? MessageBox(owner, text, caption, type) : 0;
}

DWORD dialogBaseUnits() {
  if (GetDialogBaseUnits != nullptr) return GetDialogBaseUnits();
  HDC screen = GetDC(0);
  HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC metrics{};
  GetTextMetrics(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  return MAKELONG(metrics.tmAveCharWidth, metrics.tmHeight);
}

}  // namespace plt
