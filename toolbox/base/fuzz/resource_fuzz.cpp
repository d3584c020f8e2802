// Feeds any bytes to the message resource reader and the packed DIB reader. The first byte
// chooses the reader; for messages the next two give the number looked for.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/drawing.h"
#include "base/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // A copy of exactly the given size, so reading past it is caught.
  std::vector<uint8_t> bytes(data + 3, data + size);
  const uint8_t* block = bytes.empty() ? nullptr : bytes.data();
  if (data[0] % 2 == 0) {
    pltdll::MessageEntry entry;
    WORD number = static_cast<WORD>(data[1] | (data[2] << 8));
    if (pltdll::findMessageEntry(block, bytes.size(), number, entry)) {
      volatile uint8_t sum = 0;
      for (size_t i = 0; i < entry.textLength; ++i) sum = static_cast<uint8_t>(sum + entry.text[i]);
      for (size_t i = 0; i < 60; ++i) sum = static_cast<uint8_t>(sum + entry.caption[i]);
    }
  } else if (block != nullptr) {
    pltdll::PackedDib dib;
    if (pltdll::readPackedDib(block, bytes.size(), dib)) {
      size_t stride = ((static_cast<size_t>(dib.width) * block[14] + 31) / 32) * 4;
      volatile uint8_t last = dib.bits[stride * static_cast<size_t>(dib.height) - 1];
      (void)last;
    }
  }
  return 0;
}
