// The screen image: one cairo image surface on which every top-level window is composed. The
// display back-ends present it; GDI's display DCs draw into it.
#pragma once

#include <cairo.h>

#include "wintypes.h"

// The screen surface, created on first use. Its size comes from the environment variable
// PELTRA_SCREEN ("WxH", e.g. "800x600"), default 1024x768; the format is CAIRO_FORMAT_RGB24.
// The surface belongs to the layer: never destroy it.
cairo_surface_t* gdiScreenSurface();

// Screen width and height in pixels (creates the surface if needed).
int gdiScreenWidth();
int gdiScreenHeight();

// Called by GDI after drawing changed a rectangle of the screen (screen pixels). A display back-end
// installs a listener to learn what to present; with none installed nothing happens. A null rect
// means the whole screen.
typedef void (*GdiScreenListener)(const RECT* changed);
void gdiSetScreenListener(GdiScreenListener listener);
void gdiScreenChanged(const RECT* changed);
