// The integer edit: value, range and digit mask, the sign keys, the validation of candidates,
// spin steps and the state notices.
#include "pltdll/integer_edit.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "base/edit_engine.h"
#include "base/typed_spin.h"
#include "kernel.h"
#include "pltdll/numbers.h"
#include "user.h"

namespace pltdll {
namespace {

// Keeps a text field holding a 32-bit integer within a range. The window procedure passes typed
// characters, candidate texts, range texts, spin steps and focus changes to helpers that share one
// IntegerBlock per window, reached through IntegerLock, and that hand the resulting text to the
// engine with callEngine. The INT functions work on the same block or go through window messages,
// so a value set by a program meets the range check in setText. WM_NCCREATE has to create the
// block before the helpers can keep any state.
constexpr LONG kLowest = -2147483647;
// The two limits are exact opposites, so the negative of a value between them still fits a LONG.
constexpr LONG kHighest = 2147483647;

struct IntegerBlock {
  LONG minimum, maximum, value;
  // minusPending remembers a "-" shown before a zero, which value cannot carry. empty lets
  // validate and typeCharacter post their empty and not-empty notices only on a change.
  SHORT minusPending, empty;
  // A refused candidate sets suppression to 2 and gaining the focus counts it down; until it
  // reaches 0, killFocus posts nothing.
  BYTE suppression, digitLimit;
  WORD id;
  LONG step;
  SHORT wrap;
  HWND notify, spin;
};
using IntegerLock = TypedBlockLock<IntegerBlock>;

bool inRange(const IntegerBlock& b, long long v) { return v >= b.minimum && v <= b.maximum; }
// In range, or a partial entry growing towards a range that excludes zero.
bool acceptable(const IntegerBlock& b, long long v) {
  // With the range 10 to 99 a 1 passes, because 15 may follow; with -99 to -10 a -1 passes
  // likewise. killFocus reports an entry that was left partial.
  return inRange(b, v) || (b.minimum > 0 && v >= 0 && v < b.minimum) || (b.maximum < 0 && v > b.maximum && v <= 0);
}

void post(HWND hwnd, const IntegerBlock& b, WORD code) { postEditNotice(b.notify, hwnd, code); }

// The mask of n digits: the range and the digit limit, clamped to the 32-bit range.
void applyMask(IntegerBlock& b, size_t digits) {
  long long top = 1;
  // Three digits give 1000 - 1 = 999, hence -999 to 999. The loop stops once top exceeds the
  // 32-bit maximum, so a long mask cannot overflow it; ten digits end at 9999999999 and are
  // clamped. No digits give the range 0 to 0.
  for (size_t i = 0; i < digits && top <= kHighest; ++i) top *= 10;
  top -= 1;
  if (top > kHighest) top = kHighest;
  b.minimum = static_cast<LONG>(-top);
  b.maximum = static_cast<LONG>(top);
  b.digitLimit = static_cast<BYTE>(digits > 10 ? 10 : digits);
}

// A text of leading blanks, an optional "-" and digits; false for anything else.
bool readInteger(const char* text, long long* value) {
  while (*text == ' ') ++text;
  bool negative = *text == '-';
  if (negative) ++text;
  long long v = 0;
  for (; *text; ++text) {
    if (!isdigit(static_cast<unsigned char>(*text))) return false;
    // Further digits are still checked but no longer added from here on, which keeps v from
    // overflowing; it is already far beyond the 32-bit range, so the callers' range checks refuse
    // it.
    if (v < 100000000000LL) v = v * 10 + (*text - '0');
  }
  *value = negative ? -v : v;
  // Blank text and a lone "-" also succeed, with the value 0.
  return true;
}

// Writes the block's value through the engine directly, not through setText, so minusPending
// survives and "-0" can be shown. The caret is clamped to the new text.
void showValue(HWND hwnd, const IntegerBlock& b, int caret) {
  char text[16];
  if (b.value == 0 && b.minusPending) snprintf(text, sizeof text, "-0");
  else snprintf(text, sizeof text, "%ld", static_cast<long>(b.value));
  callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  SendMessage(hwnd, kEditSetModified, 1, 0);
  int length = static_cast<int>(strlen(text));
  SendMessage(hwnd, kEditSetCaret, caret < 0 ? 0 : caret > length ? length : caret, 0);
  repaintNow(hwnd);
}

LRESULT setText(HWND hwnd, const char* text) {
  long long value = 0;
  IntegerLock b(hwnd);
  if (!b) return callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  const char* given = text != nullptr ? text : "";
  const char* p = given;
  while (*p == ' ') ++p;
  // Null or blank text resets the field to a plain "0" and drops a pending minus.
  if (*p == 0) {
    b->minusPending = 0;
    b->value = 0;
    callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0"));
    SendMessage(hwnd, kEditSetModified, 1, 0);
    return 1;
  }
  // Refused text leaves both block and field as they were, yet the answer is 1 as for blank text;
  // a caller has to read the value back to learn the outcome.
  if (!readInteger(given, &value) || !inRange(*b.operator->(), value)) return 1;
  b->value = static_cast<LONG>(value);
  return callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(given));
}

// Judges a candidate text, or the field's current text when given is null. The answer 1 lets it
// stand; 0 means it was refused or that "0" has already been put in its place.
LRESULT validate(HWND hwnd, const char* given) {
  char current[kEditTextMax + 1];
  if (given == nullptr) {
    GetWindowText(hwnd, current, sizeof current);
    given = current;
  }
  IntegerLock b(hwnd);
  if (!b) return 1;
  if (given[0] != 0 && strchr(given + 1, '-') != nullptr) return 0;
  long long value = 0;
  bool number = readInteger(given, &value);
  // A leading "-" does not count as a digit: with a limit of 3, "-123" passes and "1234" is
  // refused.
  int digits = static_cast<int>(strlen(given)) - (given[0] == '-' ? 1 : 0);
  if (!number || !acceptable(*b.operator->(), value) || digits > b->digitLimit) {
    post(hwnd, *b.operator->(), kEnKeyRefused);
    b->suppression = 2;
    MessageBeep(1);
    return 0;
  }
  b->value = static_cast<LONG>(value);
  // An empty candidate, a lone "-" and any spelling of zero all become "0". The 0 returned keeps
  // the candidate from replacing the text just set.
  if (given[0] == 0 || value == 0) {
    if (!b->empty) post(hwnd, *b.operator->(), kEnEmpty);
    b->empty = 1;
    b->minusPending = 0;
    b->value = 0;
    callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0"));
    SendMessage(hwnd, kEditSetModified, 1, 0);
    repaintNow(hwnd);
    return 0;
  }
  if (b->empty) post(hwnd, *b.operator->(), kEnNotEmpty);
  b->empty = 0;
  return 1;
}

bool insertMode() { return !overtypeMode(); }

// Handles the sign keys and the first digit over a zero here; other digits go on to the engine.
LRESULT typeCharacter(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  char c = static_cast<char>(wParam);
  int caret = static_cast<int>(SendMessage(hwnd, kEditGetCaret, 0, 0));
  IntegerLock b(hwnd);
  if (!b) return callEngine(hwnd, WM_CHAR, wParam, lParam);
  IntegerBlock& block = *b.operator->();
  if (c == '-') {
    if (block.minimum >= 0) {
      MessageBeep(1);
      return 0;
    }
    // The sign key works at any caret position, so the caret moves with the text: "12" with the
    // caret at 2 becomes "-12" with the caret at 3. A zero has no sign to flip, so minusPending
    // toggles "0" and "-0".
    int target = caret;
    if (block.value > 0) ++target;
    else if (block.value < 0) --target;
    else {
      block.minusPending = !block.minusPending;
      target += block.minusPending ? 1 : -1;
    }
    long long negated = -static_cast<long long>(block.value);
    if (!inRange(block, negated)) return 0;
    block.value = static_cast<LONG>(negated);
    showValue(hwnd, block, target);
    return 0;
  }
  if (c == '+') {
    // The flag is cleared just below, so its old state is kept to decide whether a "-0" must be
    // redrawn as "0".
    bool wasPending = block.minusPending;
    block.minusPending = 0;
    if (block.maximum < 0) {
      MessageBeep(1);
      return 0;
    }
    if (block.value < 0 && inRange(block, -static_cast<long long>(block.value))) {
      block.value = -block.value;
      showValue(hwnd, block, caret - 1);
    } else if (block.value == 0 && wasPending) {
      showValue(hwnd, block, caret - 1);
    }
    return 0;
  }
  if (!isdigit(static_cast<unsigned char>(c))) {
    MessageBeep(1);
    return 0;
  }
  // The digit replaces the zero: a 7 typed over "0" gives "7", not "07", and a 5 typed over "-0"
  // gives -5.
  if (block.value == 0 && insertMode()) {
    long long value = (c - '0') * (block.minusPending ? -1 : 1);
    if (!acceptable(block, value)) {
      post(hwnd, block, kEnKeyRefused);
      return 0;
    }
    block.value = static_cast<LONG>(value);
    if (value != 0) {
      if (block.empty) post(hwnd, block, kEnNotEmpty);
      block.empty = 0;
    }
    // The caret goes behind the digit, at 2 for "-5" and 1 for "5". This reads minusPending, so
    // the flag may be cleared only afterwards.
    showValue(hwnd, block, block.minusPending && value != 0 ? 2 : 1);
    if (value != 0) block.minusPending = 0;
    return 0;
  }
  return callEngine(hwnd, WM_CHAR, wParam, lParam);
}

void spinStep(HWND hwnd, int direction) {
  LONG value = 0;
  long long next;
  {
    IntegerLock b(hwnd);
    // Without a spin button the arrow keys change nothing.
    if (!b || b->spin == 0) return;
    INTGETVALUE(hwnd, &value);
    next = value;
    if (direction > 0) {
      // A step stops at the end of the range first: from 8 with step 5 and maximum 10 it gives 10,
      // and only the next step wraps to the minimum. The sum is formed in 64 bits, so it cannot
      // overflow near the limit.
      if (value < b->maximum) next = std::min<long long>(static_cast<long long>(value) + b->step, b->maximum);
      else if (b->wrap) next = b->minimum;
    } else {
      if (value > b->minimum) next = std::max<long long>(static_cast<long long>(value) - b->step, b->minimum);
      else if (b->wrap) next = b->maximum;
    }
  }
  if (next == value) return;
  SendMessage(hwnd, kEditSetModified, 1, 0);
  // By now the block's lock is released; setText takes its own for this message.
  INTSETVALUE(hwnd, static_cast<LONG>(next));
  repaintNow(hwnd);
}

// Accepts "1 99" or "1..99" and returns 0, with the range unchanged, for anything it cannot split.
// The field's current value is not checked against the new range.
LRESULT setRange(HWND hwnd, const char* text) {
  if (text == nullptr) return 0;
  for (const char* p = text; *p; ++p)
    if (*p != '-' && *p != ' ' && *p != '.' && !isdigit(static_cast<unsigned char>(*p))) return 0;
  const char* blank = strchr(text, ' ');
  const char* dots = strstr(text, "..");
  const char* dot = strchr(text, '.');
  if (dot != nullptr && dot != dots) return 0;  // a single "." is no separator
  const char* separator = blank;
  size_t width = 1;
  // Whichever separator comes first wins, so blanks after the ".." do not split the text.
  if (dots != nullptr && (blank == nullptr || dots < blank)) separator = dots, width = 2;
  if (separator == nullptr) return 0;
  const char* second = separator + width;
  while (*second == ' ') ++second;
  if (*second == 0) return 0;
  std::string lowText(text, separator), highText(second);
  while (!highText.empty() && highText.back() == ' ') highText.pop_back();
  long long low = strtoll(lowText.c_str(), nullptr, 10), high = strtoll(highText.c_str(), nullptr, 10);
  if (high < low) return 0;
  IntegerLock b(hwnd);
  if (!b) return 0;
  b->minimum = static_cast<LONG>(low < kLowest ? kLowest : low);
  b->maximum = static_cast<LONG>(high > kHighest ? kHighest : high);
  // The limit comes from the high end's text, so "0 250" gives 3. When that end is negative, the
  // low end's text counts instead, including its "-".
  size_t limit = high < 0 ? strlen(lowText.c_str()) - (lowText.find_first_not_of(' ')) : highText.size();
  b->digitLimit = static_cast<BYTE>(limit > 10 ? 10 : limit);
  return 1;
}

void killFocus(HWND hwnd) {
  IntegerLock b(hwnd);
  // After a refusal the user has already been told, so leaving the field stays quiet.
  if (!b || b->suppression != 0) return;
  char text[30];
  GetWindowText(hwnd, text, sizeof text);
  long long value = strtoll(text, nullptr, 10);
  if (!inRange(*b.operator->(), value)) post(hwnd, *b.operator->(), kEnInvalid);
  post(hwnd, *b.operator->(), text[0] != 0 ? kEnNotEmpty : kEnEmpty);
}

void showSpin(HWND hwnd, bool on) {
  IntegerLock b(hwnd);
  if (!b) return;
  if (on && b->spin == 0) b->spin = attachSpinButton(hwnd);
  else if (on) placeSpinButton(hwnd, b->spin);
  if (!on && b->spin != 0) {
    DestroyWindow(b->spin);
    // Clearing the handle stops the window procedure from passing a destroyed button to
    // spinFollowsField.
    b->spin = 0;
    placeSpinButton(hwnd, 0);
  }
}

}  // namespace
}  // namespace pltdll

using namespace pltdll;

PLT_API LRESULT EDITINTEGERWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND spin = 0;
  // During WM_NCCREATE the block does not exist yet, so there is no button to look up.
  if (message != WM_NCCREATE) {
    IntegerLock b(hwnd);
    if (b) spin = b->spin;
  }
  LRESULT result = 0;
  if (spinFollowsField(hwnd, spin, message, wParam, lParam, &result)) {
    if (message == WM_SIZE || message == WM_ENABLE) repaintNow(hwnd);
    return result;
  }
  switch (message) {
    case WM_NCCREATE: {
      if (!createTypedBlock(hwnd, sizeof(IntegerBlock))) return FALSE;
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      {
        IntegerLock b(hwnd);
        b->minimum = kLowest;
        b->maximum = kHighest;
        b->empty = 1;
        b->id = static_cast<WORD>(cs->hMenu);
        b->step = 1;
        b->wrap = (cs->style & kIntegerWrap) != 0;
        b->notify = cs->hwndParent;
        // The window's caption serves as the mask, and only its length counts: "9999" gives -9999
        // to 9999.
        if (cs->lpszName != nullptr) applyMask(*b.operator->(), strlen(cs->lpszName));
        if (cs->lpszName != nullptr && cs->lpszName[0] == 0) b->minimum = b->maximum = 0;
      }
      addCreationStyle(hwnd, lParam, kEditRight);
      return callEngine(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
      if (reinterpret_cast<CREATESTRUCT*>(lParam)->style & kIntegerSpin) showSpin(hwnd, true);
      // Replaces the caption, which may have been a mask, with a zero.
      callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0"));
      return 0;
    case WM_SETTEXT:
      return setText(hwnd, reinterpret_cast<const char*>(lParam));
    case WM_CHAR:
      // Control characters such as Backspace must bypass typeCharacter, which would beep at them
      // as non-digits.
      if (wParam < 32) return callEngine(hwnd, message, wParam, lParam);
      return typeCharacter(hwnd, wParam, lParam);
    case kEditValidate:
      return validate(hwnd, reinterpret_cast<const char*>(lParam));
    case kEditRange:
      return setRange(hwnd, reinterpret_cast<const char*>(lParam));
    case WM_KEYDOWN: {
      if (wParam == VK_UP || wParam == VK_DOWN) {
        spinStep(hwnd, wParam == VK_UP ? 1 : -1);
        return 0;
      }
      if (wParam == VK_BACK || (wParam == VK_DELETE && GetKeyState(VK_SHIFT) >= 0)) {
        char text[kEditTextMax + 1];
        GetWindowText(hwnd, text, sizeof text);
        int caret = static_cast<int>(SendMessage(hwnd, kEditGetCaret, 0, 0));
        int at = wParam == VK_BACK ? caret - 1 : caret;
        DWORD selection = static_cast<DWORD>(SendMessage(hwnd, kEditGetSel, 0, 0));
        bool selected = LOWORD(selection) != HIWORD(selection);
        // Backspace or Delete on the "-" alone is refused, so a single sign is changed with the
        // sign keys. In "-12" with the caret at 1, Backspace points at index 0 and beeps.
        if (!selected && at >= 0 && text[at] == '-') {
          MessageBeep(1);
          return 0;
        }
      }
      return callEngine(hwnd, message, wParam, lParam);
    }
    case WM_VSCROLL:
      if (wParam == SB_LINEUP || wParam == SB_LINEDOWN) spinStep(hwnd, wParam == SB_LINEUP ? 1 : -1);
      return 0;
    case WM_SETFOCUS: {
      result = callEngine(hwnd, message, wParam, lParam);
      if (GetWindowLong(hwnd, GWL_STYLE) & kEditDisplayOnly) return result;
      {
        IntegerLock b(hwnd);
        if (b && b->suppression != 0) --b->suppression;
      }
      SendMessage(hwnd, kEditSetSel, 0, MAKELONG(0, 32767));
      return result;
    }
    case WM_LBUTTONDBLCLK:
      SendMessage(hwnd, kEditSetSel, 0, MAKELONG(0, 32767));
      return 0;
    case WM_KILLFOCUS:
      result = callEngine(hwnd, message, wParam, lParam);
      killFocus(hwnd);
      return result;
    default:
      return callEngine(hwnd, message, wParam, lParam);
  }
}

// Sends the limits as text so that setRange also derives the digit limit.
PLT_API SHORT INTSETRANGE(HWND window, LONG minimum, LONG maximum) {
  if (minimum > maximum) return 0;
  char text[32];
  snprintf(text, sizeof text, "%ld %ld", static_cast<long>(minimum), static_cast<long>(maximum));
  return static_cast<SHORT>(SendMessage(window, kEditRange, 0, reinterpret_cast<LPARAM>(text)));
}

PLT_API SHORT INTGETRANGE(HWND window, LONG* minimum, LONG* maximum) {
  IntegerLock b(window);
  if (b) *minimum = b->minimum, *maximum = b->maximum;
  return 1;
}

// Reads the field's text, not the block, so a partial entry is returned as it stands.
PLT_API SHORT INTGETVALUE(HWND window, LONG* value) {
  char text[40];
  GetWindowText(window, text, 39);
  *value = STRINGTOLONG(text);
  return 1;
}

// Returns 1 even when setText refuses a value outside the range.
PLT_API SHORT INTSETVALUE(HWND window, LONG value) {
  char text[16];
  snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  return 1;
}

PLT_API SHORT INTSETMASK(HWND window, LPCSTR mask) {
  if (mask == nullptr) return 0;
  LONG value = 0;
  INTGETVALUE(window, &value);
  {
    IntegerLock b(window);
    if (!b) return 0;
    applyMask(*b.operator->(), strlen(mask));
  }
  // Sending the value again checks it against the new range; one that no longer fits leaves the
  // text unchanged.
  INTSETVALUE(window, value);
  return 1;
}

// The buffer needs room for up to 11 bytes, ten nines and the terminator.
PLT_API SHORT INTGETMASK(HWND window, LPSTR buffer) {
  IntegerLock b(window);
  int limit = b ? b->digitLimit : 0;
  memset(buffer, '9', static_cast<size_t>(limit));
  buffer[limit] = 0;
  return 1;
}

PLT_API SHORT INTSETSPIN(HWND window, SHORT on, SHORT wrap, LONG step) {
  {
    IntegerLock b(window);
    if (!b) return 0;
    // Switching the button off keeps the stored wrap and step.
    if (on) b->wrap = wrap, b->step = step;
  }
  showSpin(window, on != 0);
  repaintNow(window);
  return 1;
}

PLT_API SHORT INTGETSPIN(HWND window, SHORT* wrap, LONG* step) {
  IntegerLock b(window);
  if (!b) return 0;
  *wrap = b->wrap;
  *step = b->step;
  return b->spin != 0 ? 1 : 0;
}
