// The DIB and BMP routines.
#include "pictures/dib.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/caller_buffer.h"
#include "kernel/locked_block.h"
#include "pictures/picture_source.h"
#include "kernel.h"
#include "user.h"

namespace {

// Moves pictures between BMP data, packed DIBs and device bitmaps, and builds palettes for them. A
// packed DIB is one global block holding the header, the colour table and then the bits, so the
// table size computed from the header decides where the bits start. readHeader turns either header
// kind into the 40-byte form and leaves the source at the bits, which readBits then fetches.
// DIBREADBMP does both in one call, while DIBREADHEADER and DIBREADBITS are separate steps joined
// by the caller's position.
constexpr UINT kDibFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
constexpr DWORD kPiece = 32768;
constexpr DWORD kInfoSize = 40, kCoreSize = 12, kFileHeaderSize = 14;
constexpr unsigned long long kLargestDib = 16ULL * 1024 * 1024;  // the largest global block

// Assembles the value byte by byte, so the pointer needs no alignment.
DWORD le32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD le16(const BYTE* p) { return WORD(p[0] | p[1] << 8); }

using pltdll::dibRowBytes;
using pltdll::PictureSource;

// The info header from 40 bytes, or from the first 12 of a core header.
bool parseHeader(const BYTE* b, BITMAPINFOHEADER& h, bool& core) {
  DWORD size = le32(b);
  core = size == kCoreSize;
  // Other header sizes are refused, so a parsed header has the 40-byte layout.
  if (size != kInfoSize && !core) return false;
  if (core) {
    // The short header holds 16-bit sizes and has no compression or colour count, so those fields
    // become 0.
    h = BITMAPINFOHEADER{kInfoSize, le16(b + 4), le16(b + 6), le16(b + 8), le16(b + 10), 0, 0, 0, 0, 0, 0};
    return true;
  }
  h = BITMAPINFOHEADER{size, LONG(le32(b + 4)), LONG(le32(b + 8)), le16(b + 12), le16(b + 14), le32(b + 16),
                       le32(b + 20), LONG(le32(b + 24)), LONG(le32(b + 28)), le32(b + 32), le32(b + 36)};
  return true;
}

// The colours of a header: biClrUsed, or by its depth; never more than its pixels can name (256
// for deeper pixels), as drawing reads no more.
WORD coloursOf(const BITMAPINFOHEADER& h) {
  DWORD most = h.biBitCount >= 1 && h.biBitCount <= 8 ? 1u << h.biBitCount : 256;
  // A 4-bit picture claiming 20 colours gets 16, and a 24-bit one claiming 300 gets 256. With no
  // claim, 1, 4 and 8 bits get their full table and other depths none.
  if (h.biClrUsed != 0) return WORD(std::min<DWORD>(h.biClrUsed, most));
  return h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 ? WORD(most) : 0;
}

HGLOBAL readHeader(PictureSource& in) {
  if (!in.isOpen()) return 0;
  DWORD start = in.position();
  BYTE fileHeader[kFileHeaderSize];
  if (in.read(fileHeader, kFileHeaderSize) != kFileHeaderSize) return 0;
  DWORD offBits = 0;
  // The file header is optional. Without the BM mark the source goes back, and the same bytes are
  // read as the info header.
  if (le16(fileHeader) == 0x4D42) offBits = le32(fileHeader + 10);
  else in.seek(start);
  BYTE raw[kInfoSize] = {};
  DWORD headerAt = in.position();
  // Forty bytes are read before the kind is known; for a core header the source is later set back
  // to just behind its 12.
  if (in.read(raw, kInfoSize) != kInfoSize) return 0;
  BITMAPINFOHEADER h;
  bool core;
  if (!parseHeader(raw, h, core)) return 0;
  // A picture has a width and a height (INT_MIN has no positive height).
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return 0;
  WORD colours = core ? (h.biBitCount == 1 ? 2 : h.biBitCount == 4 ? 16 : h.biBitCount == 8 ? 256 : 0) : coloursOf(h);
  if (core) {
    in.seek(headerAt + kCoreSize);
    h.biClrUsed = h.biClrImportant = colours;
  }
  // The bits take at least the rows the size asks for, whatever the header claims: a smaller
  // size would leave a block that drawing reads past.
  unsigned long long rows = dibRowBytes(h.biWidth, h.biBitCount) * (unsigned long long)std::abs(h.biHeight);
  if (rows > kLargestDib) return 0;
  // Compressed bits can rightly be smaller than the plain rows, so a nonzero size is raised only
  // for uncompressed pictures.
  if (h.biSizeImage == 0 || (h.biCompression == BI_RGB && h.biSizeImage < rows)) h.biSizeImage = DWORD(rows);
  if (h.biClrUsed == 0) h.biClrUsed = colours;
  HGLOBAL block = GlobalAlloc(kDibFlags, kInfoSize + DWORD(colours) * 4);
  platform::LockedBlock<BYTE> locked(block);
  BYTE* out = locked.get();
  if (out == nullptr) {
    // A null pointer can mean a failed lock as well as a failed allocation, hence the test before
    // freeing.
    if (block != 0) GlobalFree(block);
    return 0;
  }
  memcpy(out, &h, kInfoSize);
  BYTE* table = out + kInfoSize;
  if (core) {
    // Core tables have three bytes a colour and are widened to four with a zero at the end. The
    // vector starts zeroed, so colours missing from a short source come out black.
    std::vector<BYTE> triples(size_t(colours) * 3);
    in.read(triples.data(), DWORD(triples.size()));
    for (int i = colours - 1; i >= 0; --i) {
      table[i * 4] = triples[size_t(i) * 3];
      table[i * 4 + 1] = triples[size_t(i) * 3 + 1];
      table[i * 4 + 2] = triples[size_t(i) * 3 + 2];
      table[i * 4 + 3] = 0;
    }
  } else {
    in.read(table, DWORD(colours) * 4);
  }
  locked.unlock();
  // The offset counts from the start of the file header, which need not be the start of the
  // source. Without a file header the bits follow the table directly.
  if (offBits != 0) in.seek(start + offBits);
  return block;
}

DWORD readBits(PictureSource& in, BYTE* destination, DWORD count) {
  DWORD done = 0;
  while (done < count) {
    // 70000 bytes are read as 32768, 32768 and 4464.
    DWORD piece = std::min(kPiece, count - done);
    DWORD got = in.read(destination + done, piece);
    // A short piece fails the call only for an in-place source. For others the count moves on by
    // the whole piece, and the bytes not delivered keep what the destination held.
    if (in.inPlace() && got < piece) return 0;
    done += piece;
  }
  return count;
}

// A screen context with the palette (or none) selected and realized, for the guard's life.
class ScreenContext {
 public:
  explicit ScreenContext(HPALETTE palette) : dc_(GetDC(0)) {
    if (dc_ != 0 && palette != 0) {
      old_ = SelectPalette(dc_, palette, FALSE);
      // Realizing maps the palette to the device, so the conversion that follows matches colours
      // against it.
      RealizePalette(dc_);
    }
  }
  ~ScreenContext() {
    // The old palette goes back before the context is released; old_ stays 0 when none was
    // selected.
    if (old_ != 0) SelectPalette(dc_, old_, FALSE);
    if (dc_ != 0) ReleaseDC(0, dc_);
  }
  ScreenContext(const ScreenContext&) = delete;
  ScreenContext& operator=(const ScreenContext&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HPALETTE old_ = 0;
};

HPALETTE paletteOf(const std::vector<PALETTEENTRY>& entries) {
  // LOGPALETTE declares a single entry, so the block is sized by hand: 4 bytes for version and
  // count, then 4 for each colour.
  std::vector<BYTE> block(4 + entries.size() * 4);
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = WORD(entries.size());
  std::copy(entries.begin(), entries.end(), logical->palPalEntry);
  return CreatePalette(logical);
}

// A caller's file, read in place, or its memory image at `position`, bounded by the block's end
// when the layer knows the block.
PictureSource callerSource(HFILE file, const BYTE* memory, DWORD position) {
  if (memory == nullptr) return PictureSource(file);
  DWORD room = DWORD(pltdll::knownRoom(memory));
  return PictureSource(memory, room != 0 ? room : 0xFFFFFFFF, position);
}

}  // namespace

PLT_API HGLOBAL DIBREADHEADER(HFILE file, const BYTE* memory, LPDWORD position) {
  if (position == nullptr) return 0;
  // For a memory image the position is both input and output, so a following DIBREADBITS carries
  // on where the header ended. It is written back even when no header was found.
  PictureSource in = callerSource(file, memory, *position);
  HGLOBAL header = readHeader(in);
  *position = in.position();
  return header;
}

PLT_API DWORD DIBREADBITS(HFILE file, BYTE* destination, DWORD count, const BYTE* memory, LPDWORD position) {
  if (position == nullptr || destination == nullptr) return 0;
  PictureSource in = callerSource(file, memory, *position);
  DWORD done = readBits(in, destination, count);
  *position = in.position();
  return done;
}

PLT_API HGLOBAL DIBREADBMP(LPCSTR fileName, const BYTE* memory, DWORD size) {
  HFILE file = HFILE_ERROR;
  // A memory image takes precedence, and the file name is then ignored.
  if (memory == nullptr) {
    OFSTRUCT ofs{};
    if (fileName == nullptr || (file = OpenFile(fileName, &ofs, OF_READ)) == HFILE_ERROR) return 0;
  }
  PictureSource in = memory != nullptr ? PictureSource(memory, size, 0) : PictureSource(file);
  HGLOBAL dib = readHeader(in);
  BITMAPINFOHEADER h{};
  HGLOBAL grown = 0;
  if (dib != 0 && DIBGETINFO(dib, &h)) {
    // Sizes are added in 64 bits: a header's huge image size must not wrap to a small block.
    unsigned long long total = (unsigned long long)kInfoSize + h.biSizeImage + DIBCOLORTABLESIZE(&h);
    grown = total <= kLargestDib ? GlobalReAlloc(dib, DWORD(total), kDibFlags) : 0;
    // A failed reallocation leaves the header block alive, so it is freed here and the function
    // returns 0.
    if (grown == 0) GlobalFree(dib);
  }
  if (grown != 0) {
    platform::LockedBlock<BYTE> locked(grown);
    BYTE* block = locked.get();
    readBits(in, DIBBITS(block), h.biSizeImage);  // bits ending early stay zero
  }
  // Reached after failures too, so an opened file is closed on each path; a memory image keeps
  // HFILE_ERROR and skips this.
  if (file != HFILE_ERROR) _lclose(file);
  return grown;
}

PLT_API WORD DIBNUMCOLORS(const void* header) {
  if (header == nullptr) return 0;
  const BYTE* b = static_cast<const BYTE*>(header);
  BITMAPINFOHEADER h;
  bool core;
  if (!parseHeader(b, h, core)) return 0;
  if (core) h.biClrUsed = 0;
  return coloursOf(h);
}

PLT_API WORD DIBCOLORTABLESIZE(const void* header) {
  if (header == nullptr) return 0;
  bool core = le32(static_cast<const BYTE*>(header)) == kCoreSize;
  // A core table has 3 bytes a colour and the longer header's has 4, so 256 colours take 768 or
  // 1024 bytes.
  return WORD(DIBNUMCOLORS(header) * (core ? 3 : 4));
}

PLT_API BOOL DIBGETINFO(HGLOBAL dib, BITMAPINFOHEADER* info) {
  if (info == nullptr) return 0;
  {
    platform::LockedBlock<const BYTE> block(dib);
    if (!block) return 0;
    memcpy(info, block.get(), kInfoSize);
  }
  // Missing sizes are filled in on the caller's copy only; the block stays as it is. A core header
  // is copied raw, since its fields lie elsewhere.
  if (info->biSize == kInfoSize) {
    if (info->biSizeImage == 0) info->biSizeImage = DWORD(dibRowBytes(info->biWidth, info->biBitCount) * DWORD(std::abs(info->biHeight)));
    if (info->biClrUsed == 0) info->biClrUsed = coloursOf(*info);
  }
  return 1;
}

PLT_API BYTE* DIBBITS(const void* lockedDib) {
  auto* b = static_cast<const BYTE*>(lockedDib);
  // For a 40-byte header with 256 colours the bits start at 40 + 1024 = 1064. The result points
  // into the caller's block and holds only while that stays locked.
  return const_cast<BYTE*>(b + le32(b) + DIBCOLORTABLESIZE(b));
}

PLT_API void DIBINITHEADER(BITMAPINFOHEADER* header, LONG width, LONG height, WORD depth) {
  if (header == nullptr) return;
  // Depths are rounded up to 1, 4, 8 or 24, so 2 becomes 4 and 16 becomes 24; deeper ones such as
  // 32 come down to 24.
  WORD bits = depth < 2 ? 1 : depth < 5 ? 4 : depth < 9 ? 8 : 24;
  *header = BITMAPINFOHEADER{kInfoSize, width, height, 1, bits, BI_RGB, DWORD(dibRowBytes(width, bits) * DWORD(std::abs(height))), 0, 0, 0, 0};
}

PLT_API HPALETTE DIBCREATEPALETTE(HGLOBAL dib) {
  platform::LockedBlock<const BYTE> locked(dib);
  const BYTE* block = locked.get();
  if (block == nullptr) return 0;
  HPALETTE palette = 0;
  // The order matters: the block must be known to hold a header before the table size is read from
  // it.
  if (GlobalSize(dib) >= kInfoSize && le32(block) == kInfoSize && GlobalSize(dib) >= kInfoSize + DIBCOLORTABLESIZE(block)) {
    WORD n = DIBNUMCOLORS(block);
    std::vector<PALETTEENTRY> entries;
    if (n > 0) {
      for (WORD i = 0; i < n; ++i) {
        const BYTE* q = block + kInfoSize + i * 4;
        // The table stores blue, green, red, while a palette entry starts with red.
        entries.push_back(PALETTEENTRY{q[2], q[1], q[0], 0});
      }
    } else if (le16(block + 14) == 24) {
      // Without a table, a 24-bit picture gets a fixed spread of colours: three bits of red, three
      // of green and two of blue. Entry 255 becomes 224, 224, 192.
      for (int i = 0; i < 256; ++i) entries.push_back(PALETTEENTRY{BYTE(32 * (i % 8)), BYTE(32 * ((i / 8) % 8)), BYTE(64 * (i / 64)), 0});
    }
    if (!entries.empty()) palette = paletteOf(entries);
  }
  return palette;
}

PLT_API HBITMAP DIBTOBITMAP(HGLOBAL dib, HPALETTE palette, BOOL withTable) {
  platform::LockedBlock<const BYTE> locked(dib);
  const BYTE* block = locked.get();
  if (block == nullptr) return 0;
  // A block too short for its rows (a caller's, or a header's wrong sizes) makes no bitmap.
  if (GlobalSize(dib) < kInfoSize) {
    return 0;
  }
  // Without withTable the bits are taken to follow the header directly.
  DWORD offset = le32(block) + (withTable ? DIBCOLORTABLESIZE(block) : 0);
  BITMAPINFOHEADER h{};
  memcpy(&h, block, kInfoSize);
  // The height is widened before abs, because the lowest 32-bit value has no positive counterpart
  // in 32 bits.
  unsigned long long needed = dibRowBytes(h.biWidth, h.biBitCount) * (unsigned long long)std::abs((long long)h.biHeight);
  if (le32(block) != kInfoSize || h.biCompression != BI_RGB || offset + needed > GlobalSize(dib)) {
    return 0;
  }
  ScreenContext screen(palette);
  const BYTE* bits = block + offset;
  HBITMAP bitmap = CreateDIBitmap(screen.get(), reinterpret_cast<const BITMAPINFOHEADER*>(block), CBM_INIT, bits,
                                  reinterpret_cast<const BITMAPINFO*>(block), DIB_RGB_COLORS);
  locked.unlock();
  return bitmap;
}

PLT_API HGLOBAL BITMAPTODIB(HBITMAP bitmap, DWORD compression, WORD depth, HPALETTE palette, LPDWORD total,
                            LPWORD tableSize) {
  BITMAP bm{};
  if (bitmap == 0 || GetObject(bitmap, sizeof bm, &bm) == 0) return 0;
  // The stock palette stands in when the caller gives none.
  if (palette == 0) palette = HPALETTE(GetStockObject(DEFAULT_PALETTE));
  if (depth == 0) depth = WORD(bm.bmPlanes * bm.bmBitsPixel);
  BITMAPINFOHEADER h{kInfoSize, bm.bmWidth, bm.bmHeight, 1, depth, compression, 0, 0, 0, 0, 0};
  DWORD table = DIBCOLORTABLESIZE(&h);
  ScreenContext screen(palette);
  // The first block holds only header and table, enough for the GetDIBits call without a bits
  // pointer, which fills in the header and its image size.
  HGLOBAL dib = GlobalAlloc(kDibFlags, kInfoSize + table);
  platform::LockedBlock<BYTE> locked(dib);
  BYTE* block = locked.get();
  if (block == nullptr) {
    if (dib != 0) GlobalFree(dib);
    return 0;
  }
  memcpy(block, &h, kInfoSize);
  GetDIBits(screen.get(), bitmap, 0, UINT(h.biHeight), nullptr, reinterpret_cast<BITMAPINFO*>(block), DIB_RGB_COLORS);
  memcpy(&h, block, kInfoSize);
  // Unlocked before GlobalReAlloc, as a locked block cannot be moved to grow.
  locked.unlock();
  if (h.biSizeImage == 0) {
    h.biSizeImage = DWORD(dibRowBytes(h.biWidth, h.biBitCount) * DWORD(h.biHeight));
    // The driver gave no size, and compressed rows can come out longer than plain ones, so half as
    // much again is reserved: 10000 bytes become 15000.
    if (compression != BI_RGB) h.biSizeImage = h.biSizeImage * 3 / 2;
  }
  HGLOBAL grown = GlobalReAlloc(dib, kInfoSize + h.biSizeImage + table, kDibFlags);
  if (grown == 0) {
    GlobalFree(dib);
    return 0;
  }
  platform::LockedBlock<BYTE> grownLock(grown);
  block = grownLock.get();
  // The header goes in again because biSizeImage may have been worked out here and not by the
  // driver.
  memcpy(block, &h, kInfoSize);
  int lines = GetDIBits(screen.get(), bitmap, 0, UINT(h.biHeight), block + kInfoSize + table,
                        reinterpret_cast<BITMAPINFO*>(block), DIB_RGB_COLORS);
  grownLock.unlock();
  if (lines == 0) {
    GlobalFree(grown);
    return 0;
  }
  // The caller's sizes are written only on success.
  if (total != nullptr) *total = kInfoSize + h.biSizeImage + table;
  if (tableSize != nullptr) *tableSize = WORD(table);
  return grown;
}

PLT_API HGLOBAL DIBFROMBITMAP(HBITMAP bitmap, HPALETTE palette) {
  BITMAP bm{};
  if (bitmap == 0 || GetObject(bitmap, sizeof bm, &bm) == 0) return 0;
  BITMAPINFOHEADER h;
  // The header is uncompressed, so the full size is known beforehand and one allocation and one
  // GetDIBits call are enough. A 16-bit or 32-bit bitmap is stored with 24 bits.
  DIBINITHEADER(&h, bm.bmWidth, bm.bmHeight, WORD(bm.bmPlanes * bm.bmBitsPixel));
  DWORD table = DIBCOLORTABLESIZE(&h);
  HGLOBAL dib = GlobalAlloc(kDibFlags, kInfoSize + table + h.biSizeImage);
  platform::LockedBlock<BYTE> locked(dib);
  BYTE* block = locked.get();
  if (block == nullptr) {
    if (dib != 0) GlobalFree(dib);
    return 0;
  }
  memcpy(block, &h, kInfoSize);
  ScreenContext screen(palette);
  int lines = GetDIBits(screen.get(), bitmap, 0, UINT(h.biHeight), DIBBITS(block), reinterpret_cast<BITMAPINFO*>(block),
                        DIB_RGB_COLORS);
  locked.unlock();
  if (lines == 0) {
    GlobalFree(dib);
    return 0;
  }
  return dib;
}

PLT_API SHORT SCREENPALETTESIZE(HDC dc) {
  int size = GetDeviceCaps(dc, SIZEPALETTE);
  // Devices without a palette report 0, and the number of colours is used instead. That is -1
  // above 8 bits a pixel, which CREATEIDENTITYPALETTE turns into no palette.
  return SHORT(size != 0 ? size : GetDeviceCaps(dc, NUMCOLORS));
}

PLT_API HPALETTE CREATEIDENTITYPALETTE() {
  HDC dc = GetDC(0);
  if (dc == 0) return 0;
  int n = SCREENPALETTESIZE(dc);
  ReleaseDC(0, dc);
  if (n <= 0) return 0;
  std::vector<PALETTEENTRY> entries;
  // PC_EXPLICIT makes the entry's low word an index into the hardware palette, so entry i selects
  // hardware colour i. The index is split over two bytes: 300 becomes 44 and 1.
  for (int i = 0; i < n; ++i) entries.push_back(PALETTEENTRY{BYTE(i & 0xFF), BYTE(i >> 8), 0, PC_EXPLICIT});
  return paletteOf(entries);
}

// The ranges may overlap, as memmove allows for that, and a count of 0 touches neither pointer.
PLT_API void* HUGEMEMCOPY(void* destination, const void* source, DWORD count) {
  // Host blocks are contiguous across their 64 KB pieces: one copy serves.
  if (count > 0) memmove(destination, source, count);
  return destination;
}
