// TranslateAccelerator over tables of 5-byte entries: flags byte, key word, command word.
#include "kernel/locked_block.h"
#include "win16.h"

namespace {

// Turns a keyboard message into a menu command by scanning a locked accelerator table for the
// first entry that keyMatches accepts. TranslateAccelerator then looks for the command in the
// window's system menu, next in its menu bar, and sends WM_SYSCOMMAND or WM_COMMAND. A result of 1
// means the message is used up, even when the bar item was greyed and no command was sent.
bool keyMatches(BYTE flags, WORD key, const MSG* msg) {
  bool virtKey = flags & FVIRTKEY;
  bool altDown = GetKeyState(VK_MENU) < 0;
  if (virtKey) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
    if ((msg->wParam & 0xFF) != (key & 0xFF)) return false;
    // Modifiers must match both ways, so an entry for Ctrl+X fails while Shift is also held.
    return ((flags & FSHIFT) != 0) == (GetKeyState(VK_SHIFT) < 0) &&
           ((flags & FCONTROL) != 0) == (GetKeyState(VK_CONTROL) < 0) && ((flags & FALT) != 0) == altDown;
  }
  if (msg->message != WM_CHAR && msg->message != WM_SYSCHAR) return false;
  if ((msg->wParam & 0xFF) != (key & 0xFF)) return false;
  return ((flags & FALT) != 0) == (msg->message == WM_SYSCHAR);
}

}  // namespace

PLT_API int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!msg || !IsWindow(hwnd) || !table) return 0;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR && msg->message != WM_SYSCHAR)
    return 0;
  platform::LockedBlock<const uint8_t> p(table);
  if (!p) return 0;
  DWORD size = GlobalSize(table);
  WORD command = 0;
  bool found = false;
  for (DWORD at = 0; at + 5 <= size; at += 5) {
    BYTE flags = p[at];
    WORD key = static_cast<WORD>(p[at + 1] | (p[at + 2] << 8));
    WORD cmd = static_cast<WORD>(p[at + 3] | (p[at + 4] << 8));
    if (keyMatches(flags, key, msg)) {
      command = cmd;
      found = true;
      break;
    }
    if (flags & 0x80) break;
  }
  // Unlocked before any message is sent, since the handlers can run any code.
  p.unlock();
  if (!found) return 0;
  HMENU sys = GetSystemMenu(hwnd, FALSE);
  if (GetMenuState(sys, command, MF_BYCOMMAND) != 0xFFFF) {
    SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
    return 1;
  }
  HMENU bar = GetMenu(hwnd);
  UINT state = bar ? GetMenuState(bar, command, MF_BYCOMMAND) : 0xFFFF;
  if (state != 0xFFFF) {
    SendMessage(hwnd, WM_INITMENU, bar, 0);
    // Read again because the WM_INITMENU handler may enable or grey the item.
    state = GetMenuState(bar, command, MF_BYCOMMAND);
    if (state != 0xFFFF && (state & (MF_GRAYED | MF_DISABLED))) return 1;
  }
  SendMessage(hwnd, WM_COMMAND, command, MAKELPARAM(0, 1));
  return 1;
}
