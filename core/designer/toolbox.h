// The designer's two floating tool windows: the toolbox ("PLT_TOOLS") with the eighteen standard
// tools in two columns, which posts a tool's command to its owner, and the custom tool palette
// ("PLTToolBar") with a button per custom control class, which reports the chosen class. Both move
// by their title strip, take the arrow keys, and show the current button pressed.
#pragma once

#include "wintypes.h"

// The toolbox at the frame's client point (0, 62), shown; 0 when it cannot be made.
HWND SHOWTOOLBOX(HWND frame);
HWND CREATETOOLBOX(int x, int y, HWND frame, LPCSTR title);
// A palette of `count` buttons of `entries` (a block of (bitmap, class index) word pairs, taken
// over); 0 when it cannot be made.
HWND CREATETOOLPALETTE(HWND owner, DWORD style, int x, int y, int buttonWidth, int buttonHeight, int gap, int columns,
                       int count, HGLOBAL entries, BOOL show);

namespace plt::designer {
constexpr UINT kAddPaletteButtons = 1134;  // WM_USER+110: wParam n, lParam a block of n entries
// The command of toolbox button k (-1 outside the table).
int toolCommand(int button);
// The button a key moves the selection to, from selected button s of n in C columns (-1 when the
// key leaves it where it is); VK_HOME, VK_END and the four arrows.
int keyedButton(int s, int n, int columns, UINT key);
// Columns of a palette of n buttons: 2 up to 18, else n / 12 rounded up.
int paletteColumns(int n);
}  // namespace plt::designer
