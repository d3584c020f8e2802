// The pages an exclusive index handle keeps in memory, found by page number: copies of the
// file's pages (read before, or written), and changed pages the file does not hold yet. No one
// else changes the file behind an exclusive handle, so a page kept here is not read again.
//
// Page p lives at a fixed place: p's block of 4096 pages (2 MB, backed by huge pages where the
// system offers them after the first block), at p's place in it. Finding a page reads its flags
// and the block's address, both small tables, and nothing else. A block's memory is taken from
// the system as its pages are first kept, and given back when its copies are forgotten and it
// keeps nothing more.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "kernel.h"

namespace dbkit {

constexpr DWORD kPageSize = 512;
using PageBytes = std::array<BYTE, kPageSize>;

class NdxPageStore {
 public:
  // Pages kept at most (256 MB): the whole of an index of a few million keys.
  static constexpr size_t kMostPages = 524288;

  // The bytes kept for `page` (its change when it has one), or nullptr.
  const BYTE* find(DWORD page) const {
    return page < flags_.size() && flags_[page] ? blocks_[page / kBlockPages].get() + (page % kBlockPages) * kPageSize
                                                : nullptr;
  }
  // Whether `page` has no room: it is not kept and the store holds its most pages.
  bool noRoomFor(DWORD page) const { return held_ >= mostPages() && !find(page); }
  // Keeps `bytes` as `page`: a change the file does not hold yet, or else the file's copy (which
  // takes the place of a change kept). False without memory, and nothing is kept for it then.
  bool keep(DWORD page, const BYTE* bytes, bool changed);
  // A kept change has reached the file: it stays as the file's copy.
  void markWritten(DWORD page);
  // Forgets what is kept for `page`.
  void forget(DWORD page);
  // Forgets every copy of the file's pages; the changes stay.
  void forgetCopies();
  bool holdsChanges() const { return changed_ != 0; }
  // The pages holding changes, in ascending order.
  std::vector<DWORD> changedPages() const;

  // The most pages every store keeps (kMostPages unless changed); a smaller figure lets tests
  // fill a store with a small index.
  static size_t mostPages();
  static void setMostPages(size_t pages);

 private:
  static constexpr size_t kBlockPages = 4096;
  static constexpr BYTE kHeld = 1, kChanged = 2;
  struct FreeBlock {
    void operator()(BYTE* block) const;
  };

  std::vector<BYTE> flags_;  // by page number
  std::vector<std::unique_ptr<BYTE, FreeBlock>> blocks_;
  std::vector<DWORD> heldInBlock_;  // by block
  size_t held_ = 0, changed_ = 0;
};

}  // namespace dbkit
