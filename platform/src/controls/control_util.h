// Helpers shared by the standard controls: notifications to the parent, colours from WM_CTLCOLOR,
// the control's font, 3-D edges and text drawn as Windows 3.1 drew them.
#pragma once

#include <string>

#include "win16.h"

namespace controls {

// WM_COMMAND(id, MAKELONG(hwnd, code)) to the control's parent (the owner of a popup).
LRESULT notify(HWND hwnd, int code);
// The window that gets a control's notifications and owner-draw messages instead of its parent
// (the combo box of its popup list, whose owner is the top-level window). 0 removes it.
void setNotifyTarget(HWND hwnd, HWND target);
HWND notifyTarget(HWND hwnd);
WORD controlId(HWND hwnd);
DWORD windowStyle(HWND hwnd);

// Asks the parent for the brush (WM_CTLCOLOR with the given CTLCOLOR_ type) and sets the DC's colours;
// when the parent gives none, the system colours of that type.
HBRUSH controlBrush(HWND hwnd, HDC hdc, int type);

// The font set with WM_SETFONT (0: the system font) and its selection into a DC.
void setFont(HWND hwnd, HFONT font);
HFONT Font(HWND hwnd);
// Answers WM_SETFONT / WM_GETFONT for any control (TRUE when the message was one of them).
bool handleFontMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
HGDIOBJ selectFont(HWND hwnd, HDC hdc);
int lineHeight(HWND hwnd);  // text height of the control's font
int textWidth(HDC hdc, const std::string& text, size_t from, size_t count);

void fillSys(HDC hdc, const RECT& r, int colorIndex);
// The raised 3-D edge of a push button or scroll-bar part: light top-left, shadow bottom-right.
void drawRaised(HDC hdc, const RECT& r, bool pressed);
void frameSys(HDC hdc, const RECT& r, int colorIndex);
// Draws text with & marking the mnemonic (unless noPrefix), grey when disabled.
void drawLabel(HDC hdc, const std::string& text, RECT r, UINT format, bool enabled);

// The character that follows & in a label, upper-cased; 0 for none ("&&" is a literal &).
char mnemonic(const std::string& text);
std::string windowText(HWND hwnd);
bool classIs(HWND hwnd, const char* className);  // without regard to case

bool ptIn(const RECT& r, int x, int y);
RECT makeRect(int l, int t, int r, int b);

// Clicks a button as the keyboard does (space or a mnemonic): auto styles change their check,
// BN_CLICKED reaches the parent. Used by the dialog manager.
void clickButton(HWND hwnd);

// Registers a system class of the layer (CS_GLOBALCLASS, with double clicks).
void registerControlClass(const char* name, WNDPROC proc, LPCSTR cursor);
// WM_PAINT: BeginPaint, paint, EndPaint; answers 0.
LRESULT paintWith(HWND hwnd, void (*paint)(HWND, HDC));

// Registration of each class (called once through PltAddSystemClassInit).
void registerButton();
void registerStatic();
void registerEdit();
void registerListBox();
void registerComboBox();
void registerScrollBar();

}  // namespace controls
