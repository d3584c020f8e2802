// PLTDLL's edit engine: the one window procedure behind every single-line data-entry control of
// the library (KXEdit and the date, time, integer, floating-point and picture edits). It owns the
// text (at most 160 characters), the caret, the selection, painting, the clipboard, the keys and
// the library-wide insert/overtype mode. It never decides what text is acceptable: each change is
// first offered to the window's own procedure as a whole candidate text (WM_USER+31), which may
// refuse it, rewrite it in place or move the caret.
//
// Window layout of every edit class (8 extra bytes): word 0 the EditField record's handle, word 2
// the typed edit's own block, long 4 the engine procedure's token (GETKXEDITCLASSPROC), through
// which a typed edit passes on every message it does not handle.
#pragma once

#include "user.h"
#include "wintypes.h"

PLT_API LRESULT EDITFIELDWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API WNDPROC GETKXEDITCLASSPROC();
// The plain edit KXEdit (also KxProEdit): the engine with a 2-byte block holding the parent.
PLT_API LRESULT EDITGENERALWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Style bits the engine reads (low word of the window style).
constexpr LONG kEditRight = 0x0002;
constexpr LONG kEditUpper = 0x0008;
constexpr LONG kEditLower = 0x0010;
constexpr LONG kEditPassword = 0x0020;
constexpr LONG kEditDisplayOnly = 0x0080;
constexpr LONG kEditBorder = 0x0400;
constexpr LONG kEditOvertype = 0x0800;

// The typed edits' private messages.
constexpr UINT kEditGetSel = 0x0400;         // WM_USER+0
constexpr UINT kEditSetSel = 0x0401;         // WM_USER+1
constexpr UINT kEditGetModified = 0x0408;    // WM_USER+8
constexpr UINT kEditSetModified = 0x0409;    // WM_USER+9
constexpr UINT kEditReplaceSel = 0x0412;     // WM_USER+18
constexpr UINT kEditMaxLength = 0x0415;      // WM_USER+21
constexpr UINT kEditValidate = 0x041F;       // WM_USER+31
constexpr UINT kEditGetCaret = 0x0420;       // WM_USER+32
constexpr UINT kEditSetCaret = 0x0421;       // WM_USER+33
constexpr UINT kEditCaretNotice = 0x0422;    // WM_USER+34
constexpr UINT kEditRange = 0x0423;          // WM_USER+35
constexpr UINT kEditSetFormat = 0x0424;      // WM_USER+36
constexpr UINT kEditGetFormat = 0x0425;      // WM_USER+37
constexpr UINT kEditGetBorder = 0x0429;      // WM_USER+41
constexpr UINT kEditSetBorder = 0x042A;      // WM_USER+42
constexpr UINT kEditRecount = 0x042D;        // WM_USER+45
constexpr UINT kEditPlaceCaret = 0x042E;     // WM_USER+46
constexpr UINT kEditBeforeReplace = 0x042F;  // WM_USER+47
constexpr UINT kEditMergeReplace = 0x0430;   // WM_USER+48

// Notification codes (WM_COMMAND, lParam MAKELONG(window, code)).
constexpr WORD kEnFocus = 0x0100;
constexpr WORD kEnLostFocus = 0x0200;
constexpr WORD kEnChanged = 0x0300;
constexpr WORD kEnChanging = 0x0400;
constexpr WORD kEnNoMemory = 0x0500;
constexpr WORD kEnInvalid = 0x1000;
constexpr WORD kEnNotEmpty = 0x1001;
constexpr WORD kEnEmpty = 0x1002;
constexpr WORD kEnSetRefused = 0x1003;
constexpr WORD kEnKeyRefused = 0x2003;
