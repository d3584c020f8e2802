// One picture of the picture viewer, as its decoders fill it: the picture's header (size and
// colour depth), its device-dependent bitmap and its palette, which the viewer owns and deletes.
#pragma once

#include "gdi.h"

struct PictureEntry {
  char name[101];  // file or resource name
  BITMAPINFOHEADER header;
  HBITMAP bitmap;
  HBITMAP fitted;  // the copy stretched to the window, 0 when none
  WORD fittedWidth, fittedHeight;  // the window size the copy was stretched for, 0 before it is
  HPALETTE palette;
  WORD paletteGiven;  // a palette handed in is never deleted here
  LONG flags;
};

// GIFLOAD results.
constexpr SHORT kGifDecoded = 0, kGifNoMemory = 2, kGifCannotOpen = 3, kGifBadData = 4;
// PCXLOAD results.
constexpr SHORT kPcxDecoded = 0, kPcxCannotOpen = 1, kPcxNoMemory = 2;

// Decode a GIF87a or PCX picture from the file (memory null) or from `size` bytes of memory into
// the entry's header, bitmap and palette, made on contexts of `window`.
PLT_API SHORT GIFLOAD(HWND window, PictureEntry* entry, LPCSTR fileName, const BYTE* memory, DWORD size);
PLT_API SHORT PCXLOAD(HWND window, PictureEntry* entry, LPCSTR fileName, const BYTE* memory, DWORD size);
