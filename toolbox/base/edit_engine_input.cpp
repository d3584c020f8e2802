// The edit engine's input: typed characters, keys, the selection by Shift and the mouse, and the
// clipboard.
#include <cstdio>
#include <cstring>

#include "base/edit_engine_internal.h"
#include "base/startup.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "user.h"
#include "user/clipboard.h"

namespace pltdll::engine {

namespace {

// The sign bit of GetKeyState means the key is down; the toggle bit does not make the value
// negative.
bool keyHeld(int key) { return GetKeyState(key) < 0; }

// Takes the candidate with the caret set to `target` first; on refusal the caret goes back unless
// the window moved it itself.
bool offerWithCaret(HWND hwnd, char* candidate, int target) {
  int before;
  {
    // The record is held just for this block: the offer goes to the window's procedure, which may
    // use the record itself or destroy the window.
    EditFieldLock f(hwnd);
    if (!f) return false;
    before = f->caret;
    f->caret = SHORT(target);
  }
  if (offerCandidate(hwnd, candidate, target, 0)) return true;
  EditFieldLock f(hwnd);
  // A caret still at target was not touched by the window, so the old position comes back; any
  // other value is the window's own move.
  if (f && f->caret == target) f->caret = SHORT(before);
  return false;
}

// Clamps the index to 0 and lastCaretIndex, so 7 in a five-character insert field becomes 5. With
// Shift down the selection stretches from the anchor to the new caret; otherwise it is dropped.
void moveCaret(HWND hwnd, int index) {
  bool hadSelection;
  {
    EditFieldLock f(hwnd);
    if (!f) return;
    // Noted before the selection is cleared, because a highlight that has just gone still has to
    // be painted over.
    hadSelection = f->selectionFlag;
    int last = lastCaretIndex(*f.get());
    f->caret = SHORT(index < 0 ? 0 : index > last ? last : index);
    SendMessage(hwnd, kEditCaretNotice, f->caret, 0);
    if (typing().shiftDown) {
      extendSelection(hwnd, *f.get());
      hadSelection = true;
    } else {
      clearSelection(*f.get());
    }
    if (GetFocus() == hwnd) placeCaret(hwnd, *f.get());
  }
  if (hadSelection) repaintNow(hwnd);
}

void toggleMode(HWND hwnd) {
  TypingState& t = typing();
  {
    EditFieldLock f(hwnd);
    if (!f) return;
    clearSelection(*f.get());
    t.overtype = !t.keptOvertype;
    t.keptOvertype = t.overtype;
    // The overtype caret stands under a character, so one behind the text steps back: length 5,
    // caret 5 becomes 4.
    if (t.overtype && f->length > 0 && f->caret >= f->length) f->caret = SHORT(f->length - 1);
    // The two modes have different caret shapes, so the caret is made anew. Windows creates it
    // hidden, hence ShowCaret after placing it.
    createCaret(hwnd, *f.get());
    placeCaret(hwnd, *f.get());
    ShowCaret(hwnd);
  }
  repaintNow(hwnd);
}

// Finds the character whose cell holds x. With text starting at 2 and cells 8 wide, x = 15 lies 5
// into the second cell: a press or overtype mode gives 1, a drag in insert mode gives 2, being
// past the cell's middle. An x left of the text gives 0, one beyond it the length, capped by
// lastCaretIndex.
int indexFromX(const EditField& f, int x, bool press) {
  int left = indexToX(f, 0);
  int index = f.length;
  for (int i = 0; i < f.length; ++i) {
    int width = charWidth(f, f.text[i]);
    if (x < left + width) {
      index = (press || typing().overtype || x - left < width / 2) ? i : i + 1;
      break;
    }
    left += width;
  }
  int last = lastCaretIndex(f);
  return index > last ? last : index;
}

}  // namespace

// Rebuilds the half-open range between anchor and caret, first counting the character at its upper
// end: anchor 2 and caret 5 give 2 to 6. The anchor itself stays fixed while the caret moves.
void extendSelection(HWND hwnd, EditField& f) {
  TypingState& t = typing();
  int caret = f.caret;
  int start = caret < t.anchor ? caret : t.anchor;
  int end = (caret > t.anchor ? caret : t.anchor) + 1;
  if (t.overtype) {
    // The first step after anchoring fixes the direction, which later steps compare with the
    // caret's side of the anchor.
    if (t.firstExtension) {
      t.direction = caret > t.previousCaret ? 1 : 2;
      t.firstExtension = false;
    }
    // Once the caret crosses the anchor, the anchor's character drops out: begun to the right from
    // 4 with the caret now at 2, the range is 2 to 4 instead of 2 to 5.
    if (caret < t.anchor && t.direction == 1) --end;
    if (caret > t.anchor && t.direction == 2) ++start;
  }
  // The window can exclude the last character by a nonzero answer, turning 2 to 6 into 2 to 5.
  if (SendMessage(hwnd, kEditCaretNotice, end, 1) != 0) --end;
  // End is limited before start, so anchor and caret both at length 5 give 5 to 5, which counts as
  // no selection.
  if (end > f.length) end = f.length;
  if (start > end) start = end;
  f.selectionStart = SHORT(start);
  f.selectionEnd = SHORT(end);
  f.selectionFlag = end > start;
  t.previousCaret = caret;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void typeCharacter(HWND hwnd, char c) {
  enum class Action { kNone, kReplace, kInsert, kReplaceSelection };
  char candidate[kEditTextMax + 2];
  TypingState& t = typing();
  Action action = Action::kNone;
  bool cleared = false;
  int caret;
  {
    EditFieldLock f(hwnd);
    if (!f) return;
    char text[2] = {c, 0};
    // Case is converted before measuring, since the converted letter may have another width.
    // AnsiUpper and AnsiLower change the terminated string in place.
    if (f->caseMode == 1) AnsiUpper(text);
    if (f->caseMode == 2) AnsiLower(text);
    c = text[0];
    caret = f->caret;
    // Overtype drops a selection and replaces the one character at the caret. At the end of a
    // left-aligned field no action is chosen here, so the character is appended through the insert
    // path below.
    if (t.overtype) {
      cleared = f->selectionFlag;
      clearSelection(*f.get());
      if (caret < f->length) {
        strcpy(candidate, f->text);
        candidate[caret] = c;
        action = Action::kReplace;
      } else if (f->rightAligned) {
        MessageBeep(0);
        return;
      }
    } else if (f->selectionFlag) {
      action = Action::kReplaceSelection;
    }
    if (action == Action::kNone) {
      // An insert must fit both in pixels and in characters: text 60 wide plus a character of 8
      // needs a usable width of 72. A negative maxLength sets no limit, but kEditTextMax still
      // applies.
      bool room = textWidth(*f.get(), 0, f->length) + charWidth(*f.get(), c) + 4 <= f->usableWidth &&
                  (f->maxLength < 0 || f->length < f->maxLength) && f->length < kEditTextMax;
      if (!room) {
        MessageBeep(0);
        return;
      }
      snprintf(candidate, sizeof candidate, "%.*s%c%s", caret, f->text, c, f->text + caret);
      action = Action::kInsert;
    }
  }
  if (cleared) repaintNow(hwnd);
  if (action == Action::kReplaceSelection) {
    char replacement[2] = {c, 0};
    replaceSelection(hwnd, replacement);
    return;
  }
  // The step of 1 puts the caret behind the typed character once the window accepts it.
  offerCandidate(hwnd, candidate, caret, 1, action == Action::kInsert);
}

// Builds the shortened text and offers it with the caret already at the gap. From "abcde",
// selection 1 to 3 leaves "ade" with caret 1; without a selection, Backspace at caret 2 leaves
// "acde", also with caret 1.
void deleteSelectionOrChar(HWND hwnd, bool backspace) {
  char candidate[kEditTextMax + 1];
  int target;
  {
    EditFieldLock f(hwnd);
    if (!f) return;
    if (f->selectionFlag) {
      snprintf(candidate, sizeof candidate, "%.*s%s", f->selectionStart, f->text, f->text + f->selectionEnd);
      target = f->selectionStart;
    } else if (backspace) {
      if (f->caret == 0) return;
      snprintf(candidate, sizeof candidate, "%.*s%s", f->caret - 1, f->text, f->text + f->caret);
      target = f->caret - 1;
    } else {
      if (f->caret >= f->length) return;
      snprintf(candidate, sizeof candidate, "%.*s%s", f->caret, f->text, f->text + f->caret + 1);
      target = f->caret;
    }
  }
  offerWithCaret(hwnd, candidate, target);
}

LRESULT keyDown(HWND hwnd, WPARAM key) {
  bool ctrl = keyHeld(VK_CONTROL), shift = keyHeld(VK_SHIFT);
  TypingState& t = typing();
  if (ctrl && (key == 'X' || key == 'C' || key == 'V')) {
    // Sent as messages rather than called directly, so the window's own procedure sees the
    // clipboard commands first.
    SendMessage(hwnd, key == 'X' ? WM_CUT : key == 'C' ? WM_COPY : WM_PASTE, 0, 0);
    return 0;
  }
  // Insert and Delete with modifiers must be handled before the switch, where the plain keys
  // toggle the mode or delete.
  if (key == VK_INSERT && (shift || ctrl)) {
    SendMessage(hwnd, shift ? WM_PASTE : WM_COPY, 0, 0);
    return 0;
  }
  if (key == VK_DELETE && shift) {
    SendMessage(hwnd, WM_CUT, 0, 0);
    return 0;
  }
  if (key == globalKeyCode(kKeyClear)) {
    {
      EditFieldLock f(hwnd);
      if (f) f->modified = 1;
    }
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    return 0;
  }
  int caret, length, last;
  bool selected, whole;
  {
    EditFieldLock f(hwnd);
    if (!f) return 0;
    caret = f->caret;
    length = f->length;
    last = lastCaretIndex(*f.get());
    selected = f->selectionFlag;
    whole = selected && f->selectionStart == 0 && f->selectionEnd == f->length;
  }
  switch (key) {
    case VK_INSERT:
      toggleMode(hwnd);
      return 0;
    case VK_BACK:
      // In overtype mode Backspace just steps left and leaves the text unchanged.
      if (t.overtype) {
        if (caret > 0) moveCaret(hwnd, caret - 1);
      } else {
        deleteSelectionOrChar(hwnd, true);
      }
      return 0;
    case VK_DELETE:
      if (!t.overtype) {
        deleteSelectionOrChar(hwnd, false);
      } else if (whole) {
        deleteSelectionOrChar(hwnd, false);
      } else {
        if (selected) moveCaret(hwnd, caret);
        MessageBeep(0);
      }
      return 0;
    case VK_HOME:
      moveCaret(hwnd, 0);
      return 0;
    case VK_END:
      moveCaret(hwnd, last);
      return 0;
    case VK_LEFT:
    case VK_UP:
      moveCaret(hwnd, caret > 0 ? caret - 1 : 0);
      return 0;
    case VK_RIGHT:
    case VK_DOWN:
      moveCaret(hwnd, caret < last ? caret + 1 : caret);
      return 0;
    case VK_SHIFT: {
      t.shiftDown = true;
      // An existing selection keeps its anchor, so a repeated Shift key-down continues it instead
      // of starting again at the caret.
      if (!selected) {
        EditFieldLock f(hwnd);
        if (f) {
          t.anchor = t.previousCaret = f->caret;
          f->selectionStart = f->selectionEnd = f->caret;
          t.firstExtension = true;
        }
      }
      return 0;
    }
    default:
      (void)length;
      return 0;
  }
}

void copySelection(HWND hwnd) {
  char selected[kEditTextMax + 1];
  {
    EditFieldLock f(hwnd);
    if (!f || !f->selectionFlag) return;
    snprintf(selected, sizeof selected, "%.*s", f->selectionEnd - f->selectionStart, f->text + f->selectionStart);
  }
  size_t size = strlen(selected) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, static_cast<DWORD>(size));
  if (block == 0) return;
  memcpy(platform::LockedBlock<>(block).get(), selected, size);
  if (!OpenClipboard(hwnd)) {
    // The block is still ours until SetClipboardData succeeds in handing it to the system, so it
    // is freed when the clipboard does not open.
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

void cutSelection(HWND hwnd) {
  copySelection(hwnd);
  bool selected;
  {
    EditFieldLock f(hwnd);
    selected = f && f->selectionFlag;
  }
  // Without this test a cut with nothing selected would delete the character at the caret.
  if (selected) deleteSelectionOrChar(hwnd, false);
}

void paste(HWND hwnd) {
  char pasted[kEditTextMax + 1] = "";
  if (!OpenClipboard(hwnd)) return;
  if (HGLOBAL data = GetClipboardData(CF_TEXT)) {
    if (platform::LockedBlock<const char> text(data); text) {
      DWORD size = GlobalSize(data);
      // The length is bounded by the block's size, in case no terminator is found, and by
      // kEditTextMax. The block belongs to the clipboard and is not freed.
      snprintf(pasted, sizeof pasted, "%.*s", static_cast<int>(strnlen(text.get(), size) < kEditTextMax ? strnlen(text.get(), size) : kEditTextMax), text.get());
    }
  }
  CloseClipboard();
  if (pasted[0] == 0) return;
  bool selected;
  char candidate[kEditTextMax * 2 + 2];
  int caret;
  {
    EditFieldLock f(hwnd);
    if (!f) return;
    selected = f->selectionFlag;
    caret = f->caret;
    if (!selected) {
      // At length 150 there is room for 9 pasted characters. maxLength then cuts the combined text
      // at its end, so with a limit of 5, "xy" pasted at 2 into "abcd" gives "abxyc".
      int room = kEditTextMax - 1 - f->length;
      if (room <= 0) return;
      snprintf(candidate, sizeof candidate, "%.*s%.*s%s", caret, f->text, room, pasted, f->text + caret);
      if (f->maxLength >= 0 && f->maxLength < kEditTextMax) candidate[f->maxLength] = 0;
    }
  }
  if (selected) {
    replaceSelection(hwnd, pasted);
    return;
  }
  offerCandidate(hwnd, candidate, caret, 0);
}

void mouseDown(HWND hwnd, int x) {
  if (displayOnly(hwnd)) return;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  TypingState& t = typing();
  {
    EditFieldLock f(hwnd);
    if (!f) return;
    clearSelection(*f.get());
    f->caret = SHORT(indexFromX(*f.get(), x, true));
    clearSelection(*f.get());
    f->mouseSelecting = 1;
    // The press becomes the anchor from which mouseMove extends, and the first move sets the
    // direction.
    t.anchor = t.previousCaret = f->caret;
    t.firstExtension = true;
    SendMessage(hwnd, kEditCaretNotice, f->caret, 0);
    if (GetFocus() == hwnd) placeCaret(hwnd, *f.get());
  }
  // Capture keeps the moves coming when the pointer leaves the window; mouseMove ignores moves
  // without it.
  SetCapture(hwnd);
  repaintNow(hwnd);
}

void mouseMove(HWND hwnd, int x) {
  if (GetCapture() != hwnd) return;
  {
    EditFieldLock f(hwnd);
    if (!f || !f->mouseSelecting) return;
    int index = indexFromX(*f.get(), x, false);
    if (index == f->caret) return;
    f->caret = SHORT(index);
    extendSelection(hwnd, *f.get());
    if (GetFocus() == hwnd) placeCaret(hwnd, *f.get());
  }
  // extendSelection merely invalidates, so the update here makes the highlight follow the drag.
  UpdateWindow(hwnd);
}

void mouseUp(HWND hwnd) {
  if (GetCapture() == hwnd) ReleaseCapture();
  EditFieldLock f(hwnd);
  if (!f) return;
  f->mouseSelecting = 0;
  if (GetFocus() == hwnd) placeCaret(hwnd, *f.get());
}

}  // namespace pltdll::engine
