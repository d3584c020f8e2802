// The library's own helpers beside the exports of pltdll/edit_engine.h.
#pragma once

#include "base/window_block.h"
#include "pltdll/edit_engine.h"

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
