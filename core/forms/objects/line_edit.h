// The masked line edit control: the window class "LINEDIT" around the text model of
// line_edit_model.h. It answers the subset of edit-control messages the system uses (WM_SETTEXT,
// WM_GETTEXT, EM_GETSEL, EM_SETSEL, EM_GETMODIFY, EM_SETMODIFY, EM_REPLACESEL, EM_GETRECT, the
// clipboard messages), draws in a twips mapping (1440 logical units per inch) and notifies its
// owner with WM_COMMAND (id, MAKELONG(window, code)): EN_SETFOCUS and EN_KILLFOCUS posted,
// EN_CHANGE sent after every change of the text (after EM_SETMODIFY 1).
//
// Keys: Insert toggles insert and overwrite mode (templates always type over), Shift+Insert
// pastes, Ctrl+Insert copies, Shift+Delete cuts; F1 shows the field's help text in a box
// captioned "Help". Password fields show and copy mask characters, never their text.
#pragma once

#include "plt.h"

#include "forms/objects/line_edit_model.h"
#include "wintypes.h"
#include "gdi/types.h"

namespace plt::forms {

constexpr int kLineEditTemplateWidth = 162;
constexpr int kLineEditArgumentWidth = 129;
constexpr WORD kLineEditBorder = 0x0001;
constexpr WORD kLineEditNoMargin = 0x0020;

// The creation block of a LINEDIT, filled by its creator and read once by CREATELINEEDIT.
struct LineEditCreateBlock {
  WORD id = 0;
  LOGFONT font{};  // height in twips
  RECT rect{};     // in the parent's client pixels
  int16_t maxLength = kLineEditMaxLength;
  int16_t decimals = 0;
  WORD border = kLineEditBorder;
  DWORD flags = 0;
  WORD reserved[2] = {};
  char special = ' ';
  COLORREF backColor = 0xFF000000;
  COLORREF textColor = 0xFF000000;
  int16_t visible = 0;
  char templateText[kLineEditTemplateWidth] = {};
  WORD checkMode = 0;                                // carried along for the creator
  char checkArgument[kLineEditArgumentWidth] = {};   // carried along for the creator
  char help[kLineEditArgumentWidth] = {};
};

// Task-wide state of the LINEDIT windows.
struct LineEditTask {
  LineEditModes modes;
  bool registered = false;
  bool caretDestroyed = true;
  bool capture = false;
  int margin = 0;  // twips
  char passwordMask[kLineEditTextSize] = {};
  struct FontEntry {
    LOGFONT font;
    HFONT handle;
  };
  static constexpr int kFontEntries = 5;
  FontEntry fonts[kFontEntries] = {};
  int fontCount = 0;
};
LineEditTask& lineEditTask();

}  // namespace plt::forms

// A new LINEDIT child of `parent` from the block, 0 when the window, its record or a device
// context cannot be had (no window is left behind then).
HWND CREATELINEEDIT(HWND parent, const plt::forms::LineEditCreateBlock* block);
// Field checking's switch of a control: the previous value; 0 for no window or no record.
int16_t LINEDITSETCHECK(HWND window, BOOL on);
int16_t LINEDITGETCHECK(HWND window);
// The text without template literals and trailing blanks (other types: the text), `size` bytes.
void LINEDITGETRAWTEXT(HWND window, char* buffer, int size);
