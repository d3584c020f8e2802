// The pages an exclusive index handle keeps in memory, found by page number: copies of the
// file's pages (read before, or written), and changed pages the file does not hold yet. No one
// else changes the file behind an exclusive handle, so a page kept here is not read again.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "kernel.h"

namespace dbkit {

constexpr DWORD kPageSize = 512;
using PageBytes = std::array<BYTE, kPageSize>;

class NdxPageStore {
 public:
  // Pages kept at most (8 MB).
  static constexpr size_t kMostPages = 16384;

  // The bytes kept for `page` (its change when it has one), or nullptr.
  const BYTE* find(DWORD page) const {
    return page < slots_.size() && slots_[page].bytes ? slots_[page].bytes->data() : nullptr;
  }
  // Whether `page` has no room: it is not kept and the store holds its most pages.
  bool noRoomFor(DWORD page) const { return held_ >= kMostPages && !find(page); }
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

 private:
  struct Slot {
    std::unique_ptr<PageBytes> bytes;
    bool changed = false;
  };
  std::vector<Slot> slots_;  // by page number
  size_t held_ = 0, changed_ = 0;
};

}  // namespace dbkit
