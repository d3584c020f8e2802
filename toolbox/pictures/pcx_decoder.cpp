// The PCX decoder: the 128-byte header, the 16-colour header palette or the 256-colour palette
// of version 5, and the run-length scan lines of packed pixels or of bit planes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "pictures/dib.h"
#include "pictures/indexed_bitmap.h"
#include "pictures/picture_source.h"

namespace {

using pltdll::PictureSource;

constexpr DWORD kHeaderSize = 128;
constexpr DWORD kPaletteBlock = 769;  // the byte 12 and 256 triples
// Writers pad a plane's line to an even or an aligned length; more than this beyond the bytes the
// width needs is not a picture the decoder reads (it would only spend time on bytes never shown).
constexpr size_t kMostLinePadding = 8;

// Decodes one scan line (runs cut at the end of the line); the number of bytes filled, fewer than
// the line's size when the data ends first.
size_t decodeLine(PictureSource& source, std::vector<BYTE>& line) {
  size_t filled = 0;
  while (filled < line.size()) {
    int b = source.byte();
    if (b < 0) break;
    int count = 1;
    if (b >= 0xC0) {
      count = b & 0x3F;
      if ((b = source.byte()) < 0) break;
    }
    for (int i = 0; i < count && filled < line.size(); ++i) line[filled++] = BYTE(b);
  }
  return filled;
}

// Whether a plane's bytes per line hold `width` pixels of `bits` bits with at most a small padding.
bool lineFitsWidth(int bytesPerLine, int width, int bits) {
  const size_t needed = (size_t(width) * size_t(bits) + 7) / 8;
  return bytesPerLine > 0 && size_t(bytesPerLine) >= needed && size_t(bytesPerLine) <= needed + kMostLinePadding;
}

// Bit planes of 1 bit a pixel into 4-bit packed pixels: plane p gives bit value 2^p.
void packPlanes(const std::vector<BYTE>& line, int planes, int bytesPerLine, int width, BYTE* out) {
  for (int x = 0; x < width; ++x) {
    int value = 0;
    for (int p = 0; p < planes; ++p)
      if (line[size_t(p * bytesPerLine + x / 8)] & (0x80 >> (x % 8))) value |= 1 << p;
    out[x / 2] = BYTE(x % 2 == 0 ? (out[x / 2] & 0x0F) | value << 4 : (out[x / 2] & 0xF0) | value);
  }
}

}  // namespace

PLT_API SHORT PCXLOAD(HWND window, PictureEntry* entry, LPCSTR fileName, const BYTE* memory, DWORD size) {
  if (entry == nullptr) return kPcxNoMemory;
  PictureSource source(fileName, memory, size);
  if (!source.isOpen()) return kPcxCannotOpen;
  BYTE h[kHeaderSize] = {};
  if (source.read(h, kHeaderSize) != kHeaderSize) return kPcxNoMemory;
  const int bits = h[3], planes = h[65], bytesPerLine = PictureSource::word(h + 66);
  const int width = int16_t(PictureSource::word(h + 8)) - int16_t(PictureSource::word(h + 4)) + 1;
  const int height = int16_t(PictureSource::word(h + 10)) - int16_t(PictureSource::word(h + 6)) + 1;
  // Packed pixels of 1, 2, 4 or 8 bits, or up to four planes of 1 bit (4-bit pixels).
  const bool planar = planes > 1;
  const int bitCount = planar ? 4 : bits;
  bool layoutKnown = planar ? bits == 1 && planes <= 4 : planes == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
  if (bitCount == 2) layoutKnown = false;  // no 2-bit bitmaps
  if (!layoutKnown || width <= 0 || height <= 0 || !lineFitsWidth(bytesPerLine, width, planar ? 1 : bits))
    return kPcxNoMemory;
  const int colours = 1 << (planar ? planes : bits);
  BITMAPINFOHEADER header{40, width, height, 1, WORD(bitCount), BI_RGB, 0, 0, 0, DWORD(1 << bitCount), 0};
  entry->header = header;
  BYTE rgb[256 * 3] = {};
  memcpy(rgb, h + 16, 48);
  if (h[1] == 5) {
    // The 256-colour palette: 769 bytes before the end of a file, right behind the picture data
    // of a memory image.
    DWORD at = 0;
    if (memory == nullptr) {
      at = source.size() >= kHeaderSize + kPaletteBlock ? source.size() - kPaletteBlock : 0;
    } else {
      std::vector<BYTE> line(size_t(bytesPerLine) * size_t(planes));
      for (int row = 0; row < height; ++row)
        if (decodeLine(source, line) < line.size()) break;
      at = source.position();
      source.seek(kHeaderSize);
    }
    if (at >= kHeaderSize && at + kPaletteBlock <= source.size()) {
      DWORD back = source.position();
      source.seek(at);
      if (source.byte() == 12) source.read(rgb, 768);
      source.seek(back);
    }
  }
  if (colours == 2) {
    memset(rgb, 0, 3);
    memset(rgb + 3, 255, 3);
  }
  pltdll::IndexedBitmap bitmap(window, *entry, header, rgb, int(header.biClrUsed));
  if (!bitmap.ok()) return kPcxNoMemory;
  std::vector<BYTE> line(size_t(bytesPerLine) * size_t(planes));
  std::vector<BYTE> row(std::max(size_t(pltdll::dibRowBytes(width, bitCount)), line.size()));
  // Rows are written until the data ends; the rows it does not reach keep what the new bitmap held.
  size_t filled = line.size();
  for (int y = 0; y < height && filled == line.size(); ++y) {
    if (planar) std::fill(line.begin(), line.end(), 0);
    if ((filled = decodeLine(source, line)) == 0) break;
    if (planar) {
      std::fill(row.begin(), row.end(), 0);
      packPlanes(line, planes, bytesPerLine, width, row.data());
    } else {
      std::copy(line.begin(), line.end(), row.begin());
    }
    bitmap.writeRow(y, row.data());
  }
  return kPcxDecoded;
}
