// Several global blocks locked or unlocked at once (see kernel/locked_blocks.h).
#include "kernel/locked_blocks.h"

#include "global_heap.h"

namespace platform {

void unlockGlobalBlocks(GlobalBlockSet& blocks, size_t first) noexcept {
  globalHeap().unlockSet(blocks, first);
}

void lockGlobalBlocks(GlobalBlockSet& blocks, const HGLOBAL (&handles)[GlobalBlockSet::kBlocks],
                      size_t unlockedFirst) noexcept {
  globalHeap().lockSet(blocks, handles, unlockedFirst);
}

}  // namespace platform
