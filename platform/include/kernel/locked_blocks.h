// Several global blocks locked or unlocked at once: the same as GlobalLock, GlobalSize and
// GlobalUnlock of each block in turn, under one taking of the global heap's lock. For C++ code
// that holds the same few blocks locked and lets them go around every call that may move or free
// them (a script's run around each built-in). C++ functions of the layer, seen by the other
// libraries though they are no Windows entries.
#pragma once

#include <cstddef>

#include "memory.h"

namespace platform {

// The same few blocks held by one caller, locked and unlocked again and again. The set remembers
// where the heap keeps them: while the heap has freed, resized, moved or discarded none of them
// since they were last locked through the set, locking and unlocking them looks no handle up and
// only counts the locks. One caller's own: the set is not shared between threads.
struct GlobalBlockSet {
  static constexpr size_t kBlocks = 4;
  // What the last lock through the set found of each block: GlobalLock's answer (null for a 0
  // handle, an unknown or discarded block) and GlobalSize's then.
  void* addresses[kBlocks] = {};
  DWORD sizes[kBlocks] = {};
  // Whether the set holds a lock of each block.
  bool held[kBlocks] = {};
  // The heap's own: the handles, its records of their blocks and its count of changes to them.
  HGLOBAL handles[kBlocks] = {};
  void* records[kBlocks] = {};
  unsigned long long changes = 0;
  bool known = false;
};

// GlobalUnlock of each of `blocks` from `first` on that the set holds a lock of; it then holds
// none of them.
[[gnu::visibility("default")]] void unlockGlobalBlocks(GlobalBlockSet& blocks, size_t first = 0) noexcept;

// GlobalUnlock of each of the set's first `unlockedFirst` blocks that it holds a lock of, then
// GlobalLock and GlobalSize of each of `handles` (a 0 handle is passed over), which become the
// set's blocks; it then holds a lock of each that could be locked, and its addresses and sizes are
// what GlobalLock and GlobalSize answer for each.
[[gnu::visibility("default")]] void lockGlobalBlocks(GlobalBlockSet& blocks,
                                                    const HGLOBAL (&handles)[GlobalBlockSet::kBlocks],
                                                    size_t unlockedFirst = 0) noexcept;

}  // namespace platform
