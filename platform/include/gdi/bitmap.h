// Device-dependent and device-independent bitmaps.
//
// The screen is true colour: a bitmap compatible with it has 1 plane of 24 bits per pixel, and its
// GetBitmapBits rows are blue, green, red bytes padded to a WORD. Monochrome bitmaps (1 bit, 1 plane)
// hold rows of bits, most significant first, 1 = white, padded to a WORD.
// DIBs have 1, 4, 8 or 24 bits per pixel with a BITMAPINFOHEADER or a BITMAPCOREHEADER, rows
// bottom-up, each padded to 4 bytes; BI_RGB only (compressed DIBs are refused).
#pragma once

#include "types.h"

PLT_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
PLT_API HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// A bitmap of hdc's format: monochrome when hdc is a memory DC holding a monochrome bitmap.
PLT_API HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
PLT_API HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height);
PLT_API LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
PLT_API LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
PLT_API DWORD SetBitmapDimension(HBITMAP bitmap, int x, int y);
PLT_API DWORD GetBitmapDimension(HBITMAP bitmap);

// header may be a BITMAPINFOHEADER or a BITMAPCOREHEADER (biSize 12); with CBM_INIT the bits are set
// from bits and info. A header of 1 bit per pixel whose colours are black and white gives a
// monochrome bitmap, any other a colour one.
PLT_API HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                               const BITMAPINFO* info, UINT usage);
// Answers the number of scan lines copied, 0 on failure. DIB_PAL_COLORS reads the colour table as
// WORD indexes into the palette selected into hdc.
PLT_API int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
                      const BITMAPINFO* info, UINT usage);
// With bits null only the header is completed (biSizeImage, and the colour table); otherwise
// scanLines rows from startScan (bottom-up) are written. A 1-, 4- or 8-bit request gets the colour
// table of the bitmap's colours (the exact colours when few enough, else a uniform table).
PLT_API int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits,
                      BITMAPINFO* info, UINT usage);
PLT_API int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int srcX, int srcY,
                              UINT startScan, UINT scanLines, const void* bits,
                              const BITMAPINFO* info, UINT usage);
PLT_API int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY,
                          int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                          UINT usage, DWORD rop);
