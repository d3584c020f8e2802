// A control's record: the global block whose handle a window word holds, locked for the guard's
// life; null when the window has none.
#pragma once

#include "kernel.h"
#include "kernel/locked_block.h"
#include "user.h"

namespace pltdll {

// The class style of the library's list, tree and viewer controls.
constexpr UINT kControlClassStyle = CS_GLOBALCLASS | CS_NOKEYCVT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;

template <typename T>
class WindowBlockLock : public platform::LockedBlock<T> {
 public:
  WindowBlockLock(HWND hwnd, int offset)
      : platform::LockedBlock<T>(IsWindow(hwnd) ? HGLOBAL(GetWindowWord(hwnd, offset)) : 0) {}
  T& operator*() const { return *this->get(); }
};

// Makes the window's zero-filled record, its handle in word 0; false when no block can be had.
template <typename T>
bool allocateWindowBlock(HWND hwnd) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(T));
  if (handle == 0) return false;
  SetWindowWord(hwnd, 0, handle);
  return true;
}

// Frees the control's record whose handle the window word at `offset` holds, and clears the word.
inline void freeWindowBlock(HWND hwnd, int offset) {
  HGLOBAL handle = HGLOBAL(GetWindowWord(hwnd, offset));
  if (handle != 0) GlobalFree(handle);
  SetWindowWord(hwnd, offset, 0);
}

// Hands a message to `dispatch`(hwnd, record, message, wParam, lParam, handled) with the window's
// record (word 0) locked; what it leaves unhandled, and every message of a window without a
// record, goes to the default procedure.
template <typename T, typename Dispatch>
LRESULT dispatchToRecord(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Dispatch dispatch) {
  bool handled = true;
  LRESULT result = 0;
  {
    WindowBlockLock<T> r(hwnd, 0);
    if (!r) return DefWindowProc(hwnd, message, wParam, lParam);
    result = dispatch(hwnd, *r, message, wParam, lParam, handled);
  }
  return handled ? result : DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace pltdll
