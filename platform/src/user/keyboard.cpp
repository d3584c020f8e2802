// Keyboard input: key messages with Windows virtual-key codes, the key state tables, WM_SYSKEYDOWN
// for Alt, and TranslateMessage's characters for the US layout (code page 1252).
#include <cstring>

#include "kernel.h"
#include "user/user_internal.h"

namespace user {

namespace {

// Turns raw key events into queued key messages, and key messages into characters. cookKey updates
// the asynchronous table as an event is taken from the raw input; applyKeyMessage updates the
// synchronous one from messages, so that table lags behind by whatever is still queued.
// TranslateMessage reads the second table, which gives a character the Shift and Caps Lock state
// that belongs to its own message. The test functions add raw events and so go through the same
// path.
BYTE g_async[256];    // bit 7 down, bit 0 pressed since GetAsyncKeyState last asked
BYTE g_sync[256];     // bit 7 down, bit 0 toggled: as of the last key message retrieved
bool g_altAlone = false;  // Alt went down and no other key since: its release opens the menu bar

// Characters of the US layout: unshifted and shifted, for the keys that give one.
struct KeyChar {
  int vk;
  char plain;
  char shifted;
};
constexpr KeyChar kKeyChars[] = {
    {'0', '0', ')'}, {'1', '1', '!'}, {'2', '2', '@'}, {'3', '3', '#'}, {'4', '4', '$'},
    {'5', '5', '%'}, {'6', '6', '^'}, {'7', '7', '&'}, {'8', '8', '*'}, {'9', '9', '('},
    {VK_SPACE, ' ', ' '}, {VK_OEM_1, ';', ':'}, {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'}, {VK_OEM_3, '`', '~'},
    {VK_OEM_4, '[', '{'}, {VK_OEM_5, '\\', '|'}, {VK_OEM_6, ']', '}'}, {VK_OEM_7, '\'', '"'},
    {VK_MULTIPLY, '*', '*'}, {VK_ADD, '+', '+'}, {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'}, {VK_BACK, 8, 8}, {VK_TAB, 9, 9}, {VK_RETURN, 13, 13}, {VK_ESCAPE, 27, 27},
};

bool isDown(const BYTE* table, int vk) { return (table[vk & 0xFF] & 0x80) != 0; }

// The character of a key with the given state table, or -1 when the key gives none.
int charOf(int vk, const BYTE* state) {
  bool shift = isDown(state, VK_SHIFT), ctrl = isDown(state, VK_CONTROL), alt = isDown(state, VK_MENU);
  bool caps = (state[VK_CAPITAL] & 1) != 0;
  // Ctrl with a letter gives 1 to 26, so Ctrl+C is 3. Ctrl and Alt together do not count as Ctrl,
  // here or below. Otherwise Shift and Caps Lock cancel each other: both on give lower case.
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl && !alt) return vk - 'A' + 1;
    return (shift != caps) ? vk : vk + 32;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
  if (ctrl && !alt) {
    switch (vk) {
      case VK_OEM_4: return 27;
      case VK_OEM_5: return 28;
      case VK_OEM_6: return 29;
      case VK_RETURN: return 10;
      case VK_BACK: return 127;
      case VK_ESCAPE: return 27;
      default: return -1;
    }
  }
  for (const KeyChar& k : kKeyChars)
    if (k.vk == vk) return static_cast<unsigned char>(shift ? k.shifted : k.plain);
  return -1;
}

// Made from the virtual key, not from hardware, so codes 128 apart share a value. Seven bits fit
// the scan code's place in bits 16 to 23 of lParam.
int scanCode(int vk) { return vk & 0x7F; }

}  // namespace

bool menuKeyReleasedAlone() { return g_altAlone; }

void setAsyncKey(int vk, bool down) {
  vk &= 0xFF;
  // Bit 0 survives the release, so a key pressed and let go between two GetAsyncKeyState calls is
  // still reported.
  if (down) g_async[vk] = 0x81;
  else g_async[vk] &= 0x01;
}

bool asyncDown(int vk) { return isDown(g_async, vk); }

bool cookKey(const RawInput& in) {
  int vk = in.virtKey & 0xFF;
  bool down = in.message == WM_KEYDOWN;
  bool wasDown = isDown(g_async, vk);
  setAsyncKey(vk, down);
  State& s = manager();
  HWND target = s.focus;
  bool sys = false;
  // With no focus window the active window gets the key, as a system key message; with neither,
  // the event is consumed without a message.
  if (!windowOf(target)) {
    target = s.active;
    sys = true;
  }
  if (!windowOf(target)) return true;
  bool alt = isDown(g_async, VK_MENU), ctrl = isDown(g_async, VK_CONTROL);
  // Ctrl+Alt does not make a system key. Alt itself is named because on its release the table
  // already shows it as up.
  if ((alt && !ctrl) || vk == VK_F10 || vk == VK_MENU) sys = true;
  UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // The low word is a repeat count of 1. F pressed while Alt is held gives 0x20460001: count 1,
  // scan code 0x46 and bit 29.
  DWORD lParam = 1u | (static_cast<DWORD>(scanCode(vk)) << 16);
  if (alt) lParam |= 1u << 29;
  if (wasDown) lParam |= 1u << 30;
  if (!down) lParam |= 1u << 31;
  MSG m{target, message, static_cast<WPARAM>(vk), static_cast<LPARAM>(lParam), in.time, cursorPos()};
  queueOf(windowOf(target)->task).input.push_back(m);
  return true;
}

void applyKeyMessage(const MSG& msg) {
  bool down;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: down = true; break;
    case WM_KEYUP:
    case WM_SYSKEYUP: down = false; break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
      g_sync[VK_LBUTTON] |= 0x80; return;
    case WM_LBUTTONUP: case WM_NCLBUTTONUP: g_sync[VK_LBUTTON] &= 0x01; return;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN: g_sync[VK_RBUTTON] |= 0x80; return;
    case WM_RBUTTONUP: case WM_NCRBUTTONUP: g_sync[VK_RBUTTON] &= 0x01; return;
    default: return;
  }
  int vk = static_cast<int>(msg.wParam & 0xFF);
  // Auto-repeat of Alt must not bring the flag back: Alt down sets it, F down clears it, and a
  // repeated Alt down finds Alt already held and keeps it clear. A key-up leaves the flag alone,
  // so it can still be read when Alt's release is handled.
  if (down) g_altAlone = vk == VK_MENU && (!(g_sync[VK_MENU] & 0x80) || g_altAlone);
  if (down) {
    // Toggles on the change from up to down, so auto-repeat does not flip Caps Lock back and
    // forth.
    if (!(g_sync[vk] & 0x80)) g_sync[vk] ^= 0x01;
    g_sync[vk] |= 0x80;
  } else {
    g_sync[vk] &= 0x01;
  }
}

}  // namespace user

using namespace user;

PLT_API int16_t GetKeyState(int virtKey) {
  BYTE b = g_sync[virtKey & 0xFF];
  // Carries the down bit into the sign: a key that is down and toggled gives 0xFF81, which is
  // -127, so callers can test for a negative value.
  return static_cast<int16_t>(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

PLT_API int16_t GetAsyncKeyState(int virtKey) {
  BYTE& b = g_async[virtKey & 0xFF];
  int16_t r = static_cast<int16_t>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
  b &= 0x80;
  return r;
}

PLT_API void GetKeyboardState(BYTE* state256) {
  if (state256) std::memcpy(state256, g_sync, sizeof g_sync);
}

PLT_API void SetKeyboardState(const BYTE* state256) {
  if (state256) std::memcpy(g_sync, state256, sizeof g_sync);
}

PLT_API BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  int ch = charOf(static_cast<int>(msg->wParam & 0xFF), g_sync);
  if (ch < 0) return FALSE;
  UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  PostMessage(msg->hwnd, message, static_cast<WPARAM>(ch), msg->lParam);
  return TRUE;
}

// Test input: the keys of a character on the US layout.
PLT_API void PltTestKey(int virtKey, BOOL down) {
  ensureInitialised();
  manager().raw.push_back(RawInput{RawInput::Key, static_cast<UINT>(down ? WM_KEYDOWN : WM_KEYUP), 0, 0, virtKey & 0xFF,
                             GetTickCount()});
}

PLT_API void PltTestType(LPCSTR text) {
  if (!text) return;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    int c = *p, vk = -1;
    bool shift = false;
    if (c >= 'a' && c <= 'z') vk = c - 32;
    else if (c >= 'A' && c <= 'Z') { vk = c; shift = true; }
    else if (c == '\n') vk = VK_RETURN;
    else {
      for (const KeyChar& k : kKeyChars) {
        // Keeps to the main keys for characters that the numeric pad has too, whatever the order
        // of the table.
        if (k.vk >= VK_MULTIPLY && k.vk <= VK_DIVIDE) continue;
        if (static_cast<unsigned char>(k.plain) == c) { vk = k.vk; break; }
        if (static_cast<unsigned char>(k.shifted) == c) { vk = k.vk; shift = true; break; }
      }
    }
    if (vk < 0) continue;  // no key gives this character on the US layout
    if (shift) PltTestKey(VK_SHIFT, TRUE);
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    if (shift) PltTestKey(VK_SHIFT, FALSE);
  }
}
