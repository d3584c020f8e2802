// A sparse table of records indexed 0..limit-1: a directory of chunks of up to 32 slots each, so
// an index costs a directory entry per 32 indexes, one pointer slot and the record itself. The
// directory grows by four spare chunks (or doubles, when that is more), a chunk by 16 slots up to 32, so filling a sheet row by
// row or column by column reallocates rarely. The table owns its items (deleted with it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace sheet {

template <class T>
class SparseTable {
 public:
  static constexpr int kSlots = 32;
  // Results of ensure: the record already existed, or the table could not grow (index at or past
  // the limit, or no memory); otherwise the new record.
  enum class Ensure { kCreated, kExisted, kFailed };

  SparseTable() = default;
  SparseTable(const SparseTable&) = delete;
  SparseTable& operator=(const SparseTable&) = delete;
  ~SparseTable() { clear(); }

  // The item at index, or null (empty slot, past the chunks, or index + 1 > limit).
  T* lookup(int index, int limit) const {
    T* const* slot = slotOf(index, limit);
    return slot != nullptr ? *slot : nullptr;
  }

  // The slot of an index, or null where lookup finds no slot (empty or not).
  T* const* slotOf(int index, int limit) const {
    if (index < 0 || index + 1 > limit) return nullptr;
    size_t c = static_cast<size_t>(index) / kSlots;
    if (c >= chunkCount_) return nullptr;
    const Chunk& chunk = directory_[c];
    size_t s = static_cast<size_t>(index) % kSlots;
    return s < chunk.slotCount ? &chunk.slots[s] : nullptr;
  }

  // Makes sure the slot exists and stores item there (a new T when item is null). An occupied
  // slot is left alone (kExisted, item not taken). *out receives the item in the slot.
  Ensure ensure(int index, int limit, T* item, T** out) {
    *out = nullptr;
    if (index < 0 || index + 1 > limit) return Ensure::kFailed;
    size_t c = static_cast<size_t>(index) / kSlots;
    size_t s = static_cast<size_t>(index) % kSlots;
    if (c + 1 > chunkCount_ && !growDirectory(std::max(c + 1 + 4, 2 * chunkCount_))) return Ensure::kFailed;
    Chunk& chunk = directory_[c];
    if (s + 1 > chunk.slotCount && !growChunk(chunk, std::min<size_t>(s + 1 + 16, kSlots))) return Ensure::kFailed;
    if (chunk.slots[s] != nullptr) {
      *out = chunk.slots[s];
      return Ensure::kExisted;
    }
    if (item == nullptr) {
      item = new (std::nothrow) T();
      if (item == nullptr) return Ensure::kFailed;
    }
    chunk.slots[s] = item;
    *out = item;
    if (index + 1 > extent_) extent_ = index + 1;
    return Ensure::kCreated;
  }

  // Removes the item from its slot without deleting it; null when absent.
  T* detach(int index, int limit) {
    T* item = lookup(index, limit);
    if (item != nullptr) directory_[index / kSlots].slots[index % kSlots] = nullptr;
    return item;
  }

  // Deletes the item; false when the index lies past the limit or the allocated chunks.
  bool erase(int index, int limit) {
    if (index < 0 || index + 1 > limit || static_cast<size_t>(index) / kSlots >= chunkCount_) return false;
    delete detach(index, limit);
    return true;
  }

  // Moves the items of first..last so that first lands on dest (target slots must be empty);
  // moving up skips targets at or past the limit. True on success and for the empty range
  // first = last + 1; false for first = dest, last < first - 1, or a slot that cannot be had.
  bool move(int first, int last, int dest, int limit) {
    if (first == last + 1) return true;
    if (first == dest || last < first) return false;
    if (dest < first) {
      for (int k = first; k <= last; ++k)
        if (!moveOne(k, dest + (k - first), limit)) return false;
    } else {
      for (int k = last; k >= first; --k) {
        int target = dest + (k - first);
        if (target >= limit) continue;
        if (!moveOne(k, target, limit)) return false;
      }
    }
    return true;
  }

  // Calls f(index, item) for every item in ascending order.
  template <class F>
  void forEach(F&& f) const {
    for (size_t c = 0; c < chunkCount_; ++c)
      for (size_t s = 0; s < directory_[c].slotCount; ++s)
        if (T* item = directory_[c].slots[s]) f(static_cast<int>(c * kSlots + s), item);
  }

  // Deletes every item, chunk and the directory.
  void clear() {
    for (size_t c = 0; c < chunkCount_; ++c)
      for (size_t s = 0; s < directory_[c].slotCount; ++s) delete directory_[c].slots[s];
    directory_.reset();
    chunkCount_ = 0;
    extent_ = 0;
  }

  size_t chunkCount() const { return chunkCount_; }
  size_t slotCount(size_t chunk) const { return chunk < chunkCount_ ? directory_[chunk].slotCount : 0; }
  // One more than the highest index that ever held an item since the last clear (a loop bound).
  int extent() const { return extent_; }

 private:
  struct Chunk {
    size_t slotCount = 0;
    std::unique_ptr<T*[]> slots;
  };

  bool moveOne(int from, int to, int limit) {
    T* item = detach(from, limit);
    if (item == nullptr) return true;
    T* stored = nullptr;
    if (ensure(to, limit, item, &stored) != Ensure::kCreated) {
      T* back = nullptr;
      ensure(from, limit, item, &back);  // the slot it came from still exists
      return false;
    }
    return true;
  }

  bool growDirectory(size_t count) {
    std::unique_ptr<Chunk[]> grown(new (std::nothrow) Chunk[count]);
    if (!grown) return false;
    for (size_t c = 0; c < chunkCount_; ++c) grown[c] = std::move(directory_[c]);
    directory_ = std::move(grown);
    chunkCount_ = count;
    return true;
  }

  static bool growChunk(Chunk& chunk, size_t count) {
    std::unique_ptr<T*[]> grown(new (std::nothrow) T*[count]());
    if (!grown) return false;
    std::copy(chunk.slots.get(), chunk.slots.get() + chunk.slotCount, grown.get());
    chunk.slots = std::move(grown);
    chunk.slotCount = count;
    return true;
  }

  std::unique_ptr<Chunk[]> directory_;
  size_t chunkCount_ = 0;
  int extent_ = 0;
};

}  // namespace sheet
