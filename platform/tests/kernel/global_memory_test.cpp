/*
 * Drives the global and local heap calls of win16.h through handles, host pointers and
 * selector:offset far addresses. A global block takes one selector for each 64 KB piece, __AHINCR
 * apart, and the tests check that a far address and a host pointer lead to the same byte. Heap
 * state outlives a single test, so tests free what they allocate. After a resize the pointer is
 * fetched again with a new lock, because the block may have moved. The last test builds a local
 * heap inside a global block and sends the local calls there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "win16.h"

namespace {

// With no buffer the call answers the count alone. Callers compare it with an earlier count, so
// blocks that were already live do not matter.
UINT liveGlobalBlocks() {
  return GlobalLiveBlocks(0, nullptr, 0);
}

// 102400 bytes need two selectors: the first covers 65536 bytes, the second the remaining 36864.
TEST(GlobalMemory, HundredKilobyteBlockIsReachedThroughTwoSelectors) {
  HGLOBAL block = GlobalAlloc(GHND, 100 * 1024);
  ASSERT_NE(block, 0);
  BYTE* base = static_cast<BYTE*>(GlobalLock(block));
  ASSERT_NE(base, nullptr);
  base[70000] = 0x5A;

  // Byte 70000 lies in the second 64 KB piece: selector block + __AHINCR, offset 70000 - 65536.
  DWORD far = MAKELONG(70000 - 65536, block + __AHINCR);
  EXPECT_EQ(FarToPointer(far), base + 70000);
  EXPECT_EQ(*static_cast<BYTE*>(FarToPointer(far)), 0x5A);
  EXPECT_EQ(FarToPointer(MAKELONG(0xFFFF, block)), base + 0xFFFF);
  // Counts to the end of the whole block, not of the 64 KB piece: 102400 - 70000 = 32400.
  EXPECT_EQ(FarBytesAvailable(far), DWORD(100 * 1024 - 70000));
  EXPECT_EQ(PointerToFar(base + 70000), DWORD(far));
  EXPECT_EQ(PointerToFar(base), DWORD(MAKELONG(0, block)));
  // Any selector of the block leads back to its first one, which is the handle.
  EXPECT_EQ(GlobalHandle(block + __AHINCR), DWORD(MAKELONG(block, block)));

  // Past the end, beyond the block's selectors, or outside every block: refused.
  EXPECT_EQ(FarToPointer(MAKELONG(100 * 1024 - 65536, block + __AHINCR)), nullptr);
  // Offset 102400 - 65536 = 36864 is the first byte past the end, so nothing is available there
  // although the selector belongs to the block.
  EXPECT_EQ(FarBytesAvailable(MAKELONG(100 * 1024 - 65536, block + __AHINCR)), 0u);
  EXPECT_EQ(FarToPointer(MAKELONG(0, block + 2 * __AHINCR)), nullptr);
  EXPECT_EQ(FarToPointer(MAKELONG(0, block + 1)), nullptr);
  // The address one past the last byte has no far form either.
  EXPECT_EQ(PointerToFar(base + 100 * 1024), 0u);
  int onTheStack = 0;
  EXPECT_EQ(PointerToFar(&onTheStack), 0u);

  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), 0);
  // The far address was good before the free; it must stop resolving together with the handle.
  EXPECT_EQ(FarToPointer(far), nullptr);
  EXPECT_EQ(GlobalHandle(block), 0u);
}

TEST(GlobalMemory, LockCountsOfMoveableAndFixedBlocks) {
  HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 10);
  ASSERT_NE(GlobalLock(moveable), nullptr);
  ASSERT_NE(GlobalLock(moveable), nullptr);
  EXPECT_EQ(GlobalFlags(moveable) & GMEM_LOCKCOUNT, 2u);
  EXPECT_TRUE(GlobalUnlock(moveable));    // still locked once
  EXPECT_FALSE(GlobalUnlock(moveable));   // now unlocked
  EXPECT_FALSE(GlobalUnlock(moveable));   // no count below zero
  EXPECT_EQ(GlobalFlags(moveable) & GMEM_LOCKCOUNT, 0u);

  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 10);
  ASSERT_NE(GlobalLock(fixed), nullptr);
  EXPECT_EQ(GlobalFlags(fixed) & GMEM_LOCKCOUNT, 0u);  // fixed blocks keep no count
  EXPECT_FALSE(GlobalUnlock(fixed));
  GlobalFree(moveable);
  GlobalFree(fixed);
}

TEST(GlobalMemory, ReallocKeepsContentsAndZeroesGrowth) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  std::memset(GlobalLock(block), 0xAB, 16);
  GlobalUnlock(block);
  // 40000 bytes still fit one selector, so the handle has to stay the same.
  ASSERT_EQ(GlobalReAlloc(block, 40000, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
  EXPECT_EQ(GlobalSize(block), 40000u);
  BYTE* p = static_cast<BYTE*>(GlobalLock(block));
  EXPECT_EQ(p[15], 0xAB);
  EXPECT_EQ(p[16], 0);
  EXPECT_EQ(p[39999], 0);
  // Shrinking and growing again within the first allocation must not resurrect old bytes.
  p[100] = 0x77;
  GlobalUnlock(block);
  // Byte 100 holds 0x77 and falls outside the new size of 50. Growth to 200 has to clear from byte
  // 50 on, not just bytes never used before; byte 15 lies below 50 and survives.
  ASSERT_EQ(GlobalReAlloc(block, 50, 0), block);
  ASSERT_EQ(GlobalReAlloc(block, 200, GMEM_ZEROINIT), block);
  p = static_cast<BYTE*>(GlobalLock(block));
  EXPECT_EQ(p[15], 0xAB);
  EXPECT_EQ(p[100], 0);
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST(GlobalMemory, LockedBlockGrowsOnlyWhenAllowedToMove) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
  char* p = static_cast<char*>(GlobalLock(block));
  std::strcpy(p, "locked");
  EXPECT_EQ(GlobalReAlloc(block, 4096, 0), 0);  // would need a new address while locked
  EXPECT_EQ(GlobalSize(block), 8u);
  // The refused resize left size, contents and lock alone. This lock is a second one, given back
  // at once, so the block is still locked once for the next resize.
  EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "locked");
  GlobalUnlock(block);
  // GMEM_MOVEABLE allows a new address even while locked, so p is not used from here on.
  ASSERT_EQ(GlobalReAlloc(block, 4096, GMEM_MOVEABLE), block);
  EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "locked");
  // Two unlocks: one for the lock just taken, one for the first lock, which the resize carried
  // over.
  GlobalUnlock(block);
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST(GlobalMemory, GrowingPastSixtyFourKilobytesTakesMoreSelectors) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 60000);
  HGLOBAL neighbour = GlobalAlloc(GMEM_MOVEABLE, 10);  // most likely takes block + __AHINCR
  static_cast<BYTE*>(GlobalLock(block))[59999] = 0x42;
  GlobalUnlock(block);

  // 70000 bytes need a second selector directly after the first. If the neighbour holds it, the
  // block gets a new handle, so everything below uses the returned one.
  HGLOBAL grown = GlobalReAlloc(block, 70000, GMEM_MOVEABLE);
  ASSERT_NE(grown, 0);
  // Where the neighbour lands is not guaranteed, so the move is demanded only when it really is in
  // the way.
  if (neighbour == block + __AHINCR) {
    EXPECT_NE(grown, block);  // no room for a second selector: the block moved
  }
  EXPECT_EQ(GlobalSize(grown), 70000u);
  BYTE* p = static_cast<BYTE*>(GlobalLock(grown));
  EXPECT_EQ(p[59999], 0x42);
  // The last byte, 69999, lies at offset 69999 - 65536 = 4463 of the second selector.
  EXPECT_EQ(FarToPointer(MAKELONG(70000 - 65536 - 1, grown + __AHINCR)), p + 69999);
  GlobalUnlock(grown);
  GlobalFree(grown);
  GlobalFree(neighbour);
}

TEST(GlobalMemory, DiscardAndRevive) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 32);
  EXPECT_EQ(GlobalFlags(block) & GMEM_DISCARDABLE, unsigned(GMEM_DISCARDABLE));
  GlobalLock(block);
  EXPECT_EQ(GlobalDiscard(block), 0);  // locked blocks are not discarded
  GlobalUnlock(block);
  EXPECT_EQ(GlobalDiscard(block), block);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_TRUE(GlobalFlags(block) & GMEM_DISCARDED);

  // Discarding drops the bytes but keeps the handle, so a resize can give it memory again. The new
  // bytes read as zero even without GMEM_ZEROINIT.
  ASSERT_EQ(GlobalReAlloc(block, 10, GMEM_MOVEABLE), block);
  BYTE* p = static_cast<BYTE*>(GlobalLock(block));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[9], 0);
  EXPECT_FALSE(GlobalFlags(block) & GMEM_DISCARDED);
  GlobalUnlock(block);

  // GMEM_MODIFY changes the flags only.
  ASSERT_EQ(GlobalReAlloc(block, 99999, GMEM_MODIFY), block);
  // The size 99999 is ignored: the block keeps its 10 bytes and loses GMEM_DISCARDABLE, which was
  // not among the flags passed.
  EXPECT_EQ(GlobalFlags(block) & GMEM_DISCARDABLE, 0u);
  EXPECT_EQ(GlobalSize(block), 10u);
  GlobalFree(block);

  // A zero-byte moveable allocation is a discarded block; a zero-byte fixed one is refused.
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, 0);
  EXPECT_TRUE(GlobalFlags(empty) & GMEM_DISCARDED);
  GlobalFree(empty);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), 0);
}

TEST(GlobalMemory, FreedHandlesAreRefusedAndNotReusedAtOnce) {
  UINT before = liveGlobalBlocks();
  HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_EQ(liveGlobalBlocks(), before + 1);
  EXPECT_EQ(GlobalFree(first), 0);
  EXPECT_EQ(liveGlobalBlocks(), before);
  // A failed free answers the handle it was given, a successful one 0.
  EXPECT_EQ(GlobalFree(first), first);
  EXPECT_EQ(GlobalLock(first), nullptr);
  EXPECT_EQ(GlobalSize(first), 0u);
  EXPECT_EQ(GlobalReAlloc(first, 8, GMEM_MOVEABLE), 0);
  HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 4);
  // A new handle keeps a stale copy of the first from reaching the new block straight away.
  EXPECT_NE(second, first);
  GlobalFree(second);
  EXPECT_EQ(GlobalLock(0), nullptr);
}

TEST(GlobalMemory, LiveBlockReportListsBlocksOfEachTask) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 123);
  GlobalLock(block);
  // The first call gives the count for sizing the vector, the second fills it. Nothing may be
  // allocated in between.
  std::vector<GLOBALBLOCKINFO> blocks(GlobalLiveBlocks(GetCurrentTask(), nullptr, 0));
  GlobalLiveBlocks(GetCurrentTask(), blocks.data(), UINT(blocks.size()));
  bool found = false;
  for (const GLOBALBLOCKINFO& info : blocks) {
    // The task may own other blocks, so only this one is checked; the found flag keeps an empty
    // report from passing.
    if (info.handle != block) continue;
    found = true;
    EXPECT_EQ(info.size, 123u);
    EXPECT_EQ(info.lockCount, 1u);
    EXPECT_EQ(info.owner, GetCurrentTask());
    EXPECT_TRUE(info.flags & GMEM_SHARE);
  }
  EXPECT_TRUE(found);
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST(GlobalMemory, SizeLimits) {
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x1000001), 0);
  HGLOBAL largest = GlobalAlloc(GMEM_MOVEABLE, 0x1000000);
  ASSERT_NE(largest, 0);
  // 0x1000000 bytes are 256 pieces of 64 KB. The last one has selector handle + 255 * __AHINCR,
  // and its offset 0xFFFF is byte 255 * 65536 + 65535 = 0xFFFFFF.
  EXPECT_EQ(FarToPointer(MAKELONG(0xFFFF, largest + 255 * __AHINCR)),
            static_cast<BYTE*>(GlobalLock(largest)) + 0xFFFFFF);
  GlobalUnlock(largest);
  EXPECT_EQ(GlobalReAlloc(largest, 0x1000001, GMEM_MOVEABLE), 0);
  GlobalFree(largest);
}

TEST(GlobalMemory, HmemcpyCopiesOverSixtyFourKilobytes) {
  std::vector<BYTE> source(70000), dest(70000);
  // The target starts as zeros, so a copy that stopped at 65536 would leave a tail that differs
  // from this pattern.
  for (size_t i = 0; i < source.size(); ++i) source[i] = BYTE(i * 7);
  hmemcpy(dest.data(), source.data(), LONG(source.size()));
  EXPECT_EQ(dest, source);
}

TEST(LocalMemory, AllocLockResizeFree) {
  UINT before = LocalLiveBlocks();
  HLOCAL block = LocalAlloc(LHND, 20);
  ASSERT_NE(block, 0);
  EXPECT_EQ(LocalLiveBlocks(), before + 1);
  char* p = static_cast<char*>(LocalLock(block));
  EXPECT_EQ(p[19], 0);
  std::strcpy(p, "local");
  EXPECT_EQ(LocalFlags(block) & LMEM_LOCKCOUNT, 1u);
  LocalUnlock(block);
  ASSERT_EQ(LocalReAlloc(block, 1000, LMEM_MOVEABLE), block);
  EXPECT_EQ(LocalSize(block), 1000u);
  EXPECT_STREQ(static_cast<char*>(LocalLock(block)), "local");
  LocalUnlock(block);
  // With LMEM_MODIFY the call is used to set a flag; the 0 is not a request for an empty block.
  ASSERT_EQ(LocalReAlloc(block, 0, LMEM_MODIFY | LMEM_DISCARDABLE), block);
  EXPECT_EQ(LocalFlags(block) & LMEM_DISCARDABLE, unsigned(LMEM_DISCARDABLE));
  EXPECT_EQ(LocalFree(block), 0);
  EXPECT_EQ(LocalFree(block), block);
  EXPECT_EQ(LocalLiveBlocks(), before);
  HLOCAL largest = LocalAlloc(LMEM_FIXED, 0xFFFF);
  EXPECT_NE(largest, 0);
  LocalFree(largest);
}

}  // namespace

namespace {

TEST(LocalMemory, HeapInsideAGlobalSegment) {
  HGLOBAL segment = GlobalAlloc(GHND, 4096);
  ASSERT_TRUE(LocalInit(segment, 0, 1023));  // bytes 16..1023
  // The end is the offset of the last byte, so 4095 would be the highest that fits.
  EXPECT_FALSE(LocalInit(segment, 0, 4096));  // past the block
  EXPECT_FALSE(LocalInit(0x7777, 0, 0));
  // From here the local calls work on the segment's heap. The answer is the heap used before, 0
  // standing for the process's own.
  UINT previous = PltSetLocalHeap(segment);
  EXPECT_EQ(previous, 0u);

  HLOCAL first = LocalAlloc(LHND, 100);
  ASSERT_NE(first, 0);
  char* text = static_cast<char*>(LocalLock(first));
  ASSERT_NE(text, nullptr);
  DWORD far = PointerToFar(text);
  EXPECT_EQ(HIWORD(far), segment);  // the block lies in the segment's own bytes
  EXPECT_GE(LOWORD(far), 16);
  std::strcpy(text, "inside");
  // The same bytes seen from the global side: the segment's address plus the offset part of the
  // far address.
  EXPECT_STREQ(static_cast<char*>(GlobalLock(segment)) + LOWORD(far), "inside");
  GlobalUnlock(segment);
  LocalUnlock(first);

  EXPECT_EQ(LocalAlloc(LMEM_FIXED, 1000), 0);  // 1008 bytes, 100 of them taken
  // 800 bytes fit beside the first 100, leaving at most 108 of the 1008. Growing the first block
  // to 300 then has to fail without harming it, and works once this one is freed.
  HLOCAL second = LocalAlloc(LMEM_FIXED, 800);
  ASSERT_NE(second, 0);
  EXPECT_EQ(LocalLiveBlocks(), 2u);
  EXPECT_EQ(LocalReAlloc(first, 300, LMEM_MOVEABLE | LMEM_ZEROINIT), 0);  // no room anywhere
  EXPECT_EQ(LocalFree(second), 0);
  ASSERT_EQ(LocalReAlloc(first, 300, LMEM_MOVEABLE | LMEM_ZEROINIT), first);
  text = static_cast<char*>(LocalLock(first));
  EXPECT_STREQ(text, "inside");
  EXPECT_EQ(text[299], 0);
  EXPECT_EQ(LocalSize(first), 300u);
  LocalUnlock(first);

  // The selected heap is shared state. Without switching back, later local calls would still go to
  // the segment, which is freed below.
  EXPECT_EQ(PltSetLocalHeap(previous), segment);
  EXPECT_EQ(LocalSize(first), 0u);  // not a block of the process's heap
  GlobalFree(segment);
  EXPECT_EQ(PltSetLocalHeap(segment), 0u);  // its heap went with it
  EXPECT_EQ(PltSetLocalHeap(0), 0u);
}

}  // namespace
