// The memory blocks of scripts (see memory_blocks.h).
#include "script/memory_blocks.h"

#include <cstring>

#include "win16.h"

namespace plt::script {

int32_t allocateScriptBlock(int32_t size) {
  if (size <= 0) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  if (block == 0) return 0;
  scriptState().memoryBlocks.push_back(block);
  return static_cast<int32_t>(MAKELONG(0, block));
}

bool writeFarBytes(int32_t address, const void* bytes, size_t size) {
  if (address == 0) return false;
  auto block = static_cast<HGLOBAL>(HIWORD(address));
  WORD offset = LOWORD(address);
  auto* target = static_cast<uint8_t*>(GlobalLock(block));
  if (target == nullptr) return false;
  bool fits = static_cast<DWORD>(offset) + size <= GlobalSize(block);
  if (fits) std::memcpy(target + offset, bytes, size);
  GlobalUnlock(block);
  return fits;
}

void freeMemoryBlocks(ScriptState& state) {
  for (HGLOBAL block : state.memoryBlocks) GlobalFree(block);
  state.memoryBlocks.clear();
}

}  // namespace plt::script
