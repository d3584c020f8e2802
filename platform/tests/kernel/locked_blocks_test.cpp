#include "kernel/locked_blocks.h"

#include <gtest/gtest.h>

#include "win16.h"

namespace {

UINT locks(HGLOBAL block) { return GlobalFlags(block) & GMEM_LOCKCOUNT; }

// Locking several blocks at once gives each what GlobalLock and GlobalSize give it alone, counts
// the locks as they do, and marks every block that cannot be locked without touching the others.
TEST(LockedGlobalBlocks, LockAndUnlockEachBlockAsAloneWhateverTheOthersAre) {
  HGLOBAL moveable = GlobalAlloc(GHND, 40);
  HGLOBAL fixed = GlobalAlloc(GPTR, 12);
  HGLOBAL discarded = GlobalAlloc(GMEM_MOVEABLE, 0);
  HGLOBAL freed = GlobalAlloc(GHND, 8);
  ASSERT_EQ(GlobalFree(freed), 0);
  const HGLOBAL blocks[] = {moveable, 0, fixed, discarded, freed, moveable};
  void* addresses[6];
  DWORD sizes[6];
  platform::lockGlobalBlocks(blocks, addresses, sizes);

  struct Expected {
    void* address;
    DWORD size;
  };
  void* moveableAddress = GlobalLock(moveable);
  GlobalUnlock(moveable);
  const Expected expected[] = {{moveableAddress, 40}, {nullptr, 0}, {GlobalLock(fixed), 12},
                               {nullptr, 0},          {nullptr, 0}, {moveableAddress, 40}};
  for (size_t i = 0; i < std::size(blocks); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(addresses[i], expected[i].address);
    EXPECT_EQ(sizes[i], expected[i].size);
  }
  EXPECT_EQ(locks(moveable), 2u);  // locked twice, once for each time it is named
  EXPECT_EQ(locks(fixed), 0u);     // fixed blocks keep no count
  EXPECT_EQ(locks(discarded), 0u);

  // Unlocked first, then locked again in the same call; unlocking past zero stays at zero.
  const HGLOBAL once[] = {moveable};
  platform::lockGlobalBlocks(once, addresses, sizes, blocks);
  EXPECT_EQ(locks(moveable), 1u);
  EXPECT_EQ(addresses[0], moveableAddress);
  platform::unlockGlobalBlocks(blocks);
  EXPECT_EQ(locks(moveable), 0u);
  EXPECT_EQ(GlobalFree(moveable), 0);
  EXPECT_EQ(GlobalFree(fixed), 0);
  EXPECT_EQ(GlobalFree(discarded), 0);
}

}  // namespace
