// Device-independent bitmaps: packed DIBs, DIB files, their palettes and device bitmaps.
//
// Packed DIB: one global block holding a BITMAPINFOHEADER (40 bytes), the colour table (RGBQUAD),
// then the image bits. Colour count: the header's used-colour count when not 0, else 2, 16 or 256
// for 1, 4 or 8 bits per pixel and 0 otherwise. Image size: the header's when not 0, else
// ((width x bits + 31) / 32) x 4 x height.
//
// DIB file: a 14-byte file header ("BM", u32 file size, two u16 0, u32 offset of the bits), then a
// BITMAPINFOHEADER (40 bytes) or BITMAPCOREHEADER (12 bytes), the colour table (RGBQUAD, or
// RGBTRIPLE after a core header) and the bits. Readers take 1, 4, 8 and 24 bits per pixel,
// uncompressed, and check every size and offset against the bytes the file has.
#pragma once

#include "plt.h"

#include "gdi/types.h"
#include "wintypes.h"

namespace plt {
constexpr size_t kBitmapFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kCoreHeaderSize = 12;

// BITMAPINFOHEADER field offsets in a packed DIB.
namespace dib {
constexpr size_t kSize = 0;
constexpr size_t kWidth = 4;
constexpr size_t kHeight = 8;
constexpr size_t kPlanes = 12;
constexpr size_t kBitCount = 14;
constexpr size_t kCompression = 16;
constexpr size_t kSizeImage = 20;
constexpr size_t kColorsUsed = 32;
}  // namespace dib

// Bytes of the image of a DIB of that size and depth, rows padded to 4 bytes.
DWORD dibImageBytes(LONG width, LONG height, WORD bitCount);

// True when the block holds a whole packed DIB of a kind the readers take (40-byte header, 1, 4,
// 8 or 24 bits, uncompressed): its colour table and every row of its image lie within the block.
bool packedDibIsWhole(HGLOBAL packedDib);

// A DIB file at the file's current position, with at most `limit` bytes from there, as a new
// packed DIB block (its colour count and image size filled in); 0 when it is not a DIB file of a
// kind this reader takes or its bytes are not all there.
HGLOBAL readPackedDib(HFILE file, DWORD limit);
// A device bitmap and its palette (through `palette`) from the DIB file at the current position,
// within `limit` bytes. 0 (and palette 0) on failure.
HBITMAP readDibBitmap(HFILE file, DWORD limit, HPALETTE* palette);
}  // namespace plt

// Colour count and colour table bytes of a 40-byte header image (see above).
WORD DIBCOLORCOUNT(const BYTE* header);
DWORD DIBCOLORTABLESIZE(const BYTE* header);
// The headers of the DIB file at the current position (file header included) as a new block of
// the BITMAPINFOHEADER and colour table; the file is left at the start of the bits. 0 on failure.
HGLOBAL READDIBHEADERS(HFILE file);
// A device bitmap from the DIB file at the current position; its palette (0 when none) through
// `palette`. 0 on failure.
HBITMAP READDIBFROMFILE(HFILE file, HPALETTE* palette);
// A device bitmap for the screen from a packed DIB, drawn with `palette` selected (may be 0).
HBITMAP DIBTODEVICEBITMAP(HGLOBAL packedDib, HPALETTE palette);
// The logical palette of a packed DIB (40-byte header only): its colour table, or for a 24-bit
// picture the default 256-entry palette (3 bits red, 3 green, 2 blue); 0 otherwise.
HPALETTE PALETTEFROMDIB(HGLOBAL packedDib);
// A new packed DIB of the bitmap in `bitCount` bits per pixel (0: the bitmap's own depth) through
// `palette` (0: the default palette), uncompressed only. 0 on failure.
HGLOBAL BITMAPTOPACKEDDIB(HBITMAP bitmap, DWORD compression, WORD bitCount, HPALETTE palette);
// A new palette with the same entries, 0 for none.
HPALETTE COPYPALETTE(HPALETTE palette);
// Draws a packed DIB's source rectangle into the destination with the raster operation; without
// a DIB the destination is filled with the raster operation alone.
void DRAWDIB(HDC dc, const RECT* destination, HGLOBAL packedDib, POINT sourceOrigin, POINT sourceSize, DWORD rop);
