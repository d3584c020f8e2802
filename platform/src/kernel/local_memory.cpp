// LocalAlloc and its family: one local heap per process, with the global blocks' rules, and the
// local heaps that LocalInit makes inside global segments.
#include "block_heap.h"
#include "kernel.h"
#include "segment_heap.h"

namespace {

constexpr HANDLE kFirstLocalHandle = 0x0402;
constexpr HANDLE kLocalHandleStep = 4;
constexpr unsigned kLocalHandleCount = (0xFFFF - kFirstLocalHandle) / kLocalHandleStep + 1;
constexpr DWORD kMaxLocalBlock = 0xFFFF;

// Never destroyed, like the global heap: clean-ups at exit may still free local blocks.
platform::BlockHeap& localHeap() {
  static platform::BlockHeap& heap = *new platform::BlockHeap(kFirstLocalHandle, kLocalHandleStep, kLocalHandleCount, 0x10000,
                                                    kMaxLocalBlock);
  return heap;
}

// LMEM_DISCARDABLE spans four bits where GMEM_DISCARDABLE has one; the rest agree.
UINT toGlobalFlags(UINT flags) {
  return (flags & ~UINT(LMEM_DISCARDABLE)) | ((flags & LMEM_DISCARDABLE) ? GMEM_DISCARDABLE : 0);
}

// Runs `operation` on the heap LocalAlloc and its family work in: the process's own, or the
// segment heap chosen with PltSetLocalHeap. `failed` when that segment heap has gone.
template <typename Operation, typename Result>
Result inCurrentHeap(Operation operation, Result failed) {
  UINT segment = platform::currentLocalHeap();
  if (segment == 0) return operation(localHeap());
  platform::SegmentHeap* heap = platform::segmentHeap(segment);
  return heap ? operation(*heap) : failed;
}

}  // namespace

PLT_API HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  // Local blocks are never shared with other tasks.
  UINT heapFlags = toGlobalFlags(flags) & ~UINT(GMEM_SHARE);
  return inCurrentHeap([&](auto& heap) { return heap.allocate(heapFlags, bytes); }, HLOCAL(0));
}

PLT_API HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
  return inCurrentHeap([&](auto& heap) { return heap.reallocate(mem, bytes, toGlobalFlags(flags)); }, HLOCAL(0));
}

PLT_API LPVOID LocalLock(HLOCAL mem) {
  return inCurrentHeap([&](auto& heap) { return heap.lock(mem); }, LPVOID(nullptr));
}

PLT_API BOOL LocalUnlock(HLOCAL mem) {
  return inCurrentHeap([&](auto& heap) { return BOOL(heap.unlock(mem)); }, BOOL(FALSE));
}

PLT_API UINT LocalSize(HLOCAL mem) {
  return inCurrentHeap([&](auto& heap) { return UINT(heap.size(mem)); }, UINT(0));
}

PLT_API UINT LocalFlags(HLOCAL mem) {
  UINT flags = inCurrentHeap([&](auto& heap) { return heap.flags(mem); }, UINT(0));
  return (flags & ~UINT(GMEM_DISCARDABLE | GMEM_SHARE)) | ((flags & GMEM_DISCARDABLE) ? LMEM_DISCARDABLE : 0);
}

PLT_API HLOCAL LocalFree(HLOCAL mem) {
  return inCurrentHeap([&](auto& heap) { return heap.free(mem); }, false) ? 0 : mem;
}

PLT_API UINT LocalLiveBlocks() {
  return inCurrentHeap([](auto& heap) { return UINT(heap.liveBlocks()); }, UINT(0));
}
