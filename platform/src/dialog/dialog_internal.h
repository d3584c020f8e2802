// State the dialog manager keeps for each dialog window.
#pragma once

#include <utility>

#include "win16.h"

namespace dialog {

// The font a dialog makes from its template (DS_SETFONT): deleted when its owner goes.
class TemplateFont {
 public:
  TemplateFont() = default;
  explicit TemplateFont(HFONT font) : font_(font) {}
  TemplateFont(TemplateFont&& other) noexcept : font_(std::exchange(other.font_, 0)) {}
  TemplateFont& operator=(TemplateFont&& other) noexcept {
    if (this != &other) {
      Delete();
      font_ = std::exchange(other.font_, 0);
    }
    return *this;
  }
  ~TemplateFont() { Delete(); }
  HFONT get() const { return font_; }

 private:
  void Delete() {
    if (font_) DeleteObject(font_);
    font_ = 0;
  }
  HFONT font_ = 0;
};

// Kept in the dialog's window record: it goes with the window, font and all, whether or not the
// dialog's WM_NCDESTROY reaches the dialog manager.
struct DialogState {
  DLGPROC proc = nullptr;
  TemplateFont font;
  WORD defId = IDOK;
  HWND focusSaved = 0;
  bool modal = false;
  bool ended = false;
  int result = 0;
  bool commandHandled = false;  // the dialog procedure's answer to the last WM_COMMAND
  int baseX = 8, baseY = 16;
};

DialogState* stateOf(HWND hwnd);  // nullptr when hwnd is not a dialog
// Gives a control the focus as the keyboard does: an edit control gets its text selected, and the
// push button with the focus shows as the default one.
void setDialogFocus(HWND dialog, HWND control);
void registerDialogClass();
// A BUTTON of the push-button kinds, whose look changes with the default (not an owner-drawn one).
bool isPushButton(HWND hwnd);
// Runs a created dialog modally (owner disabled meanwhile) and destroys it; answers EndDialog's result.
int runModal(HWND dialog, HWND owner);
// The system font's average character width and height, the dialog units without DS_SETFONT.
void systemBaseUnits(int* x, int* y);

}  // namespace dialog
