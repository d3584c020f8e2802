// Fuzz target: metafile bytes (with or without placeable header) read and played into a small DC.
#include <cstddef>
#include <cstdint>

#include "win16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HMETAFILE mf = PltMetaFileFromBytes(data, static_cast<DWORD>(size));
  if (!mf) return 0;
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(64, 64, 1, 24, nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  PlayMetaFile(dc, mf);
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
  DeleteMetaFile(mf);
  return 0;
}
