// Global memory and segment local heaps of the general library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/mem.h"

namespace {

// The range is half open: `to` itself is not read, and an empty range counts as zero.
bool allZero(const uint8_t* bytes, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(GlobalMemory, NewAndGrownBytesAreZero) {
  // A fresh block of the system may hold anything: fill one, free it, then ask again.
  HGLOBAL dirty = GlobalAlloc(GMEM_MOVEABLE, 10);
  // The temporary lock object lives until the end of this statement, so its pointer is good for
  // the whole memset and the object is gone before GlobalFree.
  std::memset(platform::LockedBlock<>(dirty).get(), 0xAB, 10);
  GlobalFree(dirty);

  HGLOBAL block = KXMEMALLOC(0, 10, GMEM_MOVEABLE);
  ASSERT_NE(block, 0);
  auto* bytes = static_cast<uint8_t*>(KXMEMLOCK(block));
  EXPECT_TRUE(allZero(bytes, 0, 10));
  std::memset(bytes, 0x5A, 10);
  KXMEMUNLOCK(block);

  // Passing the old handle resizes that block. 70000 lies beyond 16 bits, so a size cut to a word
  // would show up as 4464 in the check below.
  block = KXMEMALLOC(block, 70000, GMEM_MOVEABLE);
  ASSERT_NE(block, 0);
  ASSERT_EQ(GlobalSize(block), 70000u);
  bytes = static_cast<uint8_t*>(KXMEMLOCK(block));
  EXPECT_TRUE(std::all_of(bytes, bytes + 10, [](uint8_t b) { return b == 0x5A; }));
  EXPECT_TRUE(allZero(bytes, 10, 70000));
  // Byte 99 came from the zeroed growth, so it needs a new mark to show that shrinking to 100
  // keeps it.
  std::memset(bytes, 0x77, 70000);
  KXMEMUNLOCK(block);

  block = KXMEMALLOC(block, 100, GMEM_MOVEABLE);  // shrinking clears nothing
  bytes = static_cast<uint8_t*>(KXMEMLOCK(block));
  EXPECT_EQ(bytes[99], 0x77);
  // The block is still locked here; this one call has to undo the lock and free it.
  EXPECT_EQ(KXMEMFREELOCK(block), 1);
  EXPECT_EQ(GlobalSize(block), 0u);
}

TEST(GlobalMemory, HandleZeroIsAccepted) {
  EXPECT_EQ(KXMEMFREE(0), 1);
  EXPECT_EQ(KXMEMFREELOCK(0), 1);
  EXPECT_EQ(KXMEMFREEWIRE(0), 1);
  EXPECT_EQ(KXMEMUNLOCK(0), 1);
  EXPECT_EQ(KXMEMUNWIRE(0), 1);
  EXPECT_EQ(KXMEMLOCK(0), nullptr);
  EXPECT_EQ(KXMEMWIRE(0), nullptr);
}

TEST(GlobalMemory, LockedBlocksAreFreedAndWiringLocks) {
  HGLOBAL block = KXMEMALLOC(0, 32, kSharedBlockFlags);
  ASSERT_NE(KXMEMWIRE(block), nullptr);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(KXMEMFREE(block), 1);
  EXPECT_EQ(KXMEMFREE(block), 0);  // already gone
}

TEST(SegmentLocalHeaps, BlocksLiveInTheSegmentAndTheLibraryHeapStaysCurrent) {
  HGLOBAL segment = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
  ASSERT_TRUE(LocalInit(segment, 0, 4095));
  // PltSetLocalHeap returns the heap that was current, so setting 0 and then putting the result
  // back reads it without a lasting change.
  UINT before = PltSetLocalHeap(0);
  PltSetLocalHeap(before);

  HLOCAL block = SEGLOCALALLOC(segment, LMEM_MOVEABLE | LMEM_ZEROINIT, 100);
  ASSERT_NE(block, 0);
  EXPECT_EQ(PltSetLocalHeap(before), before);  // the library's heap is current again
  EXPECT_GE(SEGLOCALSIZE(segment, block), 100u);
  UINT offset = SEGLOCALLOCK(segment, block);
  EXPECT_GE(offset, 16u);
  EXPECT_EQ(SEGLOCALFLAGS(segment, block) & LMEM_LOCKCOUNT, 1u);
  platform::LockedBlock<uint8_t> segmentLock(segment);
  uint8_t* base = segmentLock.get();
  base[offset] = 0x42;
  // The far address holds the offset in its low word and the segment in its high word. It must
  // reach the byte just written through the base pointer.
  EXPECT_EQ(static_cast<uint8_t*>(FarToPointer(MAKELONG(offset, segment)))[0], 0x42);
  // Released by hand, because the object stays in scope past the GlobalFree of its segment.
  segmentLock.unlock();
  SEGLOCALUNLOCK(segment, block);
  block = SEGLOCALREALLOC(segment, block, 300, LMEM_MOVEABLE);
  EXPECT_GE(SEGLOCALSIZE(segment, block), 300u);
  EXPECT_EQ(SEGLOCALCOMPACT(segment, 200), 200u);
  EXPECT_EQ(SEGLOCALFREE(segment, block), 0);
  EXPECT_EQ(PltSetLocalHeap(before), before);

  // A segment without a heap is refused and the library's own heap is not touched.
  HGLOBAL plain = GlobalAlloc(GMEM_MOVEABLE, 256);
  // An allocation that fell back to the current heap would raise this count.
  UINT localBefore = LocalLiveBlocks();
  EXPECT_EQ(SEGLOCALALLOC(plain, LMEM_MOVEABLE, 10), 0);
  EXPECT_EQ(LocalLiveBlocks(), localBefore);
  GlobalFree(plain);
  GlobalFree(segment);
}

TEST(SegmentLocalHeaps, LibraryHeapBlocksLockAsPointers) {
  HLOCAL block = LocalAlloc(LMEM_MOVEABLE, 8);
  EXPECT_NE(LOCALLOCKFAR(block), nullptr);
  LocalUnlock(block);
  LocalFree(block);
}

}  // namespace
