// The process's global heap, shared by the global memory functions, the far-address translation
// and the end of a task.
#pragma once

#include "block_heap.h"

namespace platform {

// Selectors 0x1007, 0x100F, ... (step __AHINCR), one per 64 KB of a block; blocks up to 16 MB.
BlockHeap& globalHeap();

// Frees the blocks of an ending task that are not GMEM_SHARE, with the local heaps inside them.
void freeTaskBlocks(HTASK task);

}  // namespace platform
