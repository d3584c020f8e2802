// The edit engine's own pieces shared by its files (record, input, painting).
#pragma once

#include "base/edit_engine.h"

namespace pltdll::engine {

// Library-wide typing state: one window has the focus at a time.
struct TypingState {
  bool overtype = false;
  bool keptOvertype = false;
  bool shiftDown = false;
  int anchor = 0;
  int previousCaret = 0;
  bool firstExtension = false;
  int direction = 0;  // 1 begun to the right, 2 begun to the left
};
TypingState& typing();

bool displayOnly(HWND hwnd);
int textWidth(const EditField& f, int from, int to);
int charWidth(const EditField& f, char c);
// x of the boundary before index in client coordinates.
int indexToX(const EditField& f, int index);
int borderInset(const EditField& f);
// The highest caret index: the length, or length - 1 in a right-aligned field in overtype mode.
int lastCaretIndex(const EditField& f);

void measureFont(HWND hwnd, EditField& f);
void paint(HWND hwnd, HDC given);
void createCaret(HWND hwnd, EditField& f);
void placeCaret(HWND hwnd, EditField& f);

// Offers the candidate (at most 160 characters) to the window's procedure; on acceptance takes it
// (notifications 0x0400 and 0x0300, modified flag, repaint) with the caret the window's caret after
// the check plus caretStep (a window that moved the caret itself sees its own move kept). Answers
// whether it was accepted; false also when the window was destroyed meanwhile.
bool offerCandidate(HWND hwnd, char* candidate, int changeIndex, int caretStep, bool inserting = false);
// The selection replaced by a text through WM_USER+48, +47 and the validation.
bool replaceSelection(HWND hwnd, const char* replacement);
void clearSelection(EditField& f);
void setSelection(HWND hwnd, EditField& f, int start, int end);
void extendSelection(HWND hwnd, EditField& f);
void setCaretIndex(HWND hwnd, EditField& f, int index);
void setText(HWND hwnd, const char* text);

LRESULT keyDown(HWND hwnd, WPARAM key);
void typeCharacter(HWND hwnd, char c);
void copySelection(HWND hwnd);
void cutSelection(HWND hwnd);
void paste(HWND hwnd);
void deleteSelectionOrChar(HWND hwnd, bool backspace);
void mouseDown(HWND hwnd, int x);
void mouseMove(HWND hwnd, int x);
void mouseUp(HWND hwnd);

}  // namespace pltdll::engine
