// A block of one of the layer's heaps locked for the lifetime of a guard: the pairing of
// GlobalLock and GlobalUnlock (or LocalLock and LocalUnlock) that every reader and writer of a
// block needs, kept on every path out of a function. The guard moves (a function may hand a locked
// block to its caller) and is never copied: one guard, one lock. For the C++ code of every library
// over the layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "memory.h"

namespace platform {

// The two heaps a guard can lock a block of.
struct GlobalHeap {
  static void* lock(HGLOBAL block) { return GlobalLock(block); }
  static void unlock(HGLOBAL block) { GlobalUnlock(block); }
};
struct LocalHeap {
  static void* lock(HLOCAL block) { return LocalLock(block); }
  static void unlock(HLOCAL block) { LocalUnlock(block); }
};

template <typename T, typename Heap>
class HeapBlockLock {
 public:
  HeapBlockLock() = default;
  // Locks `block` (nothing for 0). The pointer is null when there is no block or it cannot be
  // locked; the block is unlocked when the guard ends.
  explicit HeapBlockLock(HANDLE block)
      : block_(block), data_(block != 0 ? static_cast<T*>(Heap::lock(block)) : nullptr) {}
  ~HeapBlockLock() { unlock(); }
  HeapBlockLock(const HeapBlockLock&) = delete;
  HeapBlockLock& operator=(const HeapBlockLock&) = delete;
  // The lock passes to the new guard; the old one is left empty.
  HeapBlockLock(HeapBlockLock&& other) noexcept
      : block_(other.block_), data_(std::exchange(other.data_, nullptr)) {}
  HeapBlockLock& operator=(HeapBlockLock&& other) noexcept {
    if (this != &other) {
      unlock();
      block_ = other.block_;
      data_ = std::exchange(other.data_, nullptr);
    }
    return *this;
  }

  T* get() const { return data_; }
  T* operator->() const { return data_; }
  template <typename U = T>
    requires(!std::is_void_v<U>)
  U& operator[](size_t index) const {
    return data_[index];
  }
  explicit operator bool() const { return data_ != nullptr; }
  HANDLE handle() const { return block_; }

  // Unlocks before the guard ends (so that the block may be resized or freed); later calls and
  // the guard's end then do nothing.
  void unlock() {
    if (data_ != nullptr) Heap::unlock(block_);
    data_ = nullptr;
  }

 private:
  HANDLE block_ = 0;
  T* data_ = nullptr;
};

// A locked global block, and a locked block of the current local heap.
template <typename T = uint8_t>
using LockedBlock = HeapBlockLock<T, GlobalHeap>;
template <typename T = uint8_t>
using LockedLocalBlock = HeapBlockLock<T, LocalHeap>;

}  // namespace platform
