// Loading and releasing the buttons' picture slots.
#include "lists/button_image.h"

#include "gdi.h"
#include "user.h"

// Fills and empties the picture slots of the buttons and builds checkerboard pattern brushes. A
// load first releases what the slot held, then records kind (1 icon, 2 bitmap), ownership and
// size, and repaints the window. Release deletes the picture only when it is a bitmap not owned by
// the caller; the fitted object goes in either case.
PLT_API void SUPERBTNFREEIMAGES(ButtonImage* slot) {
  if (slot == nullptr) return;
  if (slot->kind == 2 && !slot->callerOwned && slot->picture != 0) DeleteObject(slot->picture);
  if (slot->fitted != 0) DeleteObject(slot->fitted);
  slot->fitted = 0;
}

PLT_API BOOL SUPERBTNLOADIMAGE(HWND window, HINSTANCE instance, ButtonImage* slot, WORD flags, LPCSTR name) {
  if (slot == nullptr) return 0;
  if (window != 0 && instance == 0) instance = HINSTANCE(GetWindowWord(window, GWW_HINSTANCE));
  // Must come before callerOwned is overwritten below: the release judges the old picture by the
  // old flag.
  if (slot->kind != 0) {
    SUPERBTNFREEIMAGES(slot);
    slot->picture = 0;
  }
  slot->kind = 0;
  slot->callerOwned = (flags & kPictureHandle) != 0;
  BOOL result = 0;
  if (flags & (kPictureIcon | kPictureBitmap)) {
    bool icon = (flags & kPictureIcon) != 0;
    HANDLE picture = slot->callerOwned ? pltdll::handleOfName(name)
                     : icon            ? HANDLE(LoadIcon(instance, name))
                                       : HANDLE(LoadBitmap(instance, name));
    result = picture != 0;
    if (picture != 0) {
      slot->picture = picture;
      slot->kind = icon ? 1 : 2;
      if (icon) {
        slot->width = uint16_t(GetSystemMetrics(SM_CXICON));
        slot->height = uint16_t(GetSystemMetrics(SM_CYICON));
      } else {
        BITMAP bm{};
        GetObject(picture, sizeof bm, &bm);
        slot->width = uint16_t(bm.bmWidth);
        slot->height = uint16_t(bm.bmHeight);
      }
    }
  }
  if (window != 0) {
    // Runs after a failed load too, since the slot's old picture is already gone.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  return result;
}

namespace pltdll {

HBRUSH checkerboardBrush(BYTE firstRow, HBITMAP* pattern) {
  uint16_t rows[8];  // monochrome rows are word-aligned
  // For 0x55 the rows alternate 0x55 and 0xAA; the cast drops the upper bits that ~ sets.
  for (int i = 0; i < 8; ++i) rows[i] = BYTE(i % 2 == 0 ? firstRow : ~firstRow);
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH brush = CreatePatternBrush(bitmap);
  if (pattern != nullptr) *pattern = bitmap;
  else DeleteObject(bitmap);
  return brush;
}

}  // namespace pltdll
