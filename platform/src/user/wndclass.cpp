// Window classes: registration, lookup by name without regard to case, class words.
#include <algorithm>
#include <cstring>

#include "user/module_classes.h"
#include "user/user_internal.h"

namespace user {

namespace {

constexpr int kMaxExtraBytes = 40000;

bool ClassMatches(const WndClass& c, const std::string& key) { return SameText(c.name, key); }

// The class of the given instance, else a program's global class, else a system class.
WndClass* Lookup(const std::string& key, HINSTANCE hInstance, bool localOnly) {
  auto& classes = Manager().classes;
  for (auto& c : classes)
    if (!c->system && !(c->style & CS_GLOBALCLASS) && c->hInstance == hInstance && ClassMatches(*c, key)) return c.get();
  if (localOnly) return nullptr;
  for (auto& c : classes)
    if (!c->system && (c->style & CS_GLOBALCLASS) && ClassMatches(*c, key)) return c.get();
  for (auto& c : classes)
    if (c->system && ClassMatches(*c, key)) return c.get();
  return nullptr;
}

WndClass* ClassOfWindow(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  return w ? w->cls : nullptr;
}

}  // namespace

WndClass* FindClass(LPCSTR name, HINSTANCE hInstance) {
  if (!name) return nullptr;
  std::string key = NameKey(name);
  // A class atom given as MAKEINTRESOURCE matches the class with that atom.
  if (IS_INTRESOURCE(name)) {
    for (auto& c : Manager().classes)
      if (c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))) return c.get();
  }
  return Lookup(key, hInstance, false);
}

bool UnregisterClassesOf(HINSTANCE instance) {
  if (instance == 0) return true;
  auto& classes = Manager().classes;
  auto ours = [instance](const auto& c) { return !c->system && c->hInstance == instance; };
  std::erase_if(classes, [&ours](const auto& c) { return ours(c) && c->windowCount == 0; });
  return std::none_of(classes.begin(), classes.end(), ours);
}

}  // namespace user

using namespace user;

PLT_API ATOM RegisterClass(const WNDCLASS* wc) {
  EnsureInitialised();
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > kMaxExtraBytes || wc->cbWndExtra > kMaxExtraBytes)
    return 0;
  std::string key = NameKey(wc->lpszClassName);
  bool global = (wc->style & CS_GLOBALCLASS) != 0;
  bool system = global && wc->hInstance == 0;
  for (auto& c : Manager().classes) {
    if (!ClassMatches(*c, key)) continue;
    bool clash = system ? c->system
                        : (global ? (!c->system && (c->style & CS_GLOBALCLASS))
                                  : (!c->system && !(c->style & CS_GLOBALCLASS) && c->hInstance == wc->hInstance));
    if (clash) return 0;
  }
  auto cls = std::make_unique<WndClass>();
  cls->atom = Manager().nextAtom++;
  cls->name = key;
  cls->style = wc->style;
  cls->procToken = TokenOf(wc->lpfnWndProc);
  cls->cbClsExtra = wc->cbClsExtra;
  cls->cbWndExtra = wc->cbWndExtra;
  cls->hInstance = wc->hInstance;
  cls->hIcon = wc->hIcon;
  cls->hCursor = wc->hCursor;
  cls->hbrBackground = wc->hbrBackground;
  if (wc->lpszMenuName) cls->menuName = NameKey(wc->lpszMenuName);
  cls->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  cls->system = system;
  ATOM atom = cls->atom;
  Manager().classes.push_back(std::move(cls));
  return atom;
}

PLT_API BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance) {
  EnsureInitialised();
  if (!className) return FALSE;
  std::string key = NameKey(className);
  auto& classes = Manager().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    WndClass& c = **it;
    if (c.system || c.hInstance != hInstance || !ClassMatches(c, key)) continue;
    if (c.windowCount > 0) return FALSE;
    classes.erase(it);
    return TRUE;
  }
  return FALSE;
}

PLT_API BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* wc) {
  EnsureInitialised();
  WndClass* c = FindClass(className, hInstance);
  if (!c || !wc) return FALSE;
  wc->style = c->style;
  wc->lpfnWndProc = ProcOf(c->procToken);
  wc->cbClsExtra = c->cbClsExtra;
  wc->cbWndExtra = c->cbWndExtra;
  wc->hInstance = c->hInstance;
  wc->hIcon = c->hIcon;
  wc->hCursor = c->hCursor;
  wc->hbrBackground = c->hbrBackground;
  wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

PLT_API int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  WndClass* c = ClassOfWindow(hwnd);
  if (!c || !buffer || size <= 0) return 0;
  int n = static_cast<int>(std::min<size_t>(c->name.size(), static_cast<size_t>(size - 1)));
  std::memcpy(buffer, c->name.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

PLT_API WORD GetClassWord(HWND hwnd, int offset) {
  WndClass* c = ClassOfWindow(hwnd);
  if (!c) return 0;
  if (offset >= 0) return offset + 2 <= c->cbClsExtra ? ReadWord(c->extra, offset) : 0;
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
  WndClass* c = ClassOfWindow(hwnd);
  if (!c) return 0;
  WORD old = GetClassWord(hwnd, offset);
  if (offset >= 0) {
    if (offset + 2 <= c->cbClsExtra) WriteWord(c->extra, offset, value);
    return old;
  }
  switch (offset) {
    case GCW_HBRBACKGROUND: c->hbrBackground = value; break;
    case GCW_HCURSOR: c->hCursor = value; break;
    case GCW_HICON: c->hIcon = value; break;
    case GCW_STYLE: c->style = value; break;
    default: return 0;
  }
  return old;
}

PLT_API LONG GetClassLong(HWND hwnd, int offset) {
  WndClass* c = ClassOfWindow(hwnd);
  if (!c) return 0;
  if (offset == GCL_WNDPROC) return c->procToken;
  if (offset < 0 || offset + 4 > c->cbClsExtra) return 0;
  return static_cast<LONG>(ReadWord(c->extra, offset) | (static_cast<DWORD>(ReadWord(c->extra, offset + 2)) << 16));
}

PLT_API LONG SetClassLong(HWND hwnd, int offset, LONG value) {
  WndClass* c = ClassOfWindow(hwnd);
  if (!c) return 0;
  LONG old = GetClassLong(hwnd, offset);
  if (offset == GCL_WNDPROC) {
    if (!ProcOf(value)) return 0;
    c->procToken = value;
    return old;
  }
  if (offset < 0 || offset + 4 > c->cbClsExtra) return 0;
  WriteWord(c->extra, offset, LOWORD(value));
  WriteWord(c->extra, offset + 2, HIWORD(value));
  return old;
}

PLT_API void PltAddSystemClassInit(PLTCLASSINIT init) {
  if (!init) return;
  Manager().classInits.push_back(init);
  if (Manager().initialised) init();
}
