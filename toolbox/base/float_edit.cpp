// The floating-point edit: display, typing mode by caret, sign and separator keys, deletions that
// keep the layout, validation with reformatting, merging replacements and the exports.
#include "pltdll/float_edit.h"

#include <cctype>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/edit_engine.h"
#include "base/float_display.h"
#include "kernel.h"
#include "pltdll/numbers.h"
#include "user.h"

namespace pltdll {
namespace {

// Runs a number edit as a window procedure in front of the shared edit engine, with a block per
// window for value, range, mask and separators. Key presses are filtered first and then either
// rewrite the text here or go on to the engine. A candidate text arriving with kEditValidate is
// parsed, checked and rewritten in display form, and the caret is worked out from the characters
// that follow it. The block is made in WM_NCCREATE and freed in WM_DESTROY. Exports that change
// the layout read the value from the window text first, change the block, then write the value
// back through WM_SETTEXT.
constexpr int kPendingMinus = 1;
constexpr int kEmpty = 2;

// State of one edit window. `value` is the last accepted number, while a minus typed in front of a
// zero exists just as kPendingMinus in `flags`.
struct FloatBlock {
  HWND window;
  double minimum, maximum, value;
  LONG style;
  // `maskLength` is the room for the whole number, separator included: 10 integer digits and 2
  // decimals give 13.
  BYTE integerDigits, decimals, maskLength;
  WORD flags;
  WORD id;
  HWND notify;
  char currency, decimal, thousands;
  // Set to 2 by a refused key and counted down on focus and on kEditPlaceCaret; while it is
  // nonzero, losing the focus posts no kEnInvalid.
  BYTE suppression;
  // Length of the last text built by display(); zero makes validate() measure the candidate
  // instead.
  SHORT formattedLength;
};
using FloatLock = TypedBlockLock<FloatBlock>;

// Takes just the first character of the setting. An empty setting gives 0, which the callers treat
// as "no such symbol".
char profileChar(const char* key, const char* fallback) {
  char value[8];
  GetProfileString("intl", key, fallback, value, sizeof value);
  return value[0];
}

bool money(const FloatBlock& b) { return (b.style & kFloatMoney) && b.thousands != 0; }
bool withCurrency(const FloatBlock& b) { return (b.style & kFloatCurrency) && b.currency != 0; }
// Falls back to a point because the searches need a real character: strchr for 0 would find the
// terminator.
char decimalOf(const FloatBlock& b) { return b.decimal != 0 ? b.decimal : '.'; }

// Besides building the text, records its length in the block, which validate() needs to place the
// caret after the next key.
std::string display(FloatBlock& b, double value) {
  std::string text = floatDisplay(value, b.decimals, decimalOf(b), money(b) ? b.thousands : 0,
                                  withCurrency(b) ? b.currency : 0);
  if (value == 0 && (b.flags & kPendingMinus)) text.insert(0, 1, '-');
  b.formattedLength = static_cast<SHORT>(text.size());
  return text;
}

// The number of a text: currency symbols and thousands separators removed, the decimal separator
// read as a point.
double valueOf(const FloatBlock& b, const char* text) {
  std::string plain;
  for (const char* p = text; *p; ++p) {
    if (*p == b.currency && b.currency != 0) continue;
    // A thousands separator equal to the decimal one is kept, or the point would be lost. With the
    // usual symbols "$1,234.50" becomes "1234.50".
    if (*p == b.thousands && b.thousands != 0 && b.thousands != decimalOf(b)) continue;
    plain += *p == decimalOf(b) ? '.' : *p;
  }
  double value = 0;
  STRINGTOFLOAT(plain.c_str(), &value);
  return value;
}

bool inRange(const FloatBlock& b, double v) { return v >= b.minimum && v <= b.maximum; }
// Looser than inRange(), for numbers still being typed: with a minimum of 10 the first digit of 15
// gives 1, which has to pass. The strict test follows when the focus leaves.
bool acceptable(const FloatBlock& b, double v) {
  return inRange(b, v) || (b.minimum > 0 && v >= 0 && v < b.minimum) || (b.maximum < 0 && v > b.maximum && v <= 0);
}

void post(HWND hwnd, const FloatBlock& b, WORD code) { postEditNotice(b.notify, hwnd, code); }

// Gives the text's length when there is no separator, so the whole text then counts as integer
// part.
int separatorIndex(const char* text, char decimal) {
  const char* at = strchr(text, decimal);
  return at != nullptr ? static_cast<int>(at - text) : static_cast<int>(strlen(text));
}

// Calls the engine directly instead of sending WM_SETTEXT to the window: setText() would clear
// kPendingMinus for a zero and the minus would vanish from the display. The caret is limited to 0
// up to the text length.
void show(HWND hwnd, FloatBlock& b, double value, int caret) {
  std::string text = display(b, value);
  callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessage(hwnd, kEditSetModified, 1, 0);
  int length = static_cast<int>(text.size());
  SendMessage(hwnd, kEditSetCaret, caret < 0 ? 0 : caret > length ? length : caret, 0);
  repaintNow(hwnd);
}

// The caret's resting place: just before the separator, where typed digits extend the integer
// part, or the end of the text when there are no decimals.
int decimalCaret(const FloatBlock& b, const char* text) { return b.decimals > 0 ? separatorIndex(text, decimalOf(b)) : static_cast<int>(strlen(text)); }

// The pending minus is cleared before display() so that the zero shows without a sign. Insert mode
// matches the caret, which ends up in the integer part.
void resetToZero(HWND hwnd, FloatBlock& b) {
  b.flags &= ~kPendingMinus;
  b.value = 0;
  std::string text = display(b, 0);
  show(hwnd, b, 0, decimalCaret(b, text.c_str()));
  setOvertypeMode(false);
}

std::string currentText(HWND hwnd) {
  char text[kEditTextMax + 1];
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

// The selection comes packed, start in the low word and end in the high word. An empty text does
// not count as selected.
bool wholeSelected(HWND hwnd, int length) {
  DWORD selection = static_cast<DWORD>(SendMessage(hwnd, kEditGetSel, 0, 0));
  return LOWORD(selection) == 0 && HIWORD(selection) == length && length > 0;
}

// Handles signs and the separator here and passes digits to the engine. Returning 0 means the key
// is used up.
LRESULT typeCharacter(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  char c = static_cast<char>(wParam);
  std::string text = currentText(hwnd);
  FloatLock b(hwnd);
  if (!b) return callEngine(hwnd, WM_CHAR, wParam, lParam);
  FloatBlock& block = *b.operator->();
  char decimal = decimalOf(block);
  if (!isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != decimal) {
    MessageBeep(1);
    post(hwnd, block, kEnKeyRefused);
    block.suppression = 2;
    return 0;
  }
  // Typing over the whole text starts from zero. The text is read again, and the caret asked for
  // only afterwards, because resetToZero() changes both. A minus typed over a selected "5.00" thus
  // gives "-0.00" with the caret before the point.
  if (wholeSelected(hwnd, static_cast<int>(text.size()))) {
    resetToZero(hwnd, block);
    text = currentText(hwnd);
  }
  int caret = static_cast<int>(SendMessage(hwnd, kEditGetCaret, 0, 0));
  if (c == '-') {
    if (block.minimum >= 0) {
      MessageBeep(1);
      return 0;
    }
    // A nonzero value changes sign at once if the opposite lies in range. The caret moves with the
    // added or removed minus: "5.00" with the caret at 1 becomes "-5.00" with the caret at 2.
    if (block.value != 0) {
      if (!inRange(block, -block.value)) {
        MessageBeep(1);
        return 0;
      }
      int target = caret + (block.value > 0 ? 1 : -1);
      block.value = -block.value;
      show(hwnd, block, block.value, target);
    } else {
      // Zero cannot carry the sign in its value, so the key toggles the flag and display() shows
      // it.
      block.flags ^= kPendingMinus;
      show(hwnd, block, 0, caret + ((block.flags & kPendingMinus) ? 1 : -1));
    }
    return 0;
  }
  if (c == '+') {
    bool pending = (block.flags & kPendingMinus) != 0;
    block.flags &= ~kPendingMinus;
    if (block.maximum < 0) {
      MessageBeep(1);
      return 0;
    }
    if (block.value == 0 && pending) show(hwnd, block, 0, 0);
    else if (block.value < 0 && inRange(block, -block.value)) {
      block.value = -block.value;
      show(hwnd, block, block.value, caret - 1);
    }
    return 0;
  }
  // The layout already has its separator, so the key just steps over it when the caret stands
  // right before it.
  if (c == decimal && block.decimals > 0) {
    if (caret < static_cast<int>(text.size()) && text[caret] == decimal) SendMessage(hwnd, kEditSetCaret, caret + 1, 0);
    else MessageBeep(1);
    return 0;
  }
  return callEngine(hwnd, WM_CHAR, wParam, lParam);
}

// Checks the bounds itself, so callers may pass -1 or a position past the end.
bool isDigitAt(const std::string& text, int i) {
  return i >= 0 && i < static_cast<int>(text.size()) && isdigit(static_cast<unsigned char>(text[i]));
}

// Backspace and Delete: true when the key is consumed here.
bool deletion(HWND hwnd, bool backspace) {
  std::string text = currentText(hwnd);
  int c = static_cast<int>(SendMessage(hwnd, kEditGetCaret, 0, 0));
  DWORD selection = static_cast<DWORD>(SendMessage(hwnd, kEditGetSel, 0, 0));
  int start = LOWORD(selection), end = HIWORD(selection);
  FloatLock b(hwnd);
  if (!b) return false;
  FloatBlock& block = *b.operator->();
  char decimal = decimalOf(block);
  // Clearing everything leaves a formatted zero instead of an empty field.
  if (text.empty() || (start == 0 && end == static_cast<int>(text.size()) && end > start)) {
    resetToZero(hwnd, block);
    std::string now = currentText(hwnd);
    size_t point = now.find(decimal);
    SendMessage(hwnd, kEditSetCaret, point == std::string::npos ? now.size() : point, 0);
    return true;
  }
  // Among the decimals the number of digits is fixed, so a digit is replaced by 0, not removed:
  // Delete before the 2 of "1.25" gives "1.05". Sending WM_SETTEXT to the window has setText()
  // check and store the new value. The caret is set after it because setText() moves the caret
  // when the value is zero.
  if (overtypeMode()) {
    if (isDigitAt(text, c)) {
      text[c] = '0';
      SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessage(hwnd, kEditSetCaret, backspace && c > 0 ? c - 1 : c, 0);
    return true;
  }
  // A selection is left to the engine unless it holds no digit or a separator after a digit. In
  // "12.34" deleting "2.3" is swallowed, deleting "12" goes on.
  if (end > start) {
    bool anyDigit = false, separatorAfterDigits = false;
    for (int i = start; i < end; ++i) {
      if (isDigitAt(text, i)) anyDigit = true;
      else if (text[i] == decimal && anyDigit) separatorAfterDigits = true;
    }
    return separatorAfterDigits || !anyDigit;
  }
  // Signs, symbols and separators cannot be deleted singly, nor can a zero with no digit right
  // before it, such as the one in "0.50". Backspace at the start asks for position -1 and is
  // swallowed too.
  int at = backspace ? c - 1 : c;
  if (!isDigitAt(text, at)) return true;
  bool leadingZero = text[at] == '0' && (at == 0 || !isDigitAt(text, at - 1));
  return leadingZero;
}

// Judges a candidate text: 0 refuses it, 1 accepts it. `indexParam` is the caret position before
// the key, hence the place of the typed character. An accepted candidate is overwritten with its
// display form, so the caller's buffer needs kEditTextMax + 1 bytes. A null pointer checks the
// window's own text in a local copy.
LRESULT validate(HWND hwnd, WPARAM indexParam, LPARAM lParam) {
  char current[kEditTextMax + 2];
  char* candidate = reinterpret_cast<char*>(lParam);
  if (candidate == nullptr) {
    GetWindowText(hwnd, current, sizeof current);
    candidate = current;
  }
  bool inserting;
  {
    EditFieldLock f(hwnd);
    inserting = f && f->inserting;
  }
  FloatLock b(hwnd);
  if (!b) return 1;
  FloatBlock& block = *b.operator->();
  char decimal = decimalOf(block);
  int index = static_cast<int>(indexParam);
  int symbolsAfter = 0;  // typed before the currency symbol, which the display puts in front again
  std::string text;
  for (int i = 0; candidate[i] != 0; ++i) {
    // The symbol is left out of `text`, so `index` shifts left for one before it. With "$5.00" and
    // 7 typed at 0 the candidate is "7$5.00": one symbol follows, and the caret lands after the 7
    // in "$75.00".
    if (block.currency != 0 && candidate[i] == block.currency) {
      if (i < static_cast<int>(indexParam)) --index;
      else ++symbolsAfter;
      continue;
    }
    text += candidate[i];
  }
  // A minus is accepted at the front and nowhere else.
  if (text.find('-', 1) != std::string::npos) return 0;
  int firstDigit = !text.empty() && text[0] == '-' ? 1 : 0;
  bool zeroRemoved = false;
  // A digit typed before a lone zero replaces it: 5 at the start of "0.00" makes "50.00", which is
  // cut to "5.00" so that the value is 5 and not 50.
  if (inserting && index == firstDigit && static_cast<int>(text.size()) > index + 2 && text[index + 1] == '0') {
    size_t after = static_cast<size_t>(index) + 2;
    bool lone = block.decimals > 0 ? (after < text.size() && text[after] == decimal) : after == text.size();
    if (lone) {
      text.erase(static_cast<size_t>(index) + 1, 1);
      zeroRemoved = true;
    }
  }
  // The caret is found by counting from the end, since regrouping changes what stands before it.
  // With grouping on, a 9 typed at 3 in "999.00" leaves 6 - 3 = 3 characters following; "9,999.00"
  // has 8, so the caret goes to 5, before the point.
  int formatted = block.formattedLength != 0 ? block.formattedLength : static_cast<int>(strlen(candidate));
  // The characters after the caret keep their count; the removed zero was one of them.
  int following = formatted - static_cast<int>(indexParam) - (zeroRemoved ? 1 : 0) - symbolsAfter;
  if (zeroRemoved && block.decimals == 0) following = 0;
  std::string number;
  for (char ch : text) {
    if (money(block) && ch == block.thousands) continue;
    number += ch == decimal ? '.' : ch;
  }
  size_t point = number.find('.');
  // Supplies the integer zero when the last integer digit was deleted: ".50" becomes "0.50" and
  // "-.50" becomes "-0.50".
  if (point != std::string::npos && (point == 0 || !isdigit(static_cast<unsigned char>(number[point - 1])))) number.insert(point, 1, '0');
  double value = 0;
  STRINGTOFLOAT(number.c_str(), &value);
  // The length test includes the separator and decimals but not a leading zero, and a negative
  // value gets one more place for its minus. With 3 integer digits and 2 decimals the limit is 6,
  // so "1234.00" with 7 is refused.
  int counted = static_cast<int>(number.size()) - (number.size() > 1 && number[0] == '0' ? 1 : 0);
  int limit = block.maskLength + (value < 0 ? 1 : 0);
  // Refusal comes before the block or the candidate is changed, so the old value and text stay
  // valid.
  if (!acceptable(block, value) || counted > limit) {
    MessageBeep(0);
    return 0;
  }
  // kEnEmpty and kEnNotEmpty are posted on a change of state, not on each key; the flag remembers
  // the last one.
  if (number.empty()) {
    if (!(block.flags & kEmpty)) post(hwnd, block, kEnEmpty);
    block.flags |= kEmpty;
  } else if (block.flags & kEmpty) {
    post(hwnd, block, kEnNotEmpty);
    block.flags &= ~kEmpty;
  }
  block.value = value;
  std::string shown = display(block, value);
  snprintf(candidate, kEditTextMax + 1, "%s", shown.c_str());
  // Both messages are posted, not sent, so they are handled after this call has returned the
  // rewritten candidate.
  PostMessage(hwnd, kEditRecount, 0, 0);
  int length = static_cast<int>(shown.size());
  int caret = length - following;
  int separator = separatorIndex(shown.c_str(), decimal);
  // An overtyped decimal adds no length, so the count from the end points at the typed digit and
  // the caret needs one more step. At the last decimal, with one character following, it stays,
  // and the next key overtypes that digit again.
  if (block.decimals > 0 && caret > separator && following > 1) ++caret;
  // Keeps the caret behind the minus and the currency symbol: in "-$5.00" it cannot go below 2.
  int floor = (shown[0] == '-' ? 1 : 0) + (withCurrency(block) ? 1 : 0);
  if (caret < floor) caret = floor;
  PostMessage(hwnd, kEditSetCaret, caret, 0);
  return 1;
}

// The replacement of a selection merged into the text (WM_USER+48).
LRESULT mergeReplacement(HWND hwnd, char* replacement) {
  // Writes the complete new text back into `replacement`, which therefore needs kEditTextMax + 1
  // bytes, not just room for the piece passed in.
  std::string text = currentText(hwnd);
  DWORD selection = static_cast<DWORD>(SendMessage(hwnd, kEditGetSel, 0, 0));
  int start = LOWORD(selection), end = HIWORD(selection);
  FloatLock b(hwnd);
  if (!b || replacement == nullptr) return 0;
  FloatBlock& block = *b.operator->();
  char decimal = decimalOf(block);
  std::string given = replacement;
  // The field's text has its own symbol, so one at the front of the replacement is dropped.
  if (!given.empty() && given[0] == block.currency && block.currency != 0) given.erase(0, 1);
  size_t givenPoint = given.find(decimal);
  std::string whole = given.substr(0, givenPoint);
  std::string decimals = givenPoint == std::string::npos ? "" : given.substr(givenPoint + 1);
  int separator = separatorIndex(text.c_str(), decimal);
  int length = static_cast<int>(text.size());
  int last = end < length - 1 ? end : length - 1;
  std::string inserted;
  auto padded = [](const std::string& digits, int width) {
    char out[200];
    snprintf(out, sizeof out, "%0*ld", width < 0 ? 0 : (width > 100 ? 100 : width), strtol(digits.c_str(), nullptr, 10));
    return std::string(out);
  };
  // The place of the selection decides which part of the replacement counts. Left of the separator
  // it is the integer part alone: "7.89" over the "12" of "12.34" gives "7.34". A selection across
  // the separator puts exactly one back, and one within the decimals takes the decimals.
  if (block.decimals == 0 || separator >= end) {
    inserted = whole;
  } else if (separator >= start) {
    inserted = whole + decimal;
    if (!decimals.empty()) inserted += padded(decimals, last - separator);
  } else {
    inserted = padded(givenPoint == std::string::npos ? given : decimals, last - start);
  }
  std::string merged = text.substr(0, start) + inserted + text.substr(end);
  int caret = start + static_cast<int>(inserted.size());
  // With decimals the caret stays on the last digit instead of going past the end.
  if (caret >= static_cast<int>(merged.size()) && block.decimals > 0 && caret > 0) --caret;
  snprintf(replacement, kEditTextMax + 1, "%s", merged.c_str());
  EditFieldLock f(hwnd);
  if (f) f->caret = static_cast<SHORT>(caret);
  return 1;
}

// Stores and shows a text set from outside. A refused text also returns 1 and leaves the old value
// and display in place, so the result does not tell the caller. Null counts as empty and gives
// zero.
LRESULT setText(HWND hwnd, const char* given) {
  FloatLock b(hwnd);
  if (!b) return callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(given));
  FloatBlock& block = *b.operator->();
  const char* p = given != nullptr ? given : "";
  while (*p == ' ') ++p;
  const char* rest = p;
  // The sign comes before the currency symbol, the order display() uses.
  if (*rest == '-') ++rest;
  if (block.currency != 0 && *rest == block.currency) ++rest;
  if (strlen(rest) > 59) return 1;
  for (const char* q = rest; *q; ++q)
    if (!isdigit(static_cast<unsigned char>(*q)) && *q != decimalOf(block) && *q != '.' && *q != block.thousands) return 1;
  double value = valueOf(block, p);
  // Zero is let through even outside the range, because it is the value a cleared field falls back
  // to.
  if (value != 0 && !inRange(block, value)) return 1;
  block.value = value;
  if (value == 0) block.flags &= ~kPendingMinus;
  std::string text = display(block, value);
  callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (value == 0) SendMessage(hwnd, kEditSetCaret, decimalCaret(block, text.c_str()), 0);
  if (block.flags & kEmpty) {
    post(hwnd, block, kEnNotEmpty);
    block.flags &= ~kEmpty;
  }
  return 1;
}

// A mask's integer digits and decimals; false for a refused mask.
bool readMask(const char* mask, char decimal, int* integer, int* decimals, bool* separator) {
  // Counts characters without looking at them, so "999.99" gives 3 and 2. The limit of 70 also
  // keeps both counts within the block's byte fields. A refused mask leaves the outputs untouched.
  size_t length = mask != nullptr ? strlen(mask) : 0;
  if (length == 0 || length >= 70) return false;
  const char* at = strchr(mask, decimal);
  if (at == nullptr) at = strchr(mask, '.');
  *separator = at != nullptr;
  *integer = static_cast<int>(at != nullptr ? at - mask : length);
  *decimals = at != nullptr ? static_cast<int>(strlen(at + 1)) : 0;
  return true;
}

void applyMask(FloatBlock& b, int integer, int decimals) {
  b.integerDigits = static_cast<BYTE>(integer);
  b.decimals = static_cast<BYTE>(decimals);
  b.maskLength = static_cast<BYTE>(decimals > 0 ? integer + 1 + decimals : integer);
}

void readSeparators(FloatBlock& b) {
  b.thousands = profileChar("sThousand", ",");
  b.decimal = profileChar("sDecimal", ".");
  b.currency = profileChar("sCurrency", "$");
}

// Fills the block before the engine sees WM_NCCREATE; FALSE stops the creation of the window. The
// window name serves as the mask, and a refused one leaves the default of 10 integer digits and 2
// decimals.
LRESULT nccreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (!createTypedBlock(hwnd, sizeof(FloatBlock))) return FALSE;
  auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
  {
    FloatLock b(hwnd);
    b->window = hwnd;
    b->minimum = -DBL_MAX;
    b->maximum = DBL_MAX;
    b->style = cs->style | kEditRight;
    applyMask(*b.operator->(), 10, 2);
    b->flags = kEmpty;
    b->id = static_cast<WORD>(cs->hMenu);
    b->notify = cs->hwndParent;
    // Must come before readMask(), which looks for the decimal separator.
    readSeparators(*b.operator->());
    int integer, decimals;
    bool separator;
    if (readMask(cs->lpszName, decimalOf(*b.operator->()), &integer, &decimals, &separator))
      applyMask(*b.operator->(), integer, decimals);
  }
  addCreationStyle(hwnd, lParam, kEditRight);
  return callEngine(hwnd, WM_NCCREATE, wParam, lParam);
}

}  // namespace
}  // namespace pltdll

using namespace pltdll;

PLT_API LRESULT EDITFLOATWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return nccreate(hwnd, wParam, lParam);
    case WM_CREATE: {
      FloatLock b(hwnd);
      if (!b) return 0;
      // Shows the first zero through the engine directly, so kEmpty stays set; setText() would
      // clear it and post kEnNotEmpty.
      std::string text = display(*b.operator->(), 0);
      callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      SendMessage(hwnd, kEditSetModified, 1, 0);
      return 0;
    }
    case WM_DESTROY:
      freeTypedBlock(hwnd);
      return callEngine(hwnd, message, wParam, lParam);
    case WM_SETTEXT:
      return setText(hwnd, reinterpret_cast<const char*>(lParam));
    case WM_CHAR:
      // Control characters skip the filter, which would refuse them with a beep.
      if (wParam < 32) return callEngine(hwnd, message, wParam, lParam);
      return typeCharacter(hwnd, wParam, lParam);
    case kEditValidate:
      return validate(hwnd, wParam, lParam);
    case kEditCaretNotice: {
      std::string text = currentText(hwnd);
      FloatLock b(hwnd);
      int separator = b && b->decimals > 0 ? separatorIndex(text.c_str(), decimalOf(*b.operator->())) : static_cast<int>(text.size());
      // The position right before the separator still belongs to the integer part. In "12.34"
      // positions 0 to 2 insert and 3 onwards overtype. A nonzero lParam asks for the part without
      // changing the mode.
      bool integerPart = static_cast<int>(wParam) <= separator;
      if (lParam == 0) {
        setOvertypeMode(!integerPart);
        return 0;
      }
      return integerPart ? 1 : 0;
    }
    case kEditRange: {
      const char* text = reinterpret_cast<const char*>(lParam);
      if (text == nullptr) return 0;
      // Expects two plain numbers with a blank between them, such as "-5 100"; an exponent is
      // refused. The current value is not checked against the new limits.
      for (const char* p = text; *p; ++p)
        if (*p != '-' && *p != ' ' && *p != '.' && !isdigit(static_cast<unsigned char>(*p))) return 0;
      const char* blank = strchr(text, ' ');
      if (blank == nullptr || blank[1] == 0) return 0;
      double low = strtod(text, nullptr), high = strtod(blank + 1, nullptr);
      if (high < low) return 0;
      FloatLock b(hwnd);
      if (!b) return 0;
      b->minimum = low;
      b->maximum = high;
      return 1;
    }
    case kEditSetFormat: {
      const BYTE* format = reinterpret_cast<const BYTE*>(lParam);
      // The value has to be read while the block still holds the separators used in the text, then
      // written back with the new ones.
      double value = 0;
      FLOATGETVALUE(hwnd, &value);
      {
        FloatLock b(hwnd);
        if (!b || format == nullptr) return 1;
        b->currency = static_cast<char>(format[0]);
        b->decimal = static_cast<char>(format[1]);
        b->thousands = static_cast<char>(format[2]);
      }
      FLOATSETVALUE(hwnd, value);
      return 1;
    }
    case kEditGetFormat: {
      FloatLock b(hwnd);
      if (b && lParam != 0) {
        BYTE* out = reinterpret_cast<BYTE*>(lParam);
        out[0] = static_cast<BYTE>(b->currency), out[1] = static_cast<BYTE>(b->decimal), out[2] = static_cast<BYTE>(b->thousands);
      }
      return 1;
    }
    case kEditPlaceCaret: {
      std::string text = currentText(hwnd);
      FloatLock b(hwnd);
      if (!b) return 1;
      if (b->suppression != 0) --b->suppression;
      SendMessage(hwnd, kEditSetCaret, decimalCaret(*b.operator->(), text.c_str()), 0);
      return 1;
    }
    case kEditBeforeReplace: {
      FloatLock b(hwnd);
      // Makes validate() measure the candidate, as the recorded length no longer fits once a
      // selection is replaced.
      if (b) b->formattedLength = 0;
      return 1;
    }
    case kEditMergeReplace:
      return mergeReplacement(hwnd, reinterpret_cast<char*>(lParam));
    case WM_KEYDOWN:
      // Insert alone is refused because the caret position sets the overtype mode. With Ctrl or
      // Shift the key goes on to the engine, as does Shift+Delete below.
      if (wParam == VK_INSERT && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
        MessageBeep(1);
        return 0;
      }
      if ((wParam == VK_BACK || (wParam == VK_DELETE && GetKeyState(VK_SHIFT) >= 0)) && deletion(hwnd, wParam == VK_BACK))
        return 0;
      return callEngine(hwnd, message, wParam, lParam);
    case WM_SETFOCUS: {
      LRESULT result = callEngine(hwnd, message, wParam, lParam);
      if (GetWindowLong(hwnd, GWL_STYLE) & kEditDisplayOnly) return result;
      std::string text = currentText(hwnd);
      {
        FloatLock b(hwnd);
        if (!b) return result;
        if (b->suppression != 0) --b->suppression;
        SendMessage(hwnd, kEditSetCaret, decimalCaret(*b.operator->(), text.c_str()), 0);
      }
      SendMessage(hwnd, kEditSetSel, 0, MAKELONG(0, 1000));
      return result;
    }
    case WM_LBUTTONDBLCLK:
      SendMessage(hwnd, kEditSetSel, 0, MAKELONG(0, 1000));
      return 0;
    case WM_KILLFOCUS: {
      LRESULT result = callEngine(hwnd, message, wParam, lParam);
      std::string text = currentText(hwnd);
      FloatLock b(hwnd);
      // The strict range test, since validate() lets unfinished numbers through.
      if (b && b->suppression == 0 && !inRange(*b.operator->(), valueOf(*b.operator->(), text.c_str())))
        post(hwnd, *b.operator->(), kEnInvalid);
      return result;
    }
    case WM_WININICHANGE: {
      // Read before readSeparators(), because the text still uses the old symbols: "1.234,50"
      // would be misread with a point as the decimal separator.
      double value = 0;
      FLOATGETVALUE(hwnd, &value);
      {
        FloatLock b(hwnd);
        if (b) readSeparators(*b.operator->());
      }
      FLOATSETVALUE(hwnd, value);
      return callEngine(hwnd, message, wParam, lParam);
    }
    default:
      return callEngine(hwnd, message, wParam, lParam);
  }
}

// Goes through setText(), so the range applies here too; the result is 1 even if the value is
// refused there.
PLT_API SHORT FLOATSETVALUE(HWND window, double value) {
  char text[400];
  {
    FloatLock b(window);
    if (!b) return 0;
    int decimals = b->decimals == 0 ? 1 : b->decimals > 40 ? 20 : b->decimals;
    snprintf(text, sizeof text, "%.*f", decimals, value);
    // setText() drops a point that is the thousands separator: "1234.50" would then be read as
    // 123450.
    if (char* point = strchr(text, '.')) *point = decimalOf(*b.operator->());
    if (b->decimals == 0) text[strlen(text) - 2] = 0;
  }
  SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  return 1;
}

// Parses the displayed text instead of returning the block's value, so the result has the decimals
// shown. Gives 0 for a window without a block.
PLT_API SHORT FLOATGETVALUE(HWND window, double* value) {
  char text[40];
  GetWindowText(window, text, 39);
  FloatLock b(window);
  *value = b ? valueOf(*b.operator->(), text) : 0;
  return 1;
}

// Hands the limits over as text with six decimals; %f prints no exponent, which kEditRange would
// refuse.
PLT_API SHORT FLOATSETRANGE(HWND window, double minimum, double maximum) {
  if (minimum > maximum) return 0;
  char text[800];
  snprintf(text, sizeof text, "%f %f", minimum, maximum);
  return static_cast<SHORT>(SendMessage(window, kEditRange, 0, reinterpret_cast<LPARAM>(text)));
}

// Without a block both outputs stay unset although the result is 1.
PLT_API SHORT FLOATGETRANGE(HWND window, double* minimum, double* maximum) {
  FloatLock b(window);
  if (b) *minimum = b->minimum, *maximum = b->maximum;
  return 1;
}

PLT_API SHORT FLOATSETSTYLE(HWND window, LONG style) {
  double value = 0;
  FLOATGETVALUE(window, &value);
  {
    FloatLock b(window);
    if (!b) return 0;
    // Replaces just the two display bits; the other style bits stay.
    b->style = (b->style & ~(kFloatCurrency | kFloatMoney)) | (style & (kFloatCurrency | kFloatMoney));
  }
  return FLOATSETVALUE(window, value);
}

// Returns whether the mask has a separator, not whether it was applied: "9999" takes effect and
// gives 0, as a refused mask does.
PLT_API SHORT FLOATSETMASK(HWND window, LPCSTR mask) {
  double value = 0;
  FLOATGETVALUE(window, &value);
  bool separator = false;
  {
    FloatLock b(window);
    if (!b) return 0;
    int integer, decimals;
    if (!readMask(mask, decimalOf(*b.operator->()), &integer, &decimals, &separator)) return 0;
    applyMask(*b.operator->(), integer, decimals);
  }
  FLOATSETVALUE(window, value);
  return separator ? 1 : 0;
}

// Writes a point whatever the field's separator is; readMask() accepts it as a fallback. The
// buffer must hold both digit counts, the point and the terminator.
PLT_API SHORT FLOATGETMASK(HWND window, LPSTR buffer) {
  FloatLock b(window);
  std::string mask(b ? b->integerDigits : 0, '9');
  if (b && b->decimals > 0) mask += "." + std::string(b->decimals, '9');
  strcpy(buffer, mask.c_str());
  return 1;
}

PLT_API SHORT FLOATSETFORMAT(HWND window, const BYTE* format) {
  SendMessage(window, kEditSetFormat, 0, reinterpret_cast<LPARAM>(format));
  return 1;
}

PLT_API SHORT FLOATGETFORMAT(HWND window, BYTE* format) {
  if (window != 0) {
    SendMessage(window, kEditGetFormat, 0, reinterpret_cast<LPARAM>(format));
    return 1;
  }
  // Without a window the bytes come from the system settings, in the order currency, decimal,
  // thousands.
  format[0] = static_cast<BYTE>(profileChar("sCurrency", "$"));
  format[1] = static_cast<BYTE>(profileChar("sDecimal", "."));
  format[2] = static_cast<BYTE>(profileChar("sThousand", ","));
  return 1;
}

PLT_API LPSTR FLOATFORMATSTRINGEXT(double value, LPSTR buffer, BYTE* format, SHORT decimals) {
  // Fills a missing decimal separator into the caller's array, which is therefore changed. The
  // buffer's size is unknown here, so the caller must provide enough room.
  if (format[1] == 0) format[1] = static_cast<BYTE>(profileChar("sDecimal", "."));
  std::string text = floatDisplay(value, decimals, static_cast<char>(format[1]), static_cast<char>(format[2]),
                                  static_cast<char>(format[0]));
  strcpy(buffer, text.c_str());
  return buffer;
}

PLT_API LPSTR FLOATFORMATSTRING(double value, LPSTR buffer, SHORT thousands, SHORT currency, SHORT decimals) {
  // A zero byte leaves the currency or thousands symbol out; the zero decimal byte is filled in by
  // FLOATFORMATSTRINGEXT.
  BYTE format[3] = {0, 0, 0};
  if (currency) format[0] = static_cast<BYTE>(profileChar("sCurrency", "$"));
  if (thousands) format[2] = static_cast<BYTE>(profileChar("sThousand", ","));
  return FLOATFORMATSTRINGEXT(value, buffer, format, decimals);
}
