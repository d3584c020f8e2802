// Copies of texts into buffers that callers hand over without their size. When the buffer lies in
// a global block that the layer knows, the copy stops at the block's end; otherwise the caller's
// promise of room is all there is, as the message's interface says.
#pragma once

#include <cstddef>

namespace pltdll {

// The room from `buffer` to the end of its global block, or 0 when the layer knows no block there.
size_t knownRoom(const void* buffer);
// Copies `text` with its NUL into `buffer`, cut to the known room (always terminated when there is
// any room). Answers the number of characters copied.
size_t copyToCallerBuffer(char* buffer, const char* text);

}  // namespace pltdll
