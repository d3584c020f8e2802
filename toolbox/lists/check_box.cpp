// The check box and radio button windows: one engine for both classes (record, pictures, mouse,
// space bar, texts, painting off-screen), with the radio button's group behaviour on top.
#include <algorithm>
#include <cstring>

#include "base/drawing.h"
#include "base/startup.h"
#include "kernel/locked_block.h"
#include "lists/button_window.h"
#include "gdi.h"
#include "kernel.h"
#include "lists/check_box.h"
#include "user.h"
#include "user/controls.h"
#include "user/dialog.h"

namespace {

using pltdll::checkbox::Kind;

// Runs two picture button window classes on a CheckBoxRecord per window, kept in a global block
// whose handle sits in the window's extra bytes. Both window procedures lead to windowProc, which
// makes the record on WM_CREATE, frees it on WM_DESTROY and keeps it locked while other messages
// are handled. A radio button's messages go through radio() first and fall through to engine().
// Input changes the record's flags through change(), which asks for the repaint, and clicked()
// then tells the parent.
constexpr int kRecordLong = 4;
// Bounds the walk in checkRadio, which could otherwise run for ever if the group never led back to
// the starting window.
constexpr int kMostGroupSteps = 1000;

HGLOBAL recordHandle(HWND hwnd) { return IsWindow(hwnd) ? HGLOBAL(GetWindowLong(hwnd, kRecordLong)) : 0; }

// Holds the record locked for the scope. Locks nest, because a message sent while one is being
// handled enters windowProc again for the same window; the lock tests false when the window has no
// record.
struct RecordLock : platform::LockedBlock<CheckBoxRecord> {
  explicit RecordLock(HWND hwnd) : platform::LockedBlock<CheckBoxRecord>(recordHandle(hwnd)) {}
};

int typeOf(const CheckBoxRecord& r) { return int(r.style & 0x0F); }
bool flips(const CheckBoxRecord& r) { return typeOf(r) == 3 || typeOf(r) == 6 || typeOf(r) == 9; }
uint16_t flipped(uint16_t state) { return state == 0 ? 1 : 0; }
// True for an odd type or one with bit 3 set: 9 (binary 1001) passes, 4 (binary 0100) does not.
bool automaticRadio(const CheckBoxRecord& r) { return (typeOf(r) & 0x1) || (typeOf(r) & 0x8); }

// Stores a flag and repaints only when it changed; the focus also updates at once.
void change(HWND hwnd, uint16_t& field, uint16_t value, bool update = false) {
  if (field == value) return;
  field = value;
  InvalidateRect(hwnd, nullptr, FALSE);
  // The field is already stored here, so the paint that runs inside this call sees the new value.
  if (update) UpdateWindow(hwnd);
}

void clicked(HWND hwnd, WORD code = 0) {
  pltdll::POSTTOPARENT(hwnd, WM_COMMAND, WPARAM(GetWindowWord(hwnd, GWW_ID)), MAKELONG(hwnd, code));
}

HBITMAP clientBitmap(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return pltdll::windowBitmap(hwnd, client.right, client.bottom);
}

// Ends a press of the mouse: answers whether it was released inside the button.
bool release(HWND hwnd, CheckBoxRecord& r, LPARAM lParam) {
  ReleaseCapture();
  r.tracking = 0;
  change(hwnd, r.pressed, 0);
  return pltdll::inClient(hwnd, lParam);
}

// Copies the definitions of the library's instance and then of the window's own instance.
void takeDefinitions(Kind kind, HWND hwnd, CheckBoxRecord& r) {
  // findDefinition leaves the record alone when it finds nothing, so the last hit wins: a
  // definition of the window's own module replaces the library's as a whole, not slot by slot.
  pltdll::checkbox::findDefinition(kind, pltdll::libraryInstance(), &r.definition);
  pltdll::checkbox::findDefinition(kind, HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE)), &r.definition);
}

LRESULT create(HWND hwnd, const CREATESTRUCT& cs, Kind kind) {
  // Counting comes first because the first window of a class loads the library pictures that
  // takeDefinitions copies below.
  pltdll::checkbox::countWindow(kind, 1);
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(CheckBoxRecord));
  if (handle == 0) return -1;
  // The handle must be stored before the lock is made, since RecordLock reads it back from the
  // window.
  SetWindowLong(hwnd, kRecordLong, LONG(handle));
  RecordLock lock(hwnd);
  CheckBoxRecord& r = *lock.get();
  r.focusBrush = pltdll::checkerboardBrush(0xAA, &r.focusPattern);
  takeDefinitions(Kind::check, hwnd, r);
  // The copied definition holds the table's own picture handles, so destroy must leave them alone
  // until setPicture gives the window pictures of its own.
  r.sharedPictures = 1;
  r.colourType = CTLCOLOR_KXCHECKBOX;
  r.style = cs.style;
  r.text = pltdll::globalTextCopy(cs.lpszName);
  r.offscreen = clientBitmap(hwnd);
  if (cs.style & WS_DISABLED) r.grayed = 1;
  // A radio button starts from the check box definitions taken above and lets the radio ones,
  // where found, replace them.
  if (kind == Kind::radio) {
    takeDefinitions(Kind::radio, hwnd, r);
    r.colourType = CTLCOLOR_KXRADIOBTN;
  }
  return 0;
}

// Undoes create. The inner block ends the lock before the record is freed, the handle is zeroed so
// that later messages find no record, and the count drops last because it may unload the shared
// pictures.
void destroy(HWND hwnd, Kind kind) {
  {
    RecordLock lock(hwnd);
    if (lock) {
      CheckBoxRecord& r = *lock.get();
      DeleteObject(r.focusBrush);
      DeleteObject(r.focusPattern);
      if (r.text != 0) GlobalFree(r.text);
      if (!r.sharedPictures)
        for (ButtonImage& slot : r.definition.slots) SUPERBTNFREEIMAGES(&slot);
      DeleteObject(r.offscreen);
    }
  }
  HGLOBAL handle = recordHandle(hwnd);
  if (handle != 0) GlobalFree(handle);
  SetWindowLong(hwnd, kRecordLong, 0);
  pltdll::checkbox::countWindow(kind, -1);
}

void setCheck(HWND hwnd, CheckBoxRecord& r, WPARAM value) {
  // For types 5 and 6 the value 2 leaves the state as it is and sets the grayed flag, which the
  // painting shows with the disabled pictures; values above 2 are ignored.
  if (typeOf(r) == 5 || typeOf(r) == 6) {
    if (value == 0 || value == 1) change(hwnd, r.state, uint16_t(value));
    else if (value == 2) change(hwnd, r.grayed, 1);
    return;
  }
  change(hwnd, r.state, uint16_t(value));
}

void setPicture(HWND hwnd, CheckBoxRecord& r, WPARAM flags, LPARAM name) {
  // The first picture of its own makes the window drop the whole shared set, keeping only the id.
  // From then on destroy frees the slots, so no shared handle may remain in them.
  if (r.sharedPictures) {
    ButtonDef own{};
    own.id = r.definition.id;
    r.definition = own;
    r.sharedPictures = 0;
  }
  CHECKBOXLOADIMAGES(hwnd, 0, &r.definition, WORD(flags), reinterpret_cast<LPCSTR>(name));
}

// The engine shared by both classes; `handled` is cleared for the default handling.
LRESULT engine(HWND hwnd, CheckBoxRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  // A case that returns has dealt with the message; one that breaks reaches the end, where handled
  // is cleared and windowProc calls DefWindowProc as well.
  switch (message) {
    case CHECKBOX_GETCHECK:
    case CHECKBOX_GETSTATE: return r.state;
    case CHECKBOX_SETCHECK: setCheck(hwnd, r, wParam); return 0;
    case CHECKBOX_SETSTATE: change(hwnd, r.state, uint16_t(wParam)); return 0;
    case CHECKBOX_SETPICTURE: setPicture(hwnd, r, wParam, lParam); return 0;
    case CHECKBOX_CLICK:
      change(hwnd, r.pressed, 0);
      // Types 3 and 6 flip in place, but type 9 sends itself CHECKBOX_SETCHECK so that a radio
      // button gets its group handling in checkRadio.
      if (typeOf(r) == 3 || typeOf(r) == 6) change(hwnd, r.state, flipped(r.state));
      else if (typeOf(r) == 9) SendMessage(hwnd, CHECKBOX_SETCHECK, flipped(r.state), 0);
      if (GetFocus() == hwnd) clicked(hwnd);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!r.tracking) {
        SetCapture(hwnd);
        r.tracking = 1;
        change(hwnd, r.pressed, 1);
      }
      return 0;
    case WM_MOUSEMOVE:
      // While the button is held, the pressed look follows the mouse out of the client area and
      // back; the capture keeps the moves coming from outside.
      if (r.tracking && (wParam & MK_LBUTTON)) change(hwnd, r.pressed, pltdll::inClient(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP:
      if (!r.tracking) return 0;
      if (release(hwnd, r, lParam)) {
        if (flips(r)) change(hwnd, r.state, flipped(r.state));
        clicked(hwnd);
      }
      return 0;
    case WM_KEYDOWN:
      // Bit 30 is set when the key was already down, so the repeats of a held space bar do not
      // press again.
      if (wParam == VK_SPACE && !r.tracking && !(lParam & 0x40000000)) change(hwnd, r.pressed, 1);
      return 0;
    case WM_KEYUP:
      // Needs a press that began here: a space bar that went down in another window, or whose
      // press was cancelled by losing the focus, does not click.
      if (wParam == VK_SPACE && !r.tracking && r.pressed) {
        change(hwnd, r.pressed, 0);
        if (flips(r)) change(hwnd, r.state, flipped(r.state));
        if (GetFocus() == hwnd) clicked(hwnd);
      }
      return 0;
    case WM_MOUSEACTIVATE: SetFocus(hwnd); break;
    case WM_SETTEXT: {
      // The copy is made before the old text is freed, so a failed allocation keeps the old text.
      HGLOBAL copy = pltdll::globalTextCopy(reinterpret_cast<LPCSTR>(lParam));
      if (copy == 0) return 0;
      if (r.text != 0) GlobalFree(r.text);
      r.text = copy;
      return 0;
    }
    case WM_GETTEXT: return pltdll::copyGlobalText(r.text, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return pltdll::globalTextLength(r.text);
    case WM_SETFONT:
      r.font = HFONT(wParam);
      if (lParam != 0) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return pltdll::fontOrDefault(hwnd, r.font);
    case WM_SETFOCUS: change(hwnd, r.focus, 1, true); return 0;
    case WM_KILLFOCUS:
      change(hwnd, r.focus, 0, true);
      change(hwnd, r.pressed, 0);
      return 0;
    case WM_ENABLE: change(hwnd, r.grayed, wParam == 0); return 0;
    case WM_SIZE:
      // The bitmap has to match the client area it is copied to, so each change of size replaces
      // it.
      DeleteObject(r.offscreen);
      r.offscreen = clientBitmap(hwnd);
      return 0;
    // Claims the background as erased, because the off-screen painting covers it; erasing first
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_GETDLGCODE: return DLGC_BUTTON;
    case WM_PAINT:
      pltdll::paintOffscreen(hwnd, r.offscreen, false, [&](HDC dc, const RECT& client) {
        CHECKBOXPAINTCELL(hwnd, &r, dc, &client, FALSE, nullptr);
      });
      return 0;
    default: break;
  }
  handled = false;
  return 0;
}

// Checks a radio button: it alone in its group is checked and a tab stop.
void checkRadio(HWND hwnd, CheckBoxRecord& r, WPARAM value) {
  // Unchecking touches neither the group nor the tab stop. That also ends the recursion, as the
  // walk below sends 0 to the other buttons.
  if (value == 0) {
    change(hwnd, r.state, 0);
    return;
  }
  change(hwnd, r.state, 1);
  SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) | WS_TABSTOP);
  if (!automaticRadio(r)) return;
  HWND parent = GetParent(hwnd);
  HWND other = GetNextDlgGroupItem(parent, hwnd, TRUE);
  for (int steps = 0; other != 0 && other != hwnd && steps < kMostGroupSteps; ++steps) {
    // The comparison is exact, so check boxes of this engine, which answer DLGC_BUTTON, and
    // controls that answer with further bits are passed over.
    if (SendMessage(other, WM_GETDLGCODE, 0, 0) == DLGC_RADIOBUTTON) {
      SendMessage(other, CHECKBOX_SETCHECK, 0, 0);
      SetWindowLong(other, GWL_STYLE, GetWindowLong(other, GWL_STYLE) & ~WS_TABSTOP);
    }
    other = GetNextDlgGroupItem(parent, other, TRUE);
  }
}

// Handles only what differs for a radio button and leaves the rest to engine(). A click sets the
// check to 1 instead of flipping it, so clicking a checked button leaves it checked.
LRESULT radio(HWND hwnd, CheckBoxRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case WM_GETDLGCODE: return DLGC_RADIOBUTTON;
    case CHECKBOX_SETCHECK: checkRadio(hwnd, r, wParam); return 0;
    case WM_LBUTTONUP:
      if (!r.tracking) return 0;
      if (release(hwnd, r, lParam)) {
        if (automaticRadio(r)) SendMessage(hwnd, CHECKBOX_SETCHECK, 1, 0);
        clicked(hwnd);
      }
      return 0;
    case WM_KEYUP:
      if (wParam != VK_SPACE || r.tracking || !r.pressed) return 0;
      change(hwnd, r.pressed, 0);
      // The space bar checks type 9 alone, while a mouse click checks every type that
      // automaticRadio accepts.
      if (typeOf(r) == 9) SendMessage(hwnd, CHECKBOX_SETCHECK, 1, 0);
      if (GetFocus() == hwnd) clicked(hwnd);
      return 0;
    // The engine treats the second press like a first one, so the parent gets BN_DOUBLECLICKED now
    // and the plain click when the button is released inside.
    case WM_LBUTTONDBLCLK: {
      LRESULT result = engine(hwnd, r, message, wParam, lParam, handled);
      clicked(hwnd, BN_DOUBLECLICKED);
      return result;
    }
    default: return engine(hwnd, r, message, wParam, lParam, handled);
  }
}

LRESULT windowProc(Kind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Creation and destruction are dealt with before the lock: one has no record yet, the other
  // frees it and must not find it locked here.
  if (message == WM_CREATE) return create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam), kind);
  if (message == WM_DESTROY) {
    destroy(hwnd, kind);
    return 0;
  }
  RecordLock lock(hwnd);
  // Reached by messages that arrive before WM_CREATE or after WM_DESTROY.
  if (!lock) return DefWindowProc(hwnd, message, wParam, lParam);
  bool handled = true;
  LRESULT result = kind == Kind::radio ? radio(hwnd, *lock.get(), message, wParam, lParam, handled)
                                       : engine(hwnd, *lock.get(), message, wParam, lParam, handled);
  return handled ? result : DefWindowProc(hwnd, message, wParam, lParam);
}

SHORT registerClass(HINSTANCE instance, LPCSTR name, WNDPROC procedure) {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = procedure;
  // The record's handle takes bytes 4 to 7, so this must stay at least kRecordLong + 4 = 8.
  wc.cbWndExtra = 8;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

}  // namespace

PLT_API LRESULT KXCHECKBOXWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return windowProc(Kind::check, hwnd, message, wParam, lParam);
}

PLT_API LRESULT KXRADIOBTNWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return windowProc(Kind::radio, hwnd, message, wParam, lParam);
}

PLT_API SHORT REGISTERCHECKBOXCLASS(HINSTANCE instance, LPCSTR name) { return registerClass(instance, name, KXCHECKBOXWNDFN); }
PLT_API SHORT REGISTERRADIOCLASS(HINSTANCE instance) { return registerClass(instance, "kxRadioBtn", KXRADIOBTNWNDFN); }

// Yields null for a window that is gone or has no record; *handle is then set to 0, and the caller
// has nothing to unlock.
PLT_API CheckBoxRecord* CHECKBOXLOCKDATA(HWND window, HGLOBAL* handle) {
  HGLOBAL h = recordHandle(window);
  if (handle != nullptr) *handle = h;
  // The record stays locked for the caller, who gives the lock back with GlobalUnlock(*handle).
  return h != 0 ? static_cast<CheckBoxRecord*>(GlobalLock(h)) : nullptr;
}
