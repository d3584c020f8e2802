// Local heaps inside global segments (see segment_heap.h), LocalInit and PltSetLocalHeap.
#include "segment_heap.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "block_rules.h"
#include "global_heap.h"
#include "kernel.h"

namespace platform {

// Runs small heaps inside the bytes of global segments. A map of free ranges hands out space first
// fit, and a handle table records where each block lies, so reallocation can shrink a block,
// extend it into the free range behind it or copy it elsewhere while its handle stays the same.
// The public methods take the heap's mutex, and the private helpers rely on it being held. The
// heaps sit in a registry with a mutex of its own: LocalInit adds them, forgetMadeSegmentHeap
// drops them, and `current` names the selected one.
constexpr UINT kReservedHeader = 16;  // LocalInit with start 0 keeps the segment's first bytes

namespace {

constexpr UINT kGranule = 4;  // blocks start and end on 4-byte boundaries
constexpr unsigned kMaxBlocks = 0x3FFF;

// Zero counts as one byte, so the result is at least 4: 0 gives 4, 5 gives 8.
UINT roundUp(DWORD bytes) {
  return UINT((std::max<DWORD>(bytes, 1) + kGranule - 1) / kGranule * kGranule);
}

// The mutex guards the map only; what happens inside a heap is guarded by that heap's own mutex.
struct Registry {
  std::mutex mutex;
  std::map<HANDLE, std::unique_ptr<SegmentHeap>> heaps;
};

// Never destroyed: GlobalFree asks it about every block it frees, at exit too.
Registry& registry() {
  static Registry& instance = *new Registry;
  return instance;
}

std::atomic<UINT> current{0};

}  // namespace

SegmentHeap::SegmentHeap(HANDLE segment, UINT first, UINT last)
    : segment_(segment), blocks_(kGranule, kGranule, kMaxBlocks) {
  // The start is rounded up and the exclusive end down, so that ranges keep to the granule: first
  // 17 and last 98 give 20 up to 96. Too narrow a span leaves the heap without free space.
  UINT start = roundUp(first);
  UINT end = (UINT(last) + 1) / kGranule * kGranule;
  if (end > start) free_[start] = end - start;
}

BYTE* SegmentHeap::bytesAt(UINT offset, UINT count) {
  DWORD far = DWORD(MAKELONG(offset, segment_));
  if (FarBytesAvailable(far) < count) return nullptr;
  return static_cast<BYTE*>(FarToPointer(far));
}

bool SegmentHeap::take(UINT bytes, UINT& offset) {
  for (auto range = free_.begin(); range != free_.end(); ++range) {
    if (range->second < bytes) continue;
    // The offset is read before the erase, which ends the iterator's life. Taking 8 bytes from a
    // range of 100 at 16 answers 16 and leaves 92 at 24.
    offset = range->first;
    UINT left = range->second - bytes;
    free_.erase(range);
    if (left) free_[offset + bytes] = left;
    return true;
  }
  return false;
}

// Folds in the range behind first, then adds the sum to the one in front. With 8 bytes free at 16
// and 8 at 32, giving back 8 at 24 leaves a single range of 24 at 16.
void SegmentHeap::give(UINT offset, UINT bytes) {
  auto next = free_.lower_bound(offset);
  if (next != free_.end() && next->first == offset + bytes) {
    bytes += next->second;
    next = free_.erase(next);
  }
  if (next != free_.begin()) {
    auto previous = std::prev(next);
    if (previous->first + previous->second == offset) {
      previous->second += bytes;
      return;
    }
  }
  free_[offset] = bytes;
}

// Only a free range that starts exactly where the block ends can serve. `bytes` must be rounded
// and above the capacity, or the subtraction would wrap. A block of 8 at 16 with 12 free at 24
// grows to 16 and leaves 4 free at 32.
bool SegmentHeap::growInPlace(Block& block, UINT bytes) {
  auto after = free_.find(block.offset + block.capacity);
  if (after == free_.end() || block.capacity + after->second < bytes) return false;
  UINT taken = bytes - block.capacity;
  UINT left = after->second - taken;
  UINT start = after->first;
  free_.erase(after);
  if (left) free_[start + taken] = left;
  block.capacity = bytes;
  return true;
}

HANDLE SegmentHeap::allocate(UINT flags, DWORD bytes) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (bytes > 0xFFFF) return 0;
  Block block;
  block.flags = flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE);
  // An empty block needs a handle whose storage can come later, so only a moveable one may start
  // with no bytes.
  if (bytes == 0 && !(flags & GMEM_MOVEABLE)) return 0;
  if (bytes > 0) {
    UINT capacity = roundUp(bytes);
    if (!take(capacity, block.offset)) return 0;
    BYTE* data = bytesAt(block.offset, capacity);
    if (!data) {
      give(block.offset, capacity);
      return 0;
    }
    std::memset(data, 0, capacity);
    block.size = UINT(bytes);
    block.capacity = capacity;
  }
  UINT offset = block.offset, capacity = block.capacity;
  HANDLE handle = blocks_.issue(block);
  // When no handle is issued, the range goes back, or nothing would be left to free it by.
  if (!handle && capacity) give(offset, capacity);
  return handle;
}

// On failure the answer is 0 and the old block keeps its place, size and contents.
HANDLE SegmentHeap::reallocate(HANDLE handle, DWORD bytes, UINT flags) {
  std::lock_guard<std::mutex> guard(mutex_);
  Block* block = blocks_.find(handle);
  if (!block || bytes > 0xFFFF) return 0;
  if (flags & GMEM_MODIFY) {
    blocks::modifyFlags(block->flags, flags);
    return handle;
  }
  if (bytes == 0) {
    if (!blocks::mayDiscard(block->flags, block->lockCount, flags)) return 0;
    if (block->capacity) give(block->offset, block->capacity);
    block->size = block->capacity = 0;
    return handle;
  }
  UINT capacity = roundUp(bytes);
  UINT kept = std::min<UINT>(block->size, UINT(bytes));  // old bytes that stay
  if (block->capacity && capacity <= block->capacity) {
    give(block->offset + capacity, block->capacity - capacity);
    block->capacity = capacity;
  } else if (!block->capacity || !growInPlace(*block, capacity)) {
    UINT offset;
    // A discarded block has no bytes that could move, so the question of moving is skipped for it.
    if (block->capacity && !blocks::mayMove(block->flags, block->lockCount, flags)) return 0;
    // The old range stays taken until its bytes are copied, so a move needs room for both at once.
    if (!take(capacity, offset)) return 0;
    BYTE* target = bytesAt(offset, capacity);
    BYTE* source = block->capacity ? bytesAt(block->offset, kept) : nullptr;
    if (!target) {
      give(offset, capacity);
      return 0;
    }
    if (source) std::memcpy(target, source, kept);
    if (block->capacity) give(block->offset, block->capacity);
    if (!source) kept = 0;
    block->offset = offset;
    block->capacity = capacity;
  }
  // Clears up to the capacity, not just the new size, so that bytes in the rounding never show up
  // after a later growth. From 5 to 10 bytes the capacity becomes 12 and bytes 5 to 11 are
  // cleared.
  if (BYTE* data = bytesAt(block->offset, capacity)) std::memset(data + kept, 0, capacity - kept);
  block->size = UINT(bytes);
  return handle;
}

void* SegmentHeap::lock(HANDLE handle) {
  std::lock_guard<std::mutex> guard(mutex_);
  Block* block = blocks_.find(handle);
  if (!block || !block->capacity) return nullptr;
  BYTE* data = bytesAt(block->offset, block->size);
  if (data) blocks::countLock(block->flags, block->lockCount);
  return data;
}

bool SegmentHeap::unlock(HANDLE handle) {
  std::lock_guard<std::mutex> guard(mutex_);
  Block* block = blocks_.find(handle);
  return block && blocks::releaseLock(block->lockCount);
}

DWORD SegmentHeap::size(HANDLE handle) {
  std::lock_guard<std::mutex> guard(mutex_);
  Block* block = blocks_.find(handle);
  return block ? block->size : 0;
}

UINT SegmentHeap::flags(HANDLE handle) {
  std::lock_guard<std::mutex> guard(mutex_);
  Block* block = blocks_.find(handle);
  return block ? blocks::reportedFlags(block->flags, block->lockCount, block->capacity != 0) : 0;
}

bool SegmentHeap::free(HANDLE handle) {
  std::lock_guard<std::mutex> guard(mutex_);
  Block* block = blocks_.find(handle);
  if (!block) return false;
  // The range is read from the record, so it must be given back before the handle is released. The
  // lock count is not asked.
  if (block->capacity) give(block->offset, block->capacity);
  return blocks_.release(handle);
}

unsigned SegmentHeap::liveBlocks() {
  std::lock_guard<std::mutex> guard(mutex_);
  return blocks_.live();
}

UINT currentLocalHeap() {
  return current.load();
}

// The pointer is used after the registry's mutex is released; it holds until the segment's heap is
// dropped or LocalInit replaces it.
SegmentHeap* segmentHeap(UINT segment) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  auto found = reg.heaps.find(HANDLE(segment));
  return found == reg.heaps.end() ? nullptr : found->second.get();
}

std::atomic<size_t> heapCount{0};

void forgetMadeSegmentHeap(HANDLE segment) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  reg.heaps.erase(segment);
  heapCount.store(reg.heaps.size());
  // A selected heap that goes hands the selection back to the process's own heap.
  if (current.load() == segment) current.store(0);
}

}  // namespace platform

PLT_API BOOL LocalInit(UINT segment, UINT start, UINT end) {
  DWORD size = GlobalSize(HANDLE(segment));
  // One number serves the heap both as the handle and as the high word of far addresses, so both
  // words of GlobalHandle's answer must equal it.
  if (size == 0 || GlobalHandle(segment) != DWORD(MAKELONG(segment, segment))) return FALSE;
  UINT first = start ? start : platform::kReservedHeader;
  // `last` is inclusive and offsets have 16 bits, so a block of 0x20000 bytes ends at 0xFFFF here.
  UINT last = end ? end : UINT(std::min<DWORD>(size, 0x10000) - 1);
  if (first > last || last >= size) return FALSE;
  platform::Registry& reg = platform::registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  reg.heaps[HANDLE(segment)] = std::make_unique<platform::SegmentHeap>(HANDLE(segment), first, last);
  platform::heapCount.store(reg.heaps.size());
  return TRUE;
}

// Answers the previous selection. For a segment without a heap nothing changes and the present
// selection is the answer.
PLT_API UINT PltSetLocalHeap(UINT segment) {
  if (segment != 0 && !platform::segmentHeap(segment)) return platform::currentLocalHeap();
  return platform::current.exchange(segment);
}
