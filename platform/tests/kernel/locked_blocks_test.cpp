#include "kernel/locked_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "win16.h"

namespace {

using platform::GlobalBlockSet;

UINT locks(HGLOBAL block) { return GlobalFlags(block) & GMEM_LOCKCOUNT; }

// What GlobalLock answers for `block` now, its lock count left as it was.
void* addressOf(HGLOBAL block) {
  void* address = GlobalLock(block);
  if (address != nullptr) GlobalUnlock(block);
  return address;
}

// Locking a set gives each block what GlobalLock and GlobalSize give it alone, counts the locks
// as they do, and marks every block that cannot be locked without touching the others.
TEST(LockedGlobalBlocks, LockAndUnlockEachBlockAsAloneWhateverTheOthersAre) {
  HGLOBAL moveable = GlobalAlloc(GHND, 40);
  HGLOBAL fixed = GlobalAlloc(GPTR, 12);
  HGLOBAL discarded = GlobalAlloc(GMEM_MOVEABLE, 0);
  HGLOBAL freed = GlobalAlloc(GHND, 8);
  ASSERT_EQ(GlobalFree(freed), 0);

  struct Expected {
    void* address;
    DWORD size;
  };
  const Expected expected[][GlobalBlockSet::kBlocks] = {
      {{addressOf(moveable), 40}, {nullptr, 0}, {addressOf(fixed), 12}, {nullptr, 0}},
      {{nullptr, 0}, {addressOf(moveable), 40}, {nullptr, 0}, {addressOf(moveable), 40}},
  };
  const HGLOBAL first[] = {moveable, 0, fixed, discarded};
  const HGLOBAL second[] = {freed, moveable, 0, moveable};
  GlobalBlockSet set;
  platform::lockGlobalBlocks(set, first);
  EXPECT_EQ(locks(moveable), 1u);
  EXPECT_EQ(locks(fixed), 0u);  // fixed blocks keep no count
  EXPECT_EQ(locks(discarded), 0u);
  for (size_t i = 0; i < GlobalBlockSet::kBlocks; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(set.addresses[i], expected[0][i].address);
    EXPECT_EQ(set.sizes[i], expected[0][i].size);
  }

  // The first block unlocked, then the new ones locked in the same call: twice where named twice.
  platform::lockGlobalBlocks(set, second, 1);
  EXPECT_EQ(locks(moveable), 2u);
  for (size_t i = 0; i < GlobalBlockSet::kBlocks; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(set.addresses[i], expected[1][i].address);
    EXPECT_EQ(set.sizes[i], expected[1][i].size);
  }
  platform::unlockGlobalBlocks(set);
  EXPECT_EQ(locks(moveable), 0u);
  platform::unlockGlobalBlocks(set);  // it holds none any more
  EXPECT_EQ(GlobalFree(moveable), 0);
  EXPECT_EQ(GlobalFree(fixed), 0);
  EXPECT_EQ(GlobalFree(discarded), 0);
}

// Locked again after work that left them alone, the blocks are where they were and their counts
// are what GlobalUnlock and GlobalLock leave, whatever the work did to the counts meanwhile; a
// change of another block is no change of theirs.
TEST(LockedGlobalBlocks, RelockOfUnchangedBlocksCountsAsGlobalLockDoes) {
  HGLOBAL stack = GlobalAlloc(GHND, 64);
  HGLOBAL a = GlobalAlloc(GHND, 16);
  HGLOBAL b = GlobalAlloc(GHND, 24);
  HGLOBAL c = GlobalAlloc(GPTR, 32);
  const HGLOBAL handles[] = {stack, a, b, c};
  GlobalBlockSet set;
  platform::lockGlobalBlocks(set, handles);
  void* const addresses[] = {set.addresses[0], set.addresses[1], set.addresses[2], set.addresses[3]};

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    platform::unlockGlobalBlocks(set, 1);
    EXPECT_EQ(locks(stack), 1u);
    EXPECT_EQ(locks(a), 0u);
    // Work meanwhile: other blocks made and freed, `a` locked twice and left locked once, the
    // stack unlocked by someone else.
    HGLOBAL other = GlobalAlloc(GHND, 16);
    EXPECT_EQ(GlobalFree(other), 0);
    GlobalLock(a);
    GlobalLock(a);
    GlobalUnlock(a);
    if (round == 2) GlobalUnlock(stack);
    platform::lockGlobalBlocks(set, handles, 1);
    EXPECT_EQ(locks(stack), 1u);
    EXPECT_EQ(locks(a), 2u);
    EXPECT_EQ(locks(b), 1u);
    EXPECT_EQ(locks(c), 0u);
    for (size_t i = 0; i < GlobalBlockSet::kBlocks; ++i) EXPECT_EQ(set.addresses[i], addresses[i]);
    EXPECT_EQ(set.sizes[2], 24u);
    GlobalUnlock(a);
  }
  platform::unlockGlobalBlocks(set);
  for (HGLOBAL block : handles) {
    EXPECT_EQ(locks(block), 0u);
    EXPECT_EQ(GlobalFree(block), 0);
  }
}

// Whatever happened to a block while the set had let it go, locking the set again answers what
// GlobalLock and GlobalSize answer now, and the set's other blocks are locked as before.
TEST(LockedGlobalBlocks, RelockAfterAChangeAnswersWhatTheHeapHoldsNow) {
  struct Case {
    const char* what;
    UINT flags;
    std::function<HGLOBAL(HGLOBAL)> change;  // answers the block's handle afterwards
    bool found;          // whether the block can be locked afterwards
    UINT locksAfter;     // its lock count once locked again
    bool keepsContents;  // whether its first bytes are still those written before
  };
  const Case cases[] = {
      {"freed", GHND,
       [](HGLOBAL block) {
         EXPECT_EQ(GlobalFree(block), 0);
         return block;
       },
       false, 0, false},
      {"grown and moved", GHND, [](HGLOBAL block) { return GlobalReAlloc(block, 100000, GMEM_MOVEABLE); }, true, 1,
       true},
      {"shrunk", GHND, [](HGLOBAL block) { return GlobalReAlloc(block, 8, 0); }, true, 1, true},
      {"discarded", GHND, [](HGLOBAL block) { return GlobalDiscard(block); }, false, 0, false},
      {"made moveable", GMEM_FIXED,
       [](HGLOBAL block) { return GlobalReAlloc(block, 0, GMEM_MODIFY | GMEM_MOVEABLE); }, true, 1, true},
      {"freed and another made", GHND,
       [](HGLOBAL block) {
         EXPECT_EQ(GlobalFree(block), 0);
         return GlobalAlloc(GHND, 48);
       },
       true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HGLOBAL kept = GlobalAlloc(GHND, 16);
    HGLOBAL handles[] = {kept, GlobalAlloc(c.flags, 32), 0, kept};
    GlobalBlockSet set;
    platform::lockGlobalBlocks(set, handles);
    const void* before = set.addresses[1];
    std::memset(set.addresses[1], 0x5A, 32);
    platform::unlockGlobalBlocks(set, 1);

    HGLOBAL changed = c.change(handles[1]);
    ASSERT_NE(changed, 0);
    handles[1] = changed;
    for (int round = 0; round < 2; ++round) {  // once after the change, once more without one
      SCOPED_TRACE(round);
      platform::lockGlobalBlocks(set, handles, 1);
      EXPECT_EQ(locks(kept), 2u);
      EXPECT_EQ(set.addresses[1], addressOf(changed));
      EXPECT_EQ(set.sizes[1], c.found ? GlobalSize(changed) : 0u);
      EXPECT_EQ(set.held[1], c.found);
      EXPECT_EQ(locks(changed), c.locksAfter);
      if (c.found && c.keepsContents) EXPECT_EQ(static_cast<const BYTE*>(set.addresses[1])[7], 0x5A);
      if (c.found && !c.keepsContents) EXPECT_EQ(static_cast<const BYTE*>(set.addresses[1])[7], 0);
      platform::unlockGlobalBlocks(set, 1);
      EXPECT_EQ(locks(changed), 0u);
    }
    if (std::strcmp(c.what, "grown and moved") == 0) EXPECT_NE(addressOf(changed), before);
    platform::unlockGlobalBlocks(set);
    EXPECT_EQ(locks(kept), 0u);
    EXPECT_EQ(GlobalFree(kept), 0);
    if (GlobalHandle(changed) != 0) EXPECT_EQ(GlobalFree(changed), 0);
  }
}

}  // namespace
