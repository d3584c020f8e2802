// Drawing menu bars and popups, and tracking a menu with the mouse and the keyboard.
#include <algorithm>

#include "controls/control_util.h"
#include "display/display.h"
#include "menu/menu_internal.h"
#include "user/kept_state.h"

namespace menu {

namespace {

// Draws menu bars and popup windows, and runs the modal loop in which the user picks an item. The
// bar painter, menuCommand and TrackPopupMenu are the ways in; the last two set up a Tracker,
// whose Run takes messages from the queue itself and turns them into selection changes until
// something is chosen or the menu is dismissed. Run's result is posted to the owner after the loop
// has ended. Layout, hit testing and painting all measure with the system font and must stay in
// step, or clicks would land on the wrong item.
constexpr int kBarPad = 8;
// Also the width of the left gutter that holds the check mark.
constexpr int kPopupPadX = 16;
constexpr int kSeparatorHeight = 8;

// State of one popup window, looked up by window handle; selected is -1 while no row is
// highlighted.
struct PopupWindow {
  HMENU menu = 0;
  int selected = -1;
};

PopupWindow& popupOf(HWND hwnd) { return user::stateOf<PopupWindow>(hwnd); }

int textH(HDC hdc) {
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  return tm.tmHeight;
}

// DT_CALCRECT measures without drawing, and the & before a mnemonic adds no width because prefixes
// are processed.
int labelWidth(HDC hdc, const std::string& text) {
  RECT r = controls::makeRect(0, 0, 1000, 100);
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return r.right - r.left;
}

// Bar item rectangles in window coordinates, from the bar rectangle.
std::vector<RECT> barLayout(HWND hwnd, const RECT& bar) {
  std::vector<RECT> out;
  Menu* m = Find(GetMenu(hwnd));
  if (!m) return out;
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  int x = bar.left;
  for (const Item& item : m->items) {
    // A label 40 wide takes 40 + 2 * 8 = 56; a bitmap item takes a fixed 32.
    int w = item.bitmap ? 32 : labelWidth(dc, item.text) + 2 * kBarPad;
    out.push_back(controls::makeRect(x, bar.top, x + w, bar.bottom));
    x += w;
  }
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return out;
}

// Works from the client area's offset inside the window. With the window at (100, 100), the client
// origin at (104, 143) and a menu height of 20, frameX is 4 and frameY is 43, so the bar covers
// rows 22 to 41 and row 42 stays free above the client area.
RECT barRect(HWND hwnd) {
  RECT wr, cr;
  GetWindowRect(hwnd, &wr);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  GetClientRect(hwnd, &cr);
  int frameX, frameY;
  // The bar lies just above the client area, across it.
  int height = GetSystemMetrics(SM_CYMENU);
  frameX = origin.x - wr.left;
  frameY = origin.y - wr.top;
  return controls::makeRect(frameX, frameY - height - 1, frameX + cr.right, frameY - 1);
}

void paintBar(HWND hwnd, HDC hdc, const RECT* bar) {
  Menu* m = Find(GetMenu(hwnd));
  if (!m) return;
  std::vector<RECT> rects = barLayout(hwnd, *bar);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  for (size_t i = 0; i < rects.size(); ++i) {
    const Item& item = m->items[i];
    bool hilite = item.flags & MF_HILITE;
    if (hilite) controls::fillSys(hdc, rects[i], COLOR_HIGHLIGHT);
    SetTextColor(hdc, GetSysColor(hilite ? COLOR_HIGHLIGHTTEXT : (item.flags & MF_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    controls::drawLabel(hdc, item.text, rects[i], DT_CENTER | DT_VCENTER | DT_SINGLELINE, true);
  }
  SelectObject(hdc, old);
}

// Sizing, hit testing and painting share this height, which keeps their rows aligned.
int itemHeight(HDC hdc, const Item& item) {
  if (item.flags & MF_SEPARATOR) return kSeparatorHeight;
  return textH(hdc) + 2;
}

SIZE popupSize(HMENU h) {
  Menu* m = Find(h);
  SIZE s{0, 0};
  if (!m) return s;
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  int w = 0, h2 = 0;
  for (const Item& item : m->items) {
    size_t tab = item.text.find('\t');
    int width = labelWidth(dc, item.text.substr(0, tab));
    // A label 30 wide with an accelerator 40 wide gives 30 + 32 + 40 = 102, and cx then becomes
    // 102 + 32 + 2 = 136, the last 2 being the frame.
    if (tab != std::string::npos) width += 2 * kPopupPadX + labelWidth(dc, item.text.substr(tab + 1));
    w = std::max(w, width);
    h2 += itemHeight(dc, item);
  }
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  s.cx = static_cast<int16_t>(w + 2 * kPopupPadX + 2);
  s.cy = static_cast<int16_t>(h2 + 2);
  return s;
}

// Answers the row under a screen point, or -1 outside the client area and on the top and bottom
// frame lines. Separators and greyed rows are answered too; choose turns them down.
int popupItemAt(HWND popup, POINT screen) {
  PopupWindow& p = popupOf(popup);
  Menu* m = Find(p.menu);
  if (!m) return -1;
  POINT pt = screen;
  ScreenToClient(popup, &pt);
  RECT cr;
  GetClientRect(popup, &cr);
  if (!controls::ptIn(cr, pt.x, pt.y)) return -1;
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  // Starts below the one-pixel frame, as paintPopup does.
  int y = 1, found = -1;
  for (size_t i = 0; i < m->items.size(); ++i) {
    int h = itemHeight(dc, m->items[i]);
    if (pt.y >= y && pt.y < y + h) found = static_cast<int>(i);
    y += h;
  }
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return found;
}

void paintPopup(HWND hwnd, HDC hdc) {
  PopupWindow& p = popupOf(hwnd);
  Menu* m = Find(p.menu);
  RECT cr;
  GetClientRect(hwnd, &cr);
  controls::fillSys(hdc, cr, COLOR_MENU);
  controls::frameSys(hdc, cr, COLOR_WINDOWFRAME);
  if (!m) return;
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  int y = 1;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& item = m->items[i];
    int h = itemHeight(hdc, item);
    // Inset by a pixel at each side so that a highlight does not cover the frame.
    RECT r = controls::makeRect(1, y, cr.right - 1, y + h);
    y += h;
    if (item.flags & MF_SEPARATOR) {
      RECT line = controls::makeRect(r.left, r.top + h / 2, r.right, r.top + h / 2 + 1);
      controls::fillSys(hdc, line, COLOR_MENUTEXT);
      continue;
    }
    // A popup's selection lives in its window state, while the bar shows its own through
    // MF_HILITE.
    bool sel = static_cast<int>(i) == p.selected;
    if (sel) controls::fillSys(hdc, r, COLOR_HIGHLIGHT);
    SetTextColor(hdc, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : (item.flags & MF_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    if (item.flags & MF_CHECKED) {
      RECT mark = controls::makeRect(r.left + 2, r.top, r.left + kPopupPadX, r.bottom);
      controls::drawLabel(hdc, "\xD7", mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, true);
    }
    if (item.bitmap) {
      HDC mem = CreateCompatibleDC(hdc);
      HGDIOBJ oldBmp = SelectObject(mem, item.bitmap);
      // The bitmap is copied unscaled and cut off at the row's height.
      BitBlt(hdc, r.left + kPopupPadX, r.top, r.right - r.left - kPopupPadX, h, mem, 0, 0, SRCCOPY);
      SelectObject(mem, oldBmp);
      DeleteDC(mem);
      continue;
    }
    size_t tab = item.text.find('\t');
    RECT t = controls::makeRect(r.left + kPopupPadX, r.top, r.right - kPopupPadX, r.bottom);
    controls::drawLabel(hdc, item.text.substr(0, tab), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, true);
    if (tab != std::string::npos)
      controls::drawLabel(hdc, item.text.substr(tab + 1), t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, true);
    if (item.popup) controls::drawLabel(hdc, "\xBB", t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, true);
  }
  SelectObject(hdc, old);
}

LRESULT popupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      return controls::paintWith(hwnd, paintPopup);
    case WM_MOUSEACTIVATE:
      // A click on the popup must not take activation away from the owner.
      return MA_NOACTIVATE;
    case WM_NCDESTROY:
      // WM_NCDESTROY is the last message a window receives, so nothing needs the state after this.
      user::dropState(hwnd);
      break;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void registerPopupClass() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
  wc.lpfnWndProc = popupProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = "#32768";
  RegisterClass(&wc);
}

// One tracking session: a bar (or none for TrackPopupMenu), the open popup and its selection.
class Tracker {
 public:
  // A bar of 0 means a free-standing popup, and the other methods test bar_ to tell the two modes
  // apart. The system flag only changes what the owner is told in messages.
  Tracker(HWND owner, HMENU bar, bool system) : owner_(owner), bar_(bar), system_(system) {}

  // Runs until an item is chosen or the menu is dismissed; answers the command (0 for none).
  UINT Run(int barIndex, HMENU popup, POINT popupAt, bool openNow) {
    // Sent before the first selection or popup, so that the owner can bring its items up to date.
    SendMessage(owner_, WM_INITMENU, bar_ ? bar_ : popup, 0);
    if (bar_) selectBar(barIndex, openNow);
    else openPopup(popup, popupAt, 0);
    while (!done_ && IsWindow(owner_)) {
      MSG m;
      // There is no window filter: input for any window of this thread ends up here, which makes
      // tracking modal.
      if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        // Without a display, an empty queue ends the session instead of waiting for input.
        if (display::isHeadless()) break;
        SendMessage(owner_, WM_ENTERIDLE, MSGF_MENU, popupWnd_);
        WaitMessage();
        continue;
      }
      if (m.message == WM_QUIT) {
        // Posted again so that the caller's own message loop sees the quit too.
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) Mouse(m);
      else if (m.message == WM_NCLBUTTONDOWN || m.message == WM_NCLBUTTONUP) Mouse(m);
      else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
        TranslateMessage(&m);  // letters come back as WM_CHAR for the mnemonics
        Key(m.wParam);
      }
      else if (m.message == WM_CHAR || m.message == WM_SYSCHAR) Char(static_cast<char>(m.wParam));
      else if (m.message != WM_KEYUP && m.message != WM_SYSKEYUP && m.message != WM_NCMOUSEMOVE) {
        // Other messages, such as paints and timers, still reach their windows, so the application
        // stays alive behind the menu.
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
    }
    closePopup();
    // No item has index -1, so this clears the highlight from the whole bar.
    setBarHilite(-1);
    // Flags of 0xFFFF with a null menu tell the owner that the menu has closed.
    if (IsWindow(owner_)) SendMessage(owner_, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    return chosen_;
  }

 private:
  Menu* barMenu() { return Find(bar_); }

  void setBarHilite(int index) {
    Menu* m = barMenu();
    if (!m) return;
    for (size_t i = 0; i < m->items.size(); ++i) {
      if (static_cast<int>(i) == index) m->items[i].flags |= MF_HILITE;
      else m->items[i].flags &= ~MF_HILITE;
    }
    DrawMenuBar(owner_);
  }

  // Shifts the window-relative rectangle to the screen and adds one row at the bottom, so a popup
  // opened there starts at the client area's top edge. The index must name a laid-out item,
  // because at throws otherwise.
  RECT barItemScreen(int index) {
    std::vector<RECT> rects = barLayout(owner_, barRect(owner_));
    RECT wr;
    GetWindowRect(owner_, &wr);
    RECT r = rects.at(static_cast<size_t>(index));
    return controls::makeRect(r.left + wr.left, r.top + wr.top, r.right + wr.left, r.bottom + wr.top + 1);
  }

  int barItemAt(POINT screen) {
    if (!bar_) return -1;
    std::vector<RECT> rects = barLayout(owner_, barRect(owner_));
    for (size_t i = 0; i < rects.size(); ++i) {
      RECT r = barItemScreen(static_cast<int>(i));
      if (controls::ptIn(r, screen.x, screen.y)) return static_cast<int>(i);
    }
    return -1;
  }

  void Select(HMENU menu, int index) {
    Menu* m = Find(menu);
    // An index of -1, meaning no selection, stops here and the owner hears nothing.
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    const Item& item = m->items[index];
    // A popup is reported by its menu handle, a command by its id.
    WPARAM w = item.popup ? item.popup : item.id;
    UINT flags = (item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_HELP)) |
                 MF_HILITE | (item.popup ? MF_POPUP : 0) | (system_ ? MF_SYSMENU : 0) | (byMouse_ ? MF_MOUSESELECT : 0);
    SendMessage(owner_, WM_MENUSELECT, w, MAKELPARAM(flags, menu));
  }

  void selectBar(int index, bool open) {
    Menu* m = barMenu();
    if (!m || m->items.empty()) {
      done_ = true;
      return;
    }
    // Wraps at both ends: with four items, -1 gives (-1 + 4) % 4 = 3 and 4 gives 0.
    index = (index + static_cast<int>(m->items.size())) % static_cast<int>(m->items.size());
    closePopup();
    barIndex_ = index;
    setBarHilite(index);
    Select(bar_, index);
    Item& item = barMenu()->items[index];
    // An item without a popup is only highlighted here; Enter or a button release chooses it.
    if (open && item.popup) {
      RECT r = barItemScreen(index);
      openPopup(item.popup, POINT{r.left, r.bottom}, index);
    }
  }

  void openPopup(HMENU popup, POINT at, int index) {
    // Comes before popupSize, because the owner may add, remove or rename items in reply and the
    // window must fit the result.
    SendMessage(owner_, WM_INITMENUPOPUP, popup, MAKELPARAM(index, system_ ? 1 : 0));
    SIZE size = popupSize(popup);
    HWND w = CreateWindowEx(WS_EX_TOPMOST, "#32768", "", WS_POPUP, at.x, at.y, size.cx, size.cy, owner_, 0, 0, nullptr);
    if (!w) return;
    // Set before the window is shown, since painting reads the menu and the selection from this
    // state.
    popupOf(w) = PopupWindow{popup, -1};
    popupWnd_ = w;
    popup_ = popup;
    // Shown without activation, so the owner stays the active window.
    ShowWindow(w, SW_SHOWNA);
    UpdateWindow(w);
  }

  void closePopup() {
    // The popup may already be gone together with its owner. With nothing open, this method
    // changes nothing.
    if (popupWnd_ && IsWindow(popupWnd_)) DestroyWindow(popupWnd_);
    popupWnd_ = 0;
    popup_ = 0;
  }

  void setPopupSelection(int index) {
    if (!popupWnd_) return;
    popupOf(popupWnd_).selected = index;
    InvalidateRect(popupWnd_, nullptr, TRUE);
    UpdateWindow(popupWnd_);
    Select(popup_, index);
  }

  int popupSelection() { return popupWnd_ ? popupOf(popupWnd_).selected : -1; }

  void choose(HMENU menu, int index) {
    Menu* m = Find(menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    const Item& item = m->items[index];
    // Picking a separator or a greyed item is ignored, and tracking goes on.
    if (item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) return;
    if (item.popup) {
      if (menu == bar_) selectBar(index, true);
      return;
    }
    chosen_ = item.id;
    done_ = true;
  }

  void movePopup(int delta) {
    Menu* m = Find(popup_);
    if (!m || m->items.empty()) return;
    int n = static_cast<int>(m->items.size());
    int i = popupSelection();
    // At most one full round, so a popup made only of separators cannot loop forever.
    for (int k = 0; k < n; ++k) {
      // With no selection, down starts at the first item and up at the last. Given Open, a
      // separator and Exit, down from 0 tries 1, skips it and stops at 2; up from 0 gives (0 - 1 +
      // 3) % 3 = 2. Greyed items are not skipped.
      i = i < 0 ? (delta > 0 ? 0 : n - 1) : (i + delta + n) % n;
      if (!(m->items[i].flags & MF_SEPARATOR)) break;
    }
    setPopupSelection(i);
  }

  void Key(WPARAM key) {
    byMouse_ = false;
    switch (key) {
      case VK_ESCAPE:
        // With a bar, the first Escape closes the popup but keeps the bar highlighted, and the
        // next one ends tracking. Without a bar, one press is enough.
        if (popupWnd_ && bar_) closePopup();
        else done_ = true;
        return;
      case VK_MENU: case VK_F10:
        done_ = true;
        return;
      case VK_LEFT: case VK_RIGHT:
        // The neighbour's popup opens only if one is open now; that is evaluated before selectBar
        // closes it.
        if (bar_) selectBar(barIndex_ + (key == VK_LEFT ? -1 : 1), popupWnd_ != 0);
        return;
      case VK_DOWN: case VK_UP:
        // On a bar with nothing open, either arrow opens the current item's popup.
        if (!popupWnd_ && bar_) selectBar(barIndex_, true);
        else movePopup(key == VK_DOWN ? 1 : -1);
        return;
      case VK_RETURN:
        if (popupWnd_ && popupSelection() >= 0) choose(popup_, popupSelection());
        else if (bar_ && !popupWnd_) choose(bar_, barIndex_);
        return;
      default:
        return;
    }
  }

  void Char(char c) {
    // The cast keeps characters above 0x7F from counting as negative and being dropped.
    if (static_cast<BYTE>(c) < ' ') return;  // Enter, Escape and Tab are keys here
    HMENU in = popupWnd_ ? popup_ : bar_;
    Menu* m = Find(in);
    if (!m) return;
    char up = c;
    AnsiUpperBuff(&up, 1);
    // The first match wins. A mnemonic of 0, as separators and bitmaps have, cannot match, because
    // control characters were turned away above.
    for (size_t i = 0; i < m->items.size(); ++i)
      if (mnemonicOf(m->items[i]) == up) {
        if (in == bar_) selectBar(static_cast<int>(i), true);
        else choose(in, static_cast<int>(i));
        return;
      }
    // No item has that mnemonic: the owner may pick one (2), close the menu (1) or let it beep (0).
    UINT flags = (in == popup_ ? MF_POPUP : 0) | (system_ ? MF_SYSMENU : 0);
    // The reply carries the action in its high word and, for action 2, the item's index in its low
    // word.
    LRESULT r = SendMessage(owner_, WM_MENUCHAR, static_cast<BYTE>(c), MAKELPARAM(flags, in));
    if (HIWORD(r) == 2) {
      if (in == bar_) selectBar(LOWORD(r), true);
      else choose(in, LOWORD(r));
    } else if (HIWORD(r) == 1) {
      done_ = true;
    } else {
      MessageBeep(0);
    }
  }

  void Mouse(const MSG& m) {
    byMouse_ = true;
    bool down = m.message == WM_LBUTTONDOWN || m.message == WM_NCLBUTTONDOWN || m.message == WM_RBUTTONDOWN;
    bool up = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP || m.message == WM_RBUTTONUP;
    // The popup is tested along with the bar and wins where the two overlap.
    int popupItem = popupWnd_ ? popupItemAt(popupWnd_, m.pt) : -1;
    int barItem = barItemAt(m.pt);
    if (popupItem >= 0) {
      // Only a change is applied, so moving within a row causes neither a repaint nor another
      // WM_MENUSELECT.
      if (popupItem != popupSelection()) setPopupSelection(popupItem);
      if (up) choose(popup_, popupItem);
      return;
    }
    if (barItem >= 0) {
      // A press opens the item under it, while mere movement switches items only when a popup is
      // open. Pressing the item whose popup is already open changes nothing.
      if (down || (barItem != barIndex_ && popupWnd_)) {
        if (barItem != barIndex_ || !popupWnd_) selectBar(barItem, true);
      }
      if (up && !barMenu()->items[barItem].popup) choose(bar_, barItem);
      return;
    }
    if (down) done_ = true;  // a click outside the menu dismisses it
  }

  HWND owner_;
  HMENU bar_;
  bool system_;
  int barIndex_ = 0;
  HWND popupWnd_ = 0;
  HMENU popup_ = 0;
  bool done_ = false;
  bool byMouse_ = false;  // the selection last moved by the mouse (MF_MOUSESELECT)
  UINT chosen_ = 0;
};

// Posted, not sent, so the command is handled from a message loop after tracking is over. Command
// 0 means nothing was chosen and posts nothing.
void postChoice(HWND hwnd, UINT command, bool system) {
  if (!command || !IsWindow(hwnd)) return;
  PostMessage(hwnd, system ? WM_SYSCOMMAND : WM_COMMAND, command, 0);
}

// SC_MOUSEMENU (a click on the bar or the system box) and SC_KEYMENU (Alt+letter, Alt, F10).
void menuCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  HWND top = hwnd;
  // The low four bits carry the hit-test code and are masked off for the comparison: 0xF093 splits
  // into SC_MOUSEMENU, 0xF090, and HTSYSMENU, 3.
  if ((command & 0xFFF0) == SC_MOUSEMENU) {
    if ((command & 0x000F) == HTSYSMENU) {
      HMENU sys = GetSystemMenu(top, FALSE);
      RECT wr;
      GetWindowRect(top, &wr);
      // The system menu is tracked as a lone popup, placed at the window's left edge one caption
      // height below its top.
      Tracker t(top, 0, true);
      postChoice(top, t.Run(0, sys, POINT{wr.left, static_cast<int16_t>(wr.top + GetSystemMetrics(SM_CYCAPTION))}, true), true);
      return;
    }
    if (!GetMenu(top)) return;
    Tracker t(top, GetMenu(top), false);
    // Going through int16_t keeps negative screen positions: 0xFFF6 becomes -10, not 65526.
    POINT pt{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    std::vector<RECT> rects = barLayout(top, barRect(top));
    RECT wr;
    GetWindowRect(top, &wr);
    int index = -1;
    for (size_t i = 0; i < rects.size(); ++i)
      if (pt.x >= rects[i].left + wr.left && pt.x < rects[i].right + wr.left) index = static_cast<int>(i);
    // A click on the bar past its last item starts nothing.
    if (index < 0) return;
    postChoice(top, t.Run(index, 0, POINT{0, 0}, true), false);
    return;
  }
  HMENU bar = GetMenu(top);
  char c = static_cast<char>(lParam);
  // With Alt or F10 alone c is 0, and a window that has no bar then gets its system menu.
  if (c == ' ' || (!bar && c == 0)) {
    // Alt+Space: the system menu.
    if (!(GetWindowLong(top, GWL_STYLE) & WS_SYSMENU)) return;
    RECT wr;
    GetWindowRect(top, &wr);
    Tracker t(top, 0, true);
    postChoice(top, t.Run(0, GetSystemMenu(top, FALSE), POINT{wr.left, static_cast<int16_t>(wr.top + GetSystemMetrics(SM_CYCAPTION))}, true), true);
    return;
  }
  Menu* m = Find(bar);
  if (!m) return;
  // Without a letter, tracking starts on the first item, and the last argument to Run below keeps
  // its popup closed.
  int index = 0;
  if (c) {
    char up = c;
    AnsiUpperBuff(&up, 1);
    index = -1;
    for (size_t i = 0; i < m->items.size(); ++i)
      if (mnemonicOf(m->items[i]) == up) index = static_cast<int>(i);
    if (index < 0) {
      MessageBeep(0);
      return;
    }
    const Item& item = m->items[index];
    // A bar item without a popup needs no tracking. Its command is posted directly, and
    // WM_INITMENU is sent here because Run is not involved.
    if (!item.popup) {
      if (!(item.flags & (MF_GRAYED | MF_DISABLED))) {
        SendMessage(top, WM_INITMENU, bar, 0);
        postChoice(top, item.id, false);
      }
      return;
    }
  }
  Tracker t(top, bar, false);
  postChoice(top, t.Run(index, 0, POINT{0, 0}, c != 0), false);
}

void install() {
  registerPopupClass();
  PltSetMenuBarPainter(paintBar);
  PltSetMenuCommandHook(menuCommand);
}

// Registers install during static initialisation, without a call from other code.
const bool kInstalled = (PltAddSystemClassInit(install), true);

}  // namespace

}  // namespace menu

PLT_API BOOL TrackPopupMenu(HMENU h, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
  if (!menu::Find(h) || !IsWindow(owner)) return FALSE;
  SIZE size = menu::popupSize(h);
  // x is the point to align to: with a width of 136 and x at 200, centring puts the left edge at
  // 132 and right alignment at 64.
  if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
  else if (flags & TPM_RIGHTALIGN) x -= size.cx;
  menu::Tracker t(owner, 0, false);
  menu::postChoice(owner, t.Run(0, h, POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}, true), false);
  // TRUE says that tracking ran, not that an item was chosen; a choice arrives as a posted
  // WM_COMMAND.
  return TRUE;
}
