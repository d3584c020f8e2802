// LocalAlloc and its family: one local heap per process, with the global blocks' rules.
#include "block_heap.h"
#include "kernel.h"

namespace {

constexpr HANDLE kFirstLocalHandle = 0x0402;
constexpr HANDLE kLocalHandleStep = 4;
constexpr unsigned kLocalHandleCount = (0xFFFF - kFirstLocalHandle) / kLocalHandleStep + 1;
constexpr DWORD kMaxLocalBlock = 0xFFFF;

plt::BlockHeap& localHeap() {
  static plt::BlockHeap heap(kFirstLocalHandle, kLocalHandleStep, kLocalHandleCount, 0x10000,
                             kMaxLocalBlock);
  return heap;
}

// LMEM_DISCARDABLE spans four bits where GMEM_DISCARDABLE has one; the rest agree.
UINT toGlobalFlags(UINT flags) {
  return (flags & ~UINT(LMEM_DISCARDABLE)) | ((flags & LMEM_DISCARDABLE) ? GMEM_DISCARDABLE : 0);
}

}  // namespace

PLT_API HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  // Local blocks are never shared with other tasks.
  return localHeap().allocate(toGlobalFlags(flags) & ~UINT(GMEM_SHARE), bytes);
}

PLT_API HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
  return localHeap().reallocate(mem, bytes, toGlobalFlags(flags));
}

PLT_API LPVOID LocalLock(HLOCAL mem) {
  return localHeap().lock(mem);
}

PLT_API BOOL LocalUnlock(HLOCAL mem) {
  return localHeap().unlock(mem);
}

PLT_API UINT LocalSize(HLOCAL mem) {
  return UINT(localHeap().size(mem));
}

PLT_API UINT LocalFlags(HLOCAL mem) {
  UINT flags = localHeap().flags(mem);
  return (flags & ~UINT(GMEM_DISCARDABLE | GMEM_SHARE)) | ((flags & GMEM_DISCARDABLE) ? LMEM_DISCARDABLE : 0);
}

PLT_API HLOCAL LocalFree(HLOCAL mem) {
  return localHeap().free(mem) ? 0 : mem;
}

PLT_API UINT LocalLiveBlocks() {
  return UINT(localHeap().liveBlocks(0).size());
}
