// A control's record: the global block whose handle a window word holds, locked for the guard's
// life; null when the window has none.
#pragma once

#include "kernel.h"
#include "kernel/locked_block.h"
#include "user.h"

namespace pltdll {

template <typename T>
class WindowBlockLock : public platform::LockedBlock<T> {
 public:
  WindowBlockLock(HWND hwnd, int offset)
      : platform::LockedBlock<T>(IsWindow(hwnd) ? HGLOBAL(GetWindowWord(hwnd, offset)) : 0) {}
  T& operator*() const { return *this->get(); }
};

// Frees the control's record whose handle the window word at `offset` holds, and clears the word.
inline void freeWindowBlock(HWND hwnd, int offset) {
  HGLOBAL handle = HGLOBAL(GetWindowWord(hwnd, offset));
  if (handle != 0) GlobalFree(handle);
  SetWindowWord(hwnd, offset, 0);
}

}  // namespace pltdll
