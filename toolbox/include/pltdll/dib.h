// PLTDLL's DIB and BMP routines: BMP data (a file or a BMP image in memory) into a packed DIB
// (one moveable, shareable global block: the 40-byte info header, the colour table, the bits),
// packed DIBs to and from device-dependent bitmaps, and the palettes they need. A core header
// (12 bytes) is turned into an info header on reading. Every failure answers 0.
#pragma once

#include "gdi.h"

PLT_API HGLOBAL DIBREADBMP(LPCSTR fileName, const BYTE* memory, DWORD size);
// The header and colour table of a BMP at *position (a file, or memory when not null); *position
// is left at the bits.
PLT_API HGLOBAL DIBREADHEADER(HFILE file, const BYTE* memory, LPDWORD position);
// Moves `count` bytes of bits to `destination` in pieces of 32 KB; the count, or 0 when a file
// piece comes short.
PLT_API DWORD DIBREADBITS(HFILE file, BYTE* destination, DWORD count, const BYTE* memory, LPDWORD position);
PLT_API WORD DIBNUMCOLORS(const void* header);
PLT_API WORD DIBCOLORTABLESIZE(const void* header);
PLT_API BOOL DIBGETINFO(HGLOBAL dib, BITMAPINFOHEADER* info);
PLT_API BYTE* DIBBITS(const void* lockedDib);
PLT_API void DIBINITHEADER(BITMAPINFOHEADER* header, LONG width, LONG height, WORD depth);
PLT_API HPALETTE DIBCREATEPALETTE(HGLOBAL dib);
PLT_API HBITMAP DIBTOBITMAP(HGLOBAL dib, HPALETTE palette, BOOL withTable);
PLT_API HGLOBAL BITMAPTODIB(HBITMAP bitmap, DWORD compression, WORD depth, HPALETTE palette, LPDWORD total,
                            LPWORD tableSize);
PLT_API HGLOBAL DIBFROMBITMAP(HBITMAP bitmap, HPALETTE palette);
PLT_API HPALETTE CREATEIDENTITYPALETTE();
PLT_API SHORT SCREENPALETTESIZE(HDC dc);
PLT_API void* HUGEMEMCOPY(void* destination, const void* source, DWORD count);
