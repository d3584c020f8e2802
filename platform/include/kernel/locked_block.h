// A global block locked for the lifetime of a guard: the pairing of GlobalLock and GlobalUnlock
// that every reader and writer of a block needs, kept on every path out of a function. For the
// C++ code of every library over the layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory.h"

namespace platform {

template <typename T = uint8_t>
class LockedBlock {
 public:
  // Locks `block` (nothing for 0). The pointer is null when there is no block or it cannot be
  // locked; the block is unlocked when the guard ends.
  explicit LockedBlock(HGLOBAL block)
      : block_(block), data_(block != 0 ? static_cast<T*>(GlobalLock(block)) : nullptr) {}
  ~LockedBlock() { unlock(); }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;

  T* get() const { return data_; }
  T* operator->() const { return data_; }
  T& operator[](size_t index) const { return data_[index]; }
  explicit operator bool() const { return data_ != nullptr; }

  // Unlocks before the guard ends (so that the block may be resized or freed); later calls and
  // the guard's end then do nothing.
  void unlock() {
    if (data_ != nullptr) GlobalUnlock(block_);
    data_ = nullptr;
  }

 private:
  HGLOBAL block_;
  T* data_;
};

}  // namespace platform
