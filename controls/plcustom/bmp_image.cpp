// Windows bitmap files read from memory (see bmp_image.h).
#include "bmp_image.h"

#include <cstring>
#include <memory>

#include "custom_control.h"
#include "win16.h"

namespace plcustom::bmp {

namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr size_t kHeaders = kFileHeader + kInfoHeader;
constexpr size_t kMostColours = 256;
constexpr LONG kLongestSide = 32767;
// The largest file read: larger ones are no icons.
constexpr LONG kLargestFile = 4 * 1024 * 1024;

}  // namespace

// Checks the headers before it trusts a size or offset from them. On success the colour table is a
// copy but bits points into data, so data must outlive the image. The image is to be used only
// after true, since the last check comes when some fields are already set.
bool parseImage(const BYTE* data, size_t size, Image* image) {
  if (data == nullptr || size < kHeaders || data[0] != 'B' || data[1] != 'M') return false;
  const DWORD bitsOffset = ctl::getDword(data, 10);
  // With the offset no larger than the file, the later size - bitsOffset can't wrap around.
  if (bitsOffset < kHeaders || bitsOffset > size) return false;
  if (ctl::getDword(data, kFileHeader) != kInfoHeader) return false;
  const LONG width = static_cast<LONG>(ctl::getDword(data, kFileHeader + 4));
  const LONG height = static_cast<LONG>(ctl::getDword(data, kFileHeader + 8));
  const WORD planes = ctl::getWord(data, kFileHeader + 12);
  const WORD bitCount = ctl::getWord(data, kFileHeader + 14);
  const DWORD compression = ctl::getDword(data, kFileHeader + 16);
  // A negative height means rows stored from the top down. Its limit also keeps the negation below
  // in range.
  if (width <= 0 || width > kLongestSide || height == 0 || height < -kLongestSide || height > kLongestSide) return false;
  if (planes != 1 || compression != 0) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return false;
  const size_t tableSize = bitsOffset - kHeaders;
  if (tableSize % 4 != 0 || tableSize / 4 > kMostColours) return false;
  // A shorter table passes if the header gives a colour count: 4 bits with 10 colours needs 40
  // table bytes, not 64.
  if (bitCount != 24 && tableSize / 4 < (size_t{1} << bitCount) && ctl::getDword(data, kFileHeader + 32) == 0) {
    // A palette image must carry the colours its pixels can name (or say how many it uses).
    return false;
  }
  // Rows are padded to whole 4 byte units: 10 pixels of 4 bits are 40 bits, which take 8 bytes.
  const size_t rowBytes = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
  const size_t rows = static_cast<size_t>(height < 0 ? -height : height);
  const size_t bitsSize = rowBytes * rows;
  if (bitsSize > size - bitsOffset) return false;
  image->width = width;
  image->height = height;
  image->bitCount = bitCount;
  image->coloursUsed = ctl::getDword(data, kFileHeader + 32);
  if (bitCount != 24 && image->coloursUsed > tableSize / 4) return false;
  image->colourTable.assign(data + kHeaders, data + bitsOffset);
  image->bits = data + bitsOffset;
  image->bitsSize = bitsSize;
  return true;
}

HBITMAP makeBitmap(const Image& image) {
  const size_t bytes = sizeof(BITMAPINFOHEADER) + image.colourTable.size() + sizeof(RGBQUAD);
  // Allocated as 32 bit units to align the header, rounded up and zeroed, so header fields not set
  // below are 0.
  std::unique_ptr<uint32_t[]> storage(new uint32_t[(bytes + 3) / 4]());
  auto* info = reinterpret_cast<BITMAPINFO*>(storage.get());
  BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = kInfoHeader;
  h.biWidth = image.width;
  h.biHeight = image.height;
  h.biPlanes = 1;
  h.biBitCount = image.bitCount;
  h.biCompression = 0;
  h.biSizeImage = static_cast<DWORD>(image.bitsSize);
  h.biClrUsed = image.coloursUsed;
  const size_t entries = image.colourTable.size() / 4;
  // The file keeps each colour as blue, green, red and a fourth byte, which is replaced by 0.
  for (size_t i = 0; i < entries; ++i) {
    info->bmiColors[i].rgbBlue = image.colourTable[4 * i];
    info->bmiColors[i].rgbGreen = image.colourTable[4 * i + 1];
    info->bmiColors[i].rgbRed = image.colourTable[4 * i + 2];
    info->bmiColors[i].rgbReserved = 0;
  }
  HDC screen = GetDC(0);
  // The bitmap is made to suit the screen and gets its own copy of the pixels, so the image may go
  // afterwards.
  HBITMAP bitmap = CreateDIBitmap(screen, &h, CBM_INIT, image.bits, info, DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  return bitmap;
}

// Gives 0 when a step fails; otherwise the caller owns the bitmap. Once opened, the file is closed
// on each path.
HBITMAP LOADBMPFILE(LPCSTR path) {
  if (path == nullptr) return 0;
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return 0;
  // Seeking to the end gives the file's size; the position must go back to the start before the
  // read.
  const LONG size = _llseek(file, 0, 2);
  HBITMAP bitmap = 0;
  if (size > 0 && size <= kLargestFile && _llseek(file, 0, 0) == 0) {
    std::vector<BYTE> data(static_cast<size_t>(size));
    Image image;
    // A short read counts as failure, so parseImage sees complete files only. The data stays alive
    // until makeBitmap has copied the pixels.
    if (_lread(file, data.data(), static_cast<UINT>(size)) == static_cast<UINT>(size) &&
        parseImage(data.data(), data.size(), &image))
      bitmap = makeBitmap(image);
  }
  _lclose(file);
  return bitmap;
}

}  // namespace plcustom::bmp
