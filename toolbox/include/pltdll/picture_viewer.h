// The picture viewer KXViewPict: a BMP, PCX or GIF file or resource, a bitmap or an icon, drawn at
// its own size (scrolled or centred) or fitted to the window, optionally transparent over its
// siblings, with a timer-driven animation of frames; it can draw its picture into any context,
// scaled for printing.
#pragma once

#include "wintypes.h"

// Style bits, also the load flags of a picture.
constexpr LONG kViewPictCentre = 0x0001, kViewPictFit = 0x0002, kViewPictKeepShape = 0x0004, kViewPictScroll = 0x0008,
               kViewPictResource = 0x0010, kViewPictBmp = 0x0020, kViewPictPcx = 0x0040, kViewPictGif = 0x0080,
               kViewPictShowOnce = 0x0200, kViewPictTransparent = 0x0400, kViewPictHandle = 0x0800,
               kViewPictIcon = 0x1000;

// Private messages.
constexpr UINT VIEWPICT_LOAD = 0x400, VIEWPICT_CLEAR = 0x401, VIEWPICT_SETSTYLE = 0x402, VIEWPICT_GETCLICK = 0x403,
               VIEWPICT_ANIMATE = 0x404, VIEWPICT_PAUSE = 0x405, VIEWPICT_RESUME = 0x406, VIEWPICT_NEXTFRAME = 0x407,
               VIEWPICT_PREVFRAME = 0x408, VIEWPICT_SETPALETTE = 0x409, VIEWPICT_GETPALETTE = 0x40A,
               VIEWPICT_DRAW = 0x464;

// Notification codes.
constexpr WORD kViewPictLostFocus = 1, kViewPictGotFocus = 2, kViewPictClick = 3, kViewPictDoubleClick = 4;

// One frame of an animation: its picture's name and load flags (0x0200: show once), its delay in
// milliseconds (-1 for the default).
struct FrameDef {
  const char* name;
  WORD flags;
  WORD unused[2];
  SHORT delay;
};

struct AnimationDef {
  WORD frameCount;
  WORD defaultDelay;
  const FrameDef* frames;
};

// lParam of VIEWPICT_DRAW: scaled (printing) or not, the target rectangle and the area the
// picture occupies on the screen.
struct PictureDrawRequest {
  WORD scaled;
  RECT target;
  RECT reference;
};

PLT_API LRESULT VIEWPICTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT REGISTERVIEWPICTCLASS(HINSTANCE instance, LPCSTR className);
