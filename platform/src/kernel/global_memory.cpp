// GlobalAlloc and its family over the process's global heap.
#include <sys/sysinfo.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "global_heap.h"
#include "kernel.h"
#include "segment_heap.h"

namespace platform {

namespace {
constexpr HANDLE kFirstSelector = 0x1007;
constexpr DWORD kSegmentSize = 0x10000;
constexpr DWORD kMaxGlobalBlock = 0x1000000;  // 16 MB, the most Windows 3.x gave one block
constexpr unsigned kSelectorCount = (0xFFFF - kFirstSelector) / 8 + 1;

std::atomic<BlockHeap*> madeHeap{nullptr};

// Made on the first call of any thread, and never destroyed: every library's clean-up at exit may
// still unlock and free its blocks, whatever order the process's exit handlers run in.
[[gnu::noinline, gnu::cold]] BlockHeap& makeGlobalHeap() {
  static BlockHeap& heap = *new BlockHeap(kFirstSelector, __AHINCR, kSelectorCount, kSegmentSize, kMaxGlobalBlock);
  madeHeap.store(&heap, std::memory_order_release);
  return heap;
}

}  // namespace

// Every global memory call starts here: once the heap is made, one load and no guard.
BlockHeap& globalHeap() {
  BlockHeap* heap = madeHeap.load(std::memory_order_acquire);
  return heap != nullptr ? *heap : makeGlobalHeap();
}

void freeTaskBlocks(HTASK task) {
  for (HANDLE freed : globalHeap().freeOwnedBy(task)) forgetSegmentHeap(freed);
}

}  // namespace platform

PLT_API const WORD __AHINCR = 8;
PLT_API const WORD __AHSHIFT = 3;

PLT_API HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  return platform::globalHeap().allocate(flags, bytes);
}

PLT_API HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
  return platform::globalHeap().reallocate(mem, bytes, flags);
}

PLT_API LPVOID GlobalLock(HGLOBAL mem) {
  return platform::globalHeap().lock(mem);
}

PLT_API BOOL GlobalUnlock(HGLOBAL mem) {
  return platform::globalHeap().unlock(mem);
}

PLT_API DWORD GlobalSize(HGLOBAL mem) {
  return platform::globalHeap().size(mem);
}

PLT_API HGLOBAL GlobalFree(HGLOBAL mem) {
  if (!platform::globalHeap().free(mem)) return mem;
  platform::forgetSegmentHeap(mem);
  return 0;
}

PLT_API DWORD GlobalHandle(UINT selector) {
  HANDLE first = platform::globalHeap().head(HANDLE(selector));
  return first ? DWORD(MAKELONG(first, first)) : 0;
}

PLT_API UINT GlobalFlags(HGLOBAL mem) {
  return platform::globalHeap().flags(mem);
}

PLT_API DWORD GetFreeSpace(UINT) {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  uint64_t freeBytes = uint64_t(info.freeram) * info.mem_unit;
  return DWORD(std::min<uint64_t>(freeBytes, 0x80000000u));
}

PLT_API DWORD GlobalCompact(DWORD) {
  return GetFreeSpace(0);
}

PLT_API void hmemcpy(LPVOID dest, LPCVOID source, LONG bytes) {
  if (bytes > 0) std::memcpy(dest, source, size_t(bytes));
}

PLT_API UINT GlobalLiveBlocks(HTASK task, GLOBALBLOCKINFO* blocks, UINT max) {
  std::vector<GLOBALBLOCKINFO> live = platform::globalHeap().liveBlocks(task);
  if (blocks) std::copy_n(live.begin(), std::min<size_t>(max, live.size()), blocks);
  return UINT(live.size());
}
