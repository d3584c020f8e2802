// PLFILEIO: long block transfers between memory and open DOS files, and PCX pictures turned into
// BMP files or packed DIBs. One set of exports for every caller; nothing is kept between calls.
#pragma once

#include "library_exit.h"
#include "wintypes.h"

// Reads `length` bytes from the file's current position into `buffer`, in pieces of 0x8000 bytes.
// Returns `length` when every byte arrived, 0 when any piece came back short or failed (the file
// position is then wherever the last piece left it). A length of 0 reads nothing and returns 0.
PLT_API DWORD OWNREADFILE(HFILE file, LPVOID buffer, DWORD length);

// The twin for writing: returns `length`, or 0 on a short or failed write. A length of 0 writes
// nothing (in particular it does not truncate the file) and returns 0.
PLT_API DWORD OWNWRITEFILE(HFILE file, LPCVOID buffer, DWORD length);

// PCX conversion flags: PCX_SHOW_ERRORS asks for a message box when a conversion fails; every
// other bit is ignored.
#define PCX_SHOW_ERRORS 8

// Converts the PCX file `pcxName` into the BMP file `bmpName` (created, or truncated when it
// exists). Returns 0, or -1 the PCX file cannot be opened, -2 the BMP file cannot be created, -4 the
// conversion failed, -5 not a PCX file. On failure the BMP file is deleted.
PLT_API SHORT PCX2DIB(WORD flags, LPCSTR pcxName, LPCSTR bmpName);

// Converts the PCX file `pcxName` into a packed DIB (BITMAPINFOHEADER, palette, bits) in a new
// movable global block, returned unlocked: the caller owns it and frees it with GlobalFree.
// Returns the block's handle, or -1, -4 or -5 as PCX2DIB. The handle travels in the signed 16-bit
// result as its bits: a handle of 0x8000 or more reads as a negative number, so callers tell a
// failure by the three codes, not by the sign (the handle is never 0xFFFF, the bits of -1).
PLT_API SHORT PCX2MDIB(WORD flags, LPCSTR pcxName);
