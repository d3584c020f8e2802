// The tool box "kxToolBox": a palette of picture tools on a grid of equal cells, as a floating
// pop-up with a caption that always looks active or as a child bar that may fill its owner's
// width or height. Tools form groups that are exclusive, independent toggles or momentary push
// buttons; clicks go to the owner as WM_COMMAND, every mouse event to the parent as TOOLBOX_MOUSE.
#pragma once

#include <cstdint>

#include "button_image.h"

struct ToolBoxColors {
  COLORREF background, border, outline, upFace, upShadow, upHighlight, upText, downFace, downHighlight, downShadow,
      downText;
};

// A tool as a caller defines it (pointers are host pointers here).
struct ToolPicture {
  LPCSTR name;  // resource name, integer id in pointer form, or a handle
  WORD flags;   // kPictureIcon, kPictureBitmap, kPictureHandle
};
struct ToolDef {
  WORD id;
  ToolPicture up, down, disabled;
  LPCSTR text;  // null: none
  WORD horizontalSpan, verticalSpan;  // cells; 0 counts as 1
  LONG style;                         // kxSuperBtn style bits; 0x1000 fits the pictures
};

// The record of the mouse notification.
struct ToolMouseEvent {
  int16_t id;  // -1: no tool under the pointer
  int16_t x, y;
  uint16_t keys;
  uint16_t event;  // 0 move, 1 down, 2 up, 3 double click, 4 right down, 5 right up, 6 right double click
};

// Tool modes (the box's, from its style, and a group's).
constexpr LONG kToolExclusive = 0x0001, kToolToggles = 0x0002, kToolMomentary = 0x0004, kToolFit = 0x1000;

constexpr UINT TOOLBOX_SETCOLORS = 0x0432, TOOLBOX_GETCOLORS = 0x0433, TOOLBOX_GETTOOLSTATE = 0x0434,
               TOOLBOX_SETTOOLSTATE = 0x0435, TOOLBOX_GETCOUNT = 0x0436, TOOLBOX_ADDTOOL = 0x0437,
               TOOLBOX_INSERTTOOL = 0x0438, TOOLBOX_DELETETOOL = 0x0439, TOOLBOX_SETGROUP = 0x043A,
               TOOLBOX_GETTOOLRECT = 0x043B, TOOLBOX_REPLACETOOL = 0x043C;
constexpr UINT TOOLBOX_MOUSE = 0x0600, TOOLBOX_DESTROYED = 0x0601;

PLT_API LRESULT KXTOOLBOXWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT REGISTERTOOLBOXCLASS(HINSTANCE instance);
// columns and rows: a count, -1 free (the window follows its tools), -2 a child filling its owner.
PLT_API HWND KXCREATETOOLBOX(HINSTANCE instance, HWND owner, LONG style, SHORT x, SHORT y, SHORT toolWidth,
                             SHORT toolHeight, SHORT columns, SHORT rows, SHORT border, LPCSTR title);
