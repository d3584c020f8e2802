// The library's own helpers beside the exports of pltdll/segmented_heap.h.
#pragma once

#include "pltdll/segmented_heap.h"

namespace pltdll {

// A new heap with its first segment (the size asked for is kept; every segment has the room of the
// 64 KB its heap could grow to); 0 when the descriptor cannot be had (a first segment that cannot
// be had leaves every slot empty). Destroy it with destroyTextHeap.
HLOCAL createTextHeap(UINT segmentSize);
// Frees every segment and the descriptor.
void destroyTextHeap(HLOCAL heap);
// Frees every segment and empties every slot; 1, or 0 for heap 0.
BOOL resetTextHeap(HLOCAL heap);
// A zero-filled block of `bytes`, or 0 when no segment can give one.
DWORD allocateText(HLOCAL heap, UINT bytes);
// Frees the block; a segment whose last block goes is given back. The local free's result.
HLOCAL freeText(HLOCAL heap, DWORD reference);
// The block's address, locked until unlockText; null for a slot out of range or a dead block.
LPSTR lockText(HLOCAL heap, DWORD reference);
// 1 when a lock was released, 0 when the slot holds none.
BOOL unlockText(HLOCAL heap, DWORD reference);

// A text of the heap, locked for the guard's life (null when it cannot be locked).
class LockedText {
 public:
  LockedText(HLOCAL heap, DWORD reference) : heap_(heap), reference_(reference), text_(lockText(heap, reference)) {}
  ~LockedText() {
    if (text_ != nullptr) unlockText(heap_, reference_);
  }
  LockedText(const LockedText&) = delete;
  LockedText& operator=(const LockedText&) = delete;
  LPSTR get() const { return text_; }
  explicit operator bool() const { return text_ != nullptr; }

 private:
  HLOCAL heap_;
  DWORD reference_;
  LPSTR text_;
};

}  // namespace pltdll
