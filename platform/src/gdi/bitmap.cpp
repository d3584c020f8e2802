// Device-dependent bitmaps and device-independent bitmaps (DIBs).
#include <algorithm>
#include <cstring>

#include "gdi_internal.h"

namespace gdi {

// Whatever its depth, a bitmap is held as 32-bit pixels in an RGB24 surface; bitsPixel only
// decides how the other functions encode and decode it. A size of 0 is allowed: the surface is
// then at least 1x1, while width and height keep the 0. Sizes beyond 32767 and cairo failures
// return 0.
HBITMAP newBitmap(int width, int height, int planes, int bitsPixel) {
  if (width < 0 || height < 0 || width > 32767 || height > 32767) return 0;
  auto b = std::make_unique<BitmapObject>();
  b->width = width;
  b->height = height;
  b->planes = planes;
  b->bitsPixel = bitsPixel;
  b->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, width), std::max(1, height));
  if (cairo_surface_status(b->surface) != CAIRO_STATUS_SUCCESS) return 0;
  cairo_surface_flush(b->surface);
  // New bitmaps are black, as on Windows (monochrome: all 0 bits).
  std::memset(cairo_image_surface_get_data(b->surface), 0,
              static_cast<size_t>(cairo_image_surface_get_stride(b->surface)) * std::max(1, height));
  // Cairo must be told about pixels written behind its back, or it may go on using older contents.
  // Each direct write in this file is bracketed by a flush and this call.
  cairo_surface_mark_dirty(b->surface);
  // The object moves into the handle table here, so b must not be used afterwards; callers look it
  // up again with findBitmap.
  return addObject(std::move(b));
}

BitmapObject* findBitmap(HBITMAP h) { return Find<BitmapObject>(h, Kind::Bitmap); }

namespace {

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Assembled byte by byte, so p needs no alignment and the result does not depend on the machine's
// byte order.
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Rows of device bitmaps are padded to 16 bits, unlike DIB rows, which are padded to 32. A
// monochrome row of 10 pixels takes 2 bytes; a 24-bit row of 3 pixels has 72 bits and takes 10.
int ddbRowBytes(const BitmapObject& b) { return ((b.width * b.bitsPixel * b.planes + 15) / 16) * 2; }

// Colours of the indexes of 4- and 8-bit device bitmaps (bitmaps made on palette displays and kept
// in files): the 16 VGA colours, and for 256 the 20 static colours at both ends around a 6x6x6 cube
// and a gray ramp.
const std::vector<uint32_t>& ddbColors(int bitsPixel) {
  static const std::vector<uint32_t> vga = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                            0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                            0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  // Built once, on the first call that reaches this line, and shared from then on; callers get a
  // reference to it.
  static const std::vector<uint32_t> full = [] {
    std::vector<uint32_t> t(256);
    PALETTEENTRY statics[20];
    GetPaletteEntries(stockHandle(DEFAULT_PALETTE), 0, 20, statics);
    auto px = [](const PALETTEENTRY& e) { return (static_cast<uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue; };
    // The first ten static colours go to 0..9 and the last ten to 246..255, which leaves 10..245
    // for the cube and the ramp.
    for (int i = 0; i < 10; ++i) {
      t[i] = px(statics[i]);
      t[246 + i] = px(statics[10 + i]);
    }
    // The cube fills 10..225, with blue changing fastest and each channel in steps of 51. For i =
    // 43 all three digits are 1, so entry 53 is 0x333333.
    for (int i = 0; i < 216; ++i)
      t[10 + i] = static_cast<uint32_t>((i / 36) * 51) << 16 | static_cast<uint32_t>(((i / 6) % 6) * 51) << 8 | (i % 6) * 51;
    // Twenty grays fill 226..245, from 12 up to 240 in steps of 12; black and white are left out
    // because the cube already has them.
    for (int i = 0; i < 20; ++i) {
      uint32_t v = static_cast<uint32_t>(12 + i * 12);
      t[226 + i] = v << 16 | v << 8 | v;
    }
    return t;
  }();
  return bitsPixel == 4 ? vga : full;
}

// Finds the entry with the smallest squared RGB distance by a linear search. The comparison is
// strict, so among equal entries the lowest index wins, and an exact match ends the search. An
// empty table gives 0.
int nearest(const std::vector<uint32_t>& table, uint32_t c) {
  int best = 0;
  // A negative value means that no entry has been measured yet, so the first one is taken whatever
  // its distance.
  long bestD = -1;
  for (size_t i = 0; i < table.size(); ++i) {
    long dr = static_cast<long>((table[i] >> 16) & 0xFF) - ((c >> 16) & 0xFF);
    long dg = static_cast<long>((table[i] >> 8) & 0xFF) - ((c >> 8) & 0xFF);
    long db = static_cast<long>(table[i] & 0xFF) - (c & 0xFF);
    long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return best;
}


}  // namespace

// Checks a DIB header and its colour table and turns both into a DibInfo, with the colours
// resolved to 0xRRGGBB. It handles uncompressed DIBs of 1, 4, 8 and 24 bits. The size covers the
// header and table only: the pixel bits are not checked here, so callers must make sure that they
// hold rowBytes for each row they use. After a false result info may be partly filled.
bool parseDibHeader(const uint8_t* bytes, size_t size, UINT usage, DcObject* dc, DibInfo& info) {
  info = DibInfo{};
  if (!bytes || size < 12) return false;
  uint32_t headerSize = le32(bytes);
  int planes;
  uint32_t compression = 0, used = 0;
  // The 12-byte core header has unsigned 16-bit sizes, so it cannot describe a top-down DIB, and
  // its table entries have 3 bytes instead of 4.
  if (headerSize == 12) {
    info.core = true;
    info.width = le16(bytes + 4);
    info.height = le16(bytes + 6);
    planes = le16(bytes + 8);
    info.bitCount = le16(bytes + 10);
  } else if (headerSize >= 40 && headerSize <= size) {
    int32_t w = static_cast<int32_t>(le32(bytes + 4)), h = static_cast<int32_t>(le32(bytes + 8));
    planes = le16(bytes + 12);
    info.bitCount = le16(bytes + 14);
    compression = le32(bytes + 16);
    used = le32(bytes + 32);
    // Checked before the sign of h is removed, so that negating it cannot overflow.
    if (w < 0 || w > 32767 || h < -32767 || h > 32767) return false;
    info.width = w;
    info.topDown = h < 0;
    info.height = h < 0 ? -h : h;
  } else {
    return false;
  }
  if (planes != 1 || compression != BI_RGB) return false;
  if (info.bitCount != 1 && info.bitCount != 4 && info.bitCount != 8 && info.bitCount != 24) return false;
  // Only core headers can still fail here, as their 16-bit fields reach 65535.
  if (info.width > 32767 || info.height > 32767) return false;
  info.headerSize = headerSize;
  int maxColors = info.bitCount == 24 ? 0 : 1 << info.bitCount;
  info.colorCount = maxColors;
  // A used count of 0 means the full table, and a larger count than the depth can index is cut:
  // 300 at 8 bits becomes 256.
  if (!info.core && used && maxColors) info.colorCount = static_cast<int>(std::min<uint32_t>(used, maxColors));
  if (!info.core && used && !maxColors) info.colorCount = 0;
  // With DIB_PAL_COLORS the table holds 16-bit palette indexes; otherwise it holds RGBTRIPLE or
  // RGBQUAD entries.
  size_t entry = usage == DIB_PAL_COLORS ? 2 : (info.core ? 3 : 4);
  info.tableBytes = entry * info.colorCount;
  // This must precede the loop below, which reads the table without further checks.
  if (info.headerSize + info.tableBytes > size) return false;
  // DIB rows are padded to 32 bits: 5 pixels of 4 bits are 20 bits and take 4 bytes; 3 pixels of
  // 24 bits take 12.
  info.rowBytes = ((static_cast<size_t>(info.width) * info.bitCount + 31) / 32) * 4;
  const uint8_t* table = bytes + info.headerSize;
  auto* pal = dc ? Find<PaletteObject>(dc->s.palette, Kind::Palette) : nullptr;
  info.colors.resize(info.colorCount);
  for (int i = 0; i < info.colorCount; ++i) {
    if (usage == DIB_PAL_COLORS) {
      uint16_t index = le16(table + 2 * i);
      // Without a DC or a palette, or with an index past the palette's end, the entry becomes
      // black and the DIB is still accepted.
      if (pal && index < pal->entries.size()) {
        const PALETTEENTRY& e = pal->entries[index];
        info.colors[i] = (static_cast<uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
      } else {
        info.colors[i] = 0;
      }
    } else {
      const uint8_t* q = table + entry * i;
      info.colors[i] = (static_cast<uint32_t>(q[2]) << 16) | (q[1] << 8) | q[0];
    }
  }
  return true;
}

// Measures the header and colour table of a BITMAPINFO in memory, where no buffer size is given.
// It returns 0 for null and for header sizes it does not accept. An 8-bit DIB with a 40-byte
// header and a biClrUsed of 0 gives 40 + 4 * 256 = 1064 bytes. The count must agree with
// parseDibHeader, which gets this result as its limit.
size_t dibHeaderBytes(const BITMAPINFO* info, UINT usage) {
  if (!info) return 0;
  DWORD headerSize = info->bmiHeader.biSize;
  if (headerSize != 12 && (headerSize < 40 || headerSize > 1024)) return 0;
  int bitCount = headerSize == 12 ? reinterpret_cast<const BITMAPCOREHEADER*>(info)->bcBitCount
                                  : info->bmiHeader.biBitCount;
  // Depths above 8 bits count no table at all; those that are not supported are turned away later
  // by parseDibHeader.
  int colors = bitCount == 24 ? 0 : (bitCount <= 8 ? 1 << bitCount : 0);
  if (headerSize >= 40 && info->bmiHeader.biClrUsed && colors)
    colors = static_cast<int>(std::min<DWORD>(info->bmiHeader.biClrUsed, colors));
  size_t entry = usage == DIB_PAL_COLORS ? 2 : (headerSize == 12 ? 3 : 4);
  return headerSize + entry * colors;
}

// Decodes a band of scan lines into 0xRRGGBB pixels, info.width per row. The bits pointer refers
// to the band's first line, not to the start of the DIB, and must hold rows * rowBytes bytes.
void dibToPixels(const DibInfo& info, const uint8_t* bits, int firstRow, int rows,
                 std::vector<uint32_t>& out) {
  out.assign(static_cast<size_t>(info.width) * std::max(0, rows), 0);
  if (info.width <= 0) return;
  for (int r = 0; r < rows; ++r) {
    const uint8_t* row = bits + static_cast<size_t>(r) * info.rowBytes;
    // Row r of the data is scan line firstRow + r counted from the bottom (top for top-down DIBs);
    // out holds rows top to bottom.
    int scan = firstRow + r;
    // For a bottom-up DIB of height 10 with firstRow 2 and 3 rows, the band covers picture rows
    // 5..7. Data row 0 is scan 2, so y is 7 and outRow is 7 - 5 = 2; data row 2 lands in outRow 0.
    int y = info.topDown ? scan : info.height - 1 - scan;
    int outRow = y - (info.topDown ? firstRow : info.height - firstRow - rows);
    if (outRow < 0 || outRow >= rows) continue;
    uint32_t* dst = &out[static_cast<size_t>(outRow) * info.width];
    for (int x = 0; x < info.width; ++x) {
      uint32_t c;
      if (info.bitCount == 24) {
        const uint8_t* p = row + 3 * x;
        c = (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
      } else {
        int bit = x * info.bitCount;
        // The leftmost pixel sits in the highest bits. At 4 bits, pixel 3 starts at bit 12: byte
        // 1, shifted by 8 - 4 - 4 = 0, which is the low half.
        int index = (row[bit / 8] >> (8 - info.bitCount - bit % 8)) & ((1 << info.bitCount) - 1);
        // A table shortened by biClrUsed may not cover every index the bits can hold; those beyond
        // it are drawn black.
        c = index < info.colorCount ? info.colors[index] : 0;
      }
      dst[x] = c;
    }
  }
}

// Decodes the whole DIB, even when only a part is drawn, and stretches the source rectangle onto
// the destination. The destination is in logical coordinates, the source in DIB pixels.
void drawDib(DcObject& dc, const DibInfo& info, const uint8_t* bits, int x, int y, int width, int height,
             int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop) {
  std::vector<uint32_t> px;
  dibToPixels(info, bits, 0, info.height, px);
  Image img{px.data(), info.width, info.height, info.width, false};
  // In a bottom-up DIB srcY counts from the bottom edge, while img has its top row first: height
  // 10, srcY 2 and srcHeight 3 give top 5.
  int top = info.topDown ? srcY : info.height - srcY - srcHeight;
  int x1, y1, x2, y2;
  toDevice(dc.s, x, y, x1, y1);
  toDevice(dc.s, x + width, y + height, x2, y2);
  // The picture is mirrored when just one side runs backwards. A reversed destination and a
  // negative source extent cancel each other out. The direction is taken before the rectangles are
  // normalized, because it can't be told from them afterwards.
  bool mirrorX = (x2 < x1) != (srcWidth < 0), mirrorY = (y2 < y1) != (srcHeight < 0);
  blitImage(dc, normalized(x1, y1, x2, y2), mirrorX, mirrorY, &img,
            normalized(srcX, top, srcX + srcWidth, top + srcHeight), rop);
}

}  // namespace gdi

using namespace gdi;

namespace {

// Colours of a bitmap for a DIB colour table of `count` entries: the bitmap's own colours when they
// fit, else a uniform table (3-3-2 bits for 256, the default palette order for 16).
std::vector<uint32_t> tableFor(const BitmapObject& b, int bitCount) {
  int count = 1 << bitCount;
  // A monochrome bitmap yields two entries at any depth, so the result can be shorter than count.
  if (b.mono()) return {0x000000, 0xFFFFFF};
  std::vector<uint32_t> seen;
  const uint32_t* px = b.pixels();
  for (int y = 0; y < b.height && static_cast<int>(seen.size()) <= count; ++y)
    for (int x = 0; x < b.width; ++x) {
      // The top byte of an RGB24 pixel is unused and may hold anything, so it is masked off before
      // colours are compared.
      uint32_t c = px[static_cast<size_t>(y) * b.stride() + x] & 0xFFFFFF;
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
        seen.push_back(c);
        // One colour too many is enough to know that the bitmap does not fit. This leaves the
        // inner loop, and the outer condition then ends the search.
        if (static_cast<int>(seen.size()) > count) break;
      }
    }
  if (static_cast<int>(seen.size()) <= count) {
    // Sorting makes the table independent of where the colours appear in the picture; unused
    // entries at the end are black.
    std::sort(seen.begin(), seen.end());
    seen.resize(count, 0);
    return seen;
  }
  std::vector<uint32_t> table(count);
  if (count == 256) {
    // Index bits are RRRGGGBB. For 0x25 the parts are 1, 1 and 1, which scale to 36, 36 and 85, or
    // 0x242455.
    for (int i = 0; i < 256; ++i)
      table[i] = (((i >> 5) & 7) * 255 / 7) << 16 | (((i >> 2) & 7) * 255 / 7) << 8 | ((i & 3) * 255 / 3);
  } else {
    // The smaller tables are evenly spaced grays: steps of 17 for 16 entries, and just black and
    // white for 2.
    for (int i = 0; i < count; ++i) {
      int v = i * 255 / (count - 1);
      table[i] = (v << 16) | (v << 8) | v;
    }
  }
  return table;
}


// The colour table the caller passed in, when every colour of the bitmap is in it exactly: then a
// DIB written with that table reads back unchanged. Empty otherwise.
std::vector<uint32_t> callerTable(const BitmapObject& b, const BITMAPINFO* info, bool core, int bitCount,
                                  UINT usage) {
  // Palette indexes are not colours, so the caller's table cannot be compared with the pixels in
  // that mode.
  if (usage != DIB_RGB_COLORS) return {};
  int count = 1 << bitCount;
  std::vector<uint32_t> table(count);
  const uint8_t* t = reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize;
  size_t entry = core ? 3 : 4;
  // Reads the full 2^bitCount entries behind the header, so the caller's block must have room for
  // all of them, whatever it considers used.
  for (int i = 0; i < count; ++i) table[i] = (static_cast<uint32_t>(t[entry * i + 2]) << 16) | (t[entry * i + 1] << 8) | t[entry * i];
  const uint32_t* px = b.pixels();
  // One pixel missing from the table rejects it. The table itself has at least two entries, so an
  // empty result can only mean a rejection.
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (std::find(table.begin(), table.end(), px[static_cast<size_t>(y) * b.stride() + x] & 0xFFFFFF) == table.end())
        return {};
  return table;
}

// Writes DIB pixels into a bitmap (monochrome bitmaps keep black and white by intensity).
void storePixels(BitmapObject& b, const std::vector<uint32_t>& px, int topRow, int rows, int width) {
  // The px rows are width pixels long, and topRow is the bitmap row that the first one goes to.
  // Whatever falls outside the bitmap is dropped, and pixels of the bitmap that px does not cover
  // stay as they were.
  cairo_surface_flush(b.surface);
  uint32_t* dst = b.pixels();
  for (int r = 0; r < rows; ++r) {
    int y = topRow + r;
    if (y < 0 || y >= b.height) continue;
    for (int x = 0; x < std::min(width, b.width); ++x) {
      uint32_t c = px[static_cast<size_t>(r) * width + x];
      // Only monochrome bitmaps are reduced on writing. Those of 4 and 8 bits keep the full
      // colour, and GetBitmapBits picks an index when they are read.
      if (b.mono()) {
        // The weights are in percent. Pure green gives 150 and becomes white; pure red gives 76
        // and becomes black.
        int lum = (((c >> 16) & 0xFF) * 30 + ((c >> 8) & 0xFF) * 59 + (c & 0xFF) * 11) / 100;
        c = lum >= 128 ? 0xFFFFFF : 0;
      }
      dst[static_cast<size_t>(y) * b.stride() + x] = c;
    }
  }
  cairo_surface_mark_dirty(b.surface);
}

// The in-memory BITMAPINFO as bytes of its own header and table (the API trusts the caller's block).
bool parseInfo(const BITMAPINFO* info, UINT usage, DcObject* dc, DibInfo& out) {
  // The measured size serves as the limit for parseDibHeader. A size of 0, which includes a null
  // info, is a refusal.
  size_t bytes = dibHeaderBytes(info, usage);
  return bytes && parseDibHeader(reinterpret_cast<const uint8_t*>(info), bytes, usage, dc, out);
}

// The index of a colour in a device bitmap's table; the static colours at both ends win over equal
// colours of the cube.
int ddbIndex(const std::vector<uint32_t>& table, uint32_t c) {
  // The nearest search returns the lowest match, so a colour that is also in the cube, such as
  // white at 225, would never come back as one of 246..255. Looking at both ends first prevents
  // that.
  if (table.size() == 256)
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255})
      if (table[i] == c) return i;
  return nearest(table, c);
}

}  // namespace

PLT_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // Device bitmaps are one plane of 1 (monochrome), 4 or 8 (indexes into the device's colours) or
  // 24 bits; other layouts are refused, since their bits could not be read as they are laid out.
  bool drawn = planes == 1 && (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24);
  if (width < 0 || height < 0 || !drawn) return 0;
  HBITMAP h = newBitmap(width, height, 1, static_cast<int>(bitsPerPixel));
  if (!h) return 0;
  BitmapObject* b = findBitmap(h);
  // The caller's bits must hold every row padded to 16 bits, since the count passed on is computed
  // from the size and not supplied by the caller. Without bits the bitmap stays black.
  if (bits) SetBitmapBits(h, static_cast<DWORD>(ddbRowBytes(*b)) * height, bits);
  return h;
}

// The row length in the BITMAP structure is not consulted: rows are read as padded to 16 bits, as
// in CreateBitmap.
PLT_API HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
  if (!bitmap) return 0;
  return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                      bitmap->bmBits);
}

PLT_API HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DcObject* dc = findDc(hdc);
  if (!dc) return 0;
  if (width == 0 || height == 0) return newBitmap(1, 1, 1, 1);  // Windows answers a 1x1 mono bitmap
  // A colour DC gets a 24-bit bitmap whatever depth it reports; only a monochrome target gets a
  // monochrome one.
  return isMonoTarget(*dc) ? newBitmap(width, height, 1, 1) : newBitmap(width, height, 1, 24);
}

PLT_API HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height) {
  return CreateCompatibleBitmap(hdc, width, height);
}

// Encodes the stored pixels in the bitmap's own depth, one output byte at a time, so a count that
// ends in the middle of a row works. It returns the number of bytes written.
PLT_API LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
  BitmapObject* b = findBitmap(bitmap);
  if (!b || !bits || count <= 0) return 0;
  cairo_surface_flush(b->surface);
  int rowBytes = ddbRowBytes(*b);
  // A bitmap of width 0 has rowBytes 0, which makes total 0 as well, so the divisions by rowBytes
  // below are not reached.
  LONG total = std::min<LONG>(count, static_cast<LONG>(rowBytes) * b->height);
  auto* out = static_cast<uint8_t*>(bits);
  std::memset(out, 0, total);
  const uint32_t* px = b->pixels();
  for (LONG i = 0; i < total; ++i) {
    int y = static_cast<int>(i / rowBytes), offset = static_cast<int>(i % rowBytes);
    const uint32_t* row = px + static_cast<size_t>(y) * b->stride();
    if (b->mono()) {
      uint8_t v = 0;
      for (int k = 0; k < 8; ++k) {
        int x = offset * 8 + k;
        // Anything that is not pure black reads as 1, and the leftmost pixel is the top bit of the
        // byte.
        if (x < b->width && (row[x] & 0xFFFFFF)) v |= 0x80 >> k;
      }
      out[i] = v;
    } else if (b->bitsPixel == 24) {
      int x = offset / 3;
      // Padding at the end of a row. With 3 pixels the row has 10 bytes, and offset 9 gives x = 3;
      // the byte keeps the 0 set above.
      if (x >= b->width) continue;
      uint32_t c = row[x];
      out[i] = static_cast<uint8_t>(offset % 3 == 0 ? c : offset % 3 == 1 ? c >> 8 : c >> 16);
    } else {
      const std::vector<uint32_t>& table = ddbColors(b->bitsPixel);
      int perByte = 8 / b->bitsPixel;
      uint8_t v = 0;
      for (int k = 0; k < perByte; ++k) {
        int x = offset * perByte + k;
        if (x < b->width)
          v |= static_cast<uint8_t>(ddbIndex(table, row[x] & 0xFFFFFF) << (8 - b->bitsPixel * (k + 1)));
      }
      out[i] = v;
    }
  }
  return total;
}

// The reverse of GetBitmapBits: decodes rows padded to 16 bits into stored colours. When count is
// too small for the whole bitmap, the pixels beyond it keep their old values. It returns the
// number of bytes used.
PLT_API LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
  BitmapObject* b = findBitmap(bitmap);
  if (!b || !bits) return 0;
  cairo_surface_flush(b->surface);
  int rowBytes = ddbRowBytes(*b);
  LONG total = static_cast<LONG>(std::min<DWORD>(count, static_cast<DWORD>(rowBytes) * b->height));
  const auto* in = static_cast<const uint8_t*>(bits);
  uint32_t* px = b->pixels();
  for (int y = 0; y < b->height; ++y) {
    uint32_t* row = px + static_cast<size_t>(y) * b->stride();
    for (int x = 0; x < b->width; ++x) {
      if (b->mono()) {
        LONG i = static_cast<LONG>(y) * rowBytes + x / 8;
        // This leaves only the current row; each later row starts further on in the data and stops
        // at its first pixel.
        if (i >= total) break;
        row[x] = (in[i] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
      } else if (b->bitsPixel == 24) {
        LONG i = static_cast<LONG>(y) * rowBytes + 3 * x;
        // All three bytes of a pixel must be there, so one cut off by count is not written.
        if (i + 2 >= total) break;
        row[x] = (static_cast<uint32_t>(in[i + 2]) << 16) | (in[i + 1] << 8) | in[i];
      } else {
        int bit = x * b->bitsPixel;
        LONG i = static_cast<LONG>(y) * rowBytes + bit / 8;
        if (i >= total) break;
        int index = (in[i] >> (8 - b->bitsPixel - bit % 8)) & ((1 << b->bitsPixel) - 1);
        row[x] = ddbColors(b->bitsPixel)[index];
      }
    }
  }
  cairo_surface_mark_dirty(b->surface);
  return total;
}

// The dimension is a value kept for the caller, with x in the low word and y in the high word;
// setting it does not touch the pixels. The previous value is returned.
PLT_API DWORD SetBitmapDimension(HBITMAP bitmap, int x, int y) {
  BitmapObject* b = findBitmap(bitmap);
  if (!b) return 0;
  DWORD old = b->dimension;
  b->dimension = MAKELONG(x, y);
  return old;
}

PLT_API DWORD GetBitmapDimension(HBITMAP bitmap) {
  BitmapObject* b = findBitmap(bitmap);
  return b ? b->dimension : 0;
}

// Writes a band of DIB scan lines into the bitmap and returns how many lines were used, or 0 on
// failure. The DC serves only to look up palette indexes, so a missing one is accepted, and
// DIB_PAL_COLORS entries are then black.
PLT_API int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
                      const BITMAPINFO* info, UINT usage) {
  DcObject* dc = findDc(hdc);
  BitmapObject* b = findBitmap(bitmap);
  DibInfo di;
  if (!b || !bits || !parseInfo(info, usage, dc, di)) return 0;
  if (startScan >= static_cast<UINT>(di.height)) return 0;
  int rows = static_cast<int>(std::min<UINT>(scanLines, di.height - startScan));
  std::vector<uint32_t> px;
  dibToPixels(di, static_cast<const uint8_t*>(bits), static_cast<int>(startScan), rows, px);
  // The DIB's top row is matched with the bitmap's top row, even if their heights differ. With
  // height 10, startScan 2 and 3 rows, the band starts at row 5.
  int topRow = di.topDown ? static_cast<int>(startScan) : di.height - static_cast<int>(startScan) - rows;
  storePixels(*b, px, topRow, rows, di.width);
  return rows;
}

// Fills in the header, then the colour table, then the pixels if there is a buffer for them. The
// header's size field selects its layout, and its bit count selects the output depth; the other
// sizes are overwritten from the bitmap.
PLT_API int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits,
                      BITMAPINFO* info, UINT usage) {
  BitmapObject* b = findBitmap(bitmap);
  if (!findDc(hdc) || !b || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  bool core = h.biSize == 12;
  if (!core && h.biSize < 40) return 0;
  auto* ch = reinterpret_cast<BITMAPCOREHEADER*>(info);
  int bitCount = core ? ch->bcBitCount : h.biBitCount;
  // A bit count of 0 leaves the choice of depth to this function.
  if (bitCount == 0) bitCount = b->mono() ? 1 : 24;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return 0;
  if (core) {
    ch->bcWidth = static_cast<WORD>(b->width);
    ch->bcHeight = static_cast<WORD>(b->height);
    ch->bcPlanes = 1;
    ch->bcBitCount = static_cast<WORD>(bitCount);
  } else {
    if (h.biCompression != BI_RGB) return 0;
    h.biWidth = b->width;
    h.biHeight = b->height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(((b->width * bitCount + 31) / 32) * 4 * b->height);
    h.biClrUsed = 0;
    h.biClrImportant = 0;
  }
  cairo_surface_flush(b->surface);
  std::vector<uint32_t> table;
  if (bitCount <= 8) {
    // The caller's table has to be examined before the loop below writes over it.
    table = callerTable(*b, info, core, bitCount, usage);
    if (table.empty()) table = tableFor(*b, bitCount);
    for (size_t i = 0; i < table.size(); ++i) {
      uint32_t c = table[i];
      if (usage == DIB_PAL_COLORS) {
        // Palette mode stores the plain sequence 0, 1, 2 and so on instead of colours.
        reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(info) + h.biSize)[i] = static_cast<uint16_t>(i);
      } else if (core) {
        auto* t = reinterpret_cast<RGBTRIPLE*>(reinterpret_cast<uint8_t*>(info) + 12);
        t[i] = RGBTRIPLE{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16)};
      } else {
        info->bmiColors[i] = RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
      }
    }
  }
  // Without a buffer this is a query: the header and table are filled in by now, and the height is
  // returned.
  if (!bits) return b->height;
  if (startScan >= static_cast<UINT>(b->height)) return 0;
  int rows = static_cast<int>(std::min<UINT>(scanLines, b->height - startScan));
  size_t rowBytes = ((static_cast<size_t>(b->width) * bitCount + 31) / 32) * 4;
  auto* out = static_cast<uint8_t*>(bits);
  const uint32_t* px = b->pixels();
  for (int r = 0; r < rows; ++r) {
    // The output is bottom-up, matching the positive height put in the header: scan 0 is the
    // bitmap's last row.
    int y = b->height - 1 - (static_cast<int>(startScan) + r);
    uint8_t* row = out + rowBytes * r;
    // Needed because the indexes are merged in with OR below, and it also clears the padding
    // bytes.
    std::memset(row, 0, rowBytes);
    const uint32_t* src = px + static_cast<size_t>(y) * b->stride();
    for (int x = 0; x < b->width; ++x) {
      uint32_t c = src[x] & 0xFFFFFF;
      if (bitCount == 24) {
        row[3 * x] = static_cast<uint8_t>(c);
        row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
      } else {
        int index = nearest(table, c);
        int bit = x * bitCount;
        row[bit / 8] |= static_cast<uint8_t>(index << (8 - bitCount - bit % 8));
      }
    }
  }
  return rows;
}

// The header gives the size of the new bitmap, while info describes the bits. Without CBM_INIT the
// bits are ignored and the bitmap stays black.
PLT_API HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                               const BITMAPINFO* info, UINT usage) {
  DcObject* dc = findDc(hdc);
  if (!header) return 0;
  int width, height, bitCount;
  if (header->biSize == 12) {
    auto* ch = reinterpret_cast<const BITMAPCOREHEADER*>(header);
    width = ch->bcWidth;
    height = ch->bcHeight;
    bitCount = ch->bcBitCount;
  } else if (header->biSize >= 40) {
    width = header->biWidth;
    height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    bitCount = header->biBitCount;
  } else {
    return 0;
  }
  bool mono = false;
  if (bitCount == 1 && info) {
    DibInfo di;
    // Only a table of exactly black, then white gives a monochrome bitmap. Any other pair, even
    // white then black, gets 24 bits so that its colours survive.
    if (parseInfo(info, usage, dc, di) && di.colorCount == 2)
      mono = (di.colors[0] == 0 && di.colors[1] == 0xFFFFFF);
  }
  HBITMAP h = newBitmap(width, height, 1, mono ? 1 : 24);
  if (!h) return 0;
  if ((init & CBM_INIT) && bits && info) {
    // SetDIBits returns 0 on failure, but also for a DIB without rows, so a height of 0 is not
    // treated as an error. On failure the new bitmap is removed, so that its handle does not leak.
    if (!SetDIBits(hdc ? hdc : 0, h, 0, static_cast<UINT>(height), bits, info, usage) && height > 0) {
      removeObject(h);
      return 0;
    }
  }
  return h;
}

PLT_API int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY,
                          int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                          UINT usage, DWORD rop) {
  DcObject* dc = findDc(hdc);
  DibInfo di;
  if (!dc || !bits || !parseInfo(info, usage, dc, di)) return 0;
  // A recording DC stores the call instead of drawing: the arguments as 16-bit words, last one
  // first, followed by the header, colour table and all rows in one packed block.
  if (isRecording(hdc)) {
    size_t header = dibHeaderBytes(info, usage);
    size_t total = header + di.rowBytes * di.height;
    std::vector<uint16_t> words{LOWORD(rop), HIWORD(rop), static_cast<uint16_t>(usage),
                                static_cast<uint16_t>(srcHeight), static_cast<uint16_t>(srcWidth),
                                static_cast<uint16_t>(srcY), static_cast<uint16_t>(srcX),
                                static_cast<uint16_t>(height), static_cast<uint16_t>(width),
                                static_cast<uint16_t>(y), static_cast<uint16_t>(x)};
    // Rounded up to an even size, because the loop below takes two bytes for each word.
    std::vector<uint8_t> blob(total + (total & 1), 0);
    std::memcpy(blob.data(), info, header);
    std::memcpy(blob.data() + header, bits, di.rowBytes * di.height);
    for (size_t i = 0; i < blob.size(); i += 2) words.push_back(static_cast<uint16_t>(blob[i] | (blob[i + 1] << 8)));
    recordWords(hdc, META_STRETCHDIB, words);
    return srcHeight;
  }
  drawDib(*dc, di, static_cast<const uint8_t*>(bits), x, y, width, height, srcX, srcY, srcWidth, srcHeight, rop);
  return std::abs(srcHeight);
}

// Copies pixels without stretching: only the corner x,y is mapped to device coordinates, while
// width and height count device pixels. The bits may hold just a band of the DIB, so a picture can
// be drawn in several calls.
PLT_API int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int srcX, int srcY,
                              UINT startScan, UINT scanLines, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
  DcObject* dc = findDc(hdc);
  DibInfo di;
  if (!dc || !bits || !parseInfo(info, usage, dc, di)) return 0;
  if (startScan >= static_cast<UINT>(di.height)) return 0;
  int rows = static_cast<int>(std::min<UINT>(scanLines, di.height - startScan));
  std::vector<uint32_t> px;
  dibToPixels(di, static_cast<const uint8_t*>(bits), static_cast<int>(startScan), rows, px);
  // The band holds scan lines startScan..startScan+rows-1 (from the bottom); srcY is from the bottom.
  int bandTop = di.topDown ? static_cast<int>(startScan) : di.height - static_cast<int>(startScan) - rows;
  // Makes the source top relative to the band. With height 10, startScan 2 and 3 rows, bandTop is
  // 5; drawing all 10 lines from srcY 0 gives top -5.
  int top = (di.topDown ? srcY : di.height - srcY - height) - bandTop;
  Image img{px.data(), di.width, rows, di.width, false};
  int dx, dy;
  toDevice(dc->s, x, y, dx, dy);
  IRect src{srcX, top, srcX + width, top + height};
  IRect clipped = intersect(src, IRect{0, 0, di.width, rows});
  // A band that misses the source rectangle draws nothing but still counts as processed.
  if (clipped.Empty()) return rows;
  // The destination moves by as much as clipping cut off. In the example above, the clipped top is
  // 0 and src.top is -5, so the band is drawn 5 pixels below dy.
  IRect dest{dx + clipped.left - src.left, dy + clipped.top - src.top, 0, 0};
  dest.right = dest.left + clipped.width();
  dest.bottom = dest.top + clipped.height();
  blitImage(*dc, dest, false, false, &img, clipped, SRCCOPY);
  return rows;
}
