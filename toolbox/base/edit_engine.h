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

#include "base/window_block.h"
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

namespace pltdll {

constexpr int kEditTextMax = 160;

// The 20-byte block of WM_USER+41/42, read and written field by field.
struct EditBorder {
  WORD flags = 0;  // bit 0 swaps the outer colours, bit 1 adds the inner frame
  WORD width = 1;
  COLORREF outer1 = 0, outer2 = 0, inner1 = 0, inner2 = 0;
};
constexpr int kEditBorderSize = 20;

struct EditField {
  char text[kEditTextMax + 1];
  BYTE widths[95];  // characters 32 to 126
  SHORT fontHeight, overhang;
  SHORT usableWidth;
  SHORT length, caret;
  SHORT modified;
  SHORT selectionFlag, selectionStart, selectionEnd;
  SHORT startOvertype, rightAligned, mouseSelecting;
  BYTE caseMode;  // 0 none, 1 upper, 2 lower
  BYTE password;
  HBITMAP caretBitmap;
  HFONT font;
  SHORT maxLength;  // -1 none
  SHORT inserting;
  SHORT borderFlag;
  EditBorder border;
  HWND window;
};

// The record of an edit window, locked for the guard's life; null when the window has none.
struct EditFieldLock : WindowBlockLock<EditField> {
  explicit EditFieldLock(HWND hwnd) : WindowBlockLock<EditField>(hwnd, 0) {}
  EditField* get() const { return operator->(); }
};

// The library-wide typing mode.
bool overtypeMode();
void setOvertypeMode(bool overtype);

// Passes a message to the engine procedure kept in the window's long 4.
LRESULT callEngine(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_COMMAND (control id, MAKELONG(window, code)) sent to the window and then to its parent.
LRESULT notifyEdit(HWND hwnd, WORD code);
// PostMessage of the same notification to a window.
void postEditNotice(HWND target, HWND edit, WORD code);
// Sets the text through the engine (no check) and repaints at once.
void setEngineText(HWND hwnd, const char* text);
void repaintNow(HWND hwnd);
// The typed edits' common creation and destruction of their class block (window word 2): the block
// allocated zero-filled and the engine stored in long 4; false (after 0x0500) when it cannot be had.
bool createTypedBlock(HWND hwnd, DWORD size);
void freeTypedBlock(HWND hwnd);
HGLOBAL typedBlock(HWND hwnd);
// The typed block locked for the guard's life.
template <typename T>
struct TypedBlockLock : WindowBlockLock<T> {
  explicit TypedBlockLock(HWND hwnd) : WindowBlockLock<T>(hwnd, 2) {}
};

// Adds style bits to the CREATESTRUCT of a WM_NCCREATE and to the window, for the engine to read.
void addCreationStyle(HWND hwnd, LPARAM createStruct, LONG bits);
// The spin button of a typed edit: made at the right edge inside the border, two thirds of the
// client height wide; the usable width shrinks by its width. Answers the button (0 on failure).
HWND attachSpinButton(HWND edit);
// Moves the button after a size change and sets the usable width; 0 spin: the whole width.
void placeSpinButton(HWND edit, HWND spin);
// Trims leading and trailing blanks in place.
void trimBlanks(char* text);

}  // namespace pltdll
