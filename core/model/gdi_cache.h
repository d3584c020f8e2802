// The task's cache of fonts and brushes (`GdiCache`): one shared GDI object for every equal
// description, counted by its users. Each kind has a global block: u16 capacity, then capacity
// entries of {u32 reference count, u16 GDI handle}; made with 10 entries on the first request,
// grown by 10 when no entry is free. An entry with count 0 is free and its handle 0.
#pragma once

#include "gdi/types.h"
#include "wintypes.h"

constexpr WORD kCacheFont = 0;
constexpr WORD kCacheBrush = 1;

// A cached object equal to the description (a LOGFONT with its height in twips, or a LOGBRUSH),
// with one more reference. When memory or GDI objects run out, entry 0's object is handed out
// instead (with one more reference); 0 when there is none.
HGDIOBJ GETCACHEDGDIOBJECT(const void* description, WORD kind);
// Drops one reference; the object is deleted at 0. 1 when the handle was found, else 0.
WORD RELEASECACHEDGDIOBJECT(HGDIOBJ object, WORD kind);

// WM_CTLCOLOR for a control of a form: sets the DC's background mode (opaque for an edit control),
// text colour and background colour from the object's property block and returns a cached solid
// brush of the background colour; 0 when the control is no object of the form or has no block.
// The references these brushes gain are given back when all resources are released.
HBRUSH FORMCTLCOLOR(HWND control, HDC dc, WORD controlType);

namespace plt {
// Deletes every object of both caches of the task and frees the cache blocks.
void releaseGdiCaches();
}  // namespace plt
