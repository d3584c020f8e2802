// The GIF87a decoder: screen descriptor and colour tables, then each image's LZW codes (least
// significant bit first, in data sub-blocks) into rows of palette indices, interlaced or not.
// The last image of the file is the picture.
#include <cstring>
#include <vector>

#include "pictures/dib.h"
#include "pictures/indexed_bitmap.h"
#include "pictures/picture_source.h"

namespace {

using pltdll::PictureSource;

constexpr int kTableSize = 4096;

// The LZW codes of one image, read from its data sub-blocks.
class CodeReader {
 public:
  explicit CodeReader(PictureSource& source) : source_(source) {}
  // The next code of `width` bits, or -1 at the end of the data (or of its sub-blocks).
  int next(int width) {
    while (bitCount_ < width) {
      if (left_ == 0) {
        int length = source_.byte();
        if (length <= 0) {
          ended_ = length == 0;  // the terminator was met
          return -1;
        }
        left_ = length;
      }
      int b = source_.byte();
      if (b < 0) return -1;
      --left_;
      bits_ |= DWORD(b) << bitCount_;
      bitCount_ += 8;
    }
    int code = int(bits_ & ((1u << width) - 1));
    bits_ >>= width;
    bitCount_ -= width;
    return code;
  }
  // Skips what is left of the sub-blocks up to their terminator.
  void skipRest() {
    while (!ended_) {
      while (left_ > 0 && source_.byte() >= 0) --left_;
      int length = source_.byte();
      if (length <= 0) {
        ended_ = true;
        return;
      }
      left_ = length;
    }
  }

 private:
  PictureSource& source_;
  DWORD bits_ = 0;
  int bitCount_ = 0;
  int left_ = 0;
  bool ended_ = false;
};

// Rows in the order the image gives them: straight, or in the four interlace passes.
class RowOrder {
 public:
  RowOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}
  int row() const { return row_; }
  void advance() {
    if (!interlaced_) {
      ++row_;
      return;
    }
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    row_ += kStep[pass_];
    while (row_ >= height_ && pass_ < 3) row_ = kStart[++pass_];
  }

 private:
  int height_;
  bool interlaced_;
  int row_ = 0, pass_ = 0;
};

// Decodes the codes of one image into rows; false for damaged data (a minimum code size outside
// 2 to 9, a first code that is no root, a chain longer than the stack). A code above the next
// free one stands for the next free one, as other readers take it; codes of at most 12 bits
// never reach past the table.
bool decodeImage(PictureSource& source, pltdll::IndexedBitmap& out, int width, int height, bool interlaced) {
  int m = source.byte();
  if (m < 2 || m > 9) return false;
  const int clear = 1 << m, end = clear + 1, first = clear + 2;
  int w = m + 1, limit = 1 << w, next = first;
  std::vector<uint16_t> prefix(kTableSize);
  std::vector<BYTE> suffix(kTableSize), stack(kTableSize);
  std::vector<BYTE> row(size_t(pltdll::dibRowBytes(width, 8)));
  CodeReader codes(source);
  RowOrder order(height, interlaced);
  int filled = 0, old = -1, firstByte = 0;
  auto put = [&](BYTE pixel) {
    row[size_t(filled++)] = pixel;
    if (filled == width) {
      out.writeRow(order.row(), row.data());
      order.advance();
      filled = 0;
    }
  };
  auto finish = [&]() {
    if (filled > 0) out.writeRow(order.row(), row.data());
    codes.skipRest();
    return true;
  };
  for (;;) {
    int code = codes.next(w);
    if (code < 0) return true;  // the data ends: the unfinished row is dropped
    if (code == end) return finish();
    if (code == clear) {
      w = m + 1;
      next = first;
      limit = 1 << w;
      do code = codes.next(w);
      while (code == clear);
      if (code < 0) return true;
      if (code == end) return finish();
      if (code >= next) code = 0;
      put(BYTE(code));
      old = firstByte = code;
      continue;
    }
    if (old < 0) {  // no clear code first: a root starts the chain
      if (code >= clear) return false;
      put(BYTE(code));
      old = firstByte = code;
      continue;
    }
    int sp = 0, current = code;
    if (code >= next) {
      stack[size_t(sp++)] = BYTE(firstByte);
      current = old;
    }
    while (current >= first) {
      if (sp >= kTableSize - 1) return false;
      stack[size_t(sp++)] = suffix[size_t(current)];
      current = prefix[size_t(current)];
    }
    stack[size_t(sp++)] = BYTE(current);
    if (next < limit && next < kTableSize) {
      suffix[size_t(next)] = BYTE(current);
      prefix[size_t(next)] = uint16_t(old);
      ++next;
    }
    firstByte = current;
    old = code;
    if (next >= limit && w < 12) {
      limit <<= 1;
      ++w;
    }
    while (sp > 0) put(stack[size_t(--sp)]);
  }
}

SHORT load(HWND window, PictureEntry& entry, PictureSource& source) {
  BYTE signature[6], screen[7];
  if (source.read(signature, 6) != 6 || memcmp(signature, "GIF87a", 6) != 0) return kGifBadData;
  if (source.read(screen, 7) != 7) return kGifBadData;
  BYTE global[256 * 3] = {};
  int globalCount = 2 << (screen[4] & 7);
  if ((screen[4] & 0x80) && source.read(global, size_t(globalCount) * 3) != size_t(globalCount) * 3) return kGifBadData;
  int b = source.byte();
  if (b == ';') return kGifBadData;
  for (;;) {
    if (b >= 0) source.seek(source.position() - 1);
    BYTE image[10];
    if (source.read(image, 10) != 10) return kGifBadData;
    int width = PictureSource::word(image + 5), height = PictureSource::word(image + 7);
    if (width == 0 || height == 0) return kGifBadData;
    BYTE local[256 * 3];
    const BYTE* table = global;
    int colours = globalCount;
    if (image[9] & 0x80) {
      colours = 2 << (image[9] & 7);
      if (source.read(local, size_t(colours) * 3) != size_t(colours) * 3) return kGifBadData;
      table = local;
    }
    BITMAPINFOHEADER header{40, width, height, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    entry.header = header;
    pltdll::IndexedBitmap bitmap(window, entry, header, table, colours);
    if (!bitmap.ok()) return kGifNoMemory;
    if (!decodeImage(source, bitmap, width, height, (image[9] & 0x40) != 0)) return kGifBadData;
    b = source.byte();
    if (b == ';') return kGifDecoded;
    if (b < 0) return kGifBadData;
  }
}

}  // namespace

PLT_API SHORT GIFLOAD(HWND window, PictureEntry* entry, LPCSTR fileName, const BYTE* memory, DWORD size) {
  if (entry == nullptr) return kGifBadData;
  PictureSource source(fileName, memory, size);
  if (!source.isOpen()) return kGifCannotOpen;
  return load(window, *entry, source);
}
