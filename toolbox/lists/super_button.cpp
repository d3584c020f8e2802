// The picture push button's window: its record, caption, pictures, colours, and the push and
// toggle behaviours of mouse and space bar, with the default-button handover on activation.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "base/drawing.h"
#include "base/window_block.h"
#include "gdi.h"
#include "kernel.h"
#include "lists/button_image.h"
#include "lists/button_window.h"
#include "pltdll/super_button.h"
#include "user.h"

namespace {

// Runs a picture push button whose state lives in a movable global block, with the block's handle
// in the window word at this offset. KXSUPERBTNWNDFN locks the block for each message after
// creation and hands it to dispatch, which either answers or leaves the message to DefWindowProc.
// Mouse and space bar change `pressed` through the same helpers in two modes: 0 acts on release, 1
// toggles on the press. Pictures fitted to the button are a cache, dropped when size, font, text,
// colours or fit change and made again by the next painting that needs them.
constexpr int kRecordWord = 2;

// Holds the record locked for its scope and tests false when the window has none.
struct RecordLock : pltdll::WindowBlockLock<SuperBtnRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, kRecordWord) {}
};

// Paints at once instead of waiting for the queue, so a press shows before notify runs the
// parent's code.
void repaint(HWND hwnd, BOOL erase) {
  InvalidateRect(hwnd, nullptr, erase);
  UpdateWindow(hwnd);
}

// Sends the control id in wParam and, in lParam, the window handle with notification code 0, which
// is BN_CLICKED.
void notify(HWND hwnd) {
  pltdll::SENDTOSELFANDPARENT(hwnd, WM_COMMAND, WPARAM(GetWindowWord(hwnd, GWW_ID)), MAKELONG(hwnd, 0));
}

// With an icon or bitmap text style the text names a picture: it goes to the `up` slot and no
// caption is kept. Otherwise it becomes the caption.
BOOL setCaption(HWND hwnd, SuperBtnRecord& b, LPCSTR text) {
  if (text == nullptr) text = "";
  if (b.style & (kSuperIconText | kSuperBitmapText)) {
    std::string name = pltdll::withoutAmpersands(text);
    WPARAM flags = (b.style & kSuperIconText) ? kPictureIcon : kPictureBitmap;
    SendMessage(hwnd, SUPERBTN_SETUPIMAGE, flags, reinterpret_cast<LPARAM>(name.c_str()));
    if (b.caption != 0) GlobalFree(b.caption);
    b.caption = 0;
    return 1;
  }
  // The copy is made before the old caption is freed, so a failed allocation leaves the button as
  // it was.
  HGLOBAL copy = pltdll::globalTextCopy(text);
  if (copy == 0) return 0;
  if (b.caption != 0) GlobalFree(b.caption);
  b.caption = copy;
  return 1;
}

LRESULT create(HWND hwnd, const CREATESTRUCT& cs) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(SuperBtnRecord));
  // -1 from WM_CREATE makes the window's creation fail.
  if (handle == 0) return -1;
  // The handle must be stored first, since RecordLock finds the block through this word.
  SetWindowWord(hwnd, kRecordWord, handle);
  RecordLock b(hwnd);
  b->bevel = 2;
  b->inset = 3;
  b->colours = SuperBtnColors{GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNSHADOW),
                              RGB(255, 255, 255), GetSysColor(COLOR_BTNTEXT)};
  b->focusBrush = pltdll::checkerboardBrush(0x55, nullptr);
  // Set before setCaption, which reads the style to decide what the text means.
  b->style = cs.style;
  setCaption(hwnd, *b, cs.lpszName);
  // Painting goes through this bitmap; WM_SIZE replaces it to match the new size.
  b->offscreen = pltdll::windowBitmap(hwnd, cs.cx, cs.cy);
  return 0;
}

void destroy(HWND hwnd) {
  {
    RecordLock b(hwnd);
    if (!b) return;
    DeleteObject(b->focusBrush);
    if (b->caption != 0) GlobalFree(b->caption);
    for (ButtonImage* slot : {&b->up, &b->disabled, &b->down}) SUPERBTNFREEIMAGES(slot);
    DeleteObject(b->offscreen);
  }
  // The inner scope has ended the lock by now, so the block is freed unlocked.
  pltdll::freeWindowBlock(hwnd, kRecordWord);
}

// Doing nothing when the state is unchanged spares a repaint for every mouse move during a press.
void setPressed(HWND hwnd, SuperBtnRecord& b, SHORT pressed) {
  if (b.pressed == pressed) return;
  b.pressed = pressed;
  repaint(hwnd, FALSE);
}

// Takes the focus and moves the default mark here: siblings that report themselves as default lose
// it first, so that two buttons do not carry it together. The no-focus style skips both steps.
void activate(HWND hwnd, const SuperBtnRecord& b) {
  if (b.style & kSuperNoFocusOnClick) return;
  SetFocus(hwnd);
  HWND parent = GetParent(hwnd);
  for (HWND sibling = parent != 0 ? GetWindow(parent, GW_CHILD) : 0; sibling != 0; sibling = GetWindow(sibling, GW_HWNDNEXT))
    if (sibling != hwnd && (SendMessage(sibling, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
      SendMessage(sibling, SUPERBTN_SETSTYLE, 0, 1);
  if (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) SendMessage(hwnd, SUPERBTN_SETSTYLE, 1, 1);
}

// The low byte of the flags tells the loader what kind of picture the name stands for.
LRESULT loadInto(HWND hwnd, ButtonImage& slot, WPARAM flags, LPARAM name) {
  return SUPERBTNLOADIMAGE(hwnd, 0, &slot, WORD(flags & 0xFF), reinterpret_cast<LPCSTR>(name));
}

// `handled` comes in as true; a case that ends in break clears it, so WM_SIZE and WM_MOUSEMOVE do
// their work here and still reach DefWindowProc.
LRESULT dispatch(HWND hwnd, SuperBtnRecord& b, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case WM_SIZE:
      SUPERBTNDROPFITTED(&b);
      DeleteObject(b.offscreen);
      b.offscreen = pltdll::windowBitmap(hwnd, SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)));
      break;
    case WM_SETFOCUS:
      // A push button starts released when it gains the focus; a toggle keeps its state.
      if (b.mode == 0) b.pressed = 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_ENABLE: repaint(hwnd, TRUE); return 0;
    // A new caption changes the space left for the picture, so the fitted copies no longer match.
    case WM_SETTEXT: SUPERBTNDROPFITTED(&b); return setCaption(hwnd, b, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return pltdll::copyGlobalText(b.caption, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return pltdll::globalTextLength(b.caption);
    case WM_PAINT:
      pltdll::paintOffscreen(hwnd, b.offscreen, true, [&](HDC dc, const RECT& client) {
        SUPERBTNPAINT(hwnd, &b, dc, &client, IsWindowEnabled(hwnd), GetFocus() == hwnd, 1, 0, nullptr);
      });
      return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: activate(hwnd, b); return 0;
    case WM_SETFONT:
      b.font = HFONT(wParam);
      SUPERBTNDROPFITTED(&b);
      if (lParam != 0) repaint(hwnd, TRUE);
      return 0;
    case WM_GETFONT: return pltdll::fontOrDefault(hwnd, b.font);
    case WM_GETDLGCODE: return DLGC_BUTTON | ((b.style & kSuperDefault) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_KEYDOWN:
      if (wParam != VK_SPACE || b.tracking) return 0;
      if (b.mode == 1) {
        setPressed(hwnd, b, SHORT(!b.pressed));
        notify(hwnd);
      } else if (!b.pressed) {
        setPressed(hwnd, b, 1);
      }
      return 0;
    case WM_KEYUP:
      // A push button reports on release, and only if it is still down and the mouse is not in the
      // middle of a press.
      if (wParam == VK_SPACE && b.mode == 0 && !b.tracking && b.pressed) {
        setPressed(hwnd, b, 0);
        notify(hwnd);
      }
      return 0;
    case WM_MOUSEMOVE:
      // While the left button is held, the button pops up when the pointer leaves and goes down
      // again when it returns.
      if (b.tracking && (wParam & MK_LBUTTON)) setPressed(hwnd, b, SHORT(pltdll::inClient(hwnd, lParam)));
      break;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; treating it as a press keeps
    // rapid clicks from being lost.
    case WM_LBUTTONDBLCLK:
      if (b.tracking) return 0;
      if (b.mode == 1) {
        setPressed(hwnd, b, SHORT(!b.pressed));
        notify(hwnd);
        return 0;
      }
      // With the capture the release arrives here even when the pointer has left the window.
      SetCapture(hwnd);
      b.tracking = 1;
      setPressed(hwnd, b, 1);
      return 0;
    case WM_LBUTTONUP:
      if (!b.tracking) return 0;
      b.tracking = 0;
      ReleaseCapture();
      // Cleared and painted before notify, so the parent already finds the button released. A
      // release outside the client area cancels the click.
      b.pressed = 0;
      if (pltdll::inClient(hwnd, lParam)) {
        repaint(hwnd, FALSE);
        notify(hwnd);
      } else {
        repaint(hwnd, FALSE);
      }
      return 0;
    case SUPERBTN_GETSTATE:
    case SUPERBTN_GETPRESSED: return b.pressed;
    // Changes the look silently, whereas SUPERBTN_SETPRESSED also notifies when the state really
    // changes.
    case SUPERBTN_SETSTATE: setPressed(hwnd, b, SHORT(wParam)); return 0;
    case SUPERBTN_SETPRESSED:
      if (b.pressed != SHORT(wParam)) {
        setPressed(hwnd, b, SHORT(wParam));
        notify(hwnd);
      }
      return 0;
    case SUPERBTN_SETSTYLE:
      b.style = wParam == 1 ? b.style | kSuperDefault : b.style & ~kSuperDefault;
      if (lParam != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case SUPERBTN_SETCOLORS:
      if (lParam == 0) return 0;
      b.colours = *reinterpret_cast<const SuperBtnColors*>(lParam);
      // Fitted icons were drawn on the old face colour, so they have to be made again.
      SUPERBTNDROPFITTED(&b);
      repaint(hwnd, TRUE);
      return 1;
    case SUPERBTN_GETCOLORS:
      if (lParam == 0) return 0;
      *reinterpret_cast<SuperBtnColors*>(lParam) = b.colours;
      return 1;
    case SUPERBTN_SETUPIMAGE: return loadInto(hwnd, b.up, wParam, lParam);
    case SUPERBTN_SETDISABLEDIMAGE: return loadInto(hwnd, b.disabled, wParam, lParam);
    case SUPERBTN_SETDOWNIMAGE: return loadInto(hwnd, b.down, wParam, lParam);
    case SUPERBTN_SETMODE: b.mode = SHORT(wParam); return 0;
    case SUPERBTN_SETBEVEL:
      b.bevel = SHORT(wParam);
      repaint(hwnd, TRUE);
      return 0;
    case SUPERBTN_GETBEVEL: return b.bevel;
    case SUPERBTN_SETFIT:
      b.fit = SHORT(wParam);
      SUPERBTNDROPFITTED(&b);
      repaint(hwnd, TRUE);
      return 1;
    case SUPERBTN_GETFIT: return b.fit;
    default: break;
  }
  handled = false;
  return 0;
}

}  // namespace

PLT_API LRESULT KXSUPERBTNWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
  if (message == WM_DESTROY) {
    destroy(hwnd);
    return 0;
  }
  RecordLock b(hwnd);
  // Covers messages that arrive before WM_CREATE has stored a record.
  if (!b) return DefWindowProc(hwnd, message, wParam, lParam);
  bool handled = true;
  LRESULT result = dispatch(hwnd, *b, message, wParam, lParam, handled);
  return handled ? result : DefWindowProc(hwnd, message, wParam, lParam);
}

PLT_API SHORT REGISTERSUPERBTNCLASS(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = KXSUPERBTNWNDFN;
  // Room for the 16-bit handle at offset 2, within six extra bytes.
  wc.cbWndExtra = 6;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "kxSuperBtn";
  return RegisterClass(&wc) != 0;
}

// The window must be of this class, because the word at the record's offset is taken as a memory
// handle. For a dead window, or one without a record, the handle and the result are both 0.
PLT_API SuperBtnRecord* SUPERBTNLOCKDATA(HWND window, HGLOBAL* handle) {
  HGLOBAL h = IsWindow(window) ? HGLOBAL(GetWindowWord(window, kRecordWord)) : 0;
  if (handle != nullptr) *handle = h;
  // The record stays locked for the caller, who gives the lock back with GlobalUnlock(*handle).
  return h != 0 ? static_cast<SuperBtnRecord*>(GlobalLock(h)) : nullptr;
}
