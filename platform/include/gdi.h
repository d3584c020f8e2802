// GDI: drawing, text, bitmaps, metafiles and printing of the Windows-like layer.
//
// Drawing goes through cairo with antialiasing off onto image surfaces (screen, window and memory
// DCs) or PDF surfaces (printer DCs); raster operations that cairo lacks are done on the pixels.
// The screen reports 24 bits per pixel, 1 plane, no palette (RC_PALETTE clear): the screen image is
// true colour, so every colour an application asks for is shown exactly and palettes are
// bookkeeping only; an 8-bit palette device would have to map every colour to 256 entries and make
// drawings differ from what the image can hold. Code that asks for a palette still works: selecting
// and realizing palettes succeeds and DIB_PAL_COLORS DIBs resolve through the selected palette.
// GDI is single-threaded, as on Windows 3.x: call it from the thread that runs the message loop.
#pragma once

#include "wintypes.h"
#include "gdi/types.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/draw.h"
#include "gdi/text.h"
#include "gdi/bitmap.h"
#include "gdi/metafile.h"
#include "gdi/print.h"
#include "gdi/devmode.h"
#include "gdi/testing.h"
