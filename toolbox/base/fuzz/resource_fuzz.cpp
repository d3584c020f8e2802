// Feeds any bytes to the message resource reader, the packed DIB reader and the scanner (as the
// text scanned). The first byte chooses the reader; for messages the next two give the number
// looked for.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/drawing.h"
#include "base/format.h"
#include "base/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 4000) return 0;  // the scanner's buffers hold any text of that length
  // A copy of exactly the given size, so reading past it is caught.
  std::vector<uint8_t> bytes(data + 3, data + size);
  const uint8_t* block = bytes.empty() ? nullptr : bytes.data();
  if (data[0] % 3 == 2) {
    std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    SHORT number = 0;
    LONG wide = 0;
    double real = 0;
    char word[4096], set[4096], chars[8];
    void* pointer = nullptr;
    _STRSCANF(text.c_str(), "%d %ld %lf %s %[a..z,0..9] %[^;]; %5c %lp %i %n", &number, &wide, &real, word, set,
              set, chars, &pointer, &number, &number);
    _STRSCANF(text.c_str(), "%[;]%*d%x%o%e", set, &number, &number, &real);
  } else if (data[0] % 3 == 0) {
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
