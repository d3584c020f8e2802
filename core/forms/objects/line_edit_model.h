// The text model of the masked line edit control LINEDIT: the record that holds one control's text
// and editing state, the input types and the template language, which character is accepted
// where, the fixed layout of decimal numbers and dates, and how typing, deleting, caret moves and
// selections change the text. Everything here is text logic on a `LineEditRecord`, without a
// window: the control window (line_edit.h) measures, paints, beeps and notifies from the outcomes
// these routines answer.
//
// Bounds: the text never holds more than 255 characters and a NUL, whatever the maximum length,
// template or pasted text asks; every position is checked against the buffer before it is written.
#pragma once

#include <cstdint>

#include "plt_object_blocks.h"
#include "wintypes.h"
#include "gdi/types.h"

namespace plt::forms {

constexpr int kLineEditTextSize = 256;  // 255 characters and the NUL
constexpr int kLineEditMaxLength = 255;
constexpr int kTemplateCells = 30;
constexpr int kLineEditHelpWidth = 129;  // 128 characters and the NUL

// One compiled template position: the character and whether it is a literal.
struct TemplateCell {
  char ch = 0;
  bool literal = false;
};

// The state of one control (one moveable block per window, word 0 of the LINEDIT window).
struct LineEditRecord {
  HWND owner = 0;
  LOGFONT font{};        // height in twips
  HFONT fontHandle = 0;  // from the task's font table; 0: made for each use
  WORD border = 0;       // bit 0 border, bit 5 no inner margin
  COLORREF backColor = 0xFF000000;
  COLORREF textColor = 0xFF000000;
  char text[kLineEditTextSize] = {};
  int16_t maxLength = kLineEditMaxLength;
  int16_t decimals = 0;
  DWORD flags = 0;
  char special = ' ';
  int16_t checking = 1;
  TemplateCell cells[kTemplateCells] = {};
  int16_t cellCount = 0;
  char help[kLineEditHelpWidth] = {};
  int16_t repaintX = 0;  // device pixels
  int16_t caret = 0;
  int16_t length = 0;
  int16_t caretHide = 0;
  bool selActive = false;
  int16_t selStart = 0;
  int16_t selEnd = 0;
  int16_t movingEnd = 0;
  int16_t firstVisible = 0;
  int16_t lastVisible = 0;
  int16_t modified = 0;
};

// The task-wide editing state every LINEDIT of a task shares.
struct LineEditModes {
  bool insert = true;       // insert (true) or overwrite mode
  bool savedInsert = true;  // restored when a template field loses the focus
  bool running = true;      // the running-form flag: leading zeros of numbers are dropped
};

enum class Repaint { kNone, kFromCaret, kAll };

// What an edit did, for the window to act on.
struct EditOutcome {
  bool changed = false;  // the text differs from before
  bool beep = false;     // the input was refused
  Repaint repaint = Repaint::kNone;
};

// What a key did beyond its edit.
struct KeyOutcome {
  EditOutcome edit;
  UINT post = 0;       // WM_COPY, WM_PASTE or WM_CUT to post to the control, else 0
  bool help = false;   // F1 with a help text: show it
  bool placeCaret = false;
};

enum class DeleteHow { kTyping, kBackspace, kDelete, kCut };

// Keys the model knows (the virtual-key codes).
enum : WORD {
  kKeyBack = 0x08,
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyRight = 0x27,
  kKeyInsert = 0x2D,
  kKeyDelete = 0x2E,
  kKeyF1 = 0x70,
};

// The input type of the flags (the first type bit in order), kInputAny for none.
DWORD inputType(DWORD flags);
bool isNumericField(const LineEditRecord& r);
// The maximum length while checking is on, 255 while it is off.
int effectiveMaxLength(const LineEditRecord& r);

// Compiles the template text (at most 30 characters) into the record's cells: a backslash makes
// the next character a literal; a backslash at the very end is ignored.
void compileTemplate(LineEditRecord& r, const char* templateText);
// The initial text of a new control: numbers and dates laid out, templates filled with their
// literals, every other type empty.
void initialText(LineEditRecord& r, const LineEditModes& modes);

}  // namespace plt::forms

// The routines of the text model, by the control's own names. Positions are character indexes.
BOOL LINEDITACCEPTCHAR(const plt::forms::LineEditRecord& r, char ch, int pos);
BOOL LINEDITISFIXEDPOS(const plt::forms::LineEditRecord& r, int pos);
BOOL LINEDITISINPUTPOS(const plt::forms::LineEditRecord& r, int pos);
// 1 when the text holds no input; on the way to a number's first digit, characters that are
// neither a sign nor fixed become blanks.
BOOL LINEDITISEMPTY(plt::forms::LineEditRecord& r);
void LINEDITNORMALIZE(plt::forms::LineEditRecord& r, const plt::forms::LineEditModes& modes, int caret);
void LINEDITFORMATNUMBER(plt::forms::LineEditRecord& r, const plt::forms::LineEditModes& modes);
void LINEDITFIXTEMPLATE(plt::forms::LineEditRecord& r, int from, int to);
// A character from 0x20 up typed at the caret.
plt::forms::EditOutcome LINEDITTYPECHAR(plt::forms::LineEditRecord& r, const plt::forms::LineEditModes& modes, char ch);
plt::forms::EditOutcome LINEDITDELETE(plt::forms::LineEditRecord& r, const plt::forms::LineEditModes& modes, plt::forms::DeleteHow how);
BOOL LINEDITMOVECARET(plt::forms::LineEditRecord& r, int direction);
BOOL LINEDITSETCARET(plt::forms::LineEditRecord& r, int pos);
// Extends the selection from the moving end to the caret.
void LINEDITEXTENDSEL(plt::forms::LineEditRecord& r);
// A key going down (not Enter or Tab, which end the edit: LINEDITLOSEFOCUS).
plt::forms::KeyOutcome LINEDITKEYDOWN(plt::forms::LineEditRecord& r, plt::forms::LineEditModes& modes, WORD key, bool shift, bool ctrl);
// The range [start, end) as the selection (EM_SETSEL), the caret at its end; both clamped.
void LINEDITSETSEL(plt::forms::LineEditRecord& r, int start, int end);

namespace plt::forms {

// Our own routines of the text model beside them.

// The word at the caret and the blanks after it as the selection (a double click).
void lineEditSelectWord(LineEditRecord& r);
// The mouse at `count` characters after the first visible one: pressed (`down`) or dragged.
void lineEditMouseAt(LineEditRecord& r, int count, bool down);
// Focus gained and lost (the text side of WM_SETFOCUS and LINEDITLOSEFOCUS).
void lineEditGainFocus(LineEditRecord& r, LineEditModes& modes);
void lineEditLoseFocusText(LineEditRecord& r, LineEditModes& modes);
// WM_SETTEXT: 1 when the text changed (case-sensitive). A null text gives an empty one.
BOOL lineEditSetText(LineEditRecord& r, const LineEditModes& modes, const char* text);
// WM_GETTEXT: the normalized text into the buffer of `size` bytes (never more); characters copied.
int lineEditGetText(LineEditRecord& r, const LineEditModes& modes, char* buffer, int size);
// The selection (or the caret as an empty range) replaced by `insert` (cut at the first line end),
// the text kept within the effective maximum length and normalized (paste, EM_REPLACESEL, clear).
void lineEditReplaceSelection(LineEditRecord& r, const LineEditModes& modes, const char* insert);
// Switches checking on (normalizing the text at the maximum length) or off; the previous value.
int16_t lineEditSetCheckText(LineEditRecord& r, const LineEditModes& modes, BOOL on);
// The text without template literals and trailing blanks (other types: the text) into `size` bytes.
void lineEditRawText(const LineEditRecord& r, char* buffer, int size);

}  // namespace plt::forms
