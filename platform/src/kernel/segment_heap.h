// Local heaps inside global segments (LocalInit), as Windows libraries kept them in their data
// segments: blocks are ranges of the segment's own bytes, so a block's far address is
// MAKELONG(offset, segment). Blocks never move by themselves (no compaction); a moveable block may
// move when it grows. Handles are the heap's own, 4, 8, 12, ...
#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "handle_table.h"
#include "kernel/memory.h"

namespace platform {

class SegmentHeap {
 public:
  // The heap takes the bytes first..last (inclusive) of the global block `segment`.
  SegmentHeap(HANDLE segment, UINT first, UINT last);

  HANDLE allocate(UINT flags, DWORD bytes);
  HANDLE reallocate(HANDLE handle, DWORD bytes, UINT flags);
  void* lock(HANDLE handle);
  bool unlock(HANDLE handle);
  DWORD size(HANDLE handle);
  UINT flags(HANDLE handle);
  bool free(HANDLE handle);
  unsigned liveBlocks();

 private:
  struct Block {
    UINT offset = 0;
    UINT size = 0;
    UINT capacity = 0;  // bytes taken in the segment (size rounded up to 4); 0 when discarded
    UINT flags = 0;
    UINT lockCount = 0;
  };

  bool take(UINT bytes, UINT& offset);        // first fit; false when no room
  void give(UINT offset, UINT bytes);         // back to the free list, joined with neighbours
  bool growInPlace(Block& block, UINT bytes);
  BYTE* bytesAt(UINT offset, UINT count);     // host address of a range of the segment, or null

  std::mutex mutex_;
  HANDLE segment_;
  HandleTable<Block> blocks_;
  std::map<UINT, UINT> free_;  // offset -> length of each free range
};

// The local heap that LocalAlloc and its family work in: 0 for the process's own heap.
UINT currentLocalHeap();
// The heap of `segment`, or null when LocalInit made none (or its segment was freed since).
SegmentHeap* segmentHeap(UINT segment);
// The number of segments with a local heap, written under the registry's mutex and read without
// it: GlobalFree asks about every block it frees, and most processes make no local heap at all.
extern std::atomic<size_t> heapCount;
// forgetSegmentHeap() once some heap was made: out of line, so that a free pays for no more
// than the count's load.
[[gnu::noinline]] void forgetMadeSegmentHeap(HANDLE segment);
// Drops the heap of a freed segment.
inline void forgetSegmentHeap(HANDLE segment) {
  if (heapCount.load() != 0) forgetMadeSegmentHeap(segment);
}

}  // namespace platform
