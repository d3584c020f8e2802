// The memory-block built-ins of scripts: BufAlloc (see memory_blocks.h).
#include "script/builtin_call.h"
#include "script/memory_blocks.h"

namespace plt::script {

bool runMemoryBuiltin(BuiltinCall& call) {
  switch (call.code) {
    case kBiBufAlloc: call.result.number = allocateScriptBlock(call[0].number); return true;
    default: return false;
  }
}

}  // namespace plt::script
