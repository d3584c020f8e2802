// What the files of PLCUSTOM share inside the library: its instance, the slots of the shared
// drawing table, block helpers and the drawing steps that several controls take.
#pragma once

#include <string>

#include "control_library_blocks.h"
#include "plcustom.h"

namespace plcustom {

// The library's module instance, kept by the entry for every resource load (the entry runs first
// when it has not yet).
HINSTANCE instance();

// Slots of the shared drawing table.
namespace slot {
constexpr WORD kWhite = 0;
constexpr WORD kGrey = 1;
constexpr WORD kButtonBrush = 2;
constexpr WORD kButtonNormal = 3;  // 3 normal, 4 focused, 5 pressed, 6 disabled
constexpr WORD kCheckBoxImages = 7;  // 7 to 12
constexpr WORD kCheckBoxFont = 13;
constexpr WORD kCheckBoxText = 14;
constexpr WORD kCheckBoxBrush = 15;
constexpr WORD kRadioImages = 16;  // 16 to 19
constexpr WORD kRadioFont = 20;
constexpr WORD kRadioText = 21;
constexpr WORD kRadioBrush = 22;
constexpr WORD kMeterBackground = 23;
constexpr WORD kMeterBar = 24;
constexpr WORD kShadeBrush = 33;
constexpr WORD kStaticBrush = 34;
constexpr WORD kStaticBitmap = 35;
constexpr WORD kStaticIcon = 36;
constexpr WORD kStaticText = 38;
constexpr WORD kStaticLight = 39;
constexpr WORD kDialogBrush = 42;
constexpr WORD kSwitchImages = 43;  // 43 to 48
constexpr WORD kSquareImages = 49;  // 49 to 52
constexpr WORD kCount = 53;
}  // namespace slot

// A slot's GDI handle (its low word).
inline HGDIOBJ sharedHandle(WORD index) { return static_cast<HGDIOBJ>(LOWORD(GETSHAREDOBJECT(index))); }
inline COLORREF sharedColour(WORD index) { return GETSHAREDOBJECT(index); }

// The low word of a window's style: the class's own bits.
inline WORD classStyle(HWND window) { return LOWORD(GetWindowLong(window, GWL_STYLE)); }
// The parent window, or the owner of a window without one.
HWND parentOrOwner(HWND window);
// Sends the parent WM_CTLCOLOR for the DC with the control type; answers the brush (0 for none).
HBRUSH askParentColour(HWND window, HDC dc, WORD type);
// The background brush: the parent's answer when the style has CUST_COLOR and it answered one,
// else the given default.
HBRUSH backgroundBrush(HWND window, HBRUSH answer, HBRUSH fallback);
// Aligns the DC's brush origin with a window's client origin on the screen.
void alignBrushTo(HDC dc, HWND window);
// Notifies the parent (or owner): WM_COMMAND with the control id, the window and the code.
void notifyParent(HWND window, WORD code);
// Greys the text drawn in `rect`: text drawn again into a monochrome mask combined with the grey
// pattern, then copied onto the DC so that the text pixels under the light dots take the brush.
void greyText(HDC dc, const RECT& rect, LPCSTR text, UINT format, HBRUSH background);
// The size of a bitmap in pixels.
SIZE bitmapSize(HBITMAP bitmap);
// A new screen-compatible bitmap of side x side pixels holding the source stretched into it (left
// blank for a source that is no bitmap); 0 when none can be made.
HBITMAP stretchedCopy(HBITMAP source, int side);
// Draws the whole bitmap stretched into the rectangle x, y, width, height of the DC.
void drawStretched(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);
// The brush of the first of a brush table's first `cells` cells whose type is `type`; 0 for none.
HBRUSH brushForType(HGLOBAL table, int cells, int16_t type);

// The style dialogs' grey label brush: made as a dialog opens, answered to WM_CTLCOLOR for its
// labels (0 for other controls, or before it is made; `transparent` labels draw without a
// background), deleted as it closes.
void makeLabelBrush(HWND dialog);
HBRUSH labelBrush(HWND dialog, WPARAM dc, LPARAM lParam, bool transparent = false);
void deleteLabelBrush(HWND dialog);

// Reads a whole file of at most `largest` bytes; false when it cannot be opened or read, or is larger.
bool readWholeFile(LPCSTR name, LONG largest, std::string* text);

// The parameter block of a style dialog and the style record it names, locked while in use.
using LockedStyle = ctl::LockedStyle;

}  // namespace plcustom
