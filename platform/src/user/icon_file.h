// Reading .ICO and .CUR files (the 32 x 32 image, else the first): a DIB colour image and its
// 1-bit AND mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace user {

struct IconImage {
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;        // cursors only
  std::vector<uint8_t> colorDib;  // BITMAPINFOHEADER, colour table, bits (height = the image's)
  std::vector<uint8_t> maskDib;   // the same for the 1-bit mask, black and white colour table
};

// cursor: the file is a .CUR (type 2) instead of an .ICO (type 1). Answers false for a malformed
// file; every count, offset and size is checked against the bytes given.
bool parseIconFile(const uint8_t* data, size_t size, bool cursor, IconImage* out);

// An icon (or cursor) object made from the bytes of a whole .ICO (or .CUR) file; 0 when they
// are malformed.
uint16_t iconFromFileBytes(const uint8_t* bytes, size_t size, bool cursor);

}  // namespace user
