// The list box's segmented text heap.
#include "lists/segmented_heap.h"

#include "kernel.h"
#include "pltdll/mem.h"

namespace {

constexpr int kSlotCount = 10;
constexpr DWORD kSegmentRoom = 0xFFF0;

struct Slot {
  HGLOBAL segment;  // 0: empty
  uint16_t liveBlocks;
  uint8_t lockCount;
};

struct Descriptor {
  uint8_t slotCount;
  uint16_t segmentSize;
  Slot slots[kSlotCount];
};

// The descriptor is a fixed block, so its address needs no unlocking.
Descriptor* descriptorOf(HLOCAL heap) {
  return heap == 0 ? nullptr : static_cast<Descriptor*>(LOCALLOCKFAR(heap));
}

// A new segment; 0 on failure. A segment's local heap grew with its blocks up to 64 KB, while the
// layer's local heaps keep the size they were made with, so every segment is made with the room
// it could grow to, whatever the segment size asked for.
HGLOBAL newSegment() {
  HGLOBAL segment = GlobalAlloc(kSharedBlockFlags, kSegmentRoom);
  if (segment != 0 && !LocalInit(segment, 0, kSegmentRoom - 1)) {
    GlobalFree(segment);
    return 0;
  }
  return segment;
}

void emptySlot(Slot& slot) {
  if (slot.segment != 0) GlobalFree(slot.segment);
  slot = Slot{};
}

Slot* slotOf(Descriptor* d, DWORD reference) {
  UINT slot = HIWORD(reference);
  if (d == nullptr || slot >= d->slotCount || d->slots[slot].segment == 0) return nullptr;
  return &d->slots[slot];
}

}  // namespace

namespace pltdll {

HLOCAL createTextHeap(UINT segmentSize) {
  UINT previous = PltSetLocalHeap(0);
  HLOCAL heap = LocalAlloc(LPTR, sizeof(Descriptor));
  PltSetLocalHeap(previous);
  Descriptor* d = descriptorOf(heap);
  if (d == nullptr) return 0;
  d->slotCount = kSlotCount;
  d->segmentSize = static_cast<uint16_t>(segmentSize);
  d->slots[0].segment = newSegment();
  return heap;
}

void destroyTextHeap(HLOCAL heap) {
  if (!resetTextHeap(heap)) return;
  UINT previous = PltSetLocalHeap(0);
  LocalFree(heap);
  PltSetLocalHeap(previous);
}

BOOL resetTextHeap(HLOCAL heap) {
  Descriptor* d = descriptorOf(heap);
  if (d == nullptr) return 0;
  for (Slot& slot : d->slots) emptySlot(slot);
  return 1;
}

DWORD allocateText(HLOCAL heap, UINT bytes) {
  Descriptor* d = descriptorOf(heap);
  if (d == nullptr) return 0;
  const UINT flags = LMEM_MOVEABLE | LMEM_ZEROINIT;
  for (int i = 0; i < d->slotCount; ++i) {
    Slot& slot = d->slots[i];
    if (slot.segment == 0) continue;
    HLOCAL block = SEGLOCALALLOC(slot.segment, flags, bytes);
    if (block != 0) {
      ++slot.liveBlocks;
      return MAKELONG(block, i);
    }
  }
  for (int i = d->slotCount - 1; i >= 0; --i) {
    Slot& slot = d->slots[i];
    if (slot.segment != 0) continue;
    slot.segment = newSegment();
    if (slot.segment == 0) return 0;
    HLOCAL block = SEGLOCALALLOC(slot.segment, flags, bytes);
    if (block == 0) {
      emptySlot(slot);
      return 0;
    }
    slot.liveBlocks = 1;
    return MAKELONG(block, i);
  }
  return 0;
}

HLOCAL freeText(HLOCAL heap, DWORD reference) {
  Slot* slot = slotOf(descriptorOf(heap), reference);
  if (slot == nullptr) return 0;
  HLOCAL result = SEGLOCALFREE(slot->segment, LOWORD(reference));
  if (slot->liveBlocks > 0) --slot->liveBlocks;
  if (slot->liveBlocks == 0) emptySlot(*slot);
  return result;
}

LPSTR lockText(HLOCAL heap, DWORD reference) {
  Slot* slot = slotOf(descriptorOf(heap), reference);
  // The segment stays locked with the text, across calls, until unlockText gives both back.
  if (slot == nullptr || GlobalLock(slot->segment) == nullptr) return nullptr;
  UINT offset = SEGLOCALLOCK(slot->segment, LOWORD(reference));
  if (offset == 0) {
    GlobalUnlock(slot->segment);
    return nullptr;
  }
  ++slot->lockCount;
  return static_cast<LPSTR>(FarToPointer(MAKELONG(offset, slot->segment)));
}

BOOL unlockText(HLOCAL heap, DWORD reference) {
  Slot* slot = slotOf(descriptorOf(heap), reference);
  if (slot == nullptr || slot->lockCount == 0) return 0;
  SEGLOCALUNLOCK(slot->segment, LOWORD(reference));
  GlobalUnlock(slot->segment);
  --slot->lockCount;
  return 1;
}

}  // namespace pltdll

PLT_API SHORT DISCARDBLOCKFUNC(WORD) { return 0; }
