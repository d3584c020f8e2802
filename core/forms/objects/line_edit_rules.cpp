// The line edit's input rules: input types, template cells, acceptance of a character at a
// position, fixed positions, emptiness, and the stored layouts of numbers, dates and templates
// (see line_edit_model.h).
#include <cctype>
#include <cstring>

#include "forms/objects/line_edit_model.h"
#include "win16.h"

namespace plt::forms {
namespace {

// Decides which characters a field takes at which position and keeps its stored text in the layout
// its type demands. Each rule first reduces the flags to one input type. LINEDITACCEPTCHAR and
// LINEDITISFIXEDPOS then answer questions about a position, while LINEDITNORMALIZE rewrites the
// text: numbers and dates through LINEDITFORMATNUMBER, templates through LINEDITFIXTEMPLATE, the
// rest by letter case. They share the record's text, length and caret, and the NUL must follow the
// length. The template cells must be compiled before a template field is filled or tested.
constexpr const char* kPlaceholders = "aA9nNxXuUlL#";
constexpr const char* kLogicCharacters = "01yYnNtTfF";

// strchr also finds the terminating NUL, so without the first test '\0' would count as a
// placeholder.
bool isPlaceholder(char c) { return c != '\0' && std::strchr(kPlaceholders, c) != nullptr; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c); }
bool isSign(char c) { return c == '+' || c == '-'; }

// Everything before the caret (before the selection's start with one) is blank.
bool onlyBlanksBeforeCaret(const LineEditRecord& r) {
  // Characters inside a selection do not count, so a sign is still accepted when the selection
  // starts at the number's first digit.
  int end = r.selActive ? r.selStart : r.caret;
  for (int i = 0; i < end && i < r.length; ++i) {
    if (r.text[i] != ' ') return false;
  }
  return true;
}

// The placeholder that governs positions beyond the template: the last placeholder cell from the
// last cell down to the second, "X" when there is none.
char placeholderBeyondTemplate(const LineEditRecord& r) {
  // Cell 0 is never consulted: a template of the single cell "9" accepts any character from
  // position 1 on.
  for (int i = r.cellCount - 1; i >= 1; --i) {
    if (!r.cells[i].literal && isPlaceholder(r.cells[i].ch)) return r.cells[i].ch;
  }
  return 'X';
}

bool acceptByPlaceholder(char cell, char ch) {
  switch (cell) {
    case '#': return isSign(ch) || isDigit(ch) || ch == ' ';
    case '9': return isDigit(ch) || ch == ' ';
    // IsCharAlpha follows the system's character set and passes accented letters, while the N
    // cells below take ASCII only. Upper and lower case cells accept the same characters here.
    case 'A': case 'a': case 'L': case 'l': case 'U': case 'u': return IsCharAlpha(ch) || ch == ' ';
    case 'N': case 'n': return isAsciiAlnum(ch) || ch == ' ';
    case 'X': case 'x': return true;
    // A template character that is no placeholder accepts just itself, so it acts as a literal
    // even without a backslash.
    default: return ch == cell;
  }
}

bool acceptInTemplate(const LineEditRecord& r, char ch, int pos) {
  if (r.cellCount == 0 || pos < 0) return true;
  if (pos < r.cellCount) {
    const TemplateCell& cell = r.cells[pos];
    return cell.literal ? ch == cell.ch : acceptByPlaceholder(cell.ch, ch);
  }
  return acceptByPlaceholder(placeholderBeyondTemplate(r), ch);
}

// Only ever lengthens the text. The cap at 255 keeps the NUL inside the 256-byte buffer.
void padWithBlanks(LineEditRecord& r, int width) {
  if (width > kLineEditMaxLength) width = kLineEditMaxLength;
  for (int i = r.length; i < width; ++i) r.text[i] = ' ';
  if (r.length < width) r.length = static_cast<int16_t>(width);
  r.text[r.length] = '\0';
}

void cutAt(LineEditRecord& r, int width) {
  if (r.length > width) r.length = static_cast<int16_t>(width < 0 ? 0 : width);
  r.text[r.length] = '\0';
}

// Writes `c` at `pos` when the position lies inside the field's width.
void putAt(char* text, int width, int pos, char c) {
  if (pos >= 0 && pos < width) text[pos] = c;
}

// Reads two digits at each of the columns 0, 3 and 6, whatever stands between them. A lone digit
// moves to the second place behind a zero, and a group without digits becomes 00: with '/' as the
// special character, "1 /2 /95" gives "01/02/95".
void layOutDate(const char* old, int oldLength, int width, char special, char* out) {
  auto at = [&](int i) { return i < oldLength ? old[i] : ' '; };
  for (int group = 0; group < 9; group += 3) {
    char first = isDigit(at(group)) ? at(group) : '0';
    char second = at(group + 1);
    if (isDigit(second)) {
      putAt(out, width, group, first);
      putAt(out, width, group + 1, second);
    } else {
      putAt(out, width, group, '0');
      putAt(out, width, group + 1, first);
    }
  }
  putAt(out, width, 2, special);
  putAt(out, width, 5, special);
}

// Aligns the whole digits against the column of the decimal point and the fraction behind it.
// Width 8 with 2 decimals puts the point at column 5, so "12.5" becomes "   12.50". The caller
// must have filled `out` with blanks, because untouched columns are not written.
void layOutDecimal(const char* old, int oldLength, int width, int decimals, char special, bool running,
                   char* out) {
  // Without decimals the point lies just past the last column, so the digits end at the right
  // edge.
  int point = decimals > 0 ? (width - decimals - 1 > 0 ? width - decimals - 1 : 0) : width;
  int i = 0;
  while (i < oldLength && old[i] == ' ') ++i;
  char sign = 0;
  if (i < oldLength && isSign(old[i])) sign = old[i++];
  // Leading zeros are dropped while the form runs; the skipping never passes the decimal point,
  // so that 0.50 keeps its fraction where it is.
  while (i < oldLength && old[i] != special && !(running ? (old[i] >= '1' && old[i] <= '9') : isDigit(old[i]))) ++i;
  int digitsStart = i;
  while (i < oldLength && isDigit(old[i])) ++i;
  int digitCount = i - digitsStart;
  // When there are more digits than columns before the point, the rightmost ones are kept: three
  // columns turn 12345 into 345.
  int kept = digitCount > point ? point : digitCount;
  int firstDigit = point - kept;
  for (int k = 0; k < kept; ++k) out[firstDigit + k] = old[digitsStart + digitCount - kept + k];
  // A number without whole digits still shows a zero before the point, as in 0.50.
  if (point >= 1 && out[point - 1] == ' ') out[point - 1] = '0';
  if (sign != 0) {
    int signAt = 0;
    if (running) {
      // In a running form the sign stands directly left of the first digit, or left of the
      // filled-in zero when no digit was kept: "-12.5" in the width 8 example gets its sign at
      // column 2. Otherwise it stays in column 0.
      if (kept > 0) signAt = firstDigit - 1;
      else signAt = point >= 2 ? point - 2 : 0;
      if (signAt < 0) signAt = 0;
    }
    putAt(out, width, signAt, sign);
  }
  if (decimals <= 0) return;
  putAt(out, width, point, special);
  while (i < oldLength && old[i] != special) ++i;
  if (i < oldLength) ++i;
  while (i < oldLength && !isDigit(old[i])) ++i;
  // Missing or non-digit places become zeros and surplus places are dropped without rounding:
  // 1.239 with 2 decimals gives 1.23.
  for (int k = 0; k < decimals; ++k) {
    char c = i + k < oldLength ? old[i + k] : '0';
    putAt(out, width, point + 1 + k, isDigit(c) ? c : '0');
  }
}

}  // namespace

DWORD inputType(DWORD flags) {
  // The lowest set bit wins, so this depends on the type constants being single bits in ascending
  // order.
  for (DWORD bit = kInputAlphabetic; bit <= kInputTemplate; bit <<= 1) {
    if ((flags & bit) != 0) return bit;
  }
  return kInputAny;
}

bool isNumericField(const LineEditRecord& r) {
  DWORD type = inputType(r.flags);
  return type == kInputDecimal || type == kInputDate;
}

// The answer lies between 0 and 255, so callers may use it as an index for the NUL.
int effectiveMaxLength(const LineEditRecord& r) {
  if (r.checking == 0) return kLineEditMaxLength;
  if (r.maxLength < 0) return 0;
  return r.maxLength > kLineEditMaxLength ? kLineEditMaxLength : r.maxLength;
}

void compileTemplate(LineEditRecord& r, const char* templateText) {
  r.cellCount = 0;
  if (templateText == nullptr) return;
  // The limit counts template characters, backslashes included, so each escaped literal uses up
  // two of the 30. Cells from cellCount on keep their old contents, and readers must go by
  // cellCount.
  for (int i = 0; templateText[i] != '\0' && i < kTemplateCells && r.cellCount < kTemplateCells; ++i) {
    bool literal = templateText[i] == '\\';
    if (literal) {
      ++i;
      if (templateText[i] == '\0' || i >= kTemplateCells) break;
    }
    r.cells[r.cellCount++] = TemplateCell{templateText[i], literal};
  }
}

void initialText(LineEditRecord& r, const LineEditModes& modes) {
  r.length = 0;
  r.text[0] = '\0';
  if (isNumericField(r)) {
    padWithBlanks(r, r.maxLength);
    LINEDITFORMATNUMBER(r, modes);
  } else if (inputType(r.flags) == kInputTemplate) {
    padWithBlanks(r, r.maxLength);
    // The blanks pass at input positions and give way to the fixed characters elsewhere: "99/99"
    // starts as "  /  ".
    LINEDITFIXTEMPLATE(r, 0, r.length);
  }
  r.caret = 0;
}

}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

BOOL LINEDITISINPUTPOS(const LineEditRecord& r, int pos) {
  // Positions past the template are input, so a field without cells has no fixed positions at all.
  if (pos >= r.cellCount) return TRUE;
  if (pos < 0) return FALSE;
  return !r.cells[pos].literal && isPlaceholder(r.cells[pos].ch);
}

BOOL LINEDITISFIXEDPOS(const LineEditRecord& r, int pos) {
  if (pos < 0) return FALSE;
  // The fixed position is wherever the special character stands in the text now, not a column
  // worked out from width and decimals.
  if (isNumericField(r)) return pos < r.length && r.text[pos] == r.special;
  if (inputType(r.flags) == kInputTemplate) return !LINEDITISINPUTPOS(r, pos);
  return FALSE;
}

// The position matters to templates only. A sign in a decimal field is judged by the caret or
// selection in the record, so these must be current before the call.
BOOL LINEDITACCEPTCHAR(const LineEditRecord& r, char ch, int pos) {
  switch (inputType(r.flags)) {
    case kInputAlphabetic: return IsCharAlpha(ch) || ch == ' ';
    case kInputAlphanumeric: return isAsciiAlnum(ch) || ch == ' ';
    case kInputDecimal:
      if (isSign(ch)) return onlyBlanksBeforeCaret(r);
      return isDigit(ch) || ch == ' ' || ch == r.special;
    case kInputDate: return isDigit(ch) || ch == ' ' || ch == r.special;
    case kInputLogic: return ch != '\0' && std::strchr(kLogicCharacters, ch) != nullptr;
    case kInputTemplate: return acceptInTemplate(r, ch, pos);
    default: return TRUE;
  }
}

BOOL LINEDITISEMPTY(LineEditRecord& r) {
  if (r.length == 0) return TRUE;
  if (isNumericField(r)) {
    for (int i = 0; i < r.length; ++i) {
      if (isDigit(r.text[i])) return FALSE;
      // Stray characters before the first digit are wiped here, which LINEDITFORMATNUMBER relies
      // on: "$12" survives as 12. A lone sign counts as empty but stays in the text.
      if (!isSign(r.text[i]) && !LINEDITISFIXEDPOS(r, i)) r.text[i] = ' ';
    }
    return TRUE;
  }
  if (inputType(r.flags) == kInputTemplate) {
    for (int i = 0; i < r.length; ++i) {
      if (!LINEDITISFIXEDPOS(r, i) && r.text[i] != ' ') return FALSE;
    }
    return TRUE;
  }
  // For the remaining types text of blanks alone is not empty.
  return FALSE;
}

// Walks the range from left to right, so each literal put in shifts the characters still to be
// tested. With the template "99\-99" the padded text "1234 " fails at position 2, moves "34" to
// the right and becomes "12-34". The length stays the same.
void LINEDITFIXTEMPLATE(LineEditRecord& r, int from, int to) {
  if (to > r.length) to = r.length;
  for (int p = from < 0 ? 0 : from; p < to; ++p) {
    if (LINEDITACCEPTCHAR(r, r.text[p], p)) continue;
    if (LINEDITISINPUTPOS(r, p)) {
      r.text[p] = ' ';
      continue;
    }
    // A literal goes in; the rest of the range moves right and its last character is lost.
    std::memmove(r.text + p + 1, r.text + p, static_cast<size_t>(to - 1 - p));
    // The index is valid because every position from cellCount on is an input position and was
    // handled above.
    r.text[p] = r.cells[p].ch;
  }
}

void LINEDITFORMATNUMBER(LineEditRecord& r, const LineEditModes& modes) {
  int width = effectiveMaxLength(r);
  // Padding and cutting together make the text exactly `width` long, which the layouts below
  // presume.
  padWithBlanks(r, width);
  cutAt(r, width);
  DWORD type = inputType(r.flags);
  int decimals = r.decimals;
  if (LINEDITISEMPTY(r)) {
    if (type == kInputDecimal && decimals > 0) {
      putAt(r.text, r.length, width - decimals - 1 > 0 ? width - decimals - 1 : 0, r.special);
    } else if (type == kInputDate) {
      putAt(r.text, r.length, 2, r.special);
      putAt(r.text, r.length, 5, r.special);
    }
    r.caret = 0;
    return;
  }
  // The layout writes into r.text while reading the former text, so it needs a copy.
  char old[kLineEditTextSize];
  int oldLength = r.length;
  std::memcpy(old, r.text, sizeof old);
  for (int i = 0; i < oldLength; ++i) {
    char c = old[i];
    if (!isDigit(c) && c != ' ' && c != r.special && !isSign(c)) {
      // A foreign character behind the first digit discards the whole value. In a running form of
      // width 6 with 2 decimals, "1x" becomes "  0.00".
      std::memset(old, '0', static_cast<size_t>(width));
      oldLength = width;
      break;
    }
  }
  std::memset(r.text, ' ', static_cast<size_t>(width));
  r.text[width] = '\0';
  if (type == kInputDate) {
    layOutDate(old, oldLength, width, r.special, r.text);
  } else {
    layOutDecimal(old, oldLength, width, decimals, r.special, modes.running, r.text);
  }
  r.length = static_cast<int16_t>(width);
  r.firstVisible = 0;
  r.caret = 0;
}

// The `caret` argument serves the plain types only: numbers and dates put the caret at 0, and
// templates keep theirs, limited to the text's end. Plain text is cut at 255 here, not at the
// field's maximum length.
void LINEDITNORMALIZE(LineEditRecord& r, const LineEditModes& modes, int caret) {
  int width = effectiveMaxLength(r);
  cutAt(r, kLineEditMaxLength);
  if (isNumericField(r)) {
    LINEDITFORMATNUMBER(r, modes);
    return;
  }
  if (inputType(r.flags) == kInputTemplate) {
    cutAt(r, width);
    padWithBlanks(r, width);
    LINEDITFIXTEMPLATE(r, 0, width);
    if (r.caret > r.length) r.caret = r.length;
    return;
  }
  // The raw flags are tested, so the conversion also applies beside another plain type. Lower case
  // wins when both are set.
  if ((r.flags & kInputLowerCase) != 0) {
    AnsiLowerBuff(r.text, static_cast<UINT>(r.length));
  } else if ((r.flags & kInputUpperCase) != 0) {
    AnsiUpperBuff(r.text, static_cast<UINT>(r.length));
  }
  if (caret < 0) caret = 0;
  r.caret = static_cast<int16_t>(caret > r.length ? r.length : caret);
}

void plt::forms::lineEditRawText(const LineEditRecord& r, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  if (inputType(r.flags) != kInputTemplate) {
    lstrcpyn(buffer, r.text, size);
    return;
  }
  int out = 0;
  int limit = effectiveMaxLength(r);
  for (int p = 0; p < limit && p < r.length && out < size - 1; ++p) {
    // Only input positions are copied, so "12-34" under "99\-99" gives "1234". Blanks between the
    // characters stay.
    if (LINEDITISINPUTPOS(r, p)) buffer[out++] = r.text[p];
  }
  while (out > 0 && buffer[out - 1] == ' ') --out;
  buffer[out] = '\0';
}
