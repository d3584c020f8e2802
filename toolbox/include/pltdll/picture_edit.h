// The picture edit KXPic (also KxProPic): a field whose text follows a picture mask (see
// picture_mask.h). The caret stands only on placeholders, typed characters are checked and stored
// in place, and the field hands out its raw value (the placeholder characters alone). It always
// types over, in the system's fixed-pitch font; the window name is its mask.
#pragma once

#include "picture_values.h"
#include "wintypes.h"

PLT_API LRESULT EDITPICWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Merges a value (raw, or a display text) into the mask; 1 on success, else 0. Without an output
// buffer the result becomes the field's text (a failure sends 0x1003).
PLT_API SHORT PICFMTTEXT(HWND window, HGLOBAL templ, HGLOBAL mask, LPCSTR value, LPSTR output, SHORT raw);
PLT_API SHORT PICFORMATTEXT(HWND window, LPCSTR templ, LPCSTR mask, LPCSTR value, LPSTR output, SHORT raw);
PLT_API SHORT PICSETVALUE(HWND window, LPCSTR raw);

constexpr UINT kPicGetMask = 0x0426;     // WM_USER+38
constexpr UINT kPicSetMask = 0x0427;     // WM_USER+39
constexpr UINT kPicSetCheck = 0x0428;    // WM_USER+40
constexpr UINT kPicGetValue = 0x042B;    // WM_USER+43
constexpr UINT kPicSetValue = 0x042C;    // WM_USER+44
