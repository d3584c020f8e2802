// The form generator's settings: the "FormGen" section of the designer's settings file
// PLTEDIT.INI (screen type, colours, style, font size), and the options dialog that edits them.
#pragma once

#include "plt.h"

#include "wintypes.h"

namespace plt::designer {

constexpr COLORREF kFormGenSystemColor = 0xFF000000;

struct FormGenSettings {
  WORD screenType = 0;  // 0 the current screen, 1 640x480, 2 800x600, 3 1024x768
  COLORREF screenColor = 0x00C0C0C0;
  COLORREF objectColor = 0x00C0C0C0;
  COLORREF labelColor = 0x00800000;
  COLORREF valueColor = 0;
  COLORREF borderColor = 0x00808080;
  WORD borderWidth = 1;
  WORD fillPattern = 42;  // 41 when the object colour follows the screen colour
  DWORD labelFrame = 0x0F010000;
  DWORD repeatedLabelFrame = 0x0F010000;
  WORD otherPattern = 42;
  WORD labelPlacement = 16;
  WORD firstRowPlacement = 17;
  DWORD valueFrame = 0;
  WORD formWidth = 0, formHeight = 0;
  WORD fontSize = 8;
};

}  // namespace plt::designer

void READFORMGENSETTINGS(plt::designer::FormGenSettings* settings);
void WRITEFORMGENSETTINGS(const plt::designer::FormGenSettings* settings);
// Runs the options dialog (host template 1275) on the settings, owned by the window; 1 when they
// were saved.
WORD EDITFORMGENOPTIONS(HWND owner);
PLT_API BOOL FORMOPTIONSPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
