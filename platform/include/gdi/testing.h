// Image helpers for tests and for looking at what the layer drew.
#pragma once

#include "types.h"

// Writes the pixels of a DC (a display DC's area from its origin, a memory DC's selected bitmap;
// width and height of the device) to a PNG file at a host path. FALSE when the DC has no pixels or
// the file cannot be written.
PLT_API BOOL PltWriteDCToPNG(HDC hdc, const char* path);
// Writes a bitmap's pixels to a PNG file at a host path.
PLT_API BOOL PltWriteBitmapToPNG(HBITMAP bitmap, const char* path);
// Writes the whole screen image to a PNG file at a host path.
PLT_API BOOL PltWriteScreenToPNG(const char* path);
// Compares two PNG files pixel by pixel (alpha ignored). Answers the number of differing pixels,
// 0 for equal images, -1 when a file cannot be read, -2 when the sizes differ.
PLT_API LONG PltCompareImages(const char* pathA, const char* pathB);
// Compares the pixels of two DCs over width x height from their origins; answers the number of
// differing pixels, -1 when a DC has no pixels or is too small.
PLT_API LONG PltCompareDCs(HDC a, HDC b, int width, int height);

// The live-object report: the number of GDI objects of a type (OBJ_PEN, OBJ_FONT, ... as
// GetObjectType answers; 0 for every type) that exist now, stock objects not counted. Tests take
// it before and after a piece of work to show that nothing was left behind.
PLT_API UINT PltGdiLiveObjects(int type);
