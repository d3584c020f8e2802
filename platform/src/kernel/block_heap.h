// The block store behind global and local memory: movable, lockable, discardable blocks of bytes
// under 16-bit handles, with the Windows 3.x rules of GlobalAlloc / LocalAlloc and their family.
//
// A heap is created with its handle numbering and the size of one handle's piece: a global heap
// gives each 64 KB of a block a selector of its own; a local heap has one handle per block.
// All members take the heap's lock, so one heap can be used from several threads.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "handle_table.h"
#include "kernel/locked_blocks.h"
#include "kernel/memory.h"
#include "kernel/task.h"
#include "spin_lock.h"

namespace platform {

class BlockHeap {
 public:
  BlockHeap(HANDLE first, HANDLE step, unsigned capacity, DWORD pieceSize, DWORD maxSize);
  ~BlockHeap();
  BlockHeap(const BlockHeap&) = delete;
  BlockHeap& operator=(const BlockHeap&) = delete;

  HANDLE allocate(UINT flags, DWORD bytes);
  HANDLE reallocate(HANDLE handle, DWORD bytes, UINT flags);
  void* lock(HANDLE handle);
  bool unlock(HANDLE handle);
  DWORD size(HANDLE handle);
  UINT flags(HANDLE handle);
  bool free(HANDLE handle);
  // unlockGlobalBlocks and lockGlobalBlocks of a set of blocks (kernel/locked_blocks.h), each
  // under one taking of the heap's lock.
  void unlockSet(GlobalBlockSet& set, size_t first);
  void lockSet(GlobalBlockSet& set, const HANDLE (&handles)[GlobalBlockSet::kBlocks], size_t unlockedFirst);

  // The first handle of the block holding `handle` (any of its handles), 0 when none.
  HANDLE head(HANDLE handle);
  // Host address of byte `offset` of the piece `handle` of a block, and the bytes left in the
  // block from there; null / 0 when no live byte is there.
  void* address(HANDLE handle, DWORD offset, DWORD* available);
  // The handle of the piece holding host address `pointer` and the offset within it; false when
  // no live block holds it.
  bool locate(const void* pointer, HANDLE* handle, DWORD* offset);

  // Live blocks, those of `owner` only unless it is 0, in handle order.
  std::vector<GLOBALBLOCKINFO> liveBlocks(HTASK owner);
  unsigned liveBlocks() { return unsigned(liveBlocks(0).size()); }
  // Frees the blocks of `owner` allocated without GMEM_SHARE and answers their handles.
  std::vector<HANDLE> freeOwnedBy(HTASK owner);

 private:
  struct Block {
    Block() = default;
    Block(std::unique_ptr<BYTE[]>&& storage, DWORD bytes, UINT blockFlags, HTASK task)
        : data(std::move(storage)), size(bytes), capacity(bytes), flags(blockFlags), owner(task) {}

    std::unique_ptr<BYTE[]> data;  // null when discarded
    DWORD size = 0;
    DWORD capacity = 0;
    UINT flags = 0;
    UINT lockCount = 0;
    HTASK owner = 0;
    bool inSet = false;  // locked through a GlobalBlockSet once: its changes are counted
  };

  // The block whose first handle is `handle`, null when none. The block found last is kept and
  // answered again without a lookup until it is freed or moved (see forgetFound).
  Block* findBlock(HANDLE handle);
  // Forgets `block` as the one found last: its handle is released.
  void forgetFound(const Block& block);
  // lock() with the heap's lock held: the block it counted a lock of, null when none.
  Block* lockHeld(HANDLE handle);
  // unlock() with the heap's lock held.
  bool unlockHeld(HANDLE handle);
  // Counts a change (freed, resized, moved, discarded or its flags changed) of `block`, which
  // makes the sets that hold it look it up again.
  void noteChange(const Block& block) {
    if (block.inSet) ++setChanges_;
  }
  // The set's block `i` as the set knows it (null when it knows none).
  static Block* setBlock(const GlobalBlockSet& set, size_t i) { return static_cast<Block*>(set.records[i]); }
  unsigned piecesFor(DWORD bytes) const;
  std::unique_ptr<BYTE[]> newStorage(DWORD bytes);
  void keepStorage(Block& block);
  static void setSize(Block& block, DWORD bytes, std::unique_ptr<BYTE[]> fresh);
  HANDLE moveToNewRun(HANDLE handle, unsigned pieces);
  void forgetAddress(const Block& block);
  void rememberAddress(HANDLE handle, const Block& block);
  void keepAddresses();

  // Storage of small blocks comes and goes with every request and answer: the freed storage of a
  // block of at most kSmallStorage bytes is kept by its size (up to kKeptPerSize of each size) and
  // handed out again, zeroed, to the next block of that size, instead of going back to the C
  // library's allocator and coming from it again. Kept storage is poisoned for the address
  // sanitizer while it waits, so that a pointer kept past GlobalFree is still caught.
  static constexpr DWORD kSmallStorage = 64;
  static constexpr size_t kKeptPerSize = 16;

  struct KeptStorage {
    std::unique_ptr<BYTE[]> pieces[kKeptPerSize];
    unsigned count = 0;  // pieces[0..count) hold storage
  };

  SpinLock lock_;
  HandleTable<Block> table_;
  std::array<KeptStorage, kSmallStorage + 1> keptStorage_;  // by size
  // Changes of blocks that a GlobalBlockSet holds (see noteChange): a set that saw the count it
  // still reads finds its blocks where it left them.
  unsigned long long setChanges_ = 0;
  HANDLE foundHandle_ = 0;       // the handle findBlock() found last (0 for none)
  Block* foundBlock_ = nullptr;  // its block
  bool addressesKept_ = false;               // whether byAddress_ is made and kept up to date
  std::map<const BYTE*, HANDLE> byAddress_;  // first byte of each block's storage -> handle
  DWORD pieceSize_;
  HANDLE step_;
  DWORD maxSize_;
};

}  // namespace platform
