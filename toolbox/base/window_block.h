// A control's record: the global block whose handle a window word holds, locked for the guard's
// life; null when the window has none.
#pragma once

#include "kernel.h"
#include "user.h"

namespace pltdll {

template <typename T>
class WindowBlockLock {
 public:
  WindowBlockLock(HWND hwnd, int offset)
      : handle_(IsWindow(hwnd) ? HGLOBAL(GetWindowWord(hwnd, offset)) : 0),
        block_(handle_ != 0 ? static_cast<T*>(GlobalLock(handle_)) : nullptr) {}
  ~WindowBlockLock() {
    if (block_ != nullptr) GlobalUnlock(handle_);
  }
  WindowBlockLock(const WindowBlockLock&) = delete;
  WindowBlockLock& operator=(const WindowBlockLock&) = delete;
  T* operator->() const { return block_; }
  T& operator*() const { return *block_; }
  explicit operator bool() const { return block_ != nullptr; }

 private:
  HGLOBAL handle_;
  T* block_;
};

// Frees the control's record whose handle the window word at `offset` holds, and clears the word.
inline void freeWindowBlock(HWND hwnd, int offset) {
  HGLOBAL handle = HGLOBAL(GetWindowWord(hwnd, offset));
  if (handle != 0) GlobalFree(handle);
  SetWindowWord(hwnd, offset, 0);
}

}  // namespace pltdll
