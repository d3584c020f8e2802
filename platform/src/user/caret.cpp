// The caret: one for the system, owned by a window, inverted on the screen and blinking on the
// layer's clock while shown.
#include "gdi.h"
#include "kernel.h"
#include "user/user_internal.h"

namespace user {

namespace {

// Keeps the system's single caret in g and draws it by inverting its rectangle, so a second
// inversion at the same place erases it. Position and size may therefore change only once turnOff
// has run. Hiding is counted: the caret is drawn and blinks only while hideCount is 0, with
// caretTick toggling it once nextToggle is reached.
struct Caret {
  HWND hwnd = 0;
  HBITMAP bitmap = 0;
  int width = 0, height = 0;
  int x = 0, y = 0;
  int hideCount = 1;  // a new caret starts hidden
  bool on = false;    // currently drawn on the screen
  bool hiddenForPaint = false;
  DWORD nextToggle = 0;
  UINT blinkTime = 530;
} g;

// When the window or its DC is missing, the on flag stays as it was, so it keeps matching what is
// on the screen.
void invert() {
  if (!windowOf(g.hwnd)) return;
  HDC dc = GetDC(g.hwnd);
  if (!dc) return;
  PatBlt(dc, g.x, g.y, g.width, g.height, DSTINVERT);
  ReleaseDC(g.hwnd, dc);
  g.on = !g.on;
}

void turnOff() {
  if (g.on) invert();
}

void restart() {
  g.nextToggle = GetTickCount() + g.blinkTime;
}

}  // namespace

void caretTick() {
  if (!g.hwnd || g.hideCount > 0) return;
  DWORD now = GetTickCount();
  // The signed difference survives the tick counter's wrap: now 0xFFFFFFF0 against nextToggle 0x10
  // gives -32, so not yet due.
  if (static_cast<int32_t>(now - g.nextToggle) < 0) return;
  invert();
  g.nextToggle = now + g.blinkTime;
}

DWORD nextCaretDue(bool* any) {
  *any = g.hwnd && g.hideCount == 0;
  return g.nextToggle;
}

void caretWindowGoing(HWND hwnd) {
  // Resets everything except the blink time, which outlives any one caret. Nothing is erased here;
  // DestroyCaret does that first.
  if (g.hwnd == hwnd) g = Caret{0, 0, 0, 0, 0, 0, 1, false, false, 0, g.blinkTime};
}

void caretHideForPaint(HWND hwnd) {
  // The flag lets a paint add at most one hide, which caretShowAfterPaint takes back.
  if (g.hwnd != hwnd || g.hiddenForPaint) return;
  g.hiddenForPaint = true;
  HideCaret(hwnd);
}

void caretShowAfterPaint(HWND hwnd) {
  if (g.hwnd != hwnd || !g.hiddenForPaint) return;
  g.hiddenForPaint = false;
  ShowCaret(hwnd);
}

}  // namespace user

using namespace user;

PLT_API BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!windowOf(hwnd)) return FALSE;
  DestroyCaret();
  g.hwnd = hwnd;
  g.bitmap = bitmap;
  g.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  g.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  g.x = g.y = 0;
  g.hideCount = 1;
  g.on = false;
  g.hiddenForPaint = false;
  return TRUE;
}

PLT_API BOOL DestroyCaret() {
  if (!g.hwnd) return FALSE;
  turnOff();
  caretWindowGoing(g.hwnd);
  return TRUE;
}

PLT_API BOOL ShowCaret(HWND hwnd) {
  if (!g.hwnd || (hwnd && hwnd != g.hwnd)) return FALSE;
  if (g.hideCount == 0) return TRUE;
  // Two hides need two shows; extra shows do not take the count below 0.
  if (--g.hideCount == 0) {
    if (!g.on) invert();
    restart();
  }
  return TRUE;
}

PLT_API BOOL HideCaret(HWND hwnd) {
  if (!g.hwnd || (hwnd && hwnd != g.hwnd)) return FALSE;
  turnOff();
  g.hideCount++;
  return TRUE;
}

PLT_API BOOL SetCaretPos(int x, int y) {
  if (!g.hwnd) return FALSE;
  turnOff();
  g.x = x;
  g.y = y;
  if (g.hideCount == 0) {
    invert();
    restart();
  }
  return TRUE;
}

PLT_API BOOL GetCaretPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = POINT{static_cast<int16_t>(g.x), static_cast<int16_t>(g.y)};
  return g.hwnd != 0;
}

PLT_API void SetCaretBlinkTime(UINT ms) { g.blinkTime = ms ? ms : 530; }

PLT_API UINT GetCaretBlinkTime() { return g.blinkTime; }
