// The common subclass procedure of object controls and the per-kind subclass procedures.
//
// Every object control of a form is subclassed by its kind's procedure; each ends in
// CONTROLSUBCLASSPROC with the class's saved window procedure. On the designer's surface the
// control is an inert shape whose mouse input goes to the form window; on a running form it is a
// live field that reports Enter, Tab and Shift+Tab to the form as WM_COMMAND notifications 0x80,
// 0x81 and 0x82, reports keys to the form's "KeyBEvent" procedure when the form asks for them,
// moves the focus in tab order and turns a button's double click into BN_DOUBLECLICKED.
#pragma once

#include "plt.h"

#include "win16.h"

namespace plt::forms {

// Notification codes that object controls post to their form (WM_COMMAND, high word of lParam).
constexpr WORD kNotifyEnter = 0x80;
constexpr WORD kNotifyTab = 0x81;
constexpr WORD kNotifyBackTab = 0x82;

// The standard classes whose procedure is saved when their first window is subclassed.
enum SubclassedClass : int {
  kClassButton,
  kClassComboBox,
  kClassComboEdit,
  kClassListBox,
  kClassOptionList,
  kClassScrollBar,
  kClassEdit,
  kClassLineEdit,
  kClassPictureEdit,  // PLTDLL's KXPic, the editor of masked data fields
  kClassSpreadsheet,  // PLTDLL's KXSpreadSheet, the spreadsheet object
  kSubclassedClassCount
};

// Task-wide state of the object controls.
struct ObjectControlState {
  LONG savedProc[kSubclassedClassCount] = {};  // procedure tokens, 0 until the first window
  bool radioJustFocused = false;
  bool reportKeys = false;         // switched by the script's SetKeybEvent
  bool editDoubleClicks = false;   // CS_DBLCLKS added to the EDIT class
};
ObjectControlState& objectControls();

// Subclasses the window with `procedure`; the first window of the class supplies the saved
// class procedure.
void subclassControl(HWND control, SubclassedClass cls, WNDPROC procedure);
// The saved procedure of the class, as CallWindowProc takes it.
WNDPROC savedProcedure(SubclassedClass cls);

// Pieces of the common procedure that the combo box's edit field shares.
// Runs the form's "KeyBEvent" procedure with the event number when the form reports keys.
void reportKey(HWND formWindow, WORD eventNumber);
// A key-down reported as key + 1024, unless it is a digit, letter or numeric-pad key (0x30 to
// 0x6F), which come through WM_CHAR.
void reportKeyDown(HWND formWindow, WPARAM key);
// Posts WM_COMMAND (control id, MAKELONG(control, code)) to the form.
void notifyForm(HWND formWindow, HWND control, WORD code);
// Tab (Shift+Tab backwards) from the object: notifies the form and focuses the neighbour; 0.
LRESULT tabAway(HWND formWindow, HWND control, int index);
// Design mode: the control's mouse input goes to the form window (in form client coordinates); a
// nonzero answer of the form consumes it.
LRESULT designModeMessage(HWND control, HWND formWindow, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC classProcedure);
// A left click on a running form's control: unless it is focused, CHECKFOCUSMOVE runs first and a
// cancelled move drops the click; when the focus check took the mouse away (a message box), the
// button-up is posted so that the control is not left pressed. A nonzero `dragKind` (the object's
// kind) arms a drag from the object.
LRESULT clickAfterFocusCheck(HWND formWindow, HWND control, int index, bool focused, WPARAM wParam, LPARAM lParam,
                             WNDPROC classProcedure, WORD dragKind = 0);
// Whether the control (or, for a combo box, its edit field) has the focus.
bool hasFocus(HWND control, WORD kind);

}  // namespace plt::forms

// The common body of every kind's subclass procedure; returns the message result.
LRESULT CONTROLSUBCLASSPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC classProcedure);
// Before a click gives the focus to the object: 0 when the move was cancelled.
WORD CHECKFOCUSMOVE(HWND formWindow, int index);
// Index of the object whose window is `child` (its kind into *kind when given), -1 when none.
int16_t FINDOBJECTBYWINDOW(HWND formWindow, HWND child, WORD* kind);

