// Feeds any bytes to the GIF and the PCX decoder as a memory image: no read may pass the image,
// no LZW chain the decoder's stack, and the bitmap and palette made are deleted again.
#include <cstddef>
#include <cstdint>

#include "gdi.h"
#include "pictures/picture_entry.h"

namespace {

void release(PictureEntry& entry) {
  if (entry.bitmap != 0) DeleteObject(entry.bitmap);
  if (entry.palette != 0) DeleteObject(entry.palette);
  entry = PictureEntry{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  PictureEntry entry{};
  GIFLOAD(0, &entry, nullptr, data, static_cast<DWORD>(size));
  release(entry);
  PCXLOAD(0, &entry, nullptr, data, static_cast<DWORD>(size));
  release(entry);
  return 0;
}
