// TEXTBUFFERAPPEND: collects a text of any length in a movable global block that grows as pieces
// are appended (by the piece's length, but at least 200 bytes at a time).
#include <cstdint>
#include <cstring>

#include "kernel.h"
#include "pltdll/sheet_window_exports.h"

PLT_API void* TEXTBUFFERAPPEND(void* buffer, LONG* used, LPCSTR text, LONG length, LONG* capacity, HGLOBAL* handle) {
  if (used == nullptr || capacity == nullptr || handle == nullptr) return nullptr;
  if (length < 0) length = 0;
  if (int64_t{*used} + length > *capacity) {
    int64_t grown = int64_t{*capacity} + (length > 200 ? length : 200);
    HGLOBAL block = 0;
    // The buffer stays locked between calls: the caller appends through the answered pointer and
    // owns the lock with the handle. Growing gives the old lock back and takes one on the new block.
    if (*handle != 0) GlobalUnlock(*handle);
    // A size beyond what the counts can hold fails as memory running out does.
    if (grown <= 0x7FFFFFFF)
      block = *handle == 0 ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(grown))
                           : GlobalReAlloc(*handle, static_cast<DWORD>(grown), GMEM_MOVEABLE | GMEM_ZEROINIT);
    buffer = block != 0 ? GlobalLock(block) : nullptr;
    if (buffer == nullptr) {
      // Out of memory: the text collected so far is given up.
      if (block != 0) GlobalFree(block);
      else if (*handle != 0) GlobalFree(*handle);
      *handle = 0;
      *used = 0;
      return nullptr;
    }
    *handle = block;
    *capacity = static_cast<LONG>(grown);
  }
  char* at = static_cast<char*>(buffer) + *used;
  if (length > 0) {
    if (text != nullptr) std::memcpy(at, text, static_cast<size_t>(length));
    else std::memset(at, 0, static_cast<size_t>(length));
  }
  *used += length;
  return buffer;
}
