// The block store behind global and local memory (see block_heap.h).
#include "block_heap.h"

#include "block_rules.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace platform {

BlockHeap::BlockHeap(HANDLE first, HANDLE step, unsigned capacity, DWORD pieceSize, DWORD maxSize)
    : table_(first, step, capacity), pieceSize_(pieceSize), step_(step), maxSize_(maxSize) {}

// Kept pieces are poisoned while they wait, so they are made accessible again before their owners
// delete them.
BlockHeap::~BlockHeap() {
  for (DWORD size = 1; size <= kSmallStorage; ++size)
    for (unsigned i = 0; i < keptStorage_[size].count; ++i) ASAN_UNPOISON_MEMORY_REGION(keptStorage_[size].pieces[i].get(), size);
}

// Rounds up: with pieces of 65536 bytes, 65537 bytes take 2. The sum is done in 64 bits so that
// sizes near the DWORD limit do not wrap. Zero bytes still take one handle.
unsigned BlockHeap::piecesFor(DWORD bytes) const {
  // Blocks up to one piece (nearly all) need no division.
  return bytes <= pieceSize_ ? 1u : unsigned((uint64_t(bytes) + pieceSize_ - 1) / pieceSize_);
}

// Zeroed storage of `bytes` bytes (kept storage of that size when there is some), or null when
// memory runs out.
std::unique_ptr<BYTE[]> BlockHeap::newStorage(DWORD bytes) {
  if (bytes > kSmallStorage || keptStorage_[bytes].count == 0)
    return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[bytes]());
  KeptStorage& kept = keptStorage_[bytes];
  // Takes the piece kept last; the count then marks its slot as free.
  std::unique_ptr<BYTE[]> storage = std::move(kept.pieces[--kept.count]);
  // Must come before the memset, which would otherwise touch poisoned memory.
  ASAN_UNPOISON_MEMORY_REGION(storage.get(), bytes);
  std::memset(storage.get(), 0, bytes);
  return storage;
}

// Takes the storage of a block that goes (freed or discarded) for a later block of its size.
void BlockHeap::keepStorage(Block& block) {
  // Filed by capacity, not by size, because a block may have shrunk in place: one made with 40
  // bytes and cut to 24 goes back as 40.
  DWORD size = block.capacity;  // not 0 where there is storage
  if (!block.data || size > kSmallStorage) return;
  KeptStorage& kept = keptStorage_[size];
  // With the list full the block keeps its storage, and whoever clears or destroys the block frees
  // it.
  if (kept.count == kKeptPerSize) return;
  ASAN_POISON_MEMORY_REGION(block.data.get(), size);
  kept.pieces[kept.count++] = std::move(block.data);
}

// Makes the block `bytes` long: in `fresh` storage when given (the contents copied over), else in
// its own storage, which is large enough. Added bytes are zero.
void BlockHeap::setSize(Block& block, DWORD bytes, std::unique_ptr<BYTE[]> fresh) {
  // Fresh storage comes zeroed from newStorage, so the part beyond the copied bytes needs no
  // clearing.
  if (fresh) {
    if (block.data) std::memcpy(fresh.get(), block.data.get(), std::min(block.size, bytes));
    block.data = std::move(fresh);
    block.capacity = bytes;
  } else if (bytes > block.size) {
    // Growth within the capacity can uncover old contents: after 40, 24, then 32 bytes, bytes 24
    // to 31 are cleared here.
    std::memset(block.data.get() + block.size, 0, bytes - block.size);
  }
  block.size = bytes;
}

// The storage pointer is the key, so call this before the block's storage is moved, replaced or
// dropped.
void BlockHeap::forgetAddress(const Block& block) {
  if (addressesKept_ && block.data) byAddress_.erase(block.data.get());
}

void BlockHeap::rememberAddress(HANDLE handle, const Block& block) {
  if (addressesKept_ && block.data) byAddress_[block.data.get()] = handle;
}

// The address map is made on the first question by address and kept from then on: a process
// that never asks pays nothing for it on each allocation and free.
void BlockHeap::keepAddresses() {
  if (addressesKept_) return;
  // Set before the walk, because rememberAddress does nothing while it is false.
  addressesKept_ = true;
  table_.forEach([&](HANDLE handle, const Block& block) { rememberAddress(handle, block); });
}

HANDLE BlockHeap::allocate(UINT flags, DWORD bytes) {
  // Asked before the guard is taken, so the spin lock is not held during this call.
  HTASK owner = GetCurrentTask();
  std::lock_guard<SpinLock> guard(lock_);
  // A moveable block may have zero bytes: it gets a handle but no storage, like a discarded one.
  if (bytes > maxSize_ || (bytes == 0 && !(flags & GMEM_MOVEABLE))) return 0;
  std::unique_ptr<BYTE[]> data;
  if (bytes > 0 && !(data = newStorage(bytes))) return 0;
  // The block is made in its slot; its storage goes back (freed) when no handle is free.
  HANDLE handle = table_.emplace(piecesFor(bytes), std::move(data), bytes,
                                 UINT(flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_SHARE | GMEM_NODISCARD)), owner);
  if (handle && addressesKept_) rememberAddress(handle, *table_.find(handle));
  return handle;
}

// Moves the block to a new run of `pieces` handles (its own run cannot grow): answers the new
// first handle, or 0 with nothing changed when no run is free.
HANDLE BlockHeap::moveToNewRun(HANDLE handle, unsigned pieces) {
  Block* block = table_.find(handle);
  // The new run is obtained first, so failure leaves the old one intact. The block pointer is used
  // again afterwards, which relies on issue leaving existing records in place.
  HANDLE moved = table_.issue(Block(), pieces);
  if (!moved) return 0;
  Block* target = table_.find(moved);
  // Both calls need the old record as it was: one uses its storage pointer, the other its own
  // address.
  forgetAddress(*block);
  forgetFound(*block);
  *target = std::move(*block);
  table_.release(handle);
  rememberAddress(moved, *target);
  return moved;
}

// Every failure answers 0 with the block's contents, size and handle as they were. New storage and
// handles are therefore secured before the block is altered.
HANDLE BlockHeap::reallocate(HANDLE handle, DWORD bytes, UINT flags) {
  std::lock_guard<SpinLock> guard(lock_);
  Block* block = findBlock(handle);
  if (!block) return 0;
  // A block set may remember this block's record, address and size, so the change is noted ahead
  // of all the branches below.
  noteChange(*block);
  // Only the flags change here; bytes is ignored.
  if (flags & GMEM_MODIFY) {
    blocks::modifyFlags(block->flags, flags);
    return handle;
  }
  // Size zero discards: the storage goes, but the handle stays valid with a run of one.
  if (bytes == 0) {
    if (!blocks::mayDiscard(block->flags, block->lockCount, flags)) return 0;
    forgetAddress(*block);
    keepStorage(*block);
    // Frees the storage if keepStorage did not take it.
    block->data.reset();
    block->size = block->capacity = 0;
    table_.resize(handle, 1);
    return handle;
  }
  if (bytes > maxSize_) return 0;
  // Growth up to the capacity stays in place. A discarded block has no storage and needs new.
  bool growsStorage = !block->data || bytes > block->capacity;
  // A block without storage has no address that could change, so the rule on moving is not asked.
  if (growsStorage && block->data && !blocks::mayMove(block->flags, block->lockCount, flags)) return 0;

  std::unique_ptr<BYTE[]> fresh;
  if (growsStorage && !(fresh = newStorage(bytes))) return 0;
  unsigned pieces = piecesFor(bytes);
  HANDLE result = handle;
  // The run could not be resized in place, so the handle itself has to change, which needs
  // permission even if the storage stays.
  if (!table_.resize(handle, pieces)) {
    if (!blocks::mayMove(block->flags, block->lockCount, flags)) return 0;
    result = moveToNewRun(handle, pieces);
    if (!result) return 0;
    // The old record was released by the move, so the pointer must be fetched again.
    block = table_.find(result);
  }
  // Erased before setSize, which may replace the storage that serves as the key.
  forgetAddress(*block);
  setSize(*block, bytes, std::move(fresh));
  rememberAddress(result, *block);
  return result;
}

// Remembers the last block found, so repeated calls on one handle skip the table. Misses are not
// remembered. Whoever releases or moves a record must call forgetFound first, or a stale pointer
// would be answered here.
BlockHeap::Block* BlockHeap::findBlock(HANDLE handle) {
  if (handle == foundHandle_) return foundBlock_;
  Block* block = table_.find(handle);
  if (block) {
    foundHandle_ = handle;
    foundBlock_ = block;
  }
  return block;
}

void BlockHeap::forgetFound(const Block& block) {
  if (&block != foundBlock_) return;
  foundHandle_ = 0;
  foundBlock_ = nullptr;
}

// The caller must already hold lock_. A block without storage cannot be locked and gives null.
BlockHeap::Block* BlockHeap::lockHeld(HANDLE handle) {
  Block* block = findBlock(handle);
  if (!block || !block->data) return nullptr;
  blocks::countLock(block->flags, block->lockCount);
  return block;
}

bool BlockHeap::unlockHeld(HANDLE handle) {
  Block* block = findBlock(handle);
  return block && blocks::releaseLock(block->lockCount);
}

void* BlockHeap::lock(HANDLE handle) {
  std::lock_guard<SpinLock> guard(lock_);
  Block* block = lockHeld(handle);
  return block ? block->data.get() : nullptr;
}

bool BlockHeap::unlock(HANDLE handle) {
  std::lock_guard<SpinLock> guard(lock_);
  return unlockHeld(handle);
}

// Releases the held blocks from index first on; earlier ones stay locked.
void BlockHeap::unlockSet(GlobalBlockSet& set, size_t first) {
  std::lock_guard<SpinLock> guard(lock_);
  // The remembered records may be used directly only while no change has been counted since they
  // were taken; otherwise each handle is looked up again.
  const bool known = set.known && set.changes == setChanges_;
  for (size_t i = first; i < GlobalBlockSet::kBlocks; ++i) {
    if (!set.held[i]) continue;
    // Cleared along with the release, so a second call does not count the same lock down twice.
    set.held[i] = false;
    if (known) [[likely]]
      blocks::releaseLock(setBlock(set, i)->lockCount);
    else
      unlockHeld(set.handles[i]);
  }
}

// Releases the held entries below unlockedFirst, then locks every block of the new set. Entries
// from unlockedFirst on must have been released already, as unlockSet does, because their held
// marks are overwritten here and an extra lock would remain.
void BlockHeap::lockSet(GlobalBlockSet& set, const HANDLE (&handles)[GlobalBlockSet::kBlocks], size_t unlockedFirst) {
  std::lock_guard<SpinLock> guard(lock_);
  const bool known = set.known && set.changes == setChanges_ &&
                     std::equal(std::begin(handles), std::end(handles), std::begin(set.handles));
  if (known) [[likely]] {
    // Every block of the set was found and locked last time, and none has changed since.
    for (size_t i = 0; i < unlockedFirst; ++i)
      if (std::exchange(set.held[i], false)) blocks::releaseLock(setBlock(set, i)->lockCount);
    for (size_t i = 0; i < GlobalBlockSet::kBlocks; ++i) {
      Block* block = setBlock(set, i);
      // In a known set only a slot with handle 0 has no record.
      if (!block) continue;
      blocks::countLock(block->flags, block->lockCount);
      set.held[i] = true;
    }
    return;
  }
  // Uses the old handles, so it must finish before the loop below overwrites them.
  for (size_t i = 0; i < unlockedFirst; ++i)
    if (std::exchange(set.held[i], false)) unlockHeld(set.handles[i]);
  set.known = true;
  set.changes = setChanges_;
  for (size_t i = 0; i < GlobalBlockSet::kBlocks; ++i) {
    set.handles[i] = handles[i];
    // A non-zero handle that cannot be locked leaves the set unknown, so the next call looks
    // everything up again.
    Block* block = handles[i] != 0 ? lockHeld(handles[i]) : nullptr;
    if (block) block->inSet = true;
    else if (handles[i] != 0) set.known = false;
    set.records[i] = block;
    set.held[i] = block != nullptr;
    set.addresses[i] = block ? block->data.get() : nullptr;
    set.sizes[i] = block ? block->size : 0;
  }
}

DWORD BlockHeap::size(HANDLE handle) {
  std::lock_guard<SpinLock> guard(lock_);
  Block* block = findBlock(handle);
  return block ? block->size : 0;
}

UINT BlockHeap::flags(HANDLE handle) {
  std::lock_guard<SpinLock> guard(lock_);
  Block* block = findBlock(handle);
  return block ? blocks::reportedFlags(block->flags, block->lockCount, block->data != nullptr) : 0;
}

bool BlockHeap::free(HANDLE handle) {
  std::lock_guard<SpinLock> guard(lock_);
  // keepStorage comes last because it moves the storage away, and forgetAddress still needs the
  // pointer.
  return table_.release(handle, [this](Block& block) {
    noteChange(block);
    forgetFound(block);
    forgetAddress(block);
    keepStorage(block);
  });
}

HANDLE BlockHeap::head(HANDLE handle) {
  std::lock_guard<SpinLock> guard(lock_);
  return table_.head(handle);
}

// Accepts any handle of a run, not just its first. With pieces of 65536 bytes, the third handle
// and offset 16 give position 131088; in a block of 140000 bytes, 8912 remain available.
void* BlockHeap::address(HANDLE handle, DWORD offset, DWORD* available) {
  std::lock_guard<SpinLock> guard(lock_);
  *available = 0;
  HANDLE first = table_.head(handle);
  Block* block = first ? table_.find(first) : nullptr;
  if (!block || !block->data) return nullptr;
  // Computed in 64 bits so that a large offset cannot wrap back into the block.
  uint64_t position = uint64_t(table_.stepsAfter(first, handle)) * pieceSize_ + offset;
  if (position >= block->size) return nullptr;
  *available = DWORD(block->size - position);
  return block->data.get() + position;
}

bool BlockHeap::locate(const void* pointer, HANDLE* handle, DWORD* offset) {
  std::lock_guard<SpinLock> guard(lock_);
  keepAddresses();
  const BYTE* byte = static_cast<const BYTE*>(pointer);
  // Finds the first block that starts above the pointer, so the one before it is the only block
  // that can contain it.
  auto after = byAddress_.upper_bound(byte);
  if (after == byAddress_.begin()) return false;
  auto found = std::prev(after);
  const Block* block = table_.find(found->second);
  // Compare as integers: the pointer may belong to no block at all.
  uintptr_t start = reinterpret_cast<uintptr_t>(found->first);
  uintptr_t position = reinterpret_cast<uintptr_t>(byte) - start;
  // Rejects a pointer in a gap after the block. Otherwise the position is split into handle and
  // offset: with pieces of 65536 bytes, position 70000 gives the second handle and offset 4464.
  if (!block || position >= block->size) return false;
  *handle = HANDLE(found->second + (position / pieceSize_) * step_);
  *offset = DWORD(position % pieceSize_);
  return true;
}

// Owner 0 lists the blocks of all tasks. The result is a snapshot taken under the lock.
std::vector<GLOBALBLOCKINFO> BlockHeap::liveBlocks(HTASK owner) {
  std::lock_guard<SpinLock> guard(lock_);
  std::vector<GLOBALBLOCKINFO> blocks;
  table_.forEach([&](HANDLE handle, const Block& block) {
    if (owner == 0 || block.owner == owner)
      blocks.push_back({handle, block.size, block.flags, block.lockCount, block.owner});
  });
  return blocks;
}

std::vector<HANDLE> BlockHeap::freeOwnedBy(HTASK owner) {
  std::lock_guard<SpinLock> guard(lock_);
  // Handles are collected first, so the table is not changed while forEach walks it.
  std::vector<HANDLE> doomed;
  table_.forEach([&](HANDLE handle, const Block& block) {
    // Shared blocks outlive their owner.
    if (block.owner == owner && !(block.flags & GMEM_SHARE)) doomed.push_back(handle);
  });
  for (HANDLE handle : doomed) {
    const Block& block = *table_.find(handle);
    noteChange(block);
    forgetFound(block);
    forgetAddress(block);
    // Unlike free, this does not offer the storage for reuse.
    table_.release(handle);
  }
  // These handles are already released; they only tell the caller which blocks went.
  return doomed;
}

}  // namespace platform
