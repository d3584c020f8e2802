// Several global blocks locked or unlocked at once: the same as GlobalLock, GlobalSize and
// GlobalUnlock of each block in turn, under one taking of the global heap's lock. For C++ code
// that holds the same few blocks locked and lets them go around every call that may move or free
// them (a script's run around each built-in). C++ functions of the layer, seen by the other
// libraries though they are no Windows entries.
#pragma once

#include <span>

#include "memory.h"

namespace platform {

// GlobalUnlock of each of `blocks`; a 0 handle is passed over.
[[gnu::visibility("default")]] void unlockGlobalBlocks(std::span<const HGLOBAL> blocks) noexcept;

// GlobalUnlock of each of `unlockedFirst`, then GlobalLock of each of `blocks`: addresses[i] is
// what GlobalLock(blocks[i]) answers and sizes[i] what GlobalSize answers then (null and 0 for a 0
// handle, an unknown or discarded block). Both arrays hold blocks.size() entries.
[[gnu::visibility("default")]] void lockGlobalBlocks(std::span<const HGLOBAL> blocks, void** addresses, DWORD* sizes,
                                                    std::span<const HGLOBAL> unlockedFirst = {}) noexcept;

}  // namespace platform
