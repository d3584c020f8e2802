// Positions and sizes of objects (in the form's own coordinates, whatever the scroll) and of
// windows (in screen pixels, or a child window's in its parent's client pixels), and the screen's
// size: OBJSetPos, OBJGetPos, OBJSetSize, OBJGetSize, WinSetPos, WinGetPos, WinSetSize,
// WinGetSize, WinGetClientSize and ScreenSize.
#include "forms/builtins/object_builtin_support.h"
#include "forms/builtins/object_builtins.h"
#include "model/form_mapping.h"
#include "script/builtin_call.h"

namespace plt::forms {

namespace {

using namespace script;

// Script calls enter through runObjectGeometryBuiltin, which picks the function by code and stores
// its packed pair in the call's result. The object setters first rewrite the rectangle in the
// form's record through changeRect, then turn the old and new rectangles into client pixels to
// move the control or repaint the form. The object getters read the record alone, while the window
// functions ask Windows and touch no record. Each setter returns the previous position or size. A
// result of 0 also stands for an object or window that was not found.
constexpr int kLineMargin = 5;

// The first value goes in the low word: packed(10, 20) gives 0x0014000A. Negative coordinates
// survive as 16-bit patterns, so a reader has to sign-extend each word.
DWORD packed(int low, int high) { return MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)); }

// The object's rectangle in the form window's client pixels; a line's widened by 5 on every side.
RECT deviceRect(HGLOBAL record, WORD kind, const RECT& rect) {
  RECT r = formToClient(record, rect);
  // A horizontal or vertical line can have a rectangle without height or width, which would
  // invalidate nothing. Client pixels (10,20)-(110,20) become (5,15)-(115,25).
  if (kind == kKindLine) InflateRect(&r, kLineMargin, kLineMargin);
  return r;
}

// Changes the object's rectangle by `change`; the previous rectangle, or false when not found.
template <typename Change>
bool changeRect(const ObjectRef& object, RECT* old, RECT* now, Change change) {
  // The view lasts only as long as this function, so the callers make their window calls after it
  // has ended.
  FormView form(formOfWindow(object.formWindow));
  // On false neither output is written and the record stays as it was.
  if (!form.inUse(object.index)) return false;
  ObjectSlot slot = form.object(object.index);
  *old = slot.rect();
  *now = change(*old);
  slot.setRect(*now);
  return true;
}

// The window's rectangle, in its parent's client pixels when it is a child window.
RECT placedRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  // The style decides, not GetParent alone, because GetParent also returns the owner of a popup
  // window, whose position must stay in screen pixels.
  if ((GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0) {
    HWND parent = GetParent(window);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    // With the parent's client origin at screen (100,50), a child at (130,90)-(230,140) becomes
    // (30,40)-(130,90). MoveWindow expects a child's position in this same form.
    ScreenToClient(parent, &corners[0]);
    ScreenToClient(parent, &corners[1]);
    r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  return r;
}

}  // namespace

DWORD objectBuiltinSetPos(HWND formWindow, LPCSTR object, int16_t x, int16_t y) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found) return 0;
  RECT old{}, now{};
  if (!changeRect(found, &old, &now, [&](RECT r) {
        // The size is kept by carrying it over to the new corner: (10,20)-(110,50) moved to 30,40
        // becomes (30,40)-(130,70). Edges are cut to 16 bits, so x plus the width has to stay
        // within 32767.
        return RECT{x, y, static_cast<int16_t>(x + (r.right - r.left)), static_cast<int16_t>(y + (r.bottom - r.top))};
      })) {
    return 0;
  }
  HGLOBAL record = formOfWindow(formWindow);
  RECT oldDevice = deviceRect(record, found.kind, old);
  RECT newDevice = deviceRect(record, found.kind, now);
  // An object drawn by the form itself, or one whose window does not exist yet, takes the other
  // branch and is shown by repainting the form.
  if (hasRunTimeWindow(found.kind) && found.window != 0) {
    // The window lands where the form's coordinates say on a scrolled form too.
    SetWindowPos(found.window, 0, newDevice.left, newDevice.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  } else if (!found.hidden()) {
    // The old area is marked for erasing so that the object's former picture disappears from the
    // background.
    InvalidateRect(formWindow, &oldDevice, TRUE);
    InvalidateRect(formWindow, &newDevice, FALSE);
  }
  return packed(old.left, old.top);
}

DWORD objectBuiltinSetSize(HWND formWindow, LPCSTR object, int16_t width, int16_t height) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found) return 0;
  RECT old{}, now{};
  if (!changeRect(found, &old, &now, [&](RECT r) {
        return RECT{r.left, r.top, static_cast<int16_t>(r.left + width), static_cast<int16_t>(r.top + height)};
      })) {
    return 0;
  }
  HGLOBAL record = formOfWindow(formWindow);
  RECT both{};
  RECT oldDevice = deviceRect(record, found.kind, old);
  RECT newDevice = deviceRect(record, found.kind, now);
  // One area covers both growing and shrinking: from 100 by 30 to 60 by 50 at the same corner, 100
  // by 50 is repainted.
  UnionRect(&both, &oldDevice, &newDevice);
  // Unlike in a move, a windowed kind without a window repaints nothing here; only its record
  // changes.
  if (hasRunTimeWindow(found.kind)) {
    if (found.window != 0) {
      SetWindowPos(found.window, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
      // A visible button is repainted whole, beyond what the resize itself invalidates.
      if (found.kind == kKindButton && !found.hidden()) InvalidateRect(found.window, nullptr, TRUE);
    }
  } else if (!found.hidden()) {
    InvalidateRect(formWindow, &both, TRUE);
  }
  return packed(old.right - old.left, old.bottom - old.top);
}

DWORD objectBuiltinGetPos(HWND formWindow, LPCSTR object) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found) return 0;
  FormView form(formOfWindow(formWindow));
  // The position comes from the record, so it is the same for hidden objects and scrolled forms.
  RECT r = form.object(found.index).rect();
  return packed(r.left, r.top);
}

DWORD objectBuiltinGetSize(HWND formWindow, LPCSTR object) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found) return 0;
  FormView form(formOfWindow(formWindow));
  RECT r = form.object(found.index).rect();
  return packed(r.right - r.left, r.bottom - r.top);
}

DWORD objectBuiltinSetWindowPos(HWND window, int16_t x, int16_t y) {
  if (!IsWindow(window)) return 0;
  RECT r = placedRect(window);
  // The size taken from placedRect is passed back unchanged, since a change of origin does not
  // alter width or height.
  MoveWindow(window, x, y, r.right - r.left, r.bottom - r.top, TRUE);
  return packed(r.left, r.top);
}

DWORD objectBuiltinGetWindowPos(HWND window) {
  if (!IsWindow(window)) return 0;
  RECT r = placedRect(window);
  return packed(r.left, r.top);
}

DWORD objectBuiltinSetWindowSize(HWND window, int16_t width, int16_t height) {
  if (!IsWindow(window)) return 0;
  // placedRect is needed although only the size changes, because MoveWindow also wants the
  // position in the parent's coordinates.
  RECT r = placedRect(window);
  MoveWindow(window, r.left, r.top, width, height, TRUE);
  return packed(r.right - r.left, r.bottom - r.top);
}

DWORD objectBuiltinGetWindowSize(HWND window) {
  if (!IsWindow(window)) return 0;
  RECT r{};
  // Screen coordinates are enough here, as only differences are returned.
  GetWindowRect(window, &r);
  return packed(r.right - r.left, r.bottom - r.top);
}

DWORD objectBuiltinGetWindowClientSize(HWND window) {
  if (!IsWindow(window)) return 0;
  RECT r{};
  GetClientRect(window, &r);
  return packed(r.right - r.left, r.bottom - r.top);
}

DWORD objectBuiltinGetScreenSize() { return packed(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)); }

namespace {

bool runObjectGeometryBuiltin(BuiltinCall& call) {
  HWND form = call.context.formWindow;
  const BuiltinCall& a = call;
  // The result is written through this reference, so each case only assigns and reports the code
  // as handled, even when the answer is 0.
  int32_t& r = call.result.number;
  // The window built-ins name a window first; 0 is the calling form window.
  auto window = [&] { return a[0].number != 0 ? static_cast<HWND>(a[0].number) : form; };
  switch (call.code) {
    case kBiObjSetPos: r = static_cast<int32_t>(objectBuiltinSetPos(form, a[0].text, a.shortArgument(1), a.shortArgument(2))); return true;
    case kBiObjGetPos: r = static_cast<int32_t>(objectBuiltinGetPos(form, a[0].text)); return true;
    case kBiObjSetSize: r = static_cast<int32_t>(objectBuiltinSetSize(form, a[0].text, a.shortArgument(1), a.shortArgument(2))); return true;
    case kBiObjGetSize: r = static_cast<int32_t>(objectBuiltinGetSize(form, a[0].text)); return true;
    case kBiWinSetPos: r = static_cast<int32_t>(objectBuiltinSetWindowPos(window(), a.shortArgument(1), a.shortArgument(2))); return true;
    case kBiWinGetPos: r = static_cast<int32_t>(objectBuiltinGetWindowPos(window())); return true;
    case kBiWinSetSize: r = static_cast<int32_t>(objectBuiltinSetWindowSize(window(), a.shortArgument(1), a.shortArgument(2))); return true;
    case kBiWinGetSize: r = static_cast<int32_t>(objectBuiltinGetWindowSize(window())); return true;
    case kBiWinGetClientSize: r = static_cast<int32_t>(objectBuiltinGetWindowClientSize(window())); return true;
    case kBiScreenSize: r = static_cast<int32_t>(objectBuiltinGetScreenSize()); return true;
    default: return false;
  }
}

}  // namespace

// Initialising this constant is what registers the worker; nothing else in the file calls it.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kObjectGeometry, runObjectGeometryBuiltin);

}  // namespace plt::forms
