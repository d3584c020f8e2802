// Windows bitmap files (.BMP) read from memory, for the icon tables: a 14-byte file header, a
// 40-byte information header, the colour table up to the bits offset, then the pixel rows.
#pragma once

#include <cstddef>
#include <vector>

#include "wintypes.h"

namespace plcustom::bmp {

// What a well-formed image holds. Every offset and length has been checked against the image.
struct Image {
  LONG width = 0;
  LONG height = 0;  // negative for rows stored top-down
  WORD bitCount = 0;
  DWORD coloursUsed = 0;
  std::vector<BYTE> colourTable;  // the bytes between the headers and the bits (RGBQUADs)
  const BYTE* bits = nullptr;     // inside the image given to parseImage
  size_t bitsSize = 0;
};

// Reads the headers of a file image; false for anything but an uncompressed bitmap of 1, 4, 8 or
// 24 bits per pixel with one plane, a colour table of whole entries (at most 256) and every pixel
// row inside the image.
bool parseImage(const BYTE* data, size_t size, Image* image);

// A device bitmap compatible with the screen made from a parsed image; 0 on failure.
HBITMAP makeBitmap(const Image& image);

// The bitmap of a .BMP file, or 0 when it cannot be read or is not a bitmap as above.
HBITMAP LOADBMPFILE(LPCSTR path);

}  // namespace plcustom::bmp
