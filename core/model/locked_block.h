// The layer's guard for locked global blocks, under the core's namespace.
#pragma once

#include "kernel/locked_block.h"

namespace plt {

using platform::LockedBlock;

}  // namespace plt
