// The time edit: creation, the typing check by position (with the keystrokes it posts to itself),
// stepping, set text and format changes.
#include "pltdll/time_edit.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/clock_field.h"
#include "base/edit_engine.h"
#include "base/startup.h"
#include "base/time_values.h"
#include "kernel.h"
#include "pltdll/date_records.h"
#include "pltdll/dos.h"
#include "user.h"

namespace pltdll {
namespace {

using TimeBlock = ClockFieldBlock;  // the range in seconds of the day
using TimeLock = ClockLock;

// Supplies what is particular to times in a clock field: kTimeKind passes style bits and functions
// to clockFieldProc, to which EDITTIMEWNDPROC forwards its messages. While the user types,
// validate judges one position at a time and completes the entry by posting keystrokes to the same
// window, which arrive after the current one. A whole text goes through setText, which checks
// range and form before the engine gets it, and step sends its result as a set text too. Format,
// range, spin setting and zeroPosted live in the window's block, reached through a TimeLock.
bool clock24(const TimeBlock& b) { return recordWord(b.format, kTimeFormat24) != 0; }
bool seconds(const TimeBlock& b) { return recordWord(b.format, kTimeFormatSeconds) != 0; }
// The lengths are those of 09:30, 09:30:00, 09:30pm and 09:30:00pm; the marker has no blank before
// it here.
int formLength(const TimeBlock& b) { return clock24(b) ? (seconds(b) ? 8 : 5) : (seconds(b) ? 10 : 7); }

// The edit's own form of a time: the text of TIMEHMSTOSTRING without the blank before the marker.
void ownForm(const TimeBlock& b, const WORD* hms, char* out) {
  TIMEHMSTOSTRING(hms, out, b.format);
  // The length counted from the blank equals the rest of the text plus its terminator, so "09:05
  // PM" becomes "09:05PM" with its end in place.
  if (char* blank = strchr(out, ' ')) memmove(blank, blank + 1, strlen(blank));
}

void now(const TimeBlock& b, char* out) {
  WORD hms[3];
  SYSGETTIME(&hms[0], &hms[1], &hms[2]);
  ownForm(b, hms, out);
}

bool withinRange(const TimeBlock& b, const char* text) {
  // A bound of -1 stands for no range, and one such bound is enough to switch the check off.
  if (b.low == -1 || b.high == -1) return true;
  WORD hms[3];
  LONG value = static_cast<LONG>(TIMEHMSTOSECONDS(TIMESTRINGTOHMS(text, hms, b.format)));
  return value >= b.low && value <= b.high;
}

// A null text or one of blanks goes to the engine unchecked. A refused text leaves the edit as it
// was, notifies with kEnSetRefused and returns 1.
LRESULT setText(HWND hwnd, const char* given) {
  if (given == nullptr) return callEngine(hwnd, WM_SETTEXT, 0, 0);
  char text[24];
  // Cut to 19 characters, which leaves room in the buffer for the leading 0 that may be inserted
  // below.
  snprintf(text, 20, "%s", given);
  trimBlanks(text);
  if (text[0] == 0) return callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(given));
  bool accepted;
  {
    // The lock ends with this block, so it is no longer held when the notification or the engine
    // call runs.
    TimeLock b(hwnd);
    if (!b) return callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(given));
    // One character short is taken as an hour of one digit: "9:30pm" has 6 of 7 characters and
    // becomes "09:30pm". The move includes the terminator.
    if (static_cast<int>(strlen(text)) == formLength(*b.operator->()) - 1) {
      memmove(text + 1, text, strlen(text) + 1);
      text[0] = '0';
    }
    accepted = withinRange(*b.operator->(), text) && TIMESTRINGISVALID(text, b->format);
  }
  if (!accepted) {
    notifyEdit(hwnd, kEnSetRefused);
    return 1;
  }
  return callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Posted and not sent, so the character is handled after the keystroke now being checked. The cast
// keeps characters above 127 from being sign-extended.
void postChar(HWND hwnd, char c) { PostMessage(hwnd, WM_CHAR, static_cast<unsigned char>(c), 0); }

// Returns 1 to accept the character at index and 0 to refuse it. The text given is the candidate
// with that character in place; null means the window's present text.
LRESULT validate(HWND hwnd, WPARAM index, const char* given) {
  char current[kEditTextMax + 1];
  if (given == nullptr) {
    GetWindowText(hwnd, current, sizeof current);
    given = current;
  }
  TimeLock b(hwnd);
  if (!b) return 1;
  TimeBlock& block = *b.operator->();
  int p = static_cast<int>(index), length = static_cast<int>(strlen(given));
  if (length > formLength(block)) {
    MessageBeep(0);
    return 0;
  }
  // A position past the end reads as 0, which is not a digit.
  char c = p < length ? given[p] : 0;
  char separator = static_cast<char>(block.format[kTimeFormatSeparator]);
  bool is24 = clock24(block), withSeconds = seconds(block);
  bool digit = isdigit(static_cast<unsigned char>(c)) != 0;
  auto refuse = [] {
    MessageBeep(0);
    return LRESULT(0);
  };
  switch (p) {
    case 0: {
      if (!digit) return refuse();
      // No hour starts with this digit, so it must be the second one. On the 24-hour clock a 7 is
      // dropped without a beep and replaced by Home, 0 and 7, which gives 07.
      if (c >= (is24 ? '3' : '2')) {
        PostMessage(hwnd, WM_KEYDOWN, VK_HOME, 0);
        postChar(hwnd, '0');
        postChar(hwnd, c);
        return 0;
      }
      char second = length > 1 ? given[1] : 0;
      // The new first digit makes an impossible hour with the old second one, as 1 typed over
      // 05:30am gives 15. The posted 0 turns it into 10, and Left puts the caret back on the
      // second digit.
      if ((!is24 && c == '1' && second > '2' && second <= '9') || (is24 && c == '2' && second > '3' && second <= '9')) {
        block.zeroPosted = 1;
        postChar(hwnd, '0');
        PostMessage(hwnd, WM_KEYDOWN, VK_LEFT, 0);
      }
      return 1;
    }
    case 1: {
      if (!digit) return refuse();
      int hour = (given[0] - '0') * 10 + (c - '0');
      if (is24 ? hour > 23 : (hour == 0 || hour > 12)) return refuse();
      // The 0 posted from position 0 replaces a digit in a text that already goes on, so no
      // separator follows it. The flag is used up here, and the next second digit posts one again.
      if (block.zeroPosted) block.zeroPosted = 0;
      else postChar(hwnd, separator);
      return 1;
    }
    case 2:
      return c == separator ? 1 : refuse();
    case 3:
      return c >= '0' && c <= '5' ? 1 : refuse();
    case 4:
      if (!digit) return refuse();
      if (withSeconds) postChar(hwnd, separator);
      return 1;
    case 5:
      // Position 5 holds the second separator when seconds are shown, and otherwise the first
      // letter of the marker.
      if (withSeconds) return c == separator ? 1 : refuse();
      if (c != 'a' && c != 'p') return refuse();
      postChar(hwnd, 'm');
      return 1;
    case 6:
      if (withSeconds) return c >= '0' && c <= '5' ? 1 : refuse();
      return c == 'm' ? 1 : refuse();
    case 7:
      return digit ? 1 : refuse();
    case 8:
      // A letter gets this far only in the form of ten characters; in the shorter ones the length
      // check has already refused the text.
      if (c != 'a' && c != 'p') return refuse();
      postChar(hwnd, 'm');
      return 1;
    case 9:
      return c == 'm' ? 1 : refuse();
    default:
      return refuse();
  }
}

// Changes the part under the caret by one unit up or down. It does nothing without the spin
// setting, or when the caret is on a separator or past the end.
void step(HWND hwnd, int direction) {
  char text[24];
  int caret;
  {
    TimeLock b(hwnd);
    if (!b || b->spin == 0) return;
    caret = static_cast<int>(SendMessage(hwnd, kEditGetCaret, 0, 0));
    bool withSeconds = seconds(*b.operator->()), is24 = clock24(*b.operator->());
    int marker = withSeconds ? 8 : 5;
    LONG amount = caret <= 1 ? 3600 : (caret == 3 || caret == 4) ? 60 : 0;
    if (withSeconds && (caret == 6 || caret == 7)) amount = 1;
    // The marker steps by half a day: 10:00am is 36000, and adding 43200 gives 79200, which is
    // 10:00pm.
    if (!is24 && (caret == marker || caret == marker + 1)) amount = 43200;
    if (amount == 0) return;
    GetWindowText(hwnd, text, sizeof text);
    WORD hms[3];
    LONG value = static_cast<LONG>(TIMEHMSTOSECONDS(TIMESTRINGTOHMS(text, hms, b->format))) + direction * amount;
    // Steps do not wrap around midnight; a result outside the day leaves the text unchanged.
    if (value < 0 || value > 86399) return;
    TIMESECONDSTOHMS(static_cast<DWORD>(value), hms);
    ownForm(*b.operator->(), hms, text);
  }
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  // Setting the text may move the caret; putting it back lets the next step change the same part.
  SendMessage(hwnd, kEditSetCaret, caret, 0);
  repaintNow(hwnd);
}

void initialFormat(BYTE* format, LONG style) {
  // A style bit wins over the user's setting, and kTime24 over kTime12 when both are given.
  // Without either, a missing iTime entry means the 12-hour clock.
  bool is24 = (style & kTime24) ? true : (style & kTime12) ? false : GetProfileInt("intl", "iTime", 0) != 0;
  setRecordWord(format, kTimeFormat24, is24);
  setRecordWord(format, kTimeFormatSeconds, (style & kTimeSeconds) != 0);
  format[kTimeFormatSeparator] = profileTimeSeparator();
}

bool timeValid(const char* text, const BYTE* format) { return TIMESTRINGISVALID(text, format) != 0; }
bool anyFormat(const BYTE*) { return true; }

// Reads the text under the old format and writes it under the new one, so 09:30pm becomes 21:30.
// Seconds the new format does not show are lost. The temporary block is there because ownForm
// takes its format from one.
void rewrite(const BYTE* oldFormat, const BYTE* newFormat, char* text) {
  WORD hms[3];
  TIMESTRINGTOHMS(text, hms, oldFormat);
  TimeBlock shaped{};
  memcpy(shaped.format, newFormat, sizeof shaped.format);
  ownForm(shaped, hms, text);
}

LRESULT validateMessage(HWND hwnd, WPARAM index, LPARAM candidate) {
  return validate(hwnd, index, reinterpret_cast<const char*>(candidate));
}

// kEditLower matters to validate, which compares the marker with small letters, and kEditOvertype
// fits its checks by fixed position.
const ClockFieldKind kTimeKind = {kEditOvertype | kEditLower, kTimeSpin, kTimeFormatSpin, initialFormat, now,
                                  timeValid, anyFormat, rewrite, setText, validateMessage, step};

}  // namespace
}  // namespace pltdll

using namespace pltdll;

PLT_API LRESULT EDITTIMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return clockFieldProc(kTimeKind, hwnd, message, wParam, lParam);
}

// Returns 0 without touching the window when low is later than high; equal bounds are allowed. The
// bounds travel as decimal text, so 08:00 to 17:00 is sent as "28800 61200".
PLT_API SHORT TIMESETRANGE(HWND window, const WORD* low, const WORD* high) {
  DWORD a = TIMEHMSTOSECONDS(low), b = TIMEHMSTOSECONDS(high);
  if (a > b) return 0;
  char text[32];
  snprintf(text, sizeof text, "%lu %lu", static_cast<unsigned long>(a), static_cast<unsigned long>(b));
  return static_cast<SHORT>(SendMessage(window, kEditRange, 0, reinterpret_cast<LPARAM>(text)));
}
