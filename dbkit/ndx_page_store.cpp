// The pages an exclusive index handle keeps in memory (see ndx_page_store.h).
#include "ndx_page_store.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace dbkit {
namespace {

// Holds page bytes in large blocks and tracks by page number which pages are held and which of
// them are changes. Keeping, marking written and forgetting a page keep the flags and the counts
// in step, and forgetCopies and changedPages rely on those counts. The page limit is one setting
// for all stores; keep does not enforce it, so callers ask noRoomFor first.
size_t mostPagesSetting = NdxPageStore::kMostPages;

}  // namespace

size_t NdxPageStore::mostPages() { return mostPagesSetting; }
void NdxPageStore::setMostPages(size_t pages) { mostPagesSetting = pages; }

void NdxPageStore::FreeBlock::operator()(BYTE* block) const { std::free(block); }

bool NdxPageStore::keep(DWORD page, const BYTE* bytes, bool changed) {
  const size_t block = page / kBlockPages;
  try {
    if (page >= flags_.size()) flags_.resize(size_t{page} + 1);
    if (block >= blocks_.size()) {
      // The counts grow before the blocks: if the second resize throws, blocks_ is still short and
      // the next call tries again.
      heldInBlock_.resize(block + 1);
      blocks_.resize(block + 1);
    }
  } catch (...) {
    return false;
  }
  if (!blocks_[block]) {
    constexpr size_t bytes = kBlockPages * kPageSize;
    blocks_[block].reset(static_cast<BYTE*>(std::aligned_alloc(bytes, bytes)));
    if (!blocks_[block]) return false;
    // The first block stays in small pages, so that a small index takes little memory; the hint
    // failing is harmless.
    if (block != 0) madvise(blocks_[block].get(), bytes, MADV_HUGEPAGE);
  }
  BYTE& flags = flags_[page];
  if (!flags) {
    ++held_;
    ++heldInBlock_[block];
  }
  // The old state is taken off before the new one is counted, so replacing a change with a change
  // leaves changed_ as it was.
  if (flags & kChanged) --changed_;
  if (changed) ++changed_;
  flags = changed ? kHeld | kChanged : kHeld;
  memmove(blocks_[block].get() + (page % kBlockPages) * kPageSize, bytes, kPageSize);
  return true;
}

void NdxPageStore::markWritten(DWORD page) {
  if (page >= flags_.size() || !(flags_[page] & kChanged)) return;
  flags_[page] = kHeld;
  --changed_;
}

void NdxPageStore::forget(DWORD page) {
  if (page >= flags_.size() || !flags_[page]) return;
  if (flags_[page] & kChanged) --changed_;
  flags_[page] = 0;
  --held_;
  --heldInBlock_[page / kBlockPages];
}

void NdxPageStore::forgetCopies() {
  // Only changes are held, so there are no copies to look for.
  if (held_ == changed_) return;
  for (DWORD page = 0; page < flags_.size(); ++page) {
    if (flags_[page] == kHeld) forget(page);
  }
  for (size_t block = 0; block < blocks_.size(); ++block) {
    // Pointers that find gave into this block end here.
    if (heldInBlock_[block] == 0) blocks_[block].reset();
  }
}

std::vector<DWORD> NdxPageStore::changedPages() const {
  std::vector<DWORD> pages;
  pages.reserve(changed_);
  for (DWORD page = 0; page < flags_.size() && pages.size() < changed_; ++page) {
    if (flags_[page] & kChanged) pages.push_back(page);
  }
  return pages;
}

}  // namespace dbkit
