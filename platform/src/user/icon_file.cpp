// .ICO / .CUR reader.
#include "user/icon_file.h"

namespace user {

namespace {

// Takes one image out of the bytes of an icon or cursor file and rebuilds it as two separate DIBs,
// colour and mask. parseIconFile checks the file header, picks a directory entry, checks that its
// image lies inside the data and then assembles the result, with little-endian helpers for the
// multi-byte fields. The output is filled in after the last check, so a failed parse leaves it
// untouched.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t dword(const uint8_t* p) { return Word(p) | (static_cast<uint32_t>(Word(p + 2)) << 16); }

void putWord(std::vector<uint8_t>& v, size_t at, uint16_t x) {
  v[at] = static_cast<uint8_t>(x);
  v[at + 1] = static_cast<uint8_t>(x >> 8);
}

void putDword(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  putWord(v, at, static_cast<uint16_t>(x));
  putWord(v, at + 2, static_cast<uint16_t>(x >> 16));
}

// Builds a fresh 40-byte BITMAPINFOHEADER; the fields not set stay 0, which for the compression
// means none.
std::vector<uint8_t> Header(int width, int height, int bits, uint32_t colors) {
  std::vector<uint8_t> h(40, 0);
  putDword(h, 0, 40);
  putDword(h, 4, static_cast<uint32_t>(width));
  putDword(h, 8, static_cast<uint32_t>(height));
  putWord(h, 12, 1);
  putWord(h, 14, static_cast<uint16_t>(bits));
  putDword(h, 32, colors);
  return h;
}

}  // namespace

bool parseIconFile(const uint8_t* data, size_t size, bool cursor, IconImage* out) {
  if (!data || !out || size < 6 + 16) return false;
  uint16_t count = Word(data + 4);
  if (Word(data) != 0 || Word(data + 2) != (cursor ? 2 : 1) || count == 0) return false;
  // The 32 x 32 image when the file has one (the size of the display's icons), else the first.
  const uint8_t* entry = data + 6;
  for (uint16_t i = 0; i < count && 6 + (i + 1) * 16u <= size; ++i)
    if (data[6 + i * 16] == 32 && data[6 + i * 16 + 1] == 32) {
      entry = data + 6 + i * 16;
      break;
    }
  uint32_t bytes = dword(entry + 8), offset = dword(entry + 12);
  // Compares bytes with size - offset instead of adding the two, since a 32-bit sum could wrap
  // round.
  if (offset > size || bytes > size - offset || bytes < 40) return false;
  const uint8_t* img = data + offset;
  uint32_t headerSize = dword(img);
  if (headerSize < 40 || headerSize > bytes) return false;
  int32_t width = static_cast<int32_t>(dword(img + 4));
  // The stored height covers the colour rows and the mask rows together, so a 32-row image states
  // 64.
  int32_t doubled = static_cast<int32_t>(dword(img + 8));
  uint16_t bits = Word(img + 14);
  uint32_t compression = dword(img + 16);
  if (width <= 0 || width > 256 || doubled <= 0 || doubled > 512 || doubled % 2 || compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
  int height = doubled / 2;
  uint32_t colors = bits <= 8 ? (dword(img + 32) ? dword(img + 32) : (1u << bits)) : 0;
  if (colors > 256) return false;
  // Rows are padded to 4 bytes: 32 pixels at 4 bits take 16 bytes, the mask row 4. With a 40-byte
  // header and 16 colours the pixels start at 104, the mask at 616, and the image needs 744 bytes.
  size_t colorStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  size_t tableAt = headerSize, xorAt = tableAt + colors * 4, andAt = xorAt + colorStride * height;
  if (andAt + maskStride * height > bytes) return false;
  out->width = width;
  out->height = height;
  out->hotX = cursor ? Word(entry + 4) : 0;
  out->hotY = cursor ? Word(entry + 6) : 0;
  out->colorDib = Header(width, height, bits, colors);
  // Copying starts at the colour table, so a source header longer than 40 bytes is left behind.
  out->colorDib.insert(out->colorDib.end(), img + tableAt, img + andAt);
  out->maskDib = Header(width, height, 1, 2);
  const uint8_t blackWhite[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  out->maskDib.insert(out->maskDib.end(), blackWhite, blackWhite + 8);
  out->maskDib.insert(out->maskDib.end(), img + andAt, img + andAt + maskStride * height);
  return true;
}

}  // namespace user
