// The list box's text store: small blocks spread over up to ten global segments, each holding a
// local heap of its own, so that a list's texts are not bound to one 64 KB segment. The
// descriptor is a zero-filled block of the library's own local heap, addressed by its handle. A
// block reference is (slot << 16) | the block's local handle in that slot's segment; 0 is none.
#pragma once

#include "wintypes.h"

// Never called by the library: answers 0.
PLT_API SHORT DISCARDBLOCKFUNC(WORD value);
