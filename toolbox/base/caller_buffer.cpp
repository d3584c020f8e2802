// Bounded copies into callers' buffers.
#include "base/caller_buffer.h"

#include <cstring>

#include "kernel.h"

namespace pltdll {

// Cuts a text to the bytes left in the buffer's global block, keeping one for the NUL: with 5
// bytes known, "HELLO" becomes "HELL".
size_t knownRoom(const void* buffer) {
  DWORD far = PointerToFar(buffer);
  return far == 0 ? 0 : FarBytesAvailable(far);
}

size_t copyToCallerBuffer(char* buffer, const char* text) {
  size_t length = strlen(text);
  size_t room = knownRoom(buffer);
  if (room != 0 && length >= room) length = room - 1;
  memcpy(buffer, text, length);
  buffer[length] = '\0';
  return length;
}

}  // namespace pltdll
