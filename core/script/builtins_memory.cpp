// The memory-block built-ins of scripts: BufAlloc, BufRelease, MemVal, MemCopy and MemInc (see
// memory_blocks.h). An address is a far address (offset in the low word, a global block's handle
// in the high word): one that lies in no live block, or runs past its end, is refused, so a wild
// address from a script reads 0 and copies nothing.
#include <algorithm>
#include <cstring>

#include "script/builtin_call.h"
#include "script/memory_blocks.h"
#include "win16.h"

namespace plt::script {

namespace {

int32_t releaseBlock(int32_t address) {
  auto& blocks = scriptState().memoryBlocks;
  auto block = static_cast<HGLOBAL>(HIWORD(address));
  auto found = std::find(blocks.begin(), blocks.end(), block);
  if (LOWORD(address) != 0 || found == blocks.end()) return 0;
  blocks.erase(found);
  GlobalFree(block);
  return 1;
}

int32_t copyBytes(int32_t destination, int32_t source, int32_t count) {
  if (count <= 0) return count;
  FarBytes to(destination, static_cast<DWORD>(count));
  FarBytes from(source, static_cast<DWORD>(count));
  if (to.get() == nullptr || from.get() == nullptr) return 0;
  std::memmove(to.get(), from.get(), static_cast<size_t>(count));
  return count;
}

}  // namespace

namespace {

bool runMemoryBuiltin(BuiltinCall& call) {
  const BuiltinCall& a = call;
  int32_t& r = call.result.number;
  switch (call.code) {
    case kBiBufAlloc: r = allocateScriptBlock(a[0].number); return true;
    case kBiBufRelease: r = releaseBlock(a[0].number); return true;
    case kBiMemVal: {
      FarBytes byte(static_cast<int32_t>(static_cast<uint32_t>(a[0].number) + static_cast<uint32_t>(a[1].number)), 1);
      r = byte.get() != nullptr ? *byte.get() : 0;
      return true;
    }
    case kBiMemCopy: r = copyBytes(a[0].number, a[1].number, a[2].number); return true;
    case kBiMemInc: r = static_cast<int32_t>(static_cast<uint32_t>(a[0].number) + static_cast<uint32_t>(a[1].number)); return true;
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kMemory, runMemoryBuiltin);

}  // namespace plt::script
