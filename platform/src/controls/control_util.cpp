// Helpers shared by the standard controls, and the registration of their classes.
#include "controls/control_util.h"

#include "user/user_internal.h"

namespace controls {

namespace {

// Gives the standard controls their common plumbing: class registration, notifications, fonts,
// text measuring and simple drawing. A static initialiser hands registerAll to the platform, and
// each control's register function comes back to registerControlClass. The font and the
// notification target live in the window record, so the helpers need just a window handle to find
// them. drawRaised and drawLabel restore what they change in the DC, whereas selectFont leaves
// that to its caller.
void registerAll() {
  registerButton();
  registerStatic();
  registerEdit();
  registerListBox();
  registerComboBox();
  registerScrollBar();
}

// The comma expression passes registerAll on while static objects are initialised; the bool only
// gives that call something to initialise.
const bool kRegistered = (PltAddSystemClassInit(registerAll), true);

}  // namespace

WORD controlId(HWND hwnd) { return static_cast<WORD>(GetWindowWord(hwnd, GWW_ID)); }
DWORD windowStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

void setNotifyTarget(HWND hwnd, HWND target) {
  if (user::Window* w = user::windowOf(hwnd)) w->notifyTarget = target;
}

HWND notifyTarget(HWND hwnd) {
  const user::Window* w = user::windowOf(hwnd);
  return w != nullptr && w->notifyTarget != 0 ? w->notifyTarget : GetParent(hwnd);
}

LRESULT notify(HWND hwnd, int code) {
  HWND parent = notifyTarget(hwnd);
  if (!parent) return 0;
  return SendMessage(parent, WM_COMMAND, controlId(hwnd), MAKELPARAM(hwnd, static_cast<WORD>(code)));
}

// The question goes to GetParent and not to notifyTarget, so a control with redirected
// notifications still asks its parent for colours. A zero answer, or no parent, falls to
// DefWindowProc.
HBRUSH controlBrush(HWND hwnd, HDC hdc, int type) {
  HWND parent = GetParent(hwnd);
  HBRUSH brush = parent ? static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd, type))) : 0;
  if (brush) return brush;
  return static_cast<HBRUSH>(DefWindowProc(hwnd, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd, type)));
}

void setFont(HWND hwnd, HFONT font) {
  if (user::Window* w = user::windowOf(hwnd)) w->controlFont = font;
}
HFONT Font(HWND hwnd) {
  const user::Window* w = user::windowOf(hwnd);
  return w != nullptr ? w->controlFont : 0;
}

// *result is written only when the answer is true, so a caller must not read it otherwise.
bool handleFontMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_SETFONT) {
    setFont(hwnd, static_cast<HFONT>(wParam));
    if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
    *result = 0;
    return true;
  }
  if (message == WM_GETFONT) {
    *result = Font(hwnd);
    return true;
  }
  return false;
}

HGDIOBJ selectFont(HWND hwnd, HDC hdc) {
  HFONT f = Font(hwnd);
  return SelectObject(hdc, f ? f : GetStockObject(SYSTEM_FONT));
}

int lineHeight(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = selectFont(hwnd, dc);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  // The fallback keeps the height above zero, because the edit control divides by it.
  return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

int textWidth(HDC hdc, const std::string& text, size_t from, size_t count) {
  if (from >= text.size() || count == 0) return 0;
  count = std::min(count, text.size() - from);
  return LOWORD(GetTextExtent(hdc, text.data() + from, static_cast<int>(count)));
}

void fillSys(HDC hdc, const RECT& r, int colorIndex) { FillRect(hdc, &r, PltSysColorBrush(colorIndex)); }

void frameSys(HDC hdc, const RECT& r, int colorIndex) { FrameRect(hdc, &r, PltSysColorBrush(colorIndex)); }

// A raised edge has one pixel of light at top and left and two of shadow at bottom and right; the
// light strips stop one pixel short, which leaves the corners to the shadow. A pressed edge is one
// shadow strip at top and left.
void drawRaised(HDC hdc, const RECT& r, bool pressed) {
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 2 || h <= 2) return;
  HBRUSH light = PltSysColorBrush(COLOR_BTNHIGHLIGHT), shadow = PltSysColorBrush(COLOR_BTNSHADOW);
  HGDIOBJ old = SelectObject(hdc, pressed ? shadow : light);
  PatBlt(hdc, r.left, r.top, w - 1, 1, PATCOPY);
  PatBlt(hdc, r.left, r.top, 1, h - 1, PATCOPY);
  if (!pressed) {
    SelectObject(hdc, shadow);
    PatBlt(hdc, r.left, r.bottom - 1, w, 1, PATCOPY);
    PatBlt(hdc, r.right - 1, r.top, 1, h, PATCOPY);
    PatBlt(hdc, r.left + 1, r.bottom - 2, w - 2, 1, PATCOPY);
    PatBlt(hdc, r.right - 2, r.top + 1, 1, h - 2, PATCOPY);
  }
  SelectObject(hdc, old);
}

void drawLabel(HDC hdc, const std::string& text, RECT r, UINT format, bool enabled) {
  int mode = SetBkMode(hdc, TRANSPARENT);
  COLORREF oldColor = 0;
  if (!enabled) oldColor = SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, format);
  if (!enabled) SetTextColor(hdc, oldColor);
  SetBkMode(hdc, mode);
}

// "A&&B&c" gives C: the doubled & is skipped as a pair, then c is upper-cased. The loop stops
// before the last character, so a trailing & marks nothing.
char mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    char c = text[i + 1];
    AnsiUpperBuff(&c, 1);
    return c;
  }
  return 0;
}

std::string windowText(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(got > 0 ? got : 0));
  return s;
}

bool classIs(HWND hwnd, const char* className) {
  char name[64] = {};
  GetClassName(hwnd, name, sizeof name);
  return lstrcmpi(name, className) == 0;
}

void registerControlClass(const char* name, WNDPROC proc, LPCSTR cursor) {
  WNDCLASS wc{};
  // Without CS_DBLCLKS a window gets no WM_LBUTTONDBLCLK, which the edit control needs to select a
  // word.
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(0, cursor);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

LRESULT paintWith(HWND hwnd, void (*paint)(HWND, HDC)) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  paint(hwnd, hdc);
  EndPaint(hwnd, &ps);
  return 0;
}

// The right and bottom edges lie outside, so adjoining rectangles never both claim a point.
bool ptIn(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
RECT makeRect(int l, int t, int r, int b) {
  return RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
}

}  // namespace controls
