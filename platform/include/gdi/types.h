// GDI structures and constants with their Windows 3.x layouts and values.
//
// Structures that the system stores in files or blocks (LOGFONT, LOGPEN, LOGBRUSH, TEXTMETRIC,
// BITMAPINFOHEADER, PALETTEENTRY, METAFILEPICT) keep their 16-bit layout: 2-byte packing where the
// natural C++ alignment would differ. BITMAP's bits pointer is widened to host pointer width.
#pragma once

#include "../wintypes.h"

#pragma pack(push, 2)
// Two-byte packing puts lopnColor at offset 6 directly after the point: 2 + 4 + 4 = 10 bytes.
// Natural alignment would move it to 8 and make the structure 12, which would no longer match
// stored records.
struct LOGPEN {  // 10 bytes
  UINT lopnStyle;
  POINT lopnWidth;  // only x is used
  COLORREF lopnColor;
};
// The packing matters here too: lbColor sits at offset 2 and the size is 2 + 4 + 2 = 8, where
// natural alignment would give 12.
struct LOGBRUSH {  // 8 bytes
  UINT lbStyle;
  COLORREF lbColor;
  int16_t lbHatch;  // hatch style, or for BS_PATTERN the bitmap handle
};
#pragma pack(pop)

#define LF_FACESIZE 32
// Needs no packing: five 16-bit fields, eight bytes and the 32-byte name leave every field on its
// natural boundary, 10 + 8 + 32 = 50.
struct LOGFONT {  // 50 bytes
  int16_t lfHeight;
  int16_t lfWidth;
  int16_t lfEscapement;
  int16_t lfOrientation;
  int16_t lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};

#pragma pack(push, 1)
// One-byte packing is needed because the nine BYTE fields end at offset 25, so tmOverhang and the
// two fields after it lie at odd addresses. Read them through the structure, not through an
// int16_t pointer, which would be misaligned.
struct TEXTMETRIC {  // 31 bytes
  int16_t tmHeight;
  int16_t tmAscent;
  int16_t tmDescent;
  int16_t tmInternalLeading;
  int16_t tmExternalLeading;
  int16_t tmAveCharWidth;
  int16_t tmMaxCharWidth;
  int16_t tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int16_t tmOverhang;
  int16_t tmDigitizedAspectX;
  int16_t tmDigitizedAspectY;
};
#pragma pack(pop)

struct BITMAP {
  int16_t bmType;
  int16_t bmWidth;
  int16_t bmHeight;
  // Rows are rounded up to whole 16-bit words: a monochrome bitmap 17 pixels wide needs 3 bytes
  // and takes 4. DIB rows round to 4 bytes instead, so the two strides are not interchangeable.
  int16_t bmWidthBytes;  // bytes per row of GetBitmapBits, even
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  LPVOID bmBits;
};

struct BITMAPINFOHEADER {  // 40 bytes
  // Comes first in both DIB header kinds, so a reader can tell them apart before touching other
  // fields: 40 here, 12 for BITMAPCOREHEADER.
  DWORD biSize;
  LONG biWidth;
  // In a DIB a positive height means the rows are stored bottom-up, so the first row in memory is
  // the lowest one.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // 0 stands for the full table of the bit depth, for example 16 entries at 4 bits per pixel, so
  // it must not be read as "no colours".
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct BITMAPCOREHEADER {  // 12 bytes
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};
// Blue comes first, the reverse of PALETTEENTRY. Copying entries between the two byte for byte
// would swap red and blue.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct RGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
};
// bmiColors is declared with one entry but runs on for the whole table. Allocate
// sizeof(BITMAPINFOHEADER) + n * 4, for example 40 + 16 * 4 = 104 bytes.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
// Compute the table size as 12 + n * 3, for example 780 bytes for 256 colours. sizeof this
// structure is 16, not 15, because the DWORD in the header rounds it up, so arithmetic based on it
// is off by one.
struct BITMAPCOREINFO {
  BITMAPCOREHEADER bmciHeader;
  RGBTRIPLE bmciColors[1];
};
#pragma pack(push, 2)
struct BITMAPFILEHEADER {  // 14 bytes
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Counted from the start of the file, so it covers this header, the info header and the colours:
  // 14 + 40 + 64 = 118 for an uncompressed 16-colour DIB with a full table.
  DWORD bfOffBits;
};
#pragma pack(pop)
typedef BITMAPINFO* LPBITMAPINFO;
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
// Another one-entry array that runs on: the block needs 4 + palNumEntries * 4 bytes, 1028 for 256
// entries.
struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};

struct METAFILEPICT {  // 8 bytes
  int16_t mm;
  int16_t xExt;
  int16_t yExt;
  // Copying the structure copies only the handle, so both copies name the same metafile and it may
  // be deleted just once.
  HMETAFILE hMF;
};
typedef METAFILEPICT* LPMETAFILEPICT;

typedef BOOL(CALLBACK* ABORTPROC)(HDC hdc, int error);
struct DOCINFO {
  int16_t cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;  // a host or DOS file name for the PDF; null uses the job's default
};

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

// Object types (GetObject answers their structures)
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10

// Pen styles
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// Brush styles and hatches
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Mapping modes
#define MM_TEXT 1
// From here to MM_TWIPS a logical unit is a fixed physical length and y grows upward, while in
// MM_TEXT it grows downward.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Background modes, polygon fill modes, stretch modes
#define TRANSPARENT 1
#define OPAQUE 2
#define ALTERNATE 1
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3

// Binary raster operations
#define R2_BLACK 1
// Each R2 value is a four-bit truth table plus 1, indexed by pen * 2 + destination. R2_XORPEN is
// 7, and 6 is binary 0110: set where exactly one of the two is set.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations
#define SRCCOPY 0x00CC0020UL
// The third byte is a truth table indexed by pattern * 4 + source * 2 + destination. Here 0xEE has
// every bit set except 0 and 4, the two cases where source and destination are both 0, hence
// source OR destination.
#define SRCPAINT 0x00EE0086UL
#define SRCAND 0x008800C6UL
#define SRCINVERT 0x00660046UL
#define SRCERASE 0x00440328UL
#define NOTSRCCOPY 0x00330008UL
#define NOTSRCERASE 0x001100A6UL
#define MERGECOPY 0x00C000CAUL
#define MERGEPAINT 0x00BB0226UL
#define PATCOPY 0x00F00021UL
#define PATPAINT 0x00FB0A09UL
#define PATINVERT 0x005A0049UL
#define DSTINVERT 0x00550009UL
#define BLACKNESS 0x00000042UL
#define WHITENESS 0x00FF0062UL

// Text alignment
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit, so testing that bit alone also matches centred text. Mask with
// TA_CENTER and compare the result; TA_BASELINE contains TA_BOTTOM in the same way.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// ExtTextOut options
#define ETO_GRAYED 1
#define ETO_OPAQUE 2
#define ETO_CLIPPED 4

// Font weights, character sets, pitch and family
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
// Families are values in the high nibble, not flags: FF_MODERN equals FF_ROMAN | FF_SWISS. Mask
// with 0xF0 before comparing. The pitch goes in the low bits, so FIXED_PITCH | FF_MODERN is 0x31.
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// Regions
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// Subtracts the second source from the first, so unlike AND, OR and XOR the order of the sources
// matters.
#define RGN_DIFF 4
#define RGN_COPY 5

// Device capabilities
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
// These are answers for TECHNOLOGY. They share the DT_ prefix and some values with the DrawText
// flags (DT_RASDISPLAY and DT_CENTER are both 1), so the compiler will not notice a mix-up.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6
#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

// Bitmaps and DIBs
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define CBM_INIT 0x04L
#define DIB_RGB_COLORS 0
// The colour table then holds 16-bit palette indexes instead of RGBQUADs, so it takes 2 bytes an
// entry.
#define DIB_PAL_COLORS 1

// Palettes
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
// The high byte 1 marks an index rather than a colour: PALETTEINDEX(5) is 0x01000005. The WORD
// cast keeps a negative or large argument from spilling into that marker.
#define PALETTEINDEX(i) ((COLORREF)(0x01000000UL | (WORD)(i)))
#define PALETTERGB(r, g, b) (0x02000000UL | RGB(r, g, b))

// Flood fill
#define FLOODFILLBORDER 0
#define FLOODFILLSURFACE 1

// Printer escapes
#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define SETCOLORTABLE 4
#define GETCOLORTABLE 5
#define FLUSHOUTPUT 6
#define DRAFTMODE 7
#define QUERYESCSUPPORT 8
#define SETABORTPROC 9
#define STARTDOC 10
#define ENDDOC 11
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
#define GETSCALINGFACTOR 14
#define BANDINFO 24
#define SETCOPYCOUNT 17
// The failure codes are negative, so test a printing result for > 0 rather than against this one
// value.
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

// Metafile record functions
#define META_SETBKCOLOR 0x0201
#define META_SETBKMODE 0x0102
#define META_SETMAPMODE 0x0103
#define META_SETROP2 0x0104
#define META_SETRELABS 0x0105
#define META_SETPOLYFILLMODE 0x0106
#define META_SETSTRETCHBLTMODE 0x0107
#define META_SETTEXTCHAREXTRA 0x0108
#define META_SETTEXTCOLOR 0x0209
#define META_SETTEXTJUSTIFICATION 0x020A
#define META_SETWINDOWORG 0x020B
#define META_SETWINDOWEXT 0x020C
#define META_SETVIEWPORTORG 0x020D
#define META_SETVIEWPORTEXT 0x020E
#define META_OFFSETWINDOWORG 0x020F
#define META_SCALEWINDOWEXT 0x0410
#define META_OFFSETVIEWPORTORG 0x0211
#define META_SCALEVIEWPORTEXT 0x0412
// For fixed-size records the high byte counts the parameter words: 2 here, so the record is 2 + 1
// + 2 = 5 words long. Records with variable data, such as META_POLYGON, can be longer, so step by
// rdSize.
#define META_LINETO 0x0213
#define META_MOVETO 0x0214
#define META_EXCLUDECLIPRECT 0x0415
#define META_INTERSECTCLIPRECT 0x0416
#define META_ARC 0x0817
#define META_ELLIPSE 0x0418
#define META_FLOODFILL 0x0419
#define META_PIE 0x081A
#define META_RECTANGLE 0x041B
#define META_ROUNDRECT 0x061C
#define META_PATBLT 0x061D
#define META_SAVEDC 0x001E
#define META_SETPIXEL 0x041F
#define META_OFFSETCLIPRGN 0x0220
#define META_TEXTOUT 0x0521
#define META_BITBLT 0x0922
#define META_STRETCHBLT 0x0B23
#define META_POLYGON 0x0324
#define META_POLYLINE 0x0325
#define META_ESCAPE 0x0626
#define META_RESTOREDC 0x0127
#define META_FILLREGION 0x0228
#define META_FRAMEREGION 0x0429
#define META_INVERTREGION 0x012A
#define META_PAINTREGION 0x012B
#define META_SELECTCLIPREGION 0x012C
#define META_SELECTOBJECT 0x012D
#define META_SETTEXTALIGN 0x012E
#define META_CHORD 0x0830
#define META_SETMAPPERFLAGS 0x0231
#define META_EXTTEXTOUT 0x0A32
#define META_SETDIBTODEV 0x0D33
#define META_SELECTPALETTE 0x0234
#define META_REALIZEPALETTE 0x0035
#define META_ANIMATEPALETTE 0x0436
#define META_SETPALENTRIES 0x0037
#define META_POLYPOLYGON 0x0538
#define META_RESIZEPALETTE 0x0139
#define META_DIBBITBLT 0x0940
#define META_DIBSTRETCHBLT 0x0B41
#define META_DIBCREATEPATTERNBRUSH 0x0142
#define META_STRETCHDIB 0x0F43
#define META_EXTFLOODFILL 0x0548
// The parameter is an index into the metafile's object table, not a handle. The freed slot is
// taken by the next created object, so skipping a create or delete record shifts later indexes.
#define META_DELETEOBJECT 0x01F0
#define META_CREATEPALETTE 0x00F7
#define META_CREATEPATTERNBRUSH 0x01F9
#define META_CREATEPENINDIRECT 0x02FA
#define META_CREATEFONTINDIRECT 0x02FB
#define META_CREATEBRUSHINDIRECT 0x02FC
#define META_CREATEREGION 0x06FF

// DrawText formats
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
// The tab size then travels in the high byte of the format, where the flags from DT_NOCLIP up also
// lie. A tab size of 4 is 0x0400, the same bit as DT_CALCRECT, so the two uses cannot be combined.
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000

#define CLR_INVALID 0xFFFFFFFFUL
// Compare with an unsigned 32-bit result. Where long has 64 bits, a signed -1 widens to a
// different value and does not match.
#define GDI_ERROR 0xFFFFFFFFUL
