// Several global blocks locked or unlocked at once (see kernel/locked_blocks.h).
#include "kernel/locked_blocks.h"

#include "global_heap.h"

namespace platform {

void unlockGlobalBlocks(std::span<const HGLOBAL> blocks) noexcept {
  globalHeap().relock(blocks, {}, nullptr, nullptr);
}

void lockGlobalBlocks(std::span<const HGLOBAL> blocks, void** addresses, DWORD* sizes,
                      std::span<const HGLOBAL> unlockedFirst) noexcept {
  globalHeap().relock(unlockedFirst, blocks, addresses, sizes);
}

}  // namespace platform
