// The MDICLIENT class and the default frame and child procedures.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controls/control_util.h"
#include "user/kept_state.h"

namespace mdi {

namespace {

// Keeps a set of document windows inside an MDI client window. The client's procedure turns the
// WM_MDI messages into calls that create, activate, arrange and forget children, all working on
// the ClientState stored for that window. The default frame and child procedures send their
// commands, focus changes and closing to the client as messages. Child ids and window menu items
// share one numbering from firstId, so a menu command leads straight to a place in the child list.
// Many window calls run other procedures in between, which is why the state is looked up again
// after some of them.
constexpr int kMaxMenuChildren = 9;

// What an MDI client keeps in its window record, from its WM_CREATE on.
struct ClientState {
  HMENU windowMenu = 0;
  // The child at place i in the list has the id firstId + i.
  UINT firstId = 0;
  std::vector<HWND> children;  // in creation order
  HWND active = 0;
  // Counts the children placed by default so far; it does not go down when a child goes.
  int cascadeIndex = 0;
  // Tells the separator added here from one that the application put at the end of its own menu.
  bool menuHasSeparator = false;
};

// Null when `client` is no MDI client.
ClientState* clientOf(HWND client) { return user::findState<ClientState>(client); }

// A caption and a frame high, so that the title of each window in a cascade stays visible above
// the next.
int Step() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME); }

// Removes the children's items from the window menu and adds them again, numbered.
void rebuildWindowMenu(HWND client) {
  ClientState* s = clientOf(client);
  if (!s || !s->windowMenu) return;
  // Goes by a fixed span of ids rather than the present children, since some may have gone since
  // their items were added. The items must go before the check below, which expects the separator
  // to be last.
  for (UINT i = 0; i < 64; ++i) DeleteMenu(s->windowMenu, s->firstId + i, MF_BYCOMMAND);
  int count = GetMenuItemCount(s->windowMenu);
  if (s->menuHasSeparator && count > 0 && (GetMenuState(s->windowMenu, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR)) {
    DeleteMenu(s->windowMenu, static_cast<UINT>(count - 1), MF_BYPOSITION);
  }
  s->menuHasSeparator = false;
  if (s->children.empty()) return;
  AppendMenu(s->windowMenu, MF_SEPARATOR, 0, nullptr);
  s->menuHasSeparator = true;
  // Children past the ninth get no item. With firstId 100, the third child appears as "&3 Title"
  // with id 102, ticked when it is active.
  for (size_t i = 0; i < s->children.size() && i < kMaxMenuChildren; ++i) {
    std::string text = "&" + std::to_string(i + 1) + " " + controls::windowText(s->children[i]);
    UINT flags = MF_STRING | (s->children[i] == s->active ? MF_CHECKED : 0);
    AppendMenu(s->windowMenu, flags, s->firstId + static_cast<UINT>(i), text.c_str());
  }
}

// Ids follow the creation order, as the window menu does.
void renumber(HWND client) {
  // Needed after a child has left the list: with firstId 100 and children A, B, C, removing B must
  // turn C's id from 102 into 101, or the menu would pick the wrong window.
  ClientState* s = clientOf(client);
  if (!s) return;
  for (size_t i = 0; i < s->children.size(); ++i) SetWindowWord(s->children[i], GWW_ID, static_cast<WORD>(s->firstId + i));
  rebuildWindowMenu(client);
}

bool isMaximized(const ClientState& s) { return s.active && IsZoomed(s.active); }

// Makes `child` the active one, or leaves none active when it is 0. The old child hears of it
// before the new one, and the menu is rebuilt last so that the tick moves along.
void activate(HWND client, HWND child) {
  ClientState* s = clientOf(client);
  if (!s || s->active == child) return;
  HWND old = s->active;
  bool wasMaximized = old && IsZoomed(old);
  // Recorded before any message goes out, so that a nested call for the same child returns at
  // once.
  s->active = child;
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
  }
  if (child && IsWindow(child)) {
    // The maximized state passes from the old child to the new one; the old one is restored
    // without being activated again.
    if (wasMaximized && !IsZoomed(child)) {
      ShowWindow(old, SW_SHOWNOACTIVATE);
      ShowWindow(child, SW_SHOWMAXIMIZED);
    }
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELPARAM(child, old));
    HWND focus = GetFocus();
    // Focus already on a control inside the child stays where it is.
    if (!focus || !(focus == child || IsChild(child, focus))) SetFocus(child);
  }
  rebuildWindowMenu(client);
}

// Steps through the enabled, visible children from top to bottom and wraps at both ends: with A,
// B, C, the next after A is B and the previous is C. A `from` of 0 means the active child. The
// answer can be `from` itself when it is the only one, so callers must compare.
HWND nextChild(HWND client, HWND from, bool previous) {
  ClientState* s = clientOf(client);
  if (!s || s->children.empty()) return 0;
  // Z-order among the children of the client, as Windows steps through them.
  std::vector<HWND> order;
  for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (std::count(s->children.begin(), s->children.end(), h) && IsWindowEnabled(h) && IsWindowVisible(h)) order.push_back(h);
  if (order.empty()) return 0;
  auto it = std::find(order.begin(), order.end(), from ? from : s->active);
  // A start that is hidden, disabled or no child of this client leads to the topmost candidate.
  if (it == order.end()) return order.front();
  if (previous) return it == order.begin() ? order.back() : *(it - 1);
  // The next window goes to the bottom; the one below it comes up.
  return it + 1 == order.end() ? order.front() : *(it + 1);
}

std::vector<HWND> arrangeable(const ClientState& s, bool skipDisabled) {
  std::vector<HWND> out;
  for (HWND h : s.children)
    if (IsWindowVisible(h) && !IsIconic(h) && (!skipDisabled || IsWindowEnabled(h))) out.push_back(h);
  return out;
}

bool hasIcons(const ClientState& s) {
  return std::any_of(s.children.begin(), s.children.end(), [](HWND h) { return IsIconic(h) && IsWindowVisible(h); });
}

RECT workspace(HWND client, const ClientState& s) {
  RECT rc;
  GetClientRect(client, &rc);
  // Keeps one row at the bottom free as soon as a minimized child is visible, but never lets the
  // area turn negative.
  if (hasIcons(s)) rc.bottom = static_cast<int16_t>(std::max<int>(rc.top, rc.bottom - GetSystemMetrics(SM_CYICONSPACING)));
  return rc;
}

// Tiling and cascading give windows a place and size of their own, so a maximized active child is
// put back to normal first.
void restoreMaximized(ClientState& s) {
  if (isMaximized(s)) ShowWindow(s.active, SW_SHOWNORMAL);
}

void tile(HWND client, WPARAM how) {
  ClientState* s = clientOf(client);
  if (!s) return;
  restoreMaximized(*s);
  std::vector<HWND> wins = arrangeable(*s, how & MDITILE_SKIPDISABLED);
  int n = static_cast<int>(wins.size());
  if (n == 0) return;
  RECT rc = workspace(client, *s);
  bool horizontal = how & MDITILE_HORIZONTAL;
  // The short side holds floor(sqrt(n)) windows; the long side the rest, the last line taking any
  // that are left over.
  int lines = std::max(1, static_cast<int>(std::floor(std::sqrt(static_cast<double>(n)))));
  if (n <= 3) lines = 1;
  int perLine = n / lines, extra = n % lines;
  int i = 0;
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  for (int line = 0; line < lines; ++line) {
    // The last `extra` lines take one window more. Eleven windows make 3 lines of 3, 4 and 4; five
    // make 2 lines of 2 and 3.
    int count = perLine + (line >= lines - extra ? 1 : 0);
    for (int k = 0; k < count; ++k, ++i) {
      int x, y, cx, cy;
      if (horizontal) {  // lines are columns, windows stacked in each
        // Both edges are computed from the whole width and the size is their difference, so
        // rounding leaves no gaps: three columns in 100 pixels start at 0, 33 and 66 and are 33,
        // 33 and 34 wide.
        x = rc.left + line * w / lines, cx = rc.left + (line + 1) * w / lines - x;
        y = rc.top + k * h / count, cy = rc.top + (k + 1) * h / count - y;
      } else {  // lines are rows, windows side by side in each
        y = rc.top + line * h / lines, cy = rc.top + (line + 1) * h / lines - y;
        x = rc.left + k * w / count, cx = rc.left + (k + 1) * w / count - x;
      }
      MoveWindow(wins[static_cast<size_t>(i)], x, y, cx, cy, TRUE);
    }
  }
}

void cascade(HWND client, WPARAM how) {
  ClientState* s = clientOf(client);
  if (!s) return;
  restoreMaximized(*s);
  std::vector<HWND> wins = arrangeable(*s, how & MDITILE_SKIPDISABLED);
  if (wins.empty()) return;
  RECT rc = workspace(client, *s);
  int step = Step();
  int n = static_cast<int>(wins.size());
  // Each further window takes one step off the common size, so the last one ends at the edge of
  // the area: 4 windows in 400 pixels with a step of 20 are 340 wide, the last from 60 to 400. The
  // system's minimum size wins when little room is left.
  int w = std::max(GetSystemMetrics(SM_CXMIN), rc.right - rc.left - step * (n - 1));
  int h = std::max(GetSystemMetrics(SM_CYMIN), rc.bottom - rc.top - step * (n - 1));
  // The active window ends on top, at the last position.
  std::stable_partition(wins.begin(), wins.end(), [&](HWND x) { return x != s->active; });
  for (int i = 0; i < n; ++i) {
    MoveWindow(wins[static_cast<size_t>(i)], rc.left + i * step, rc.top + i * step, w, h, TRUE);
    // Raising each window in turn makes the stacking follow the positions.
    SetWindowPos(wins[static_cast<size_t>(i)], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// Fills rows of cells from the bottom up, left to right, in creation order. With cells 75 wide in
// a client of 200, two icons fit in a row before the next row starts.
void arrangeIcons(HWND client) {
  ClientState* s = clientOf(client);
  if (!s) return;
  RECT rc;
  GetClientRect(client, &rc);
  int sx = GetSystemMetrics(SM_CXICONSPACING), sy = GetSystemMetrics(SM_CYICONSPACING);
  int x = 0, y = rc.bottom - sy;
  for (HWND h : s->children) {
    if (!IsIconic(h)) continue;
    RECT wr;
    GetWindowRect(h, &wr);
    int iw = wr.right - wr.left;
    SetWindowPos(h, 0, x + (sx - iw) / 2, y + 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    x += sx;
    if (x + sx > rc.right) {
      x = 0;
      y -= sy;
    }
  }
}

HWND createChild(HWND client, MDICREATESTRUCT* mcs) {
  ClientState* s = clientOf(client);
  if (!s || !mcs) return 0;
  RECT rc;
  GetClientRect(client, &rc);
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  if (x == CW_USEDEFAULT) {
    int step = Step();
    // Default positions start over before they run down the whole client: a height of 400 and a
    // step of 25 give 8 slots, so the ninth child is at 0 again. A default x replaces the y given
    // as well.
    int slots = std::max(1, (rc.bottom - rc.top) / (2 * step));
    int i = s->cascadeIndex++ % slots;
    x = i * step;
    y = i * step;
  }
  // A missing width replaces the height too, whatever `cy` holds.
  if (cx == CW_USEDEFAULT || cx == 0) {
    cx = std::max<int>(GetSystemMetrics(SM_CXMIN), rc.right * 3 / 4);
    cy = std::max<int>(GetSystemMetrics(SM_CYMIN), rc.bottom * 3 / 4);
  }
  DWORD style = static_cast<DWORD>(mcs->style) | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  // A new child also opens maximized when the active one is. The style bits are removed below, so
  // that the window is created hidden and at normal size and is shown only once it is listed.
  bool maximize = (style & WS_MAXIMIZE) || isMaximized(*s);
  style &= ~(WS_MAXIMIZE | WS_VISIBLE | WS_POPUP);
  UINT id = s->firstId + static_cast<UINT>(s->children.size());
  // The child's WM_CREATE finds the MDICREATESTRUCT through lpCreateParams, as `mcs` is passed on
  // as the creation parameter.
  HWND child = CreateWindowEx(0, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, client, static_cast<HMENU>(id),
                              mcs->hOwner, mcs);
  // Creation runs the child's own procedure, which may have destroyed the client, so the state is
  // looked up afresh.
  if (!child || !(s = clientOf(client))) return 0;
  s->children.push_back(child);
  ShowWindow(child, maximize ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  activate(client, child);
  return child;
}

bool isChildOf(HWND client, HWND child) {
  const ClientState* s = clientOf(client);
  return s && std::count(s->children.begin(), s->children.end(), child);
}

// A child that goes leaves the list and the window menu, the next one active in its place; false
// when it is none of the client's.
bool forgetChild(HWND client, HWND child) {
  if (!isChildOf(client, child)) return false;
  ClientState* s = clientOf(client);
  if (s->active == child) {
    // Asked while the child is still listed, because its place in the stacking decides who
    // follows. Getting the child itself back means that no other is left.
    HWND next = nextChild(client, child, false);
    if (next == child) next = 0;
    bool wasMax = IsZoomed(child);
    activate(client, next);
    if (next && wasMax && (s = clientOf(client))) ShowWindow(next, SW_SHOWMAXIMIZED);
  }
  // Activation sends messages, so the earlier pointer may no longer hold.
  if ((s = clientOf(client))) s->children.erase(std::remove(s->children.begin(), s->children.end(), child), s->children.end());
  renumber(client);
  return true;
}

void destroyChild(HWND client, HWND child) {
  // Forgetting comes first: the WM_PARENTNOTIFY sent during destruction then finds the child
  // unlisted and does nothing. A window that is not a child of this client is left alone.
  if (forgetChild(client, child)) DestroyWindow(child);
}

LRESULT clientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      ClientState s;
      if (const CLIENTCREATESTRUCT* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams)) {
        s.windowMenu = ccs->hWindowMenu;
        s.firstId = ccs->idFirstChild;
      }
      // Stored even without creation parameters, since the presence of this state is what marks a
      // window as an MDI client.
      user::stateOf<ClientState>(hwnd) = s;
      return 0;
    }
    case WM_NCDESTROY:
      // Dropped only at this last message, as the children's destruction notices still need the
      // state.
      user::dropState(hwnd);
      break;
    case WM_ERASEBKGND: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(static_cast<HDC>(wParam), &rc, PltSysColorBrush(COLOR_APPWORKSPACE));
      return 1;
    }
    case WM_SETFOCUS: {
      ClientState* s = clientOf(hwnd);
      // The client passes focus on to its active child but keeps it when that child is minimized.
      if (s && s->active && IsWindow(s->active) && !IsIconic(s->active)) SetFocus(s->active);
      return 0;
    }
    case WM_PARENTNOTIFY:
      // A child destroyed without WM_MDIDESTROY is forgotten all the same: no dead handle stays listed.
      if (wParam == WM_DESTROY) forgetChild(hwnd, static_cast<HWND>(LOWORD(lParam)));
      break;
    case WM_MDICREATE:
      return createChild(hwnd, reinterpret_cast<MDICREATESTRUCT*>(lParam));
    case WM_MDIDESTROY:
      destroyChild(hwnd, static_cast<HWND>(wParam));
      return 0;
    case WM_MDIACTIVATE:
      if (IsWindow(static_cast<HWND>(wParam))) activate(hwnd, static_cast<HWND>(wParam));
      return 0;
    case WM_MDIGETACTIVE: {
      ClientState* s = clientOf(hwnd);
      return s ? MAKELRESULT(s->active, isMaximized(*s) ? 1 : 0) : 0;
    }
    case WM_MDIMAXIMIZE:
      ShowWindow(static_cast<HWND>(wParam), SW_SHOWMAXIMIZED);
      return 0;
    case WM_MDIRESTORE:
      ShowWindow(static_cast<HWND>(wParam), SW_RESTORE);
      return 0;
    case WM_MDINEXT: {
      HWND next = nextChild(hwnd, static_cast<HWND>(wParam), lParam != 0);
      // Settled before activate() changes which child is active.
      HWND from = wParam ? static_cast<HWND>(wParam) : (clientOf(hwnd) ? clientOf(hwnd)->active : 0);
      if (next && next != from) {
        activate(hwnd, next);
        // Without this, stepping forward would swap between two windows. From A, B, C, activating
        // B gives B, A, C, and A would be next again; with A at the bottom the order is B, C, A.
        if (!lParam && from) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_MDITILE:
      tile(hwnd, wParam);
      return TRUE;
    case WM_MDICASCADE:
      cascade(hwnd, wParam);
      return TRUE;
    case WM_MDIICONARRANGE:
      arrangeIcons(hwnd);
      return 0;
    case WM_MDISETMENU: {
      ClientState* s = clientOf(hwnd);
      HWND frame = GetParent(hwnd);
      HMENU old = GetMenu(frame);
      HMENU frameMenu = static_cast<HMENU>(LOWORD(lParam)), windowMenu = static_cast<HMENU>(HIWORD(lParam));
      if (s && windowMenu && windowMenu != s->windowMenu) {
        std::vector<HWND> keep;
        // With the list empty for a moment, the rebuild takes the items and the separator out of
        // the old menu and adds none. The children come back before the new menu is filled.
        keep.swap(s->children);
        rebuildWindowMenu(hwnd);  // clears the old window menu
        s = clientOf(hwnd);
        s->children.swap(keep);
        s->windowMenu = windowMenu;
        s->menuHasSeparator = false;
        rebuildWindowMenu(hwnd);
      }
      if (frameMenu) SetMenu(frame, frameMenu);
      if (wParam) DrawMenuBar(frame);
      // The answer is the frame's menu from before the call; a 0 for either new menu leaves that
      // menu as it was.
      return old;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void registerClient() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = clientProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // Window classes take a system colour as its index plus one in place of a brush.
  wc.hbrBackground = COLOR_APPWORKSPACE + 1;
  wc.lpszClassName = "MDICLIENT";
  RegisterClass(&wc);
}

// Exists only for its initializer, which hands over the registration function while static objects
// are set up.
const bool kRegistered = (PltAddSystemClassInit(registerClient), true);

// Answers 0 when the parent is no MDI client; DefMDIChildProc then treats the window as an
// ordinary one.
HWND clientOfChild(HWND child) {
  HWND parent = GetParent(child);
  return clientOf(parent) ? parent : 0;
}

}  // namespace

}  // namespace mdi

PLT_API LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  mdi::ClientState* s = client ? mdi::clientOf(client) : nullptr;
  switch (message) {
    case WM_COMMAND:
      // The range covers every listed child, including those past the ninth that have no menu
      // item. Other commands go on to DefWindowProc.
      if (s && wParam >= s->firstId && wParam < s->firstId + s->children.size()) {
        HWND child = s->children[wParam - s->firstId];
        if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
        SendMessage(client, WM_MDIACTIVATE, child, 0);
        return 0;
      }
      break;
    case WM_SIZE:
      if (s) {
        RECT rc;
        GetClientRect(frame, &rc);
        // The client fills the whole frame. A frame with a toolbar or status line must size the
        // client itself and not pass WM_SIZE on.
        MoveWindow(client, 0, 0, rc.right, rc.bottom, TRUE);
      }
      return 0;
    case WM_SETFOCUS:
      if (s) {
        // Focus goes from the frame to the client, which hands it to the active child.
        SetFocus(client);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProc(frame, message, wParam, lParam);
}

PLT_API LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND client = mdi::clientOfChild(child);
  if (!client) return DefWindowProc(child, message, wParam, lParam);
  switch (message) {
    case WM_MOUSEACTIVATE:
    case WM_CHILDACTIVATE:
      SendMessage(client, WM_MDIACTIVATE, child, 0);
      return message == WM_MOUSEACTIVATE ? MA_ACTIVATE : 0;
    case WM_SETFOCUS:
      // Focus that arrives by another way activates the child. When activate() set the focus, the
      // child is already recorded as active and no message is needed.
      if (mdi::clientOf(client)->active != child) SendMessage(client, WM_MDIACTIVATE, child, 0);
      return 0;
    case WM_CLOSE:
      // Closing goes through the client, so that the list, the menu and the active child are put
      // in order before the window is destroyed.
      SendMessage(client, WM_MDIDESTROY, child, 0);
      return 0;
    case WM_SETTEXT: {
      // The new text must be stored first, because the menu is rebuilt from the children's window
      // texts.
      LRESULT r = DefWindowProc(child, message, wParam, lParam);
      mdi::rebuildWindowMenu(client);
      return r;
    }
    case WM_GETMINMAXINFO: {
      LRESULT r = DefWindowProc(child, message, wParam, lParam);
      MINMAXINFO* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
      RECT rc;
      GetClientRect(client, &rc);
      RECT frame = rc;
      // Grows the client's area by the child's borders, so that they fall outside it when
      // maximized. A client of 400 by 300 with a frame of 4 and a caption of 20 gives position -4,
      // -24 and size 408 by 328.
      AdjustWindowRect(&frame, static_cast<DWORD>(GetWindowLong(child, GWL_STYLE)), FALSE);
      mmi->ptMaxPosition = POINT{frame.left, frame.top};
      mmi->ptMaxSize = POINT{static_cast<int16_t>(frame.right - frame.left), static_cast<int16_t>(frame.bottom - frame.top)};
      return r;
    }
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by the system and must be masked off before
      // comparing.
      switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, 0, 0); return 0;
        case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, 0, 1); return 0;
        case SC_CLOSE: SendMessage(child, WM_CLOSE, 0, 0); return 0;
        default: break;
      }
      break;
    default:
      break;
  }
  return DefWindowProc(child, message, wParam, lParam);
}

PLT_API BOOL TranslateMDISysAccel(HWND client, LPMSG msg) {
  mdi::ClientState* s = mdi::clientOf(client);
  if (!s || !msg || !s->active || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // GetKeyState is negative while a key is down, so this asks for Ctrl held without Alt.
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
  switch (msg->wParam) {
    case VK_F4:
      // Posted, so that the child is not destroyed while the caller is still handling this key;
      // stepping to another window below is sent and done on return.
      PostMessage(s->active, WM_SYSCOMMAND, SC_CLOSE, 0);
      return TRUE;
    case VK_F6:
    case VK_TAB:
      SendMessage(s->active, WM_SYSCOMMAND, GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
      return TRUE;
    default:
      return FALSE;
  }
}
