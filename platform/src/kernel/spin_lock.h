// The lock of a heap's short critical sections (a lookup, a count, a copy of a few bytes). Taking
// and giving back a free lock costs one atomic exchange and one plain store, where a mutex costs
// two atomic operations and two calls into the C library; a thread that finds it taken yields
// until it is free.
#pragma once

#include <atomic>
#include <thread>

namespace platform {

class SpinLock {
 public:
  void lock() {
    if (taken_.exchange(true, std::memory_order_acquire)) [[unlikely]] waitAndTake();
  }
  void unlock() { taken_.store(false, std::memory_order_release); }

 private:
  // Out of line, so that the members that take the lock keep no registers for the wait.
  [[gnu::noinline, gnu::cold]] void waitAndTake() {
    do {
      while (taken_.load(std::memory_order_relaxed)) std::this_thread::yield();
    } while (taken_.exchange(true, std::memory_order_acquire));
  }

  std::atomic<bool> taken_{false};
};

}  // namespace platform
