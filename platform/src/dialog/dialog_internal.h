// State the dialog manager keeps for each dialog window.
#pragma once

#include "win16.h"

namespace dialog {

struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = 0;
  bool ownFont = false;
  WORD defId = IDOK;
  HWND focusSaved = 0;
  bool modal = false;
  bool ended = false;
  int result = 0;
  bool commandHandled = false;  // the dialog procedure's answer to the last WM_COMMAND
  int baseX = 8, baseY = 16;
};

DialogState* StateOf(HWND hwnd);  // nullptr when hwnd is not a dialog
// Gives a control the focus as the keyboard does: an edit control gets its text selected, and the
// push button with the focus shows as the default one.
void SetDialogFocus(HWND dialog, HWND control);
void RegisterDialogClass();
// A BUTTON of the push-button kinds, whose look changes with the default (not an owner-drawn one).
bool IsPushButton(HWND hwnd);
// Runs a created dialog modally (owner disabled meanwhile) and destroys it; answers EndDialog's result.
int RunModal(HWND dialog, HWND owner);
// The system font's average character width and height, the dialog units without DS_SETFONT.
void SystemBaseUnits(int* x, int* y);

}  // namespace dialog
