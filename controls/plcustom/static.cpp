// "PltStatic": a text (flat, engraved or embossed) on a flat, lowered, raised or black-framed
// background, an icon of the creating module, or the library's bitmap.
#include "plcustom_internal.h"

namespace {

using namespace plcustom;

// Holds the font from WM_SETFONT, or 0 to draw with the font already in the DC. This code never
// deletes the font.
constexpr int kWordFont = 0;

// Resizes the window without repainting; a window that grew is painted whole next time (this
// paint is clipped to the old size).
void resizeTo(HWND window, int width, int height) {
  RECT before;
  GetClientRect(window, &before);
  SetWindowPos(window, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
  // The call runs inside paint, after BeginPaint, so this invalidation survives EndPaint and
  // brings a second WM_PAINT. Going from 16 by 16 to 32 by 32 asks for one more paint; that one
  // finds the size already right and asks for none.
  if (width > before.right || height > before.bottom) InvalidateRect(window, nullptr, FALSE);
}

// The icon named by the text; a text whose first byte is 0xFF names it by the number that follows.
HICON iconOf(HWND window, const char* text) {
  HINSTANCE module = static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE));
  const auto* bytes = reinterpret_cast<const BYTE*>(text);
  // The test reads unsigned bytes because a plain char of 0xFF may compare as -1. The number is
  // stored low byte first: FF 2C 01 names icon 0x012C, that is 300.
  if (bytes[0] == 0xFF) return LoadIcon(module, MAKEINTRESOURCE(bytes[1] | (bytes[2] << 8)));
  return LoadIcon(module, text);
}

UINT textFormat(WORD style) {
  UINT format = DT_WORDBREAK;
  if ((style & PSS_CENTER) != 0) format |= DT_CENTER;
  else if ((style & PSS_RIGHT) != 0) format |= DT_RIGHT;
  // DrawText honours DT_BOTTOM and DT_VCENTER only together with DT_SINGLELINE, so these two
  // styles take effect only when SS_SINGLELINE is set as well.
  if ((style & SS_BOTTOM) != 0) format |= DT_BOTTOM;
  else if ((style & SS_VCENTER) != 0) format |= DT_VCENTER;
  if ((style & 0xC) != 0) format &= ~static_cast<UINT>(DT_WORDBREAK);
  if ((style & PSS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  if ((style & SS_SINGLELINE) != 0) format |= DT_SINGLELINE;
  if ((style & SS_EXPANDTABS) != 0) format |= DT_EXPANDTABS;
  return format;
}

void drawTextAt(HDC dc, const char* text, RECT r, int shift, COLORREF colour, UINT format) {
  // The rectangle was passed by value, so the shift does not reach the caller's copy or add up
  // over two calls.
  OffsetRect(&r, shift, shift);
  SetTextColor(dc, colour);
  DrawText(dc, text, -1, &r, format);
}

void paintText(HWND window, HDC dc, const char* text, HBRUSH brush, COLORREF colour) {
  const WORD style = classStyle(window);
  HFONT font = GetWindowWord(window, kWordFont);
  HGDIOBJ oldFont = font != 0 ? SelectObject(dc, font) : 0;
  SetBkMode(dc, TRANSPARENT);
  RECT client;
  GetClientRect(window, &client);
  HWND parent = GetParent(window);
  alignBrushTo(dc, parent != 0 ? parent : window);
  FillRect(dc, &client, brush);
  if ((style & SS_LOWERED) != 0) CTLDRAW3DFRAME(window, dc, &client, FALSE, 1);
  else if ((style & SS_RAISED) != 0) CTLDRAW3DFRAME(window, dc, &client, TRUE, 1);
  else if ((style & SS_FRAMED) != 0) FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const UINT format = textFormat(style);
  const COLORREF light = sharedColour(slot::kStaticLight);
  // The two passes overlap on a transparent background, so the light copy must come first. Lowered
  // text has its light copy one pixel down and right; raised text has it at the origin, with the
  // text itself shifted.
  if ((style & SS_LOWEREDTEXT) != 0) {
    drawTextAt(dc, text, client, 1, light, format);
    drawTextAt(dc, text, client, 0, colour, format);
  } else if ((style & SS_RAISEDTEXT) != 0) {
    drawTextAt(dc, text, client, 0, light, format);
    drawTextAt(dc, text, client, 1, colour, format);
  } else {
    drawTextAt(dc, text, client, 0, colour, format);
  }
  if (!IsWindowEnabled(window)) greyText(dc, client, text, format, brush);
  SetTextColor(dc, colour);
  if (oldFont != 0) SelectObject(dc, oldFont);
}

void paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  char text[256] = {};
  GetWindowText(window, text, sizeof text);
  // The default colour goes in before the parent is asked, so a parent that sets its own replaces
  // it. The result is read back from the DC afterwards.
  SetTextColor(dc, sharedColour(slot::kStaticText));
  HBRUSH answer = askParentColour(window, dc, CTLCOLOR_STATIC);
  HBRUSH brush = backgroundBrush(window, answer, static_cast<HBRUSH>(sharedHandle(slot::kStaticBrush)));
  const COLORREF colour = GetTextColor(dc);
  const WORD type = classStyle(window) & SS_TYPEMASK;
  if (type == PSS_BITMAP) {
    HBITMAP bitmap = static_cast<HBITMAP>(sharedHandle(slot::kStaticBitmap));
    const SIZE size = bitmapSize(bitmap);
    resizeTo(window, size.cx, size.cy);
    if (bitmap != 0) CTLDRAWBITMAPAT(dc, bitmap, 0, 0);
  } else if (type == PSS_ICON) {
    // An empty text or a failed load leaves the icon at 0, and then the window is neither resized
    // nor drawn on.
    HICON icon = text[0] != '\0' ? iconOf(window, text) : 0;
    if (icon != 0) {
      // The resize precedes GetClientRect so that the fill covers the icon's full size, not the
      // old client area.
      resizeTo(window, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, brush);
      SetMapMode(dc, MM_TEXT);
      DrawIcon(dc, 0, 0, icon);
    }
  } else {
    paintText(window, dc, text, brush, colour);
  }
  EndPaint(window, &ps);
}

}  // namespace

PLT_API LRESULT PLTSTATICWND(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CTLATTRCREATE(window);
      SetWindowWord(window, kWordFont, 0);
      return 0;
    case WM_DESTROY:
      CTLATTRDESTROY(window);
      return 0;
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETFONT:
      // The message still goes on to DefWindowProc after the handle has been stored.
      SetWindowWord(window, kWordFont, static_cast<WORD>(wParam));
      break;
    case WM_GETFONT:
      return GetWindowWord(window, kWordFont);
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default handling runs first, so the repaint asked for next shows the new text or
      // enabled state. Its result is what the sender gets back.
      LRESULT result = DefWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
