// Window words and procedure tokens: GWL_WNDPROC holds a token that the table below resolves,
// because a 64-bit procedure does not fit in the 32-bit LONG that programs save and restore.
#include "user/user_internal.h"

namespace user {

namespace {
// A token has this tag in its high word and the index into the procedure table in its low word:
// index 3 gives 0xFFFE0003.
constexpr DWORD kTokenTag = 0xFFFE0000u;

bool isTokenValue(uintptr_t v) {
  // A token is negative as a LONG, so widening it to a 64-bit pointer may fill the upper half with
  // ones or with zeros, depending on the casts used. Both forms are recognised.
  uint64_t high = static_cast<uint64_t>(v) >> 32;
  return (high == 0 || high == 0xFFFFFFFFu) && (static_cast<DWORD>(v) & 0xFFFF0000u) == kTokenTag;
}
}  // namespace

// The same procedure gets the same token each time, because the table is searched before it is
// extended. Entries are appended here, so earlier indexes keep their meaning.
LONG tokenOf(WNDPROC proc) {
  if (!proc) return 0;
  uintptr_t v = reinterpret_cast<uintptr_t>(proc);
  if (isTokenValue(v)) return static_cast<LONG>(static_cast<DWORD>(v));  // already a token
  auto& procs = manager().procs;
  for (size_t i = 0; i < procs.size(); ++i)
    if (procs[i] == proc) return static_cast<LONG>(kTokenTag | static_cast<DWORD>(i));
  // Keeps the index within the token's low word; a full table gives 0, which procOf does not
  // resolve.
  if (procs.size() >= 0xFFFF) return 0;
  procs.push_back(proc);
  return static_cast<LONG>(kTokenTag | static_cast<DWORD>(procs.size() - 1));
}

WNDPROC procOf(LONG token) {
  DWORD t = static_cast<DWORD>(token);
  if ((t & 0xFFFF0000u) != kTokenTag) return nullptr;
  // A procedure gets its token from the window manager's table, so before the manager is made no
  // token names one: the table is read without making it.
  const State* state = madeManager.load(std::memory_order_acquire);
  if (state == nullptr) return nullptr;
  size_t index = t & 0xFFFFu;
  // An index beyond the table gives nullptr, just like a wrong tag, so callers need to test only
  // for null.
  return index < state->procs.size() ? state->procs[index] : nullptr;
}

LRESULT callProc(LONG token, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = procOf(token);
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

}  // namespace user

using namespace user;

PLT_API LONG WndProcToLong(WNDPROC proc) { return tokenOf(proc); }

PLT_API WNDPROC LongToWndProc(LONG token) { return procOf(token); }

// Accepts both real addresses and tokens cast to a pointer, which is what a program holds after
// saving the GWL_WNDPROC value; calling such a value directly would jump to a meaningless address.
PLT_API LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  uintptr_t v = reinterpret_cast<uintptr_t>(proc);
  if (isTokenValue(v)) return callProc(static_cast<LONG>(static_cast<DWORD>(v)), hwnd, message, wParam, lParam);
  return proc(hwnd, message, wParam, lParam);
}

PLT_API WORD GetWindowWord(HWND hwnd, int offset) {
  Window* w = windowOf(hwnd);
  if (!w) return 0;
  // The whole word must lie inside the extra bytes: with 4 of them, offsets 0 to 2 are valid.
  if (offset >= 0) return offset + 2 <= static_cast<int>(w->extra.size()) ? readWord(w->extra, offset) : 0;
  switch (offset) {
    case GWW_HINSTANCE: return w->hInstance;
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_ID: return (w->style & WS_CHILD) ? w->id : w->menu;
    default: return 0;
  }
}

PLT_API WORD SetWindowWord(HWND hwnd, int offset, WORD value) {
  Window* w = windowOf(hwnd);
  if (!w) return 0;
  // Read before the write, since the old value is the result.
  WORD old = GetWindowWord(hwnd, offset);
  if (offset >= 0) {
    if (offset + 2 <= static_cast<int>(w->extra.size())) writeWord(w->extra, offset, value);
    return old;
  }
  switch (offset) {
    case GWW_HINSTANCE: w->hInstance = value; break;
    case GWW_HWNDPARENT:  // a top-level window's owner
      if (w->style & WS_CHILD) return 0;
      // The owner is stored as a top-level window even if a child's handle is given; 0 removes the
      // owner.
      w->owner = value ? topLevelOf(value) : 0;
      break;
    case GWW_ID:
      if (w->style & WS_CHILD) w->id = value;
      else w->menu = value;
      break;
    default: return 0;
  }
  return old;
}

PLT_API LONG GetWindowLong(HWND hwnd, int offset) {
  Window* w = windowOf(hwnd);
  if (!w) return 0;
  if (offset >= 0) {
    if (offset + 4 > static_cast<int>(w->extra.size())) return 0;
    // The low word comes first: 0x00012345 is kept as 0x2345 at the offset and 0x0001 two bytes
    // further on.
    return static_cast<LONG>(readWord(w->extra, offset) | (static_cast<DWORD>(readWord(w->extra, offset + 2)) << 16));
  }
  switch (offset) {
    case GWL_WNDPROC: return w->procToken;
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    default: return 0;
  }
}

PLT_API LONG SetWindowLong(HWND hwnd, int offset, LONG value) {
  Window* w = windowOf(hwnd);
  if (!w) return 0;
  LONG old = GetWindowLong(hwnd, offset);
  if (offset >= 0) {
    if (offset + 4 > static_cast<int>(w->extra.size())) return 0;
    writeWord(w->extra, offset, LOWORD(value));
    writeWord(w->extra, offset + 2, HIWORD(value));
    return old;
  }
  switch (offset) {
    case GWL_WNDPROC:
      if (!procOf(value)) return 0;  // only tokens of the table can be installed
      w->procToken = value;
      break;
    // Only the bits are stored. Nothing is redrawn or recalculated here; a changed frame takes
    // effect through SetWindowPos with SWP_FRAMECHANGED.
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    default: return 0;
  }
  return old;
}
