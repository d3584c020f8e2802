// System metrics and colours of a standard Windows 3.1 installation on VGA (96 dpi), with the screen
// size taken from the screen image.
#include "display/display.h"
#include "gdi.h"
#include "user/user_internal.h"

namespace user {
namespace {

// Answers queries about system sizes and colours from fixed values, asking the display just for
// the screen size. The colour table is indexed by the COLOR_ constants, so its order matters.
// PltSysColorBrush makes a brush from an entry on first request and shares it from then on, so
// callers must not delete it. SetSysColors changes entries, drops their shared brushes, then
// notifies the top-level windows and invalidates the screen.
COLORREF g_colors[COLOR_ENDCOLORS + 1] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 232),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};
// An entry stays 0 until its brush is first asked for, and returns to 0 when its colour is set.
HBRUSH g_brushes[COLOR_ENDCOLORS + 1];

// COLOR_ENDCOLORS is itself a usable index, which is why both arrays have one element more than
// its value.
bool validColor(int index) { return index >= 0 && index <= COLOR_ENDCOLORS; }

}  // namespace
}  // namespace user

using namespace user;

PLT_API int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return display::screenWidth();
    case SM_CYSCREEN: return display::screenHeight();
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 4;
    // invertOutline takes the thickness of its bars from here, and defaultPlacement adds this to
    // the caption height: 20 + 4 gives cascade steps of 24.
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return display::screenWidth();
    // The 20 is the caption height returned above and has to change along with it; a screen 480
    // high gives 460.
    case SM_CYFULLSCREEN: return display::screenHeight() - 20;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN: case SM_CXMINTRACK: return 100;
    case SM_CYMIN: case SM_CYMINTRACK: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 64;
    default: return 0;  // SM_DEBUG, SM_SWAPBUTTON, SM_PENWINDOWS, SM_DBCSENABLED, ... and unknown indexes
  }
}

// An invalid index gives 0, which is also black, so the result alone does not show the error.
PLT_API COLORREF GetSysColor(int index) { return validColor(index) ? g_colors[index] : 0; }

PLT_API HBRUSH PltSysColorBrush(int index) {
  if (!validColor(index)) return 0;
  if (!g_brushes[index]) g_brushes[index] = CreateSolidBrush(g_colors[index]);
  return g_brushes[index];
}

PLT_API void SetSysColors(int count, const int* indexes, const COLORREF* colors) {
  if (!indexes || !colors) return;
  for (int i = 0; i < count; ++i) {
    int index = indexes[i];
    if (!validColor(index)) continue;
    // The top byte of a COLORREF is dropped to leave a plain RGB value: 0x02FF0000 is stored as
    // 0x00FF0000.
    g_colors[index] = colors[i] & 0x00FFFFFF;
    if (g_brushes[index]) {
      // The old brush has the old colour, so it is deleted and the next request makes a new one.
      // Code that kept the handle has to ask again.
      DeleteObject(g_brushes[index]);
      g_brushes[index] = 0;
    }
  }
  ensureInitialised();
  // The list is copied because a procedure handling the message may create or destroy top-level
  // windows.
  std::vector<HWND> tops = desktop()->children;
  for (HWND h : tops) SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
  invalidateScreen(desktop()->window);
}
