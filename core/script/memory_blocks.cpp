// The memory blocks of scripts (see memory_blocks.h).
#include "script/memory_blocks.h"

#include "win16.h"

namespace plt::script {

int32_t allocateScriptBlock(int32_t size) {
  if (size <= 0) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  if (block == 0) return 0;
  scriptState().memoryBlocks.push_back(block);
  return static_cast<int32_t>(MAKELONG(0, block));
}

void freeMemoryBlocks(ScriptState& state) {
  for (HGLOBAL block : state.memoryBlocks) GlobalFree(block);
  state.memoryBlocks.clear();
}

}  // namespace plt::script
