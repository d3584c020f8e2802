/*
 * Checks that a guard owns one lock on a block and gives it back once, however it is moved,
 * unlocked or destroyed. The tests read the lock count from the block's flags while guards live in
 * inner scopes, then again after the scope ends. Only then is the block freed.
 */
#include "kernel/locked_block.h"

#include <gtest/gtest.h>

#include <utility>

#include "win16.h"

namespace {

UINT globalLocks(HGLOBAL block) { return GlobalFlags(block) & GMEM_LOCKCOUNT; }
UINT localLocks(HLOCAL block) { return LocalFlags(block) & LMEM_LOCKCOUNT; }

// Returning the guard must carry the lock out: the count stays 1 and the write is still visible to
// the caller.
platform::LockedBlock<char> lockedText(HGLOBAL block) {
  platform::LockedBlock<char> text(block);
  text[0] = 'x';
  return text;
}

TEST(LockedBlock, HoldsOneLockThroughMovesAndGivesItBackOnce) {
  HGLOBAL block = GlobalAlloc(GHND, 16);
  ASSERT_NE(block, 0);
  {
    platform::LockedBlock<char> first = lockedText(block);  // handed out of a function
    EXPECT_EQ(globalLocks(block), 1u);
    EXPECT_EQ(first[0], 'x');
    platform::LockedBlock<char> second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.handle(), block);
    EXPECT_EQ(globalLocks(block), 1u);
    platform::LockedBlock<char> third;
    third = std::move(second);
    EXPECT_EQ(globalLocks(block), 1u);
    third.unlock();
    EXPECT_EQ(globalLocks(block), 0u);
    third.unlock();  // a second unlock leaves other holders' locks alone
    EXPECT_EQ(globalLocks(block), 0u);
  }
  EXPECT_EQ(globalLocks(block), 0u);
  GlobalFree(block);
}

TEST(LockedBlock, MovingOntoAHeldGuardUnlocksWhatItHeld) {
  HGLOBAL one = GlobalAlloc(GHND, 4), two = GlobalAlloc(GHND, 4);
  {
    platform::LockedBlock<> held(one);
    // The assignment has to unlock the first block before the guard forgets it; otherwise its
    // count would stay at 1.
    held = platform::LockedBlock<>(two);
    EXPECT_EQ(globalLocks(one), 0u);
    EXPECT_EQ(globalLocks(two), 1u);
  }
  EXPECT_EQ(globalLocks(two), 0u);
  GlobalFree(one);
  GlobalFree(two);
}

TEST(LockedBlock, NoBlockOrAFreedOneGivesANullGuard) {
  EXPECT_FALSE(platform::LockedBlock<>(0));
  HGLOBAL block = GlobalAlloc(GHND, 4);
  GlobalFree(block);
  EXPECT_FALSE(platform::LockedBlock<>(block));
}

TEST(LockedLocalBlock, LocksABlockOfTheLocalHeap) {
  HLOCAL block = LocalAlloc(LHND, 8);
  ASSERT_NE(block, 0);
  {
    platform::LockedLocalBlock<char> text(block);
    ASSERT_TRUE(text);
    // LocalLock adds a second lock just to learn the address. It is given back at once, so the
    // count of 1 below is the guard's own.
    EXPECT_EQ(text.get(), LocalLock(block));
    LocalUnlock(block);
    EXPECT_EQ(localLocks(block), 1u);
  }
  EXPECT_EQ(localLocks(block), 0u);
  LocalFree(block);
}

}  // namespace
