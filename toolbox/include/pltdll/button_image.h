// Picture slots of the library's buttons (picture push button, tool box, check box and radio
// button): an icon or a bitmap with its size, a copy fitted to the area last painted, and whether
// the caller owns the picture. Only a bitmap the slot loaded itself is ever deleted here.
#pragma once

#include <cstdint>

#include "wintypes.h"

struct ButtonImage {
  uint8_t kind;  // 0 empty, 1 icon, 2 bitmap
  uint16_t width, height;
  HANDLE picture;
  HBITMAP fitted;  // 0 when none
  uint16_t callerOwned;
};

// Picture flags: 0x01 an icon, 0x02 a bitmap (the icon wins), 0x04 the name is already a handle.
constexpr WORD kPictureIcon = 0x01, kPictureBitmap = 0x02, kPictureHandle = 0x04;

// Loads the named resource (or takes the handle) of the instance (0 with a window: the window's)
// into the slot, releasing what it held; 1 when it holds the picture asked for. A given window is
// repainted.
PLT_API BOOL SUPERBTNLOADIMAGE(HWND window, HINSTANCE instance, ButtonImage* slot, WORD flags, LPCSTR name);
// Deletes the slot's own bitmap and its fitted copy; the other fields stay.
PLT_API void SUPERBTNFREEIMAGES(ButtonImage* slot);
