// Small routines shared by many parts of the core library: copying and measuring data larger than
// 64 KB, finding a line of a text, colours by number, pattern brushes, the height of a one-line
// field, and file names beside the host program or in the temporary directory.
#pragma once

#include "gdi/types.h"
#include "wintypes.h"

// Copies `count` bytes from `source` to `destination` (blocks may exceed 64 KB; they must not
// overlap). Returns the low word of `count`.
WORD HUGECOPY(void* destination, const void* source, DWORD count);
// Bytes before the first NUL of a text that may exceed 64 KB.
DWORD HUGESTRLEN(const char* text);
// The byte at `offset` from `pointer`.
BYTE HUGEBYTEAT(const void* pointer, WORD offset);
// The start of line `line` (from 1) of a CR LF text. With a line index (u32 line count L, a u16,
// then from byte 6 L entries of u32 offset and u16 length) the index decides: beyond L the end of
// line L (the text's start when L is 0). Without one, the text is walked: each CR (with an LF that
// follows it) ends a line, a lone LF does not, a NUL ends the walk. Line 0 or less gives the start.
const char* TEXTLINEPTR(int32_t line, const char* text, HGLOBAL lineIndex);
// The RGB value of the colour numbers 1 to 15; any other number gives 0 (black).
COLORREF COLORINDEXTORGB(int number);
// A pattern brush from the instance's 8 x 8 monochrome bitmap: its 0 pixels in `first`, its 1
// pixels in `second`. The brush belongs to the caller; 0 when the bitmap or the brush cannot be had.
HBRUSH PATTERNBRUSHFROMBITMAP(HINSTANCE instance, LPCSTR bitmapName, COLORREF first, COLORREF second);
// Height in pixels of a one-line field for the font (height in twips): the font's character height
// + 2 x the window border height + the dialog base height / 4.
int FONTLINEHEIGHT(HWND window, const LOGFONT* font);
// `buffer` (at least 120 + the name's length bytes) receives the directory of the program that
// owns the window's instance, with its final "\", followed by `fileName`.
void MODULEDIRFILE(HWND window, LPCSTR fileName, LPSTR buffer);
// `buffer` (at least 144 bytes) receives the temporary directory with its final "\", followed by
// `prefix`. Callers add their own extensions.
void TEMPFILEPATH(HWND unused, LPCSTR prefix, LPSTR buffer);
// 1 when the last component of the path (after its last "\" or ":") contains a ".", else 0.
WORD HASFILEEXTENSION(LPCSTR path);
