// Content files read into object data: texts (.TXT), bitmaps (.BMP, and the raw device bitmap
// records of old form files), metafiles (.WMF, with or without the 22-byte placeable header whose
// first u32 is 0x9AC6CDD7) and PCX pictures. Files are looked up in the open runtime pack before
// the disk (PCX files on disk only); every reader closes the file it opened.
#pragma once

#include "plt.h"

#include "wintypes.h"

namespace plt {
constexpr DWORD kPlaceableMetafileKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kRawBitmapHeaderSize = 16;
constexpr size_t kMetafilePictSize = 8;
constexpr WORD kMetafileMapMode = 8;  // MM_ANISOTROPIC

// Reads exactly `count` bytes at the file's position; false on a short or failed read.
bool readExact(HFILE file, void* buffer, DWORD count);

// A new 8-byte METAFILEPICT block (mapping mode, extents, metafile), 0 when memory is short.
HGLOBAL newMetafilePict(int16_t mapMode, int16_t xExt, int16_t yExt, HMETAFILE metafile);
}  // namespace plt

// MAKELONG(device bitmap, palette) of a PCX file on disk (PLFILEIO decodes it and shows its own
// error box on failure); 0 on failure.
DWORD READPCXFILE(LPCSTR fileName);

// At the file's current position, with `size` bytes that belong to the picture: MAKELONG(device
// bitmap, palette) of a BMP file (starting "BM") or of a raw device bitmap record (a 16-byte
// description, then height x bytes per row x planes bytes of bits); 0 for size 0, a record that
// does not fit `size`, or no memory.
DWORD READBITMAPAT(HFILE file, DWORD size);
// At the current position, `size` bytes of metafile (a placeable header in front is skipped):
// the metafile, 0 for size 0, bytes that are no metafile, or no memory.
HMETAFILE READMETAFILEAT(HFILE file, DWORD size);

// New object data read from a file, as MAKELONG(handle, palette), its format through `format`:
// ".WMF" a metafile picture (3), ".BMP" and ".PCX" a bitmap (2), only for kinds 57 and 551 (other
// kinds get 0); any other name a text (1), ".TXT" appended to a name without extension. 0 when
// nothing was read.
DWORD LOADOBJECTDATAFILE(LPCSTR fileName, WORD kind, WORD* format);

// Draws the file a table cell names into the rectangle: ".TXT" its text in `textColor` (0xFF000000
// the system's window text colour), ".WMF" its picture filling the rectangle, ".BMP" and ".PCX"
// their bitmap centred in the rectangle less one pixel, at its own size when it fits, else
// scaled down keeping its proportions. Other names draw nothing.
void DRAWFILEINRECT(HDC dc, LPCSTR fileName, const RECT* rect, COLORREF textColor);

namespace plt {
// What a file named by a table cell holds, by its last four characters (any case): ".TXT" a text,
// ".WMF" a metafile picture, ".BMP" and ".PCX" a bitmap, anything else nothing drawable.
enum class ContentFileKind { kNone, kText, kMetafile, kBitmap };
ContentFileKind contentFileKind(LPCSTR fileName);
// The text file drawn into the rectangle without prefix processing, transparent, in `textColor`
// (0xFF000000 the system's window text colour); the context's state is kept.
void drawTextFile(HDC dc, LPCSTR fileName, const RECT* rect, COLORREF textColor);
// MAKELONG(bitmap, palette) of a ".BMP" file (runtime pack first) or a ".PCX" file on disk; 0 when
// it cannot be read.
DWORD readBitmapFile(LPCSTR fileName);
}  // namespace plt
