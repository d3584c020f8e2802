// The pages an exclusive index handle keeps in memory (see ndx_page_store.h).
#include "ndx_page_store.h"

#include <cstring>
#include <new>

namespace dbkit {

bool NdxPageStore::keep(DWORD page, const BYTE* bytes, bool changed) {
  try {
    if (page >= slots_.size()) slots_.resize(size_t{page} + 1);
  } catch (...) {
    forget(page);
    return false;
  }
  Slot& slot = slots_[page];
  if (!slot.bytes) {
    slot.bytes.reset(new (std::nothrow) PageBytes);
    if (!slot.bytes) {
      forget(page);
      return false;
    }
    ++held_;
  }
  memcpy(slot.bytes->data(), bytes, kPageSize);
  if (slot.changed != changed) changed_ += changed ? 1 : -1;
  slot.changed = changed;
  return true;
}

void NdxPageStore::markWritten(DWORD page) {
  if (page >= slots_.size() || !slots_[page].changed) return;
  slots_[page].changed = false;
  --changed_;
}

void NdxPageStore::forget(DWORD page) {
  if (page >= slots_.size() || !slots_[page].bytes) return;
  Slot& slot = slots_[page];
  if (slot.changed) --changed_;
  slot.changed = false;
  slot.bytes.reset();
  --held_;
}

void NdxPageStore::forgetCopies() {
  if (held_ == changed_) return;
  for (Slot& slot : slots_) {
    if (slot.bytes && !slot.changed) {
      slot.bytes.reset();
      --held_;
    }
  }
}

std::vector<DWORD> NdxPageStore::changedPages() const {
  std::vector<DWORD> pages;
  pages.reserve(changed_);
  for (DWORD page = 0; page < slots_.size() && pages.size() < changed_; ++page) {
    if (slots_[page].changed) pages.push_back(page);
  }
  return pages;
}

}  // namespace dbkit
