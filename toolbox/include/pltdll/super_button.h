// The picture push button "kxSuperBtn": a picture (icon or bitmap), a caption or both, in a 3-D
// bevel with optional inner, picture and caption frames, separate pressed and disabled pictures,
// as a push button (notifies on release) or a toggle button (flips and notifies on press). Its
// painter SUPERBTNPAINT serves the tool box and the spreadsheet's button cells too.
#pragma once

#include "button_image.h"

struct SuperBtnColors {
  COLORREF face, outline, shadow, highlight, text;
};

// The record; window word 2 holds its handle.
struct SuperBtnRecord {
  HGLOBAL caption;  // 0: none
  HBRUSH focusBrush;
  HBITMAP offscreen;
  HFONT font;
  LONG style;
  SHORT bevel, inset, mode, pressed, tracking, fit;
  ButtonImage up, down, disabled;
  SuperBtnColors colours;
};

// Style bits.
constexpr LONG kSuperDefault = 0x0001, kSuperCaptionAbove = 0x0002, kSuperCaptionLeft = 0x0008,
               kSuperPictureLeft = 0x0010, kSuperInnerSunken = 0x0020, kSuperInnerRaised = 0x0040,
               kSuperPictureSunken = 0x0080, kSuperPictureRaised = 0x0100, kSuperCaptionSunken = 0x0200,
               kSuperCaptionRaised = 0x0400, kSuperFramesKeep = 0x0800, kSuperIconText = 0x1000,
               kSuperBitmapText = 0x2000, kSuperNoFocusOnClick = 0x8000;

constexpr UINT SUPERBTN_GETSTATE = 0x0402, SUPERBTN_SETSTATE = 0x0403, SUPERBTN_SETSTYLE = 0x0404,
               SUPERBTN_SETCOLORS = 0x0432, SUPERBTN_SETUPIMAGE = 0x0433, SUPERBTN_SETDISABLEDIMAGE = 0x0434,
               SUPERBTN_SETDOWNIMAGE = 0x0435, SUPERBTN_GETCOLORS = 0x0436, SUPERBTN_SETMODE = 0x0437,
               SUPERBTN_GETPRESSED = 0x0438, SUPERBTN_SETPRESSED = 0x0439, SUPERBTN_SETBEVEL = 0x043A,
               SUPERBTN_GETBEVEL = 0x043B, SUPERBTN_SETFIT = 0x043C, SUPERBTN_GETFIT = 0x043D;

PLT_API LRESULT KXSUPERBTNWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT REGISTERSUPERBTNCLASS(HINSTANCE instance);
PLT_API void SUPERBTNPAINT(HWND window, SuperBtnRecord* record, HDC dc, LPCRECT area, BOOL enabled, BOOL focused,
                           BOOL rounded, BOOL scaled, LPCRECT reference);
PLT_API void SUPERBTNFOCUSFRAME(HDC dc, LPCRECT rect, HBRUSH pattern);
PLT_API void SUPERBTNDROPFITTED(SuperBtnRecord* record);
// The locked record of a button window, its handle through `handle`; null when it has none.
PLT_API SuperBtnRecord* SUPERBTNLOCKDATA(HWND window, HGLOBAL* handle);
