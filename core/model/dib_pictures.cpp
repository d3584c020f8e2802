// Packed DIBs, DIB files, palettes and device bitmaps (see dib_pictures.h).
#include "model/dib_pictures.h"

#include <cstring>
#include <vector>

#include "kernel/locked_block.h"
#include "plfileio.h"
#include "model/content_files.h"
#include "model/le_bytes.h"
#include "win16.h"

namespace plt {
namespace {

// Moves pictures between DIB files, packed DIB blocks, device bitmaps and palettes. A packed block
// holds a 40-byte header, a colour table of 4-byte entries and the bits, one after the other.
// Reading checks the headers, builds header and table, appends the bits, and then makes a palette
// and a bitmap from the block. Writing runs the other way, from bitmap to packed block to file.
// The file readers start at the current position and stay within a byte limit, so a picture may
// lie inside a larger file.
constexpr UINT kDibFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
constexpr WORD kPaletteVersion = 0x300;
constexpr LONG kMaxDimension = 0x7FFF;  // device coordinates are 16-bit

bool knownDepth(WORD bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

// Grows a block; the new handle, or 0 after freeing the old one.
HGLOBAL growOrFree(HGLOBAL block, DWORD size) {
  // A failed GlobalReAlloc leaves the old block allocated, so it is freed here and the caller has
  // nothing left to release.
  HGLOBAL grown = GlobalReAlloc(block, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (grown == 0) GlobalFree(block);
  return grown;
}

// A logical palette of `count` entries, each made by `entry(i)`.
template <typename Entry>
HPALETTE makePalette(WORD count, Entry entry) {
  std::vector<uint8_t> buffer(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
  LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
  palette->palVersion = kPaletteVersion;
  palette->palNumEntries = count;
  for (WORD i = 0; i < count; ++i) palette->palPalEntry[i] = entry(i);
  return CreatePalette(palette);
}

// The header of a DIB file parsed from the bytes after the 14-byte file header; checked for the
// kinds this reader takes. Widths and heights fit 16-bit coordinates.
struct DibHeader {
  DWORD headerSize = 0;
  LONG width = 0;
  LONG height = 0;
  WORD bitCount = 0;
  DWORD colors = 0;
  DWORD imageSize = 0;
};

bool parseInfoHeader(const uint8_t* p, DWORD headerSize, DibHeader* out) {
  out->headerSize = headerSize;
  WORD planes;
  DWORD compression = 0, sizeImage = 0, used = 0;
  if (headerSize == kCoreHeaderSize) {
    // The short header has 16-bit dimensions and no compression, size or colour count, so those
    // three keep their zeros.
    out->width = getU16(p, 4);
    out->height = getU16(p, 6);
    planes = getU16(p, 8);
    out->bitCount = getU16(p, 10);
  } else if (headerSize == kInfoHeaderSize) {
    out->width = static_cast<LONG>(getU32(p, dib::kWidth));
    out->height = static_cast<LONG>(getU32(p, dib::kHeight));
    planes = getU16(p, dib::kPlanes);
    out->bitCount = getU16(p, dib::kBitCount);
    compression = getU32(p, dib::kCompression);
    sizeImage = getU32(p, dib::kSizeImage);
    used = getU32(p, dib::kColorsUsed);
  } else {
    return false;
  }
  if (planes != 1 || !knownDepth(out->bitCount) || compression != BI_RGB) return false;
  // The fields were converted to signed numbers, so a negative height, which marks a top-down DIB,
  // is refused here as well.
  if (out->width <= 0 || out->height <= 0 || out->width > kMaxDimension || out->height > kMaxDimension) return false;
  // A 4-bit picture has a full table of 16 colours; a 24-bit picture needs none.
  DWORD table = out->bitCount <= 8 ? (1u << out->bitCount) : 0;
  out->colors = used != 0 ? used : table;
  // A table may not be larger than the depth can index: 17 colours at 4 bits are refused. A 24-bit
  // picture may still carry up to 256. This also keeps the table size computed later within 1024
  // bytes.
  if (out->colors > 256 || (table != 0 && out->colors > table)) return false;
  DWORD needed = dibImageBytes(out->width, out->height, out->bitCount);
  // The stated size can be zero or too small, so the computed size of the rows is the minimum.
  out->imageSize = sizeImage > needed ? sizeImage : needed;
  return true;
}

// The 40-byte header of a packed DIB block written from a parsed header.
void writeInfoHeader(uint8_t* p, const DibHeader& h) {
  // The block gets the 40-byte header even when the file had the short one, so code that uses
  // packed blocks has one layout to deal with.
  putU32(p, dib::kSize, kInfoHeaderSize);
  putU32(p, dib::kWidth, static_cast<DWORD>(h.width));
  putU32(p, dib::kHeight, static_cast<DWORD>(h.height));
  putU16(p, dib::kPlanes, 1);
  putU16(p, dib::kBitCount, h.bitCount);
  putU32(p, dib::kCompression, BI_RGB);
  putU32(p, dib::kSizeImage, h.imageSize);
  // The count is written out even when the file left it at zero, so DIBCOLORCOUNT finds it without
  // looking at the depth.
  putU32(p, dib::kColorsUsed, h.colors);
}

// Reads the headers and colour table of a DIB file at the current position into a new block of
// 40 + colours x 4 bytes; leaves the file at the bits, whose `imageSize` bytes are all within
// `limit`.
HGLOBAL readHeadersWithin(HFILE file, DWORD limit, DWORD* imageSize) {
  // The offset of the bits in the file header counts from the picture's start, so that position is
  // kept for the seek below.
  LONG start = _llseek(file, 0, 1);
  uint8_t head[kBitmapFileHeaderSize + kInfoHeaderSize] = {};
  if (start < 0 || limit < kBitmapFileHeaderSize + kCoreHeaderSize) return 0;
  // The first four bytes after the file header tell the length of the info header; the rest is
  // read once that length is known.
  if (!readExact(file, head, kBitmapFileHeaderSize + 4)) return 0;
  if (head[0] != 'B' || head[1] != 'M') return 0;
  DWORD headerSize = getU32(head, kBitmapFileHeaderSize);
  if (headerSize != kCoreHeaderSize && headerSize != kInfoHeaderSize) return 0;
  if (kBitmapFileHeaderSize + headerSize > limit) return 0;
  if (!readExact(file, head + kBitmapFileHeaderSize + 4, headerSize - 4)) return 0;
  DibHeader h;
  if (!parseInfoHeader(head + kBitmapFileHeaderSize, headerSize, &h)) return 0;
  DWORD entryBytes = headerSize == kCoreHeaderSize ? 3 : 4;
  // An 8-bit picture with the long header and a full table ends its table at 14 + 40 + 256 x 4 =
  // 1078.
  DWORD tableEnd = kBitmapFileHeaderSize + headerSize + h.colors * entryBytes;
  if (tableEnd > limit) return 0;
  // Room is made for 4-byte entries even when the file has 3-byte ones, so the table can be
  // widened where it lies.
  HGLOBAL block = GlobalAlloc(kDibFlags, kInfoHeaderSize + h.colors * 4);
  bool read = false;
  if (platform::LockedBlock<> p(block); p) {
    writeInfoHeader(p.get(), h);
    uint8_t* table = p.get() + kInfoHeaderSize;
    read = readExact(file, table, h.colors * entryBytes);
    if (read && entryBytes == 3) {
      // Widen RGBTRIPLEs into RGBQUADs in place, from the last entry to the first.
      for (DWORD i = h.colors; i-- > 0;) {
        // The three bytes are fetched before any is stored because the entries overlap: entry 1 is
        // read from bytes 3 to 5 and written to bytes 4 to 7. Going upwards, entry 0 would already
        // have overwritten byte 3.
        uint8_t blue = table[i * 3], green = table[i * 3 + 1], red = table[i * 3 + 2];
        table[i * 4] = blue;
        table[i * 4 + 1] = green;
        table[i * 4 + 2] = red;
        table[i * 4 + 3] = 0;
      }
    }
  } else {
    if (block != 0) GlobalFree(block);
    return 0;
  }
  DWORD bitsOffset = getU32(head, 10);
  // An offset of zero means that the bits follow the table, where the file already stands, so no
  // seek is made in that case.
  DWORD bitsAt = bitsOffset != 0 ? bitsOffset : tableEnd;
  // `bitsAt` is compared with the limit first, because the unsigned subtraction after it would
  // wrap around otherwise.
  if (!read || bitsAt > limit || limit - bitsAt < h.imageSize ||
      (bitsOffset != 0 && _llseek(file, start + static_cast<LONG>(bitsOffset), 0) == HFILE_ERROR)) {
    GlobalFree(block);
    return 0;
  }
  *imageSize = h.imageSize;
  return block;
}

DWORD remainingBytes(HFILE file) {
  LONG here = _llseek(file, 0, 1);
  DWORD end = __LFILELENGTH(file);
  // The 0 for an unknown position, or one past the end, makes readHeadersWithin give up at its
  // first limit test.
  return here < 0 || end < static_cast<DWORD>(here) ? 0 : end - static_cast<DWORD>(here);
}

}  // namespace

DWORD dibImageBytes(LONG width, LONG height, WORD bitCount) {
  // Rows are padded to whole 32-bit units. Ten pixels of 24 bits are 240 bits, which takes 8 units
  // or 32 bytes.
  uint64_t row = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
  uint64_t bytes = row * static_cast<uint64_t>(height);
  // A size that does not fit is held at the largest DWORD; wrapping to a small number could let it
  // pass the size tests.
  return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(bytes);
}

bool packedDibIsWhole(HGLOBAL packedDib) {
  DWORD size = packedDib != 0 ? GlobalSize(packedDib) : 0;
  // parseInfoHeader reads the whole 40-byte header, so the block's size has to be tested before it
  // is called.
  if (size < kInfoHeaderSize) return false;
  platform::LockedBlock<const uint8_t> p(packedDib);
  DibHeader h;
  if (!p || getU32(p.get(), dib::kSize) != kInfoHeaderSize || !parseInfoHeader(p.get(), kInfoHeaderSize, &h)) return false;
  // The sum is 64-bit so it cannot wrap, and it counts the bytes of the rows, not the image size
  // stated in the header.
  uint64_t needed = kInfoHeaderSize + uint64_t{h.colors} * 4 + dibImageBytes(h.width, h.height, h.bitCount);
  return needed <= size;
}

HGLOBAL readPackedDib(HFILE file, DWORD limit) {
  DWORD imageSize = 0;
  HGLOBAL block = readHeadersWithin(file, limit, &imageSize);
  if (block == 0) return 0;
  DWORD headerAndTable = GlobalSize(block);  // the header and colour table: the bits follow them
  block = growOrFree(block, headerAndTable + imageSize);
  if (block == 0) return 0;
  bool read;
  {
    platform::LockedBlock<> p(block);
    // Fewer bytes than expected count as a failure, and the block is then freed, so the caller
    // gets the complete bits or 0.
    read = p && OWNREADFILE(file, p.get() + headerAndTable, imageSize) == imageSize;
  }
  if (!read) {
    GlobalFree(block);
    return 0;
  }
  return block;
}

HBITMAP readDibBitmap(HFILE file, DWORD limit, HPALETTE* palette) {
  *palette = 0;
  HGLOBAL packed = readPackedDib(file, limit);
  if (packed == 0) return 0;
  *palette = PALETTEFROMDIB(packed);
  HBITMAP bitmap = DIBTODEVICEBITMAP(packed, *palette);
  // The bitmap and the palette have their own copies of the data by now, so the packed block can
  // go.
  GlobalFree(packed);
  // A palette is handed out only together with a bitmap. The reverse does not hold: a bitmap may
  // come with palette 0.
  if (bitmap == 0 && *palette != 0) {
    DeleteObject(*palette);
    *palette = 0;
  }
  return bitmap;
}

}  // namespace plt

using namespace plt;

WORD DIBCOLORCOUNT(const BYTE* header) {
  DWORD used = getU32(header, dib::kColorsUsed);
  // A count stated in the header wins over the full table of the depth.
  if (used != 0) return static_cast<WORD>(used);
  switch (getU16(header, dib::kBitCount)) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

DWORD DIBCOLORTABLESIZE(const BYTE* header) { return static_cast<DWORD>(DIBCOLORCOUNT(header)) * 4; }

HGLOBAL READDIBHEADERS(HFILE file) {
  DWORD imageSize = 0;
  // The rest of the file is the limit. The block holds header and table only, and the file is left
  // at the bits for the caller to read.
  return readHeadersWithin(file, remainingBytes(file), &imageSize);
}

HBITMAP READDIBFROMFILE(HFILE file, HPALETTE* palette) {
  *palette = 0;
  if (file == HFILE_ERROR) return 0;
  return readDibBitmap(file, remainingBytes(file), palette);
}

HBITMAP DIBTODEVICEBITMAP(HGLOBAL packedDib, HPALETTE palette) {
  platform::LockedBlock<const uint8_t> locked(packedDib);
  if (!locked) return 0;
  const uint8_t* p = locked.get();
  HDC screen = GetDC(0);
  // The palette has to be selected and realized before CreateDIBitmap, which maps the DIB's
  // colours through the palette of this device context.
  HPALETTE old = palette != 0 ? SelectPalette(screen, palette, FALSE) : 0;
  if (palette != 0) RealizePalette(screen);
  const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(p);
  HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, p + kInfoHeaderSize + DIBCOLORTABLESIZE(p),
                                  info, DIB_RGB_COLORS);
  // The old palette goes back in before the release, so the caller's palette is no longer selected
  // and can be deleted.
  if (palette != 0) SelectPalette(screen, old, FALSE);
  ReleaseDC(0, screen);
  return bitmap;
}

HPALETTE PALETTEFROMDIB(HGLOBAL packedDib) {
  platform::LockedBlock<const uint8_t> locked(packedDib);
  if (!locked) return 0;
  const uint8_t* p = locked.get();
  HPALETTE palette = 0;
  if (GlobalSize(packedDib) >= kInfoHeaderSize && getU32(p, dib::kSize) == kInfoHeaderSize) {
    WORD count = DIBCOLORCOUNT(p);
    // The whole table must lie inside the block before its entries are read; otherwise the answer
    // is palette 0.
    if (count > 0 && GlobalSize(packedDib) >= kInfoHeaderSize + count * 4u) {
      const uint8_t* table = p + kInfoHeaderSize;
      palette = makePalette(count, [&](WORD i) {
        // Table entries are stored as blue, green, red, while PALETTEENTRY starts with red, hence
        // the reversed indexes.
        return PALETTEENTRY{table[i * 4 + 2], table[i * 4 + 1], table[i * 4], 0};
      });
    } else if (count == 0 && getU16(p, dib::kBitCount) == 24) {
      palette = makePalette(256, [](WORD i) {
        // Without a table, 24-bit pictures get a fixed spread of 8 reds, 8 greens and 4 blues.
        // Entry 77 has red 32 x 5 = 160, green 32 x 1 = 32 and blue 64 x 1 = 64.
        return PALETTEENTRY{static_cast<BYTE>(32 * (i % 8)), static_cast<BYTE>(32 * ((i / 8) % 8)),
                            static_cast<BYTE>(64 * (i / 64)), 0};
      });
    }
  }
  return palette;
}

HGLOBAL BITMAPTOPACKEDDIB(HBITMAP bitmap, DWORD compression, WORD bitCount, HPALETTE palette) {
  if (bitmap == 0) return 0;
  BITMAP info{};
  if (GetObject(bitmap, sizeof info, &info) == 0) return 0;
  // A depth of 0 asks for the bitmap's own: 4 planes of 1 bit make 4.
  if (bitCount == 0) bitCount = static_cast<WORD>(info.bmPlanes * info.bmBitsPixel);
  if (palette == 0) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  HDC screen = GetDC(0);
  HPALETTE old = SelectPalette(screen, palette, FALSE);
  RealizePalette(screen);
  uint8_t header[kInfoHeaderSize] = {};
  putU32(header, dib::kSize, kInfoHeaderSize);
  putU32(header, dib::kWidth, static_cast<DWORD>(info.bmWidth));
  putU32(header, dib::kHeight, static_cast<DWORD>(info.bmHeight));
  putU16(header, dib::kPlanes, 1);
  putU16(header, dib::kBitCount, bitCount);
  putU32(header, dib::kCompression, compression);
  // The local header already has the depth, so the size of the colour table can be worked out
  // before the block exists.
  DWORD tableBytes = DIBCOLORTABLESIZE(header);
  HGLOBAL block = GlobalAlloc(kDibFlags, kInfoHeaderSize + tableBytes);
  bool ok = false;
  DWORD imageSize = 0;
  if (platform::LockedBlock<> p(block); p) {
    std::memcpy(p.get(), header, sizeof header);
    // This first call passes no buffer for the bits: it only fills in the header, which may
    // include the image size.
    ok = GetDIBits(screen, bitmap, 0, info.bmHeight, nullptr, reinterpret_cast<BITMAPINFO*>(p.get()), DIB_RGB_COLORS) != 0;
    if (ok) {
      imageSize = getU32(p.get(), dib::kSizeImage);
      // When no image size was filled in, it is computed from the rows and written back, so the
      // header agrees with the block.
      if (imageSize == 0) {
        imageSize = dibImageBytes(info.bmWidth, info.bmHeight, bitCount);
        putU32(p.get(), dib::kSizeImage, imageSize);
      }
      // GetDIBits may have changed the header's colour count, so the table is measured again. The
      // bits must start where readers of the block will look for them.
      tableBytes = DIBCOLORTABLESIZE(p.get());
    }
  }
  if (ok) {
    // The result goes into its own variable so that `block` still names the old memory on failure
    // and can be freed at the end. The lock above has ended by now.
    HGLOBAL grown = GlobalReAlloc(block, kInfoHeaderSize + tableBytes + imageSize, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ok = grown != 0;
    if (ok) block = grown;
  }
  if (ok) {
    // Growing may have moved the block, so it is locked again for a new pointer.
    platform::LockedBlock<> p(block);
    ok = p && GetDIBits(screen, bitmap, 0, info.bmHeight, p.get() + kInfoHeaderSize + tableBytes,
                        reinterpret_cast<BITMAPINFO*>(p.get()), DIB_RGB_COLORS) != 0;
  }
  // Failures after GetDC also come through here, so the palette is restored and the device context
  // released either way.
  SelectPalette(screen, old, FALSE);
  ReleaseDC(0, screen);
  if (!ok && block != 0) {
    GlobalFree(block);
    block = 0;
  }
  return block;
}

HPALETTE COPYPALETTE(HPALETTE palette) {
  WORD count = 0;
  // For a palette, GetObject stores just a 16-bit entry count. A palette without entries gives 0,
  // like a failed query.
  if (palette == 0 || GetObject(palette, sizeof count, &count) == 0 || count == 0) return 0;
  std::vector<PALETTEENTRY> entries(count);
  GetPaletteEntries(palette, 0, count, entries.data());
  return makePalette(count, [&](WORD i) { return entries[i]; });
}

PLT_API DWORD _WRITEDIB(HFILE file, HBITMAP bitmap, HPALETTE palette) {
  if (bitmap == 0 || file == HFILE_ERROR) return 0;
  HGLOBAL packed = BITMAPTOPACKEDDIB(bitmap, BI_RGB, 0, palette);
  if (packed == 0) return 0;
  DWORD packedSize = GlobalSize(packed);
  DWORD fileSize = 0;
  if (platform::LockedBlock<const uint8_t> p(packed); p) {
    fileSize = packedSize + kBitmapFileHeaderSize;
    uint8_t header[kBitmapFileHeaderSize] = {'B', 'M'};
    putU32(header, 2, fileSize);
    // The offset of the bits counts from the file header: 40 + 0 + 14 = 54 for a 24-bit picture
    // without a table.
    putU32(header, 10, kInfoHeaderSize + DIBCOLORTABLESIZE(p.get()) + kBitmapFileHeaderSize);
    // A short write (a full disk, a file opened for reading) writes no picture.
    if (_lwrite(file, header, sizeof header) != sizeof header || OWNWRITEFILE(file, p.get(), packedSize) != packedSize) {
      fileSize = 0;
    }
  }
  // The packed block is temporary and is freed whether or not the write worked; the result is the
  // file size, or 0.
  GlobalFree(packed);
  return fileSize;
}

void DRAWDIB(HDC dc, const RECT* destination, HGLOBAL packedDib, POINT sourceOrigin, POINT sourceSize, DWORD rop) {
  int width = destination->right - destination->left;
  int height = destination->bottom - destination->top;
  platform::LockedBlock<const uint8_t> p(packedDib);
  if (!p) {
    // Without a picture the destination is still painted, with the device context's brush and the
    // same raster operation.
    PatBlt(dc, destination->left, destination->top, width, height, rop);
    return;
  }
  StretchDIBits(dc, destination->left, destination->top, width, height, sourceOrigin.x, sourceOrigin.y, sourceSize.x,
                sourceSize.y, p.get() + kInfoHeaderSize + DIBCOLORTABLESIZE(p.get()),
                reinterpret_cast<const BITMAPINFO*>(p.get()), DIB_RGB_COLORS, rop);
}
