// Feeds any bytes to the GIF and the PCX decoder and to the BMP reader as a memory image: no read
// may pass the image, no LZW chain the decoder's stack; what they make is deleted again.
#include <cstddef>
#include <cstdint>

#include "gdi.h"
#include "kernel.h"
#include "pictures/dib.h"
#include "pltdll/picture_entry.h"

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
  HGLOBAL dib = DIBREADBMP(nullptr, data, static_cast<DWORD>(size));
  if (dib != 0) {
    HPALETTE palette = DIBCREATEPALETTE(dib);
    HBITMAP bitmap = DIBTOBITMAP(dib, palette, TRUE);
    if (bitmap != 0) DeleteObject(bitmap);
    if (palette != 0) DeleteObject(palette);
    GlobalFree(dib);
  }
  return 0;
}
