// Window classes: registration, lookup by name without regard to case, class words.
#include <algorithm>
#include <cstring>

#include "user/module_classes.h"
#include "user/user_internal.h"

namespace user {

namespace {

// Keeps the window classes in the list held by manager() and serves the calls that register, find,
// describe, change and remove them. Names go through nameKey before they are stored or searched
// for, and sameText compares them. A class is a system class, a global class or local to one
// instance, and this kind decides both what clashes at registration and what a lookup finds first.
// Windows point straight at their class, so the removal calls here leave a class alone while its
// windowCount is above 0.
constexpr int kMaxExtraBytes = 40000;

bool classMatches(const WndClass& c, const std::string& key) { return sameText(c.name, key); }

// The class of the given instance, else a program's global class, else a system class.
WndClass* lookup(const std::string& key, HINSTANCE hInstance, bool localOnly) {
  // Separate passes let the kind outrank the order of registration: a local class registered last
  // still hides a global or system class of the same name.
  auto& classes = manager().classes;
  for (auto& c : classes)
    if (!c->system && !(c->style & CS_GLOBALCLASS) && c->hInstance == hInstance && classMatches(*c, key)) return c.get();
  if (localOnly) return nullptr;
  for (auto& c : classes)
    if (!c->system && (c->style & CS_GLOBALCLASS) && classMatches(*c, key)) return c.get();
  for (auto& c : classes)
    if (c->system && classMatches(*c, key)) return c.get();
  return nullptr;
}

WndClass* classOfWindow(HWND hwnd) {
  Window* w = windowOf(hwnd);
  return w ? w->cls : nullptr;
}

}  // namespace

WndClass* findClass(LPCSTR name, HINSTANCE hInstance) {
  if (!name) return nullptr;
  std::string key = nameKey(name);
  // A class atom given as MAKEINTRESOURCE matches the class with that atom.
  if (IS_INTRESOURCE(name)) {
    // The atom search ignores both the instance and the kind of class. When no atom matches, the
    // key is still looked up as a name below.
    for (auto& c : manager().classes)
      if (c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))) return c.get();
  }
  return lookup(key, hInstance, false);
}

// Erases the instance's classes that have no windows, then returns true if none of its classes is
// left; false means some are still in use. Instance 0 is answered at once with nothing erased.
bool unregisterClassesOf(HINSTANCE instance) {
  if (instance == 0) return true;
  auto& classes = manager().classes;
  auto ours = [instance](const auto& c) { return !c->system && c->hInstance == instance; };
  std::erase_if(classes, [&ours](const auto& c) { return ours(c) && c->windowCount == 0; });
  return std::none_of(classes.begin(), classes.end(), ours);
}

}  // namespace user

using namespace user;

PLT_API ATOM RegisterClass(const WNDCLASS* wc) {
  ensureInitialised();
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  // Both limits are inclusive: 40000 extra bytes are accepted, 40001 are refused.
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > kMaxExtraBytes || wc->cbWndExtra > kMaxExtraBytes)
    return 0;
  std::string key = nameKey(wc->lpszClassName);
  bool global = (wc->style & CS_GLOBALCLASS) != 0;
  // It takes both CS_GLOBALCLASS and a zero instance to make a system class; without the flag,
  // instance 0 owns local classes like any other.
  bool system = global && wc->hInstance == 0;
  for (auto& c : manager().classes) {
    if (!classMatches(*c, key)) continue;
    // Names clash only within one kind, so a program can register a local class under the name of
    // a system class. Two local classes clash only if their instance is the same too.
    bool clash = system ? c->system
                        : (global ? (!c->system && (c->style & CS_GLOBALCLASS))
                                  : (!c->system && !(c->style & CS_GLOBALCLASS) && c->hInstance == wc->hInstance));
    if (clash) return 0;
  }
  auto cls = std::make_unique<WndClass>();
  cls->atom = manager().nextAtom++;
  cls->name = key;
  cls->style = wc->style;
  cls->procToken = tokenOf(wc->lpfnWndProc);
  cls->cbClsExtra = wc->cbClsExtra;
  cls->cbWndExtra = wc->cbWndExtra;
  cls->hInstance = wc->hInstance;
  cls->hIcon = wc->hIcon;
  cls->hCursor = wc->hCursor;
  cls->hbrBackground = wc->hbrBackground;
  if (wc->lpszMenuName) cls->menuName = nameKey(wc->lpszMenuName);
  // The zeroed block is exactly cbClsExtra bytes long; the offset checks of the class word and
  // long calls rely on that.
  cls->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  cls->system = system;
  // Read before the move below, which leaves cls null.
  ATOM atom = cls->atom;
  manager().classes.push_back(std::move(cls));
  return atom;
}

PLT_API BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance) {
  ensureInitialised();
  if (!className) return FALSE;
  std::string key = nameKey(className);
  auto& classes = manager().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    WndClass& c = **it;
    if (c.system || c.hInstance != hInstance || !classMatches(c, key)) continue;
    if (c.windowCount > 0) return FALSE;
    classes.erase(it);
    return TRUE;
  }
  return FALSE;
}

PLT_API BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* wc) {
  ensureInitialised();
  WndClass* c = findClass(className, hInstance);
  if (!c || !wc) return FALSE;
  wc->style = c->style;
  wc->lpfnWndProc = procOf(c->procToken);
  wc->cbClsExtra = c->cbClsExtra;
  wc->cbWndExtra = c->cbWndExtra;
  wc->hInstance = c->hInstance;
  wc->hIcon = c->hIcon;
  wc->hCursor = c->hCursor;
  wc->hbrBackground = c->hbrBackground;
  // Both strings point into the class itself, so the caller may use them only as long as the class
  // stays registered.
  wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

PLT_API int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  WndClass* c = classOfWindow(hwnd);
  if (!c || !buffer || size <= 0) return 0;
  // One byte is kept for the terminator: a nine-character name with size 5 copies 4 characters and
  // returns 4.
  int n = static_cast<int>(std::min<size_t>(c->name.size(), static_cast<size_t>(size - 1)));
  std::memcpy(buffer, c->name.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

PLT_API WORD GetClassWord(HWND hwnd, int offset) {
  WndClass* c = classOfWindow(hwnd);
  if (!c) return 0;
  // The whole word must fit: with cbClsExtra 4, offset 2 is the last one read and offset 3 gives
  // 0.
  if (offset >= 0) return offset + 2 <= c->cbClsExtra ? readWord(c->extra, offset) : 0;
  switch (offset) {
    case GCW_HBRBACKGROUND: return c->hbrBackground;
    case GCW_HCURSOR: return c->hCursor;
    case GCW_HICON: return c->hIcon;
    case GCW_HMODULE: return c->hInstance;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(c->cbWndExtra);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(c->cbClsExtra);
    case GCW_STYLE: return c->style;
    case GCW_ATOM: return c->atom;
    default: return 0;
  }
}

PLT_API WORD SetClassWord(HWND hwnd, int offset, WORD value) {
  WndClass* c = classOfWindow(hwnd);
  if (!c) return 0;
  WORD old = GetClassWord(hwnd, offset);
  if (offset >= 0) {
    if (offset + 2 <= c->cbClsExtra) writeWord(c->extra, offset, value);
    return old;
  }
  switch (offset) {
    case GCW_HBRBACKGROUND: c->hbrBackground = value; break;
    case GCW_HCURSOR: c->hCursor = value; break;
    case GCW_HICON: c->hIcon = value; break;
    // lookup reads CS_GLOBALCLASS from this field, so a new style can change which pass finds the
    // class; the system flag stays as registered.
    case GCW_STYLE: c->style = value; break;
    default: return 0;
  }
  return old;
}

PLT_API LONG GetClassLong(HWND hwnd, int offset) {
  WndClass* c = classOfWindow(hwnd);
  if (!c) return 0;
  // Tested before the range check because GCL_WNDPROC is itself a negative offset.
  if (offset == GCL_WNDPROC) return c->procToken;
  if (offset < 0 || offset + 4 > c->cbClsExtra) return 0;
  // The low word comes first: 0x5678 at offset 0 and 0x1234 at offset 2 give 0x12345678.
  return static_cast<LONG>(readWord(c->extra, offset) | (static_cast<DWORD>(readWord(c->extra, offset + 2)) << 16));
}

PLT_API LONG SetClassLong(HWND hwnd, int offset, LONG value) {
  WndClass* c = classOfWindow(hwnd);
  if (!c) return 0;
  LONG old = GetClassLong(hwnd, offset);
  if (offset == GCL_WNDPROC) {
    // A value that procOf can't resolve is refused and the old procedure stays in place.
    if (!procOf(value)) return 0;
    c->procToken = value;
    return old;
  }
  if (offset < 0 || offset + 4 > c->cbClsExtra) return 0;
  writeWord(c->extra, offset, LOWORD(value));
  writeWord(c->extra, offset + 2, HIWORD(value));
  return old;
}

// Records the callback, and also runs it at once if the manager is already initialised, so a late
// caller needn't wait for another start. Null is ignored.
PLT_API void PltAddSystemClassInit(PLTCLASSINIT init) {
  if (!init) return;
  manager().classInits.push_back(init);
  if (manager().initialised) init();
}
