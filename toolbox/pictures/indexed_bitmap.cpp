// Palette and bitmap of a decoded picture, written with palette indices.
#include "pictures/indexed_bitmap.h"

#include <algorithm>
#include <cstring>

#include "user.h"

namespace pltdll {

std::vector<BYTE> indexedBitmapInfo(const BITMAPINFOHEADER& header, int colours) {
  // The table holds an entry for every colour the header counts; those past the palette are 0.
  size_t entries = std::max<size_t>(size_t(colours), header.biClrUsed);
  // Two bytes an entry, since DIB_PAL_COLORS reads the colour table as 16-bit palette indices, not
  // as RGB quads.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + entries * 2);
  memcpy(info.data(), &header, sizeof header);
  for (int i = 0; i < colours; ++i) {
    // Low byte first: index 255 is stored as FF 00, index 256 would be 00 01.
    info[sizeof header + size_t(i) * 2] = BYTE(i & 0xFF);
    info[sizeof header + size_t(i) * 2 + 1] = BYTE(i >> 8);
  }
  return info;
}

IndexedBitmap::IndexedBitmap(HWND window, PictureEntry& entry, const BITMAPINFOHEADER& header, const BYTE* rgb,
                             int colours)
    : window_(window), entry_(entry), info_(indexedBitmapInfo(header, colours)) {
  // The entry's old objects go before the size check, so a refused picture leaves both handles 0.
  // A palette marked paletteGiven is only dropped from the entry, not deleted.
  if (entry.bitmap != 0) DeleteObject(entry.bitmap);
  if (entry.palette != 0 && !entry.paletteGiven) DeleteObject(entry.palette);
  entry.bitmap = 0;
  entry.palette = 0;
  // The product is taken in 64 bits: 65535 by 65535 is 4294836225, too much for an int.
  if (header.biWidth <= 0 || header.biHeight <= 0 || (long long)header.biWidth * header.biHeight > kMostPicturePixels)
    return;
  std::vector<BYTE> logical(4 + size_t(colours > 0 ? colours : 1) * 4);
  auto* palette = reinterpret_cast<LOGPALETTE*>(logical.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = WORD(colours);
  for (int i = 0; i < colours; ++i)
    palette->palPalEntry[i] = PALETTEENTRY{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 0};
  entry.palette = CreatePalette(palette);
  windowDc_ = GetDC(window);
  // The flag 0 creates the bitmap without setting its pixels; they come later through writeRow.
  entry.bitmap = CreateDIBitmap(windowDc_, &header, 0, nullptr, nullptr, DIB_PAL_COLORS);
  // Leaving here keeps memory_ at 0, which tells the destructor that no selection needs undoing;
  // the window's context is still released there.
  if (entry.bitmap == 0 || entry.palette == 0) return;
  memory_ = CreateCompatibleDC(windowDc_);
  oldBitmap_ = SelectObject(memory_, entry.bitmap);
  oldPalette_ = SelectPalette(memory_, entry.palette, FALSE);
  RealizePalette(memory_);
  oldWindowPalette_ = SelectPalette(windowDc_, entry.palette, FALSE);
  RealizePalette(windowDc_);
  ok_ = true;
}

// The bitmap and palette stay with the entry, so they are only selected out of the contexts here,
// before the memory context is deleted.
IndexedBitmap::~IndexedBitmap() {
  if (memory_ != 0) {
    SelectPalette(memory_, oldPalette_, FALSE);
    SelectObject(memory_, oldBitmap_);
    DeleteDC(memory_);
    SelectPalette(windowDc_, oldWindowPalette_, FALSE);
  }
  if (windowDc_ != 0) ReleaseDC(window_, windowDc_);
}

void IndexedBitmap::writeRow(int row, const BYTE* bits) {
  const BITMAPINFOHEADER& h = *reinterpret_cast<const BITMAPINFOHEADER*>(info_.data());
  if (!ok_ || row < 0 || row >= h.biHeight) return;
  SetDIBits(memory_, entry_.bitmap, UINT(h.biHeight - row - 1), 1, bits,
            reinterpret_cast<const BITMAPINFO*>(info_.data()), DIB_PAL_COLORS);
}

}  // namespace pltdll
