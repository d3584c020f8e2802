// The task's far heap: object names and the other short strings of the core library.
//
// Records that live in global blocks (object slots, data field records) keep 32-bit far
// addresses, as they did on the 16-bit system. Each far-heap block is a small global block of the
// task, so its address is the platform's far address MAKELONG(0, selector), which FarToPointer
// also understands. The heap's bookkeeping lives in the calling task's state: a block must be
// freed by the task that allocated it, and every block still allocated goes with the state.
#pragma once

#include "plt.h"

#include <bitset>

#include "wintypes.h"

namespace plt {

class FarHeap {
 public:
  FarHeap() = default;
  FarHeap(const FarHeap&) = delete;
  FarHeap& operator=(const FarHeap&) = delete;
  ~FarHeap();

  // A new zero-filled block of `size` bytes; 0 when memory is short.
  DWORD allocate(WORD size);
  // The block resized (its address stays); 0 and the block unchanged when memory is short.
  // A null address allocates.
  DWORD reallocate(DWORD address, WORD size);
  // Frees the block; an unknown or null address is ignored.
  void release(DWORD address);
  // The host pointer of a far address (its offset counted into the block), or nullptr for a null,
  // unknown or out-of-range address.
  void* resolve(DWORD address) const;
  // Bytes of the block, 0 for an unknown address.
  WORD blockSize(DWORD address) const;
  size_t liveBlocks() const { return live_; }
  // The size of the largest block the heap has given (allocated or resized to) since it began:
  // every NUL-terminated text it holds, an object's name among them, is shorter. 0 before the
  // first block.
  WORD largestBlock() const { return largest_; }

 private:
  bool owns(DWORD address) const;
  // The heap's blocks, one bit per global handle: every far text read asks, so the answer is a
  // bit test.
  std::bitset<0x10000> blocks_;
  size_t live_ = 0;
  WORD largest_ = 0;
};

}  // namespace plt

// The far-heap routines of the core library; they work on the current task's heap (internal:
// the caller has already selected the task's state).
DWORD FARALLOC(WORD size);
DWORD FARREALLOC(DWORD address, WORD size);
WORD FARFREE(DWORD address);
// The same routines under the second names that other parts of the library call.
inline DWORD FARALLOC2(WORD size) { return FARALLOC(size); }
inline DWORD FARREALLOC2(DWORD address, WORD size) { return FARREALLOC(address, size); }
inline WORD FARFREE2(DWORD address) { return FARFREE(address); }
// Host pointer of a far-heap address of the current task (nullptr for 0 or an unknown address).
void* FARPTR(DWORD address);
// The text at a far-heap address, "" for a null or unknown address.
const char* FARTEXT(DWORD address);

