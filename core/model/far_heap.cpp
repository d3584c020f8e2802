// The task's far heap (see far_heap.h).
#include "model/far_heap.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/task_state.h"
#include "win16.h"

namespace plt {

namespace {
// The offset in the low word is dropped, so an address inside a block stands for the whole block.
HGLOBAL blockOf(DWORD address) { return HIWORD(address); }
}  // namespace

FarHeap::~FarHeap() {
  // Handle 0 is the null handle; the scan ends as soon as the live count reaches 0 instead of
  // testing all 65536 bits.
  for (size_t block = 1; block < blocks_.size() && live_ > 0; ++block) {
    if (blocks_.test(block)) {
      GlobalFree(static_cast<HGLOBAL>(block));
      --live_;
    }
  }
}

bool FarHeap::owns(DWORD address) const { return address != 0 && blocks_.test(blockOf(address)); }

DWORD FarHeap::allocate(WORD size) {
  // A request for 0 bytes still gets one byte, so that the caller receives an address distinct
  // from failure.
  HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size == 0 ? 1 : size);
  if (block == 0) return 0;
  largest_ = std::max(largest_, std::max(size, WORD{1}));
  // Counts a handle once, keeping the count equal to the bits set.
  if (!blocks_.test(block)) ++live_;
  blocks_.set(block);
  return MAKELONG(0, block);
}

DWORD FarHeap::reallocate(DWORD address, WORD size) {
  if (address == 0) return allocate(size);
  if (!owns(address)) return 0;
  if (GlobalReAlloc(blockOf(address), size == 0 ? 1 : size, GMEM_MOVEABLE | GMEM_ZEROINIT) == 0) return 0;
  // A shrinking block does not lower this, so it stays an upper bound for the texts held.
  largest_ = std::max(largest_, size);
  return MAKELONG(0, blockOf(address));
}

void FarHeap::release(DWORD address) {
  if (!owns(address)) return;
  blocks_.reset(blockOf(address));
  --live_;
  GlobalFree(blockOf(address));
}

void* FarHeap::resolve(DWORD address) const { return owns(address) ? FarToPointer(address) : nullptr; }

WORD FarHeap::blockSize(DWORD address) const {
  return owns(address) ? static_cast<WORD>(GlobalSize(blockOf(address))) : 0;
}

}  // namespace plt

DWORD FARALLOC(WORD size) { return plt::task().farHeap.allocate(size); }

DWORD FARREALLOC(DWORD address, WORD size) { return plt::task().farHeap.reallocate(address, size); }

WORD FARFREE(DWORD address) {
  plt::task().farHeap.release(address);
  return 1;
}

void* FARPTR(DWORD address) { return plt::task().farHeap.resolve(address); }

const char* FARTEXT(DWORD address) {
  const char* text = static_cast<const char*>(FARPTR(address));
  return text != nullptr ? text : "";
}

PLT_API DWORD _OPTILSTRCPY(DWORD oldAddress, LPCSTR text) {
  PLT_ENTRY(0);
  // The text may lie inside the old block, which the resize can move: copy it first.
  std::string copy = text != nullptr ? text : "";
  // Sizes are 16-bit: 65534 characters and the NUL just fit.
  if (copy.size() + 1 > 0xFFFF) return 0;
  WORD size = static_cast<WORD>(copy.size() + 1);
  // A resize that fails leaves the old block allocated, and the caller must keep its old address.
  DWORD address = oldAddress != 0 ? FARREALLOC(oldAddress, size) : FARALLOC(size);
  if (address == 0) return 0;
  std::memcpy(FARPTR(address), copy.c_str(), size);
  return address;
}
