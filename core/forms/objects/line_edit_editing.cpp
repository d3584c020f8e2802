// The line edit's editing: typing, deleting, caret moves, keys, selections, the mouse position,
// focus changes, setting and reading the text and replacing the selection (see line_edit_model.h).
#include <cstring>

#include "forms/objects/line_edit_model.h"
#include "win16.h"

namespace plt::forms {
namespace {

// Edits the text, caret and selection of a LineEditRecord in place, without touching a window; the
// outcomes returned tell the control what to repaint, post or beep at. Key presses enter at
// LINEDITKEYDOWN and characters at LINEDITTYPECHAR, and both delete through LINEDITDELETE. The
// text stays NUL-terminated with `length` matching it, and an active selection has its start
// before its end. The plain caret moves leave `movingEnd` behind on purpose: LINEDITEXTENDSEL
// selects from the difference, and other callers must bring it up to the caret themselves.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isTemplate(const LineEditRecord& r) { return inputType(r.flags) == kInputTemplate; }

void removeSelection(LineEditRecord& r) {
  r.selActive = false;
  // The empty selection lands on the caret, so the caret must be in its final place before the
  // call. `movingEnd` is left to the caller.
  r.selStart = r.selEnd = r.caret;
}

// The selection goes; the caret stays at its moving end.
void collapse(LineEditRecord& r) {
  if (r.selActive) r.caret = r.movingEnd;
  removeSelection(r);
  r.movingEnd = r.caret;
}

int nextFixed(const LineEditRecord& r, int from) {
  for (int p = from < 0 ? 0 : from; p < r.length; ++p) {
    if (LINEDITISFIXEDPOS(r, p)) return p;
  }
  // The end of the text stands in for a missing fixed place, as -1 does in previousFixed, so a
  // section can be taken as left + 1 up to right. With a fixed point at 2 in "12.50", caret 3
  // gives left 2 and right 5.
  return r.length;
}

int previousFixed(const LineEditRecord& r, int from) {
  for (int p = from < r.length ? from : r.length - 1; p >= 0; --p) {
    if (LINEDITISFIXEDPOS(r, p)) return p;
  }
  return -1;
}

void removeAt(LineEditRecord& r, int pos, int count) {
  if (pos < 0 || pos >= r.length || count <= 0) return;
  if (count > r.length - pos) count = r.length - pos;
  // The extra byte carries the NUL along: removing 2 at 1 from "abcd" moves "d" and its NUL and
  // leaves "ad".
  std::memmove(r.text + pos, r.text + pos + count, static_cast<size_t>(r.length - pos - count + 1));
  r.length = static_cast<int16_t>(r.length - count);
}

// Inserts `c` at `pos` when the buffer has room.
void insertAt(LineEditRecord& r, int pos, char c) {
  if (r.length >= kLineEditMaxLength || pos < 0 || pos > r.length) return;
  std::memmove(r.text + pos + 1, r.text + pos, static_cast<size_t>(r.length - pos + 1));
  r.text[pos] = c;
  ++r.length;
}

// Works section by section so that fixed characters keep their places and the length stays the
// same. With the point of "12.50" fixed, caret 1 and count 3: the "2" is blanked, the point uses
// up one, and the last one removes the "5", giving "1 .0 ".
void deleteNumeric(LineEditRecord& r, int count) {
  int pos = r.caret;
  int remaining = count;
  while (remaining > 0 && pos < r.length) {
    int fixed = nextFixed(r, pos);
    if (pos + remaining >= fixed) {
      for (int p = pos; p < fixed; ++p) r.text[p] = ' ';
      remaining -= fixed - pos;
      if (fixed >= r.length || remaining <= 0) break;
      --remaining;  // the fixed character counts as deleted and is stepped over
      pos = fixed + 1;
      continue;
    }
    // The deletion ends inside this section: its remaining characters close up and blanks fill in
    // before the fixed place.
    std::memmove(r.text + pos, r.text + pos + remaining, static_cast<size_t>(fixed - pos - remaining));
    for (int p = fixed - remaining; p < fixed; ++p) r.text[p] = ' ';
    break;
  }
}

// The decimal point typed: the integer part typed so far goes right-aligned against the point.
void alignIntegerPart(LineEditRecord& r, int point) {
  // Only text before the caret is read; whatever stood between caret and point is lost. With the
  // point at 5 and "-12" typed, the digits go to 3 and 4 and the sign to 2.
  int i = 0;
  while (i < r.caret && r.text[i] == ' ') ++i;
  char sign = 0;
  if (i < r.caret && (r.text[i] == '+' || r.text[i] == '-')) sign = r.text[i++];
  while (i < r.caret && r.text[i] == ' ') ++i;
  // The digits are saved first because the whole integer part is blanked next.
  char digits[kLineEditTextSize];
  int count = 0;
  while (i < r.caret && isDigit(r.text[i])) digits[count++] = r.text[i++];
  for (int p = 0; p < point; ++p) r.text[p] = ' ';
  int kept = count > point ? point : count;
  int first = point - kept;
  for (int k = 0; k < kept; ++k) r.text[first + k] = digits[count - kept + k];
  // No digits typed: a zero goes in front of the point, with the sign before it if there is room.
  if (kept == 0 && point >= 1) {
    r.text[point - 1] = '0';
    if (sign != 0 && point > 2) r.text[point - 2] = sign;
  } else if (sign != 0 && first >= 1) {
    r.text[first - 1] = sign;
  }
}

EditOutcome typeSeparator(LineEditRecord& r, const LineEditModes& modes) {
  EditOutcome outcome;
  int left = previousFixed(r, r.caret);
  int right = nextFixed(r, r.caret);
  char before[kLineEditTextSize];
  std::memcpy(before, r.text, sizeof before);
  if (inputType(r.flags) == kInputDate) {
    // Nothing happens in the last section, which has no separator ahead, or at the start of a
    // section, where nothing has been typed yet.
    if (right >= r.length || r.caret == left + 1) return outcome;
    char first = r.text[left + 1];
    if (left + 2 < r.length) {
      // A single digit is padded to two: "3" followed by the separator becomes "03", and a blank
      // becomes "00".
      r.text[left + 1] = '0';
      r.text[left + 2] = first == ' ' ? '0' : first;
    }
  } else {
    // A fixed place at or before the caret means the decimal point is already behind it, and a
    // number takes no second one.
    if (left != -1) {
      outcome.beep = true;
      return outcome;
    }
    alignIntegerPart(r, right);
  }
  // Noted before formatting, which may change the length that `right` is compared with.
  bool atEnd = right >= r.length;
  LINEDITFORMATNUMBER(r, modes);
  r.caret = static_cast<int16_t>(atEnd ? r.length : right + 1);
  if (r.caret > r.length) r.caret = r.length;
  r.movingEnd = r.caret;
  outcome.changed = std::strcmp(before, r.text) != 0;
  outcome.repaint = Repaint::kAll;
  return outcome;
}

char caseOfTyped(const LineEditRecord& r, char ch) {
  // A letter cell of the template can force the case as the flags do, but a literal that happens
  // to be "l" or "u" must not. Lower case wins when both apply.
  bool templateCell = isTemplate(r) && r.caret < r.cellCount && !r.cells[r.caret].literal;
  char cell = templateCell ? r.cells[r.caret].ch : '\0';
  if ((r.flags & kInputLowerCase) != 0 || cell == 'l' || cell == 'L') {
    AnsiLowerBuff(&ch, 1);
  } else if ((r.flags & kInputUpperCase) != 0 || cell == 'u' || cell == 'U') {
    AnsiUpperBuff(&ch, 1);
  }
  return ch;
}

void openSelectionAtCaret(LineEditRecord& r) {
  if (r.selActive) return;
  // Sets the anchor for LINEDITEXTENDSEL; a selection that is already open keeps its own.
  r.selStart = r.selEnd = r.movingEnd = r.caret;
}

// A difference in case alone is no change: typing "a" over "A" is not reported.
bool textDiffersIgnoringCase(const char* before, const char* after) { return lstrcmpi(before, after) != 0; }

}  // namespace
}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

BOOL LINEDITMOVECARET(LineEditRecord& r, int direction) {
  // Runs of fixed places are jumped in one step: with the slash of "12/31" fixed, moving right
  // from 1 lands on 3. When no free place is left in that direction, the caret stays where it was.
  int p = r.caret + direction;
  while (p >= 0 && p <= r.length && LINEDITISFIXEDPOS(r, p)) p += direction;
  if (p < 0 || p > r.length) return FALSE;
  r.caret = static_cast<int16_t>(p);
  return TRUE;
}

BOOL LINEDITSETCARET(LineEditRecord& r, int pos) {
  if (pos < 0) pos = 0;
  if (pos > r.length) pos = r.length;
  int old = r.caret;
  if (pos == old) return FALSE;
  if (LINEDITISFIXEDPOS(r, pos)) {
    // Landing on a fixed place, the caret goes on in the direction it was heading; if it gets back
    // to its start or leaves the text, it does not move.
    int direction = old < pos ? -1 : 1;
    while (LINEDITISFIXEDPOS(r, pos)) {
      pos += direction;
      if (pos == old || pos < 0 || pos > r.length) return FALSE;
    }
  }
  r.caret = static_cast<int16_t>(pos);
  return TRUE;
}

void LINEDITEXTENDSEL(LineEditRecord& r) {
  if (r.caret == r.movingEnd) return;
  // The anchor is the end that is not moving. Selection 2 to 5 with the moving end at 5 and the
  // caret now at 3 becomes 2 to 3; with the caret at 1 it turns over to 1 to 2.
  int anchor = r.movingEnd == r.selStart ? r.selEnd : r.selStart;
  if (!r.selActive) anchor = r.movingEnd;
  r.selActive = true;
  r.selStart = static_cast<int16_t>(anchor < r.caret ? anchor : r.caret);
  r.selEnd = static_cast<int16_t>(anchor < r.caret ? r.caret : anchor);
  r.movingEnd = r.caret;
  // Shrunk back onto its anchor, the selection is gone.
  if (r.selStart == r.selEnd) removeSelection(r);
}

EditOutcome LINEDITDELETE(LineEditRecord& r, const LineEditModes& modes, DeleteHow how) {
  EditOutcome outcome;
  bool hadSelection = r.selActive;
  int count = 1;
  if (hadSelection) {
    // The whole selection goes, in either mode.
    count = r.selEnd - r.selStart;
    // The caret goes to the start first, since both the deletion and removeSelection work from it.
    r.caret = r.selStart;
    removeSelection(r);
  }
  if (isNumericField(r)) {
    deleteNumeric(r, count);
  } else if (isTemplate(r)) {
    int end = r.caret + count > r.length ? r.length : r.caret + count;
    // Cells are blanked, not closed up, as each character belongs to its cell.
    for (int p = r.caret; p < end; ++p) r.text[p] = ' ';
    LINEDITFIXTEMPLATE(r, r.caret, end);
    // Nothing moves up in a template, so the caret steps on and repeated Delete walks through the
    // cells.
    if (how == DeleteHow::kDelete && !hadSelection) LINEDITMOVECARET(r, 1);
  } else {
    removeAt(r, r.caret, count);
  }
  // At the end of the text with the caret at the left edge, no text would be visible; scrolling
  // back by one shows the last character.
  if (r.caret != 0 && r.caret == r.firstVisible && r.caret == r.length) {
    r.firstVisible = static_cast<int16_t>(r.caret - 1);
    outcome.repaint = Repaint::kAll;
  }
  if (how != DeleteHow::kTyping) {
    if (outcome.repaint == Repaint::kNone) outcome.repaint = Repaint::kFromCaret;
  } else if (LINEDITISFIXEDPOS(r, r.caret)) {
    // The typed character that follows must land on an input place.
    LINEDITMOVECARET(r, 1);
  }
  r.movingEnd = r.caret;
  return outcome;
}

EditOutcome LINEDITTYPECHAR(LineEditRecord& r, const LineEditModes& modes, char ch) {
  EditOutcome outcome;
  int testPos = r.caret;
  if (r.selActive) {
    // The character is judged at the first input place of the selection, where it will land once
    // the selection is deleted.
    testPos = r.selStart;
    while (testPos < r.selEnd && LINEDITISFIXEDPOS(r, testPos)) ++testPos;
  }
  // Tested before anything is deleted, so a refused character leaves the selection and text as
  // they were.
  if (!LINEDITACCEPTCHAR(r, ch, testPos)) {
    outcome.beep = true;
    return outcome;
  }
  char before[kLineEditTextSize];
  std::memcpy(before, r.text, sizeof before);
  if (r.selActive) LINEDITDELETE(r, modes, DeleteHow::kTyping);
  // The case depends on the cell under the caret, so this waits until the deletion has moved the
  // caret.
  ch = caseOfTyped(r, ch);
  if (isNumericField(r) && ch == r.special) return typeSeparator(r, modes);
  int width = effectiveMaxLength(r);
  if (r.caret >= width || r.caret >= kLineEditMaxLength) {
    outcome.beep = true;
    return outcome;
  }
  if (isNumericField(r)) {
    int right = nextFixed(r, r.caret);
    // The section gives up its last character so that what follows stays in place: "12.50" with
    // caret 3 and "7" typed becomes "12.5" and then "12.75".
    if (modes.insert && right > r.caret) removeAt(r, right - 1, 1);
  } else if (modes.insert && r.length >= width) {
    outcome.beep = true;
    return outcome;
  }
  // At the end of the text there is nothing to type over, so overwrite mode appends as well.
  if (modes.insert || r.caret >= r.length) {
    insertAt(r, r.caret, ch);
  } else {
    r.text[r.caret] = ch;
  }
  LINEDITMOVECARET(r, 1);
  r.movingEnd = r.caret;
  outcome.changed = textDiffersIgnoringCase(before, r.text);
  outcome.repaint = Repaint::kFromCaret;
  return outcome;
}

KeyOutcome LINEDITKEYDOWN(LineEditRecord& r, LineEditModes& modes, WORD key, bool shift, bool ctrl) {
  KeyOutcome outcome;
  if (key == kKeyF1) {
    outcome.help = r.help[0] != '\0';
    return outcome;
  }
  char before[kLineEditTextSize];
  std::memcpy(before, r.text, sizeof before);
  switch (key) {
    case kKeyInsert:
      if (ctrl) {
        // Clipboard work is only requested here; the window carries it out when the posted message
        // arrives.
        outcome.post = WM_COPY;
      } else if (shift) {
        outcome.post = WM_PASTE;
      } else {
        collapse(r);
        // Templates type over at all times, so Insert does not change the mode in them.
        if (!isTemplate(r)) modes.insert = !modes.insert;
        outcome.placeCaret = true;
      }
      return outcome;
    case kKeyDelete:
      if (shift) {
        outcome.post = WM_CUT;
        return outcome;
      }
      if (r.selActive || r.caret != r.length) {
        outcome.edit = LINEDITDELETE(r, modes, DeleteHow::kDelete);
        outcome.edit.changed = textDiffersIgnoringCase(before, r.text);
      }
      outcome.placeCaret = true;
      return outcome;
    case kKeyBack:
      if (shift) return outcome;
      if (r.selActive) {
        r.caret = r.selStart;
        removeSelection(r);
      }
      // A step left and then a deletion there. If only fixed places lie to the left the step fails
      // and nothing is deleted.
      if (r.caret != 0 && LINEDITMOVECARET(r, -1)) {
        outcome.edit = LINEDITDELETE(r, modes, DeleteHow::kBackspace);
        outcome.edit.changed = textDiffersIgnoringCase(before, r.text);
      }
      r.movingEnd = r.caret;
      outcome.placeCaret = true;
      return outcome;
    default:
      break;
  }
  if (key != kKeyHome && key != kKeyEnd && key != kKeyLeft && key != kKeyRight) return outcome;
  outcome.placeCaret = true;
  if (shift) {
    openSelectionAtCaret(r);
    if (key == kKeyHome) LINEDITSETCARET(r, 0);
    if (key == kKeyEnd) LINEDITSETCARET(r, r.length);
    if (key == kKeyLeft) LINEDITMOVECARET(r, -1);
    if (key == kKeyRight) LINEDITMOVECARET(r, 1);
    LINEDITEXTENDSEL(r);
    return outcome;
  }
  bool hadSelection = r.selActive;
  if ((key == kKeyHome || key == kKeyEnd) && hadSelection && r.movingEnd > r.lastVisible && r.movingEnd > 0) {
    r.movingEnd = static_cast<int16_t>(r.movingEnd - 1);
  }
  collapse(r);
  if (key == kKeyHome) LINEDITSETCARET(r, 0);
  // In overwrite mode End stands on the last character rather than after it. Empty text gives -1,
  // which LINEDITSETCARET raises to 0.
  if (key == kKeyEnd) LINEDITSETCARET(r, modes.insert ? r.length : r.length - 1);
  if (key == kKeyLeft) LINEDITMOVECARET(r, -1);
  // In overwrite mode, Right with a selection only drops it and leaves the caret at its moving
  // end.
  if (key == kKeyRight && !(hadSelection && !modes.insert)) LINEDITMOVECARET(r, 1);
  r.movingEnd = r.caret;
  return outcome;
}

void LINEDITSETSEL(LineEditRecord& r, int start, int end) {
  removeSelection(r);
  if (start < 0) start = 0;
  if (end < 0) end = 0;
  if (start > r.length) start = r.length;
  if (end > r.length) end = r.length;
  // With the end before the start there is no selection and the caret stays; equal values just
  // place the caret.
  if (end >= start) r.caret = static_cast<int16_t>(end);
  r.movingEnd = r.caret;
  if (start < end) {
    r.selActive = true;
    r.selStart = static_cast<int16_t>(start);
    r.selEnd = static_cast<int16_t>(end);
  } else {
    removeSelection(r);
  }
}

void plt::forms::lineEditSelectWord(LineEditRecord& r) {
  auto blank = [&](int p) { return r.text[p] == ' '; };
  auto fixed = [&](int p) { return LINEDITISFIXEDPOS(r, p) != 0; };
  int c = r.caret;
  int start = c;
  int end = c;
  // On a word, that word is taken; on a blank or at the end, the word to the left. Blanks after it
  // are included: in "ab cd" caret 2 selects 0 to 3, caret 3 selects 3 to 5.
  if (c < r.length && !blank(c)) {
    while (start > 0 && !blank(start - 1) && !fixed(start - 1)) --start;
    while (end < r.length && !blank(end) && !fixed(end)) ++end;
  } else {
    while (start > 0 && blank(start - 1)) --start;
    while (start > 0 && !blank(start - 1) && !fixed(start - 1)) --start;
  }
  while (end < r.length && blank(end) && !fixed(end)) ++end;
  LINEDITSETSEL(r, start, end);
}

void plt::forms::lineEditMouseAt(LineEditRecord& r, int count, bool down) {
  int pos = r.firstVisible + count;
  if (pos < 0) pos = 0;
  if (pos > r.length) pos = r.length;
  if (down) {
    r.caret = static_cast<int16_t>(pos);
    // An empty field starts at its beginning wherever it is clicked.
    if (LINEDITISEMPTY(r)) r.caret = 0;
    while (r.caret < r.length && LINEDITISFIXEDPOS(r, r.caret)) ++r.caret;
    removeSelection(r);
    r.movingEnd = r.caret;
    return;
  }
  // From here on it is a drag, and an unmoved pointer changes nothing.
  if (pos == r.movingEnd) return;
  int direction = pos > r.movingEnd ? 1 : -1;
  if (!isTemplate(r) && LINEDITISFIXEDPOS(r, pos)) {
    while (pos > 0 && pos < r.length && LINEDITISFIXEDPOS(r, pos)) pos += direction;
  } else if (pos == r.firstVisible && pos > 0) {
    --pos;
  } else if (pos == r.lastVisible + 1 && pos < r.length) {
    ++pos;
  }
  r.caret = static_cast<int16_t>(pos);
  LINEDITEXTENDSEL(r);
}

void plt::forms::lineEditGainFocus(LineEditRecord& r, LineEditModes& modes) {
  if (isTemplate(r)) {
    // The user's mode is kept in the task-wide modes until lineEditLoseFocusText puts it back. The
    // two calls must pair up; a second gain in between would save the forced overwrite mode.
    modes.savedInsert = modes.insert;
    modes.insert = false;
  }
  if (LINEDITISFIXEDPOS(r, r.caret)) LINEDITMOVECARET(r, 1);
  r.movingEnd = r.caret;
}

void plt::forms::lineEditLoseFocusText(LineEditRecord& r, LineEditModes& modes) {
  collapse(r);
  if (isNumericField(r)) {
    LINEDITFORMATNUMBER(r, modes);
  } else if (isTemplate(r)) {
    modes.insert = modes.savedInsert;
    int first = 0;
    while (first < r.length && !LINEDITISINPUTPOS(r, first)) ++first;
    // The next visit starts at the first input place, or at 0 when there is none.
    r.caret = static_cast<int16_t>(first < r.length ? first : 0);
  }
  r.movingEnd = r.caret;
}

BOOL plt::forms::lineEditSetText(LineEditRecord& r, const LineEditModes& modes, const char* text) {
  char before[kLineEditTextSize];
  std::memcpy(before, r.text, sizeof before);
  int width = effectiveMaxLength(r);
  lstrcpyn(r.text, text != nullptr ? text : "", width + 1);
  // Length, caret and selection must describe the new text before it is normalized.
  r.length = static_cast<int16_t>(std::strlen(r.text));
  r.caret = 0;
  removeSelection(r);
  LINEDITNORMALIZE(r, modes, 0);
  r.firstVisible = 0;
  r.repaintX = 0;
  r.movingEnd = r.caret;
  return std::strcmp(before, r.text) != 0;
}

int plt::forms::lineEditGetText(LineEditRecord& r, const LineEditModes& modes, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  if (LINEDITISEMPTY(r)) {
    buffer[0] = '\0';
    return 0;
  }
  if (isNumericField(r) || isTemplate(r)) {
    // Normalizing works on a copy, so reading the text never moves the caret or alters what is
    // being edited.
    LineEditRecord copy = r;
    LINEDITNORMALIZE(copy, modes, 0);
    lstrcpyn(buffer, copy.text, size);
  } else {
    lstrcpyn(buffer, r.text, size);
  }
  return static_cast<int>(std::strlen(buffer));
}

void plt::forms::lineEditReplaceSelection(LineEditRecord& r, const LineEditModes& modes, const char* insert) {
  int start = r.selActive ? r.selStart : r.caret;
  int end = r.selActive ? r.selEnd : r.caret;
  int oldLength = r.length;
  int insertLength = 0;
  // A line break ends the inserted text, as the field holds a single line.
  while (insert != nullptr && insert[insertLength] != '\0' && insert[insertLength] != '\r' &&
         insert[insertLength] != '\n') {
    ++insertLength;
  }
  // Large enough for the kept text and the longest insert before cutting to the width, and zeroed
  // so the result is terminated.
  char joined[3 * kLineEditTextSize] = {};
  std::memcpy(joined, r.text, static_cast<size_t>(start));
  if (insertLength > kLineEditTextSize) insertLength = kLineEditTextSize;
  if (insertLength > 0) std::memcpy(joined + start, insert, static_cast<size_t>(insertLength));
  std::memcpy(joined + start + insertLength, r.text + end, static_cast<size_t>(oldLength - end));
  int width = effectiveMaxLength(r);
  lstrcpyn(r.text, joined, width + 1);
  r.length = static_cast<int16_t>(std::strlen(r.text));
  removeSelection(r);
  // The caret is counted back from the kept tail: "abcdef" with 2 to 4 replaced by "XY1" has
  // length 7 and a tail of 2, so it stands at 5, after the insert. If the width cut the text
  // short, the count may fall below zero and becomes 0.
  int caret = r.length - (oldLength - end);
  LINEDITNORMALIZE(r, modes, caret < 0 ? 0 : caret);
  r.movingEnd = r.caret;
}

int16_t plt::forms::lineEditSetCheckText(LineEditRecord& r, const LineEditModes& modes, BOOL on) {
  int16_t previous = r.checking;
  r.checking = on ? 1 : 0;
  // Switching off leaves the text alone; only switching on cuts it to the width and normalizes it.
  if (!on) return previous;
  int width = effectiveMaxLength(r);
  if (r.length > width) {
    r.length = static_cast<int16_t>(width);
    r.text[width] = '\0';
  }
  removeSelection(r);
  LINEDITNORMALIZE(r, modes, 0);
  r.firstVisible = 0;
  r.repaintX = 0;
  r.movingEnd = r.caret;
  return previous;
}
