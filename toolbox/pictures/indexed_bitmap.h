// The picture decoders' output: a palette made from RGB triples and an empty bitmap of the
// picture's size, written row by row with palette indices (picture row y at scan line
// height - y - 1) through a memory context holding the bitmap and the palette.
#pragma once

#include <vector>

#include "pltdll/picture_entry.h"

namespace pltdll {

// A BITMAPINFO whose colour table holds the 16-bit indices 0 to colours - 1.
std::vector<BYTE> indexedBitmapInfo(const BITMAPINFOHEADER& header, int colours);

// The most pixels a decoded picture may have: a header may ask for 65535 by 65535, which no
// viewer window shows and no memory should be spent on.
constexpr long long kMostPicturePixels = 64LL * 1024 * 1024;

class IndexedBitmap {
 public:
  // Refuses (ok() false) a picture of more than kMostPicturePixels. Else replaces the entry's palette and bitmap (deleting earlier ones) with new ones; check ok().
  IndexedBitmap(HWND window, PictureEntry& entry, const BITMAPINFOHEADER& header, const BYTE* rgb, int colours);
  ~IndexedBitmap();
  IndexedBitmap(const IndexedBitmap&) = delete;
  IndexedBitmap& operator=(const IndexedBitmap&) = delete;
  bool ok() const { return ok_; }
  // Writes one row of `header.biBitCount` bits a pixel; rows outside the picture are ignored.
  void writeRow(int row, const BYTE* bits);

 private:
  HWND window_;
  PictureEntry& entry_;
  std::vector<BYTE> info_;
  HDC windowDc_ = 0, memory_ = 0;
  HGDIOBJ oldBitmap_ = 0;
  HPALETTE oldPalette_ = 0, oldWindowPalette_ = 0;
  bool ok_ = false;
};

}  // namespace pltdll
