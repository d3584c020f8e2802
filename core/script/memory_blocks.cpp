// The memory blocks of scripts (see memory_blocks.h).
#include "script/memory_blocks.h"

#include <cstring>

#include "kernel/locked_block.h"
#include "win16.h"

namespace plt::script {

// Blocks allocated here are recorded in the script state's table, which FREEMEMORYBLOCKS later
// walks, while writes by far address go through FarBytes, which checks the range before it locks.
int32_t allocateScriptBlock(int32_t size) {
  if (size <= 0) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  if (block == 0) return 0;
  scriptState().memoryBlocks.push_back(block);
  // Handle 0x8010 gives 0x80100000, a negative long, so only 0 means failure.
  return static_cast<int32_t>(MAKELONG(0, block));
}

FarBytes::FarBytes(int32_t address, DWORD count) {
  const HGLOBAL block = static_cast<HGLOBAL>(HIWORD(address));
  DWORD offset = LOWORD(address);
  DWORD size = block != 0 ? GlobalSize(block) : 0;
  // Checking the offset first keeps the subtraction from wrapping: with size 16 and offset 12,
  // count 4 passes and 5 fails.
  if (size == 0 || offset > size || count > size - offset) return;
  lock_ = platform::LockedBlock<uint8_t>(block);
  if (lock_) bytes_ = lock_.get() + offset;
}

bool writeFarBytes(int32_t address, const void* bytes, size_t size) {
  // A size above 32 bits would be cut by the cast below, and the range check would then pass too
  // small a count.
  if (address == 0 || size > UINT32_MAX) return false;
  FarBytes target(address, static_cast<DWORD>(size));
  if (target.get() == nullptr) return false;
  std::memcpy(target.get(), bytes, size);
  return true;
}

void FREEMEMORYBLOCKS(ScriptState& state) {
  for (HGLOBAL block : state.memoryBlocks) GlobalFree(block);
  // Emptying the table keeps a second call from freeing the same handles again.
  state.memoryBlocks.clear();
}

}  // namespace plt::script
