// Pieces the library's picture buttons share: painting through an off-screen bitmap, their text
// copies in global blocks, their font answer and the test of a point against the client area.
#pragma once

#include <functional>
#include <string>

#include "wintypes.h"

namespace pltdll {

// A bitmap of the size given (at least 1 by 1), compatible with the window's context.
HBITMAP windowBitmap(HWND hwnd, int width, int height);
// WM_PAINT through `offscreen` (MM_TEXT, transparent background): `draw` paints the client area
// into the memory context, then the whole client (or only the update rectangle) goes to the screen.
void paintOffscreen(HWND hwnd, HBITMAP offscreen, bool wholeClient, const std::function<void(HDC, const RECT&)>& draw);
// A NUL-terminated copy of the text (null: the empty text) in a new global block; 0 on failure.
HGLOBAL globalTextCopy(LPCSTR text);
// WM_GETTEXT over a global text: cut to the buffer and terminated; the bytes written with the NUL.
LRESULT copyGlobalText(HGLOBAL text, WPARAM size, LPSTR buffer);
// WM_GETTEXTLENGTH over a global text (0 for none).
LRESULT globalTextLength(HGLOBAL text);
// WM_GETFONT: the stored font, or the one a new context of the window has.
HFONT fontOrDefault(HWND hwnd, HFONT font);
// The text with every ampersand removed (for grey drawing and resource names).
std::string withoutAmpersands(const char* text);
// Whether the mouse position of a message lies in the window's client area.
bool inClient(HWND hwnd, LPARAM position);

}  // namespace pltdll
