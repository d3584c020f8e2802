// STATIC: text (left, centred, right, simple, without word wrap), icons, filled rectangles and frames.
#include "controls/control_util.h"
#include "user/kept_state.h"

namespace controls {

namespace {

// Paints labels, icons and plain shapes, and keeps one icon handle per window as its only state.
// staticProc offers each message to the shared font handling first, then deals with the rest
// itself. Painting chooses between shape, icon and text by the low style bits, and changes to
// text, icon or enabled state invalidate the window so that paint runs again.
HICON& iconOf(HWND hwnd) { return user::stateOf<HICON>(hwnd); }

// The kind is a number in the low four bits, not a set of flags; masking removes options such as
// SS_NOPREFIX so the result can be compared directly.
int Kind(HWND hwnd) { return static_cast<int>(windowStyle(hwnd) & 0x0F); }

// Rectangles and frames take the colours of the window frame, the desktop and the window background.
int shapeColor(int kind) {
  switch (kind) {
    case SS_BLACKRECT: case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
    case SS_GRAYRECT: case SS_GRAYFRAME: return COLOR_BACKGROUND;
    default: return COLOR_WINDOW;
  }
}

void paint(HWND hwnd, HDC hdc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  int kind = Kind(hwnd);
  switch (kind) {
    case SS_BLACKRECT: case SS_GRAYRECT: case SS_WHITERECT:
      fillSys(hdc, rc, shapeColor(kind));
      return;
    case SS_BLACKFRAME: case SS_GRAYFRAME: case SS_WHITEFRAME:
      frameSys(hdc, rc, shapeColor(kind));
      return;
    case SS_ICON: {
      FillRect(hdc, &rc, controlBrush(hwnd, hdc, CTLCOLOR_STATIC));
      if (HICON icon = iconOf(hwnd)) DrawIcon(hdc, 0, 0, icon);
      return;
    }
    case SS_USERITEM:
      return;
    default:
      break;
  }
  HBRUSH brush = controlBrush(hwnd, hdc, CTLCOLOR_STATIC);
  // SS_SIMPLE needs no fill here, since ETO_OPAQUE below paints the whole rectangle along with the
  // text.
  if (kind != SS_SIMPLE) FillRect(hdc, &rc, brush);
  UINT format = DT_EXPANDTABS;
  if (kind == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
  else if (kind == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
  else if (kind == SS_LEFT) format |= DT_WORDBREAK;
  else format |= DT_SINGLELINE;
  if (windowStyle(hwnd) & SS_NOPREFIX) format |= DT_NOPREFIX;
  HGDIOBJ old = selectFont(hwnd, hdc);
  std::string text = windowText(hwnd);
  if (kind == SS_SIMPLE) {
    int mode = SetBkMode(hdc, OPAQUE);
    ExtTextOut(hdc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &rc, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SetBkMode(hdc, mode);
  } else {
    drawLabel(hdc, text, rc, format, IsWindowEnabled(hwnd));
  }
  SelectObject(hdc, old);
}

LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Holds a value only when handleFontMessage returns true, so it must not be read otherwise.
  LRESULT fontResult;
  if (handleFontMessage(hwnd, message, wParam, lParam, &fontResult)) return fontResult;
  switch (message) {
    case WM_CREATE:
      if (Kind(hwnd) == SS_ICON) {
        // The text of an icon static names the icon in the creating module.
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // A missing or empty name gives no icon, and the control then keeps the size it was
        // created with.
        HICON icon = cs->lpszName && *cs->lpszName ? LoadIcon(cs->hInstance, cs->lpszName) : 0;
        iconOf(hwnd) = icon;
        if (icon) SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_NCDESTROY:
      user::dropState(hwnd);
      break;
    case WM_NCHITTEST:
      // Passes mouse input through to the window beneath, such as the parent dialog.
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_PAINT:
      return paintWith(hwnd, paint);
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default handling must run first, so that the repaint sees the new text or enabled
      // state. No erase is requested because paint fills its own background.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case STM_SETICON: {
      // The previous handle goes back to the caller; neither icon is destroyed here.
      HICON old = iconOf(hwnd);
      iconOf(hwnd) = static_cast<HICON>(wParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case STM_GETICON:
      return iconOf(hwnd);
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void registerStatic() { registerControlClass("STATIC", staticProc, IDC_ARROW); }

}  // namespace controls
