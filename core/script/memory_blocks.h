// The task's table of memory blocks that scripts allocate: each is a movable, shareable,
// zero-filled global block, handed to the script as its far address (offset 0 in the low word,
// the handle in the high word), and freed when the task's last running form closes.
#pragma once

#include "kernel/locked_block.h"
#include "script/script_state.h"

namespace plt::script {
// BufAlloc: a new block of `size` bytes; its far address, 0 when the size is not above 0 or the
// block cannot be allocated.
int32_t allocateScriptBlock(int32_t size);
// The bytes from a far address on (offset in the low word, a global block's handle in the high
// word), locked for the guard's lifetime when `count` of them lie inside one live block; get()
// is nullptr otherwise.
class FarBytes {
 public:
  FarBytes(int32_t address, DWORD count);
  uint8_t* get() const { return bytes_; }

 private:
  platform::LockedBlock<uint8_t> lock_;
  uint8_t* bytes_ = nullptr;
};

// Copies `size` bytes to the far address (offset in the low word, a global block's handle in the
// high word: a script variable or a memory block); false, with nothing written, when the address
// is 0 or the bytes do not fit in the block.
bool writeFarBytes(int32_t address, const void* bytes, size_t size);
// Frees every block of the table.
void FREEMEMORYBLOCKS(ScriptState& state);
}  // namespace plt::script
