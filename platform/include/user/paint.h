// USER: update regions, painting, window DCs, scrolling.
#pragma once

#include "messages.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004

// The update region of a window is a set of client rectangles. rect null means the whole client
// area; erase asks for WM_ERASEBKGND at BeginPaint. Invalidating a window with WS_CLIPCHILDREN
// leaves its children alone; otherwise the children under the rectangle are invalidated too.
PLT_API void InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
// The region's bounding boxes as answered by the GDI region calls are invalidated.
PLT_API void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
PLT_API void ValidateRect(HWND hwnd, LPCRECT rect);
PLT_API void ValidateRgn(HWND hwnd, HRGN region);
PLT_API BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
PLT_API BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN region, UINT flags);
// Sends WM_PAINT at once when the update region is not empty (also to children with one).
PLT_API void UpdateWindow(HWND hwnd);
// Hides the caret, sends WM_NCPAINT when the frame is pending, WM_ERASEBKGND when asked for, and
// answers a DC clipped to the update region, which becomes empty. EndPaint releases it and shows the
// caret again.
PLT_API HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
PLT_API void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A DC on the client area (GetDC) or the whole window (GetWindowDC), clipped to the visible part
// (WS_CLIPCHILDREN / WS_CLIPSIBLINGS respected). CS_OWNDC / CS_CLASSDC windows answer their own DC,
// which ReleaseDC keeps. hwnd 0 gives a DC on the whole screen.
PLT_API HDC GetDC(HWND hwnd);
PLT_API HDC GetWindowDC(HWND hwnd);
PLT_API int ReleaseDC(HWND hwnd, HDC hdc);
// Moves the client pixels by dx, dy; the uncovered part is invalidated (with erase). Children move
// with it when rect and clip are both null. The caret is hidden meanwhile.
PLT_API void ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT rect, LPCRECT clip);
// Moves pixels on a display DC; answers the uncovered rectangle in update (may be null).
PLT_API BOOL ScrollDC(HDC hdc, int dx, int dy, LPCRECT rect, LPCRECT clip, HRGN updateRegion, LPRECT update);
PLT_API HWND WindowFromDC(HDC hdc);
