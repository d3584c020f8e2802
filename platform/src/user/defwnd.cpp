// The default window procedure.
#include <algorithm>
#include <cstring>

#include "gdi.h"
#include "user/user_internal.h"

namespace user {
namespace {

// Gives the standard answer to messages that a window procedure does not handle itself.
// DefWindowProc finds the window and switches on the message, and several cases answer by sending
// another one: non-client clicks and menu keys become WM_SYSCOMMAND, which arrives back at
// sysCommand if the window passes it on, and WM_WINDOWPOSCHANGED becomes WM_MOVE and WM_SIZE. Such
// calls can run code that destroys the window, so w is looked up again where it is still needed
// afterwards.
HBRUSH classBrush(const Window* w) {
  HBRUSH b = w->cls->hbrBackground;
  // A class may hold a system colour index plus one in place of a brush handle: the value 6
  // selects colour 5. The added one keeps colour 0 apart from 0, which means no brush.
  if (b && b <= COLOR_ENDCOLORS + 1) return PltSysColorBrush(b - 1);
  return b;
}

LRESULT copyText(const Window* w, WPARAM size, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  // The size counts the NUL: with size 5, "Window" is copied as "Wind" and 4 is returned.
  size_t n = std::min(w->text.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, w->text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

LPCSTR sizingCursor(int hit) {
  switch (hit) {
    case HTLEFT: case HTRIGHT: return IDC_SIZEWE;
    case HTTOP: case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT: case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
  }
}

LRESULT setCursorDefault(HWND hwnd, Window* w, WPARAM wParam, LPARAM lParam) {
  if ((w->style & WS_CHILD) && windowOf(w->parent)) {
    // The parent is asked first, and a nonzero answer means it has dealt with the cursor.
    if (SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    if (!(w = windowOf(hwnd))) return FALSE;
  }
  // The hit code is sign-extended because HTERROR is negative and would not match as a plain
  // 16-bit word.
  int hit = static_cast<int16_t>(LOWORD(lParam));
  if (hit == HTCLIENT) {
    if (w->cls->hCursor) {
      SetCursor(w->cls->hCursor);
      return TRUE;
    }
    return FALSE;
  }
  if (hit == HTERROR) return FALSE;
  SetCursor(LoadCursor(0, sizingCursor(hit)));
  return FALSE;
}

// Clicks in the non-client area: caption drags, frame sizes, boxes act.
LRESULT nonClientButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam) {
  switch (static_cast<int>(hit)) {
    case HTCAPTION: return SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
    case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT: case HTTOPRIGHT: case HTBOTTOM: case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      // The frame codes are consecutive, so the low digit names the edge: HTLEFT gives SC_SIZE + 1
      // and HTBOTTOMRIGHT gives SC_SIZE + 8.
      return SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
    case HTMINBUTTON: return SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
    case HTMAXBUTTON: return SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
    case HTSYSMENU: return SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
    case HTMENU: return SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam);
    case HTVSCROLL: return SendMessage(hwnd, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lParam);
    case HTHSCROLL: return SendMessage(hwnd, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lParam);
    default: return 0;
  }
}

LRESULT sysKeyDown(HWND hwnd, WPARAM vk, LPARAM lParam) {
  // Bit 29 is set while Alt is held down. Without it the key came as a system key only because no
  // window had the focus.
  bool alt = (lParam & (1L << 29)) != 0;
  if (alt && vk == VK_F4) {
    HWND top = topLevelOf(hwnd);
    // Posted rather than sent, so the close runs after this key message has been finished. It goes
    // to the top-level window, so Alt+F4 in a child closes the whole frame.
    if (top) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return 0;
}

}  // namespace
}  // namespace user

using namespace user;

PLT_API LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = windowOf(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      auto* nc = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
      // The rectangle comes in as the window's and goes back, in the same place, as its client
      // area.
      if (nc) nc->rgrc[0] = computeClient(w, Box::fromRect(nc->rgrc[0])).toRect();
      return 0;
    }
    // Screen coordinates can be negative, so each word is sign-extended: 0xFFFF means -1, not
    // 65535.
    case WM_NCHITTEST: return nonClientHitTest(hwnd, POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
    case WM_NCPAINT: paintFrame(hwnd); return 0;
    case WM_NCACTIVATE:
      // The state is recorded even for a window that cannot be seen, so a later frame paint can
      // find it.
      w->active = wParam != 0;
      if (isReallyVisible(hwnd)) paintFrame(hwnd);
      invalidateIconTitle(hwnd);
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && windowOf(w->parent)) {
        // A nonzero answer from the parent decides; otherwise the child is activated in the
        // default way.
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: return setCursorDefault(hwnd, w, wParam, lParam);
    case WM_ERASEBKGND: {
      HBRUSH brush = classBrush(w);
      // Returning 0 reports that the background has not been erased.
      if (!brush || !wParam) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(static_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_ICONERASEBKGND: {
      if (!wParam) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      // Behind an icon goes the desktop colour, not the class brush.
      FillRect(static_cast<HDC>(wParam), &r, PltSysColorBrush(COLOR_BACKGROUND));
      return 1;
    }
    case WM_PAINT:
    case WM_PAINTICON: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint are needed even when nothing is drawn: they validate the update
      // region, and without that WM_PAINT would keep coming. BeginPaint can also send messages,
      // hence the new lookup below.
      HDC dc = BeginPaint(hwnd, &ps);
      if ((w = windowOf(hwnd)) && showsClassIcon(w)) DrawIcon(dc, 0, 0, w->cls->hIcon);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_QUERYDRAGICON: return w->cls->hIcon;
    case WM_GETTEXT: return copyText(w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      // WS_CAPTION is made of two bits, one of them WS_BORDER, so both are compared; a plain
      // nonzero test would also accept a window with just a border.
      if ((w->style & WS_CAPTION) == WS_CAPTION && isReallyVisible(hwnd)) paintFrame(hwnd);
      invalidateIconTitle(hwnd);
      return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SHOWWINDOW:
      // Only a window that was visible is marked as hidden with its owner. One that was already
      // hidden stays unmarked, and so stays hidden when the owner opens again.
      if (lParam == SW_PARENTCLOSING && !wParam && (w->style & WS_VISIBLE)) {
        w->hiddenWithOwner = true;
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      } else if (lParam == SW_PARENTOPENING && wParam && w->hiddenWithOwner) {
        w->hiddenWithOwner = false;
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      // The flag says that the position did not change, so WM_MOVE is sent only when it is clear;
      // WM_SIZE below follows the same rule.
      if (!(wp->flags & SWP_NOMOVE)) {
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
        if (!(w = windowOf(hwnd))) return 0;
      }
      if (!(wp->flags & SWP_NOSIZE)) {
        // Minimized is tested first, because a window minimized from the maximized state can carry
        // both bits.
        WPARAM type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
      }
      return 0;
    }
    case WM_CTLCOLOR: {
      HDC dc = static_cast<HDC>(wParam);
      if (HIWORD(lParam) == CTLCOLOR_SCROLLBAR) {
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        return PltSysColorBrush(COLOR_SCROLLBAR);
      }
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return PltSysColorBrush(COLOR_WINDOW);
    }
    case WM_SYSCOMMAND: return sysCommand(hwnd, wParam, lParam);
    case WM_NCLBUTTONDOWN: return nonClientButtonDown(hwnd, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        return SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) || IsIconic(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      if (wParam == HTSYSMENU) return SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    case WM_SYSKEYDOWN: return sysKeyDown(hwnd, wParam, lParam);
    case WM_SYSKEYUP:
    case WM_KEYUP:
      // Alt pressed and released alone, or F10, gives the keyboard to the menu bar.
      if ((wParam == VK_MENU && menuKeyReleasedAlone()) || wParam == VK_F10)
        if (HWND top = topLevelOf(hwnd)) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSCHAR:
      // A character without Alt has no menu to open and beeps. With Alt, or for a space, the
      // character goes to the top-level window as a menu key.
      if (wParam != VK_SPACE && !(lParam & (1L << 29))) MessageBeep(0);
      else if (HWND top = topLevelOf(hwnd)) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_SETREDRAW:
      // Only the style bit changes and nothing is repainted, so a caller that turns drawing back
      // on has to invalidate the window itself.
      if (wParam) w->style |= WS_VISIBLE;
      else w->style &= ~WS_VISIBLE;
      return 0;
    case WM_CANCELMODE:
      // A capture held by another window is left alone.
      if (manager().capture == hwnd) ReleaseCapture();
      return 0;
    case WM_VKEYTOITEM:
    // -1 tells the list box to carry out its own default action for the key.
    case WM_CHARTOITEM: return -1;
    default: return 0;
  }
}
