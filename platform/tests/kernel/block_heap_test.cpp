#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "kernel/block_heap.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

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

// The storage of a freed or discarded small block is handed to the next block of its size: that
// block still starts all zero, grows with zeroes, and the old block's bytes are gone; while the
// storage waits, the address sanitizer refuses it to a pointer kept from the freed block.
TEST(BlockHeap, StorageOfAFreedSmallBlockComesBackZeroed) {
  platform::BlockHeap heap(0x10, 2, 64, 256, 4096);
  struct Case {
    const char* what;
    bool discard;  // discarded (size 0) rather than freed
  };
  for (const Case& c : {Case{"freed", false}, Case{"discarded", true}}) {
    SCOPED_TRACE(c.what);
    HANDLE old = heap.allocate(GMEM_MOVEABLE, 24);
    BYTE* oldBytes = static_cast<BYTE*>(heap.lock(old));
    ASSERT_NE(oldBytes, nullptr);
    std::memset(oldBytes, 0xAB, 24);
    heap.unlock(old);
    ASSERT_TRUE(c.discard ? heap.reallocate(old, 0, GMEM_MOVEABLE) == old : heap.free(old));
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(oldBytes));
#endif
    HANDLE fresh = heap.allocate(GMEM_MOVEABLE, 24);
    ASSERT_NE(fresh, 0);
    EXPECT_EQ(heap.size(fresh), 24u);
    const BYTE* bytes = static_cast<const BYTE*>(heap.lock(fresh));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 24), std::string(24, '\0'));
    heap.unlock(fresh);
    HANDLE grown = heap.reallocate(fresh, 40, GMEM_MOVEABLE);
    ASSERT_NE(grown, 0);
    bytes = static_cast<const BYTE*>(heap.lock(grown));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 40), std::string(40, '\0'));
    heap.unlock(grown);
    heap.free(grown);
    if (c.discard) heap.free(old);
  }
  EXPECT_EQ(heap.liveBlocks(), 0u);
}

// More small blocks of one size freed than the heap keeps storage for: every freed block's bytes
// are refused to the address sanitizer, those kept and those given back alike, and every block
// made afterwards in that storage or in new storage starts all zero.
TEST(BlockHeap, ManySmallBlocksFreedAndMadeAgainStayZeroedAndGuarded) {
  platform::BlockHeap heap(0x10, 2, 256, 256, 4096);
  constexpr int kBlocks = 40;  // more than the heap keeps of one size
  constexpr DWORD kSize = 48;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<HANDLE> blocks;
    std::vector<BYTE*> bytes;
    for (int i = 0; i < kBlocks; ++i) {
      blocks.push_back(heap.allocate(GMEM_MOVEABLE, kSize));
      ASSERT_NE(blocks.back(), 0);
      bytes.push_back(static_cast<BYTE*>(heap.lock(blocks.back())));
      ASSERT_NE(bytes.back(), nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.back()), kSize), std::string(kSize, '\0'));
      std::memset(bytes.back(), 0xCD, kSize);
      heap.unlock(blocks.back());
    }
    for (HANDLE block : blocks) ASSERT_TRUE(heap.free(block));
#if defined(__SANITIZE_ADDRESS__)
    for (BYTE* freed : bytes) EXPECT_TRUE(__asan_address_is_poisoned(freed + kSize - 1));
#endif
  }
  EXPECT_EQ(heap.liveBlocks(), 0u);
}

// The block looked up last is answered again without a lookup; once it is freed, moved away from
// its handle or freed with its task, its handle is refused like any stale one.
TEST(BlockHeap, BlockLookedUpLastIsRefusedOnceItsHandleIsReleased) {
  struct Case {
    const char* what;
    void (*release)(platform::BlockHeap& heap, HANDLE block);
  };
  const Case cases[] = {
      {"freed", [](platform::BlockHeap& heap, HANDLE block) { EXPECT_TRUE(heap.free(block)); }},
      {"moved",
       [](platform::BlockHeap& heap, HANDLE block) { EXPECT_NE(heap.reallocate(block, 1000, GMEM_MOVEABLE), block); }},
      {"freed with its task",
       [](platform::BlockHeap& heap, HANDLE) { EXPECT_EQ(heap.freeOwnedBy(GetCurrentTask()).size(), 2u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::BlockHeap heap(0x10, 2, 16, 256, 4096);
    HANDLE block = heap.allocate(GMEM_MOVEABLE, 10);
    HANDLE after = heap.allocate(GMEM_MOVEABLE, 10);  // keeps the block's run from growing in place
    ASSERT_NE(heap.lock(block), nullptr);
    EXPECT_FALSE(heap.unlock(block));
    EXPECT_EQ(heap.size(block), 10u);
    c.release(heap, block);
    EXPECT_EQ(heap.lock(block), nullptr);
    EXPECT_FALSE(heap.unlock(block));
    EXPECT_EQ(heap.size(block), 0u);
    EXPECT_EQ(heap.flags(block), 0u);
    EXPECT_EQ(heap.reallocate(block, 20, GMEM_MOVEABLE), 0);
    heap.free(after);
  }
}

// One heap used by several threads at once: every block a thread makes keeps the bytes it wrote,
// and no handle is handed out twice.
TEST(BlockHeap, ServesSeveralThreadsAtOnce) {
  platform::BlockHeap heap(0x10, 2, 4096, 0x10000, 0x100000);
  constexpr int kThreads = 4, kRounds = 5000, kKept = 8;
  std::vector<int> faults(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&heap, &faults, t] {
      HANDLE kept[kKept] = {};
      for (int round = 0; round < kRounds; ++round) {
        HANDLE& slot = kept[round % kKept];
        if (slot != 0) {
          BYTE* bytes = static_cast<BYTE*>(heap.lock(slot));
          if (bytes == nullptr || heap.size(slot) != 64 || bytes[0] != t || bytes[63] != BYTE(round % kKept)) ++faults[t];
          heap.unlock(slot);
          if (!heap.free(slot)) ++faults[t];
        }
        slot = heap.allocate(GMEM_MOVEABLE, 64);
        BYTE* bytes = static_cast<BYTE*>(heap.lock(slot));
        if (bytes == nullptr) {
          ++faults[t];
          continue;
        }
        std::memset(bytes, t, 63);
        bytes[63] = BYTE(round % kKept);
        heap.unlock(slot);
      }
      for (HANDLE handle : kept) heap.free(handle);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(faults, std::vector<int>(kThreads, 0));
  EXPECT_EQ(heap.liveBlocks(), 0u);
}

}  // namespace
