// The Windows 3.x rules shared by every kind of memory block (global blocks, local blocks of the
// process and of segment heaps): lock counts, reported flags, flag changes, discarding and moving.
// `flags` are a block's own GMEM_ flags, `request` the flags of a GlobalReAlloc-style call.
#pragma once

#include "kernel/memory.h"

namespace platform::blocks {

constexpr UINT kMaxLocks = 255;  // the lock count is one byte, as on Windows

// Counts a lock: moveable blocks only, up to kMaxLocks.
inline void countLock(UINT flags, UINT& lockCount) {
  if ((flags & GMEM_MOVEABLE) && lockCount < kMaxLocks) ++lockCount;
}

// Counts a lock less; answers whether the block stays locked.
inline bool releaseLock(UINT& lockCount) {
  return lockCount != 0 && --lockCount != 0;
}

// GlobalFlags' answer: the lock count with GMEM_DISCARDABLE, GMEM_SHARE and GMEM_DISCARDED.
inline UINT reportedFlags(UINT flags, UINT lockCount, bool hasContents) {
  UINT result = (lockCount & GMEM_LOCKCOUNT) | (flags & (GMEM_DISCARDABLE | GMEM_SHARE));
  if ((flags & GMEM_MOVEABLE) && !hasContents) result |= GMEM_DISCARDED;
  return result;
}

// GMEM_MODIFY: GMEM_DISCARDABLE is set or cleared, GMEM_MOVEABLE can only be added.
inline void modifyFlags(UINT& flags, UINT request) {
  flags = (flags & ~UINT(GMEM_DISCARDABLE)) | (request & GMEM_DISCARDABLE);
  if (request & GMEM_MOVEABLE) flags |= GMEM_MOVEABLE;
}

// Discarding (size 0) needs GMEM_MOVEABLE in the request and an unlocked moveable block.
inline bool mayDiscard(UINT flags, UINT lockCount, UINT request) {
  return (request & GMEM_MOVEABLE) && (flags & GMEM_MOVEABLE) && lockCount == 0;
}

// A block may get a new address when nothing holds its old one: it is moveable and unlocked, or
// the caller allows the move with GMEM_MOVEABLE.
inline bool mayMove(UINT flags, UINT lockCount, UINT request) {
  return (request & GMEM_MOVEABLE) || ((flags & GMEM_MOVEABLE) && lockCount == 0);
}

}  // namespace platform::blocks
