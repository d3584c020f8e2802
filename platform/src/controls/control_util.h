// Helpers shared by the standard controls: notifications to the parent, colours from WM_CTLCOLOR,
// the control's font, 3-D edges and text drawn as Windows 3.1 drew them.
#pragma once

#include <string>

#include "win16.h"

namespace controls {

// WM_COMMAND(id, MAKELONG(hwnd, code)) to the control's parent (the owner of a popup).
LRESULT Notify(HWND hwnd, int code);
// The window that gets a control's notifications and owner-draw messages instead of its parent
// (the combo box of its popup list, whose owner is the top-level window). 0 removes it.
void SetNotifyTarget(HWND hwnd, HWND target);
HWND NotifyTarget(HWND hwnd);
WORD ControlId(HWND hwnd);
DWORD Style(HWND hwnd);

// Asks the parent for the brush (WM_CTLCOLOR with the given CTLCOLOR_ type) and sets the DC's colours;
// when the parent gives none, the system colours of that type.
HBRUSH ControlBrush(HWND hwnd, HDC hdc, int type);

// The font set with WM_SETFONT (0: the system font) and its selection into a DC.
void SetFont(HWND hwnd, HFONT font);
HFONT Font(HWND hwnd);
// Answers WM_SETFONT / WM_GETFONT for any control (TRUE when the message was one of them).
bool HandleFontMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
HGDIOBJ SelectFont(HWND hwnd, HDC hdc);
int LineHeight(HWND hwnd);  // text height of the control's font
int TextWidth(HDC hdc, const std::string& text, size_t from, size_t count);

void FillSys(HDC hdc, const RECT& r, int colorIndex);
// The raised 3-D edge of a push button or scroll-bar part: light top-left, shadow bottom-right.
void DrawRaised(HDC hdc, const RECT& r, bool pressed);
void FrameSys(HDC hdc, const RECT& r, int colorIndex);
// Draws text with & marking the mnemonic (unless noPrefix), grey when disabled.
void DrawLabel(HDC hdc, const std::string& text, RECT r, UINT format, bool enabled);

// The character that follows & in a label, upper-cased; 0 for none ("&&" is a literal &).
char Mnemonic(const std::string& text);
std::string WindowText(HWND hwnd);
bool ClassIs(HWND hwnd, const char* className);  // without regard to case

bool PtIn(const RECT& r, int x, int y);
RECT MakeRect(int l, int t, int r, int b);

// Clicks a button as the keyboard does (space or a mnemonic): auto styles change their check,
// BN_CLICKED reaches the parent. Used by the dialog manager.
void ClickButton(HWND hwnd);

// Registers a system class of the layer (CS_GLOBALCLASS, with double clicks).
void RegisterControlClass(const char* name, WNDPROC proc, LPCSTR cursor);
// WM_PAINT: BeginPaint, paint, EndPaint; answers 0.
LRESULT PaintWith(HWND hwnd, void (*paint)(HWND, HDC));

// Registration of each class (called once through PltAddSystemClassInit).
void RegisterButton();
void RegisterStatic();
void RegisterEdit();
void RegisterListBox();
void RegisterComboBox();
void RegisterScrollBar();

}  // namespace controls
