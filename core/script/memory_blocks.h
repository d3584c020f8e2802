// The task's table of memory blocks that scripts allocate: each is a movable, shareable,
// zero-filled global block, handed to the script as its far address (offset 0 in the low word,
// the handle in the high word), and freed when the task's last running form closes.
#pragma once

#include "script/script_state.h"

namespace plt::script {
// BufAlloc: a new block of `size` bytes; its far address, 0 when the size is not above 0 or the
// block cannot be allocated.
int32_t allocateScriptBlock(int32_t size);
// Frees every block of the table.
void freeMemoryBlocks(ScriptState& state);
}  // namespace plt::script
