// An object's data through the clipboard: a copy of the data in the standard format of its kind
// (CF_TEXT, CF_BITMAP with CF_PALETTE, CF_METAFILEPICT), and the clipboard's data put into an
// object by its kind (texts for every kind that takes text; pictures, tried as CF_METAFILEPICT,
// then CF_DIB or CF_BITMAP, then CF_TEXT, for picture boxes and picture buttons).
//
// Clipboard data that does not hold what its format says (a picture block too short, a DIB whose
// rows run past its block, a text without its NUL within the block) is refused or cut at the
// block's end; nothing of a damaged block is read past its size.
#pragma once

#include "wintypes.h"

// The object's data on the clipboard (the task's field separators become TAB): 1, or 0 when the
// object has no data or the clipboard cannot be opened (the copy is then freed).
WORD COPYOBJECTTOCLIPBOARD(HWND formWindow, int index);
// The clipboard's data put into the object by its kind; 1 when the object was repainted, else 0.
WORD PASTEINTOOBJECT(HWND formWindow, HGLOBAL record, int index);
// A new copy of the clipboard's data of format 1 (a text) or 3 (a metafile picture), the caller's;
// 0 when there is none or it is damaged.
HANDLE GETCLIPBOARDDATACOPY(HWND window, WORD format);
// MAKELONG(device bitmap, palette) made from the clipboard's CF_DIB (with CF_PALETTE or the DIB's
// own colours) or CF_BITMAP (with CF_PALETTE or the default palette); 0 when neither is there.
DWORD GETCLIPBOARDBITMAP(HWND window);
