// Fuzz target: packed DIB bytes read as a pattern brush and drawn from a metafile STRETCHDIB record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kernel/locked_block.h"
#include "win16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size ? size : 1));
  if (!block) return 0;
  if (size) std::memcpy(platform::LockedBlock<>(block).get(), data, size);
  HBRUSH brush = CreateDIBPatternBrush(block, DIB_RGB_COLORS);
  if (brush) DeleteObject(brush);
  GlobalFree(block);
  // The same bytes as the DIB of a STRETCHDIB record drawing 16x16 pixels.
  std::vector<uint8_t> mf = {1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  size_t words = 3 + 11 + (size + 1) / 2;
  for (int i = 0; i < 4; ++i) mf.push_back(static_cast<uint8_t>(words >> (8 * i)));
  mf.push_back(0x43);
  mf.push_back(0x0F);
  const uint16_t params[11] = {0x0020, 0x00CC, 0, 16, 16, 0, 0, 16, 16, 0, 0};
  for (uint16_t p : params) {
    mf.push_back(static_cast<uint8_t>(p));
    mf.push_back(static_cast<uint8_t>(p >> 8));
  }
  if (size) mf.insert(mf.end(), data, data + size);
  if (size & 1) mf.push_back(0);
  mf.insert(mf.end(), {3, 0, 0, 0, 0, 0});
  HMETAFILE h = PltMetaFileFromBytes(mf.data(), static_cast<DWORD>(mf.size()));
  if (h) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bm = CreateBitmap(16, 16, 1, 24, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    PlayMetaFile(dc, h);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    DeleteMetaFile(h);
  }
  return 0;
}
