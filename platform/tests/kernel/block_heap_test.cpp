#include <gtest/gtest.h>

#include "kernel/block_heap.h"

namespace {

// Blocks allocated, moved and freed before the heap is first asked by address are found by their
// addresses all the same, and changes after that question are followed as well.
TEST(BlockHeap, FindsBlocksByAddressWhateverHappenedBeforeTheFirstQuestion) {
  platform::BlockHeap heap(0x10, 2, 16, 256, 4096);  // handles 0x10, 0x12, ...; 256-byte pieces
  HANDLE kept = heap.allocate(GMEM_MOVEABLE, 600);
  HANDLE freed = heap.allocate(GMEM_MOVEABLE, 10);
  HANDLE moved = heap.allocate(GMEM_MOVEABLE, 10);
  ASSERT_TRUE(heap.free(freed));
  HANDLE grown = heap.reallocate(moved, 1000, GMEM_MOVEABLE);
  ASSERT_NE(grown, 0);

  struct Case {
    const char* what;
    HANDLE block;
    DWORD at;
    HANDLE piece;
    DWORD offset;
  };
  const Case cases[] = {
      {"first byte", kept, 0, kept, 0},
      {"second piece", kept, 300, HANDLE(kept + 2), 44},
      {"last byte", kept, 599, HANDLE(kept + 4), 87},
      {"moved block", grown, 700, HANDLE(grown + 4), 188},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BYTE* base = static_cast<BYTE*>(heap.lock(c.block));
    ASSERT_NE(base, nullptr);
    HANDLE piece = 0;
    DWORD offset = 0;
    ASSERT_TRUE(heap.locate(base + c.at, &piece, &offset));
    EXPECT_EQ(piece, c.piece);
    EXPECT_EQ(offset, c.offset);
    heap.unlock(c.block);
  }
  HANDLE piece = 0;
  DWORD offset = 0;
  BYTE* keptBytes = static_cast<BYTE*>(heap.lock(kept));
  heap.unlock(kept);
  EXPECT_FALSE(heap.locate(keptBytes + 600, &piece, &offset));

  // After the first question: a new block is found, a freed one no longer.
  HANDLE later = heap.allocate(GMEM_FIXED, 20);
  BYTE* laterBytes = static_cast<BYTE*>(heap.lock(later));
  ASSERT_TRUE(heap.locate(laterBytes + 5, &piece, &offset));
  EXPECT_EQ(piece, later);
  ASSERT_TRUE(heap.free(kept));
  EXPECT_FALSE(heap.locate(keptBytes, &piece, &offset));
}

}  // namespace
