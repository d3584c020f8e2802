// The date edit: creation by style and settings, the typing check field by field, stepping, set
// text, format changes and the exports.
#include "base/date_edit.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/clock_field.h"
#include "base/date_values.h"
#include "base/edit_engine.h"
#include "base/startup.h"
#include "kernel.h"
#include "pltdll/calendar.h"
#include "user.h"

namespace pltdll {
namespace {

using DateBlock = ClockFieldBlock;  // the range in day numbers
using DateLock = ClockLock;

// Gives the date field its own rules and hands them to clockFieldProc through kDateKind.
// EDITDATEWNDPROC takes the focus loss, the calendar key and the double click itself and leaves
// the rest to that shared procedure. A typed character reaches validate, where checkTyping
// corrects the candidate text in place with the help of Geometry and Candidate; a whole text
// reaches setText, which completes and checks it. Format and range live in the shared block and
// are read under its lock. The exported setters work by messages, while dateEditRange reads the
// block directly.
bool isDateEdit(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  char name[16];
  GetClassName(hwnd, name, sizeof name);
  return lstrcmpi(name, "KXDate") == 0 || lstrcmpi(name, "KxProDate") == 0;
}

// Each bound counts on its own: with low 100 and high -1, day 100 and later days pass. The text is
// not validated here, so setText and validate check that separately.
bool withinRange(const DateBlock& b, const char* text) {
  if (b.low == -1 && b.high == -1) return true;
  int16_t dmy[3];
  DATESTRINGTODMY(text, dmy, b.format);
  LONG day = static_cast<LONG>(DATEDMYTOJULIAN(dmy));
  return (b.low == -1 || day >= b.low) && (b.high == -1 || day <= b.high);
}

// Trims a text and gives it its leading "0" when it is one character short of the layout.
void completeText(const DateBlock& b, const char* given, char* out) {
  snprintf(out, 20, "%.19s", given);
  trimBlanks(out);
  // In a layout of 9, "1-JAN-24" has 8 characters and becomes "01-JAN-24". The zero goes in front
  // whatever is missing; the validity check that follows decides about the result.
  if (out[0] != 0 && static_cast<int>(strlen(out)) == dateLayout(b.format).length - 1) {
    memmove(out + 1, out, strlen(out) + 1);
    out[0] = '0';
  }
}

bool acceptableSetText(const DateBlock& b, const char* text) {
  return text[0] == 0 || (withinRange(b, text) && DATESTRINGISVALID(text, b.format));
}

LRESULT setText(HWND hwnd, const char* given) {
  if (given == nullptr) return callEngine(hwnd, WM_SETTEXT, 0, 0);
  char text[24];
  bool accepted;
  {
    DateLock b(hwnd);
    if (!b) return callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(given));
    completeText(*b.operator->(), given, text);
    if (text[0] == 0) return callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(given));
    accepted = withinRange(*b.operator->(), text) && DATESTRINGISVALID(text, b->format);
  }
  if (!accepted) {
    notifyEdit(hwnd, kEnSetRefused);
    return 1;
  }
  return callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// The fields of the layout by position.
enum class Part { kDay, kMonth, kYear, kSeparator, kBeyond };
struct FieldAt {
  Part part;
  int start;  // first position of the field
  int order;  // 0, 1, 2 from the left
};

// start and width are indexed day, month, year whatever the layout, so their index is also a Part
// value.
struct Geometry {
  int length;
  int start[3];  // day, month, year
  int width[3];
  int separators[2];
};

// Finds the separators by chaining the fields: for 2024-12-31 the year starts at 0 with width 4,
// so the first separator is at 4; the month starts at 5 with width 2, so the second is at 7.
Geometry geometryOf(const BYTE* format) {
  DateLayout l = dateLayout(format);
  bool century = recordWord(format, kDateFormatCentury) != 0;
  bool names = recordWord(format, kDateFormatCode) == 100;
  Geometry g{l.length, {l.day, l.month, l.year}, {2, names ? 3 : 2, century ? 4 : 2}, {0, 0}};
  int n = 0;
  int positions[3] = {l.day, l.month, l.year};
  int widths[3] = {g.width[0], g.width[1], g.width[2]};
  // The separators follow the first and the second field.
  for (int i = 0; i < 3; ++i)
    if (positions[i] == 0) g.separators[n++] = widths[i];
  for (int i = 0; i < 3; ++i)
    if (positions[i] == g.separators[0] + 1) g.separators[1] = g.separators[0] + 1 + widths[i];
  return g;
}

FieldAt fieldAt(const Geometry& g, int index) {
  if (index == g.separators[0] || index == g.separators[1]) return {Part::kSeparator, index, -1};
  for (int i = 0; i < 3; ++i)
    if (index >= g.start[i] && index < g.start[i] + g.width[i]) {
      int order = g.start[i] == 0 ? 0 : g.start[i] < g.separators[1] ? 1 : 2;
      return {static_cast<Part>(i), g.start[i], order};
    }
  return {Part::kBeyond, index, -1};
}

// The candidate being checked: characters by position, absent ones read as 0.
struct Candidate {
  char* text;
  char at(int i) const { return i < static_cast<int>(strlen(text)) ? text[i] : 0; }
  // Fills a gap with blanks and moves the NUL when writing at or past the end: put(3, '5') on "01"
  // gives "01 5".
  void put(int i, char c) {
    int length = static_cast<int>(strlen(text));
    while (length < i) text[length++] = ' ';
    text[i] = c;
    if (i >= length) text[i + 1] = 0;
  }
  int twoDigits(int i) const {
    return isdigit(static_cast<unsigned char>(at(i))) && isdigit(static_cast<unsigned char>(at(i + 1)))
               ? (at(i) - '0') * 10 + (at(i + 1) - '0')
               : -1;
  }
  void putTwo(int i, int value) {
    put(i, static_cast<char>('0' + value / 10));
    put(i + 1, static_cast<char>('0' + value % 10));
  }
};

int monthShown(const Candidate& c, const Geometry& g, bool names) {
  if (names) {
    char letters[4] = {c.at(g.start[1]), c.at(g.start[1] + 1), c.at(g.start[1] + 2), 0};
    for (int m = 1; m <= 12; ++m)
      if (strncasecmp(shortMonthName(m), letters, 3) == 0) return m;
    return 0;
  }
  int month = c.twoDigits(g.start[1]);
  return month >= 1 && month <= 12 ? month : 0;
}

// The length of the month shown: 31 when unreadable, February 29 while the year is incomplete.
int monthLength(const Candidate& c, const Geometry& g, bool names, bool century) {
  int month = monthShown(c, g, names);
  if (month == 0) return 31;
  int year = -1;
  bool complete = true;
  for (int i = 0; i < g.width[2]; ++i) complete = complete && isdigit(static_cast<unsigned char>(c.at(g.start[2] + i)));
  if (complete) {
    year = 0;
    for (int i = 0; i < g.width[2]; ++i) year = year * 10 + (c.at(g.start[2] + i) - '0');
    if (!century) year = yearWithoutCentury(year);
  }
  return daysInMonth(month, complete ? year : 2000);
}

// Cuts the day after a change of month or year: 31 with FEB and 2023 becomes 28. An unreadable day
// is -1 and stays.
void lowerDay(Candidate& c, const Geometry& g, bool names, bool century) {
  int day = c.twoDigits(g.start[0]);
  int length = monthLength(c, g, names, century);
  if (day > length) c.putTwo(g.start[0], length);
}

// The typing check; sets *caret to where the engine's caret goes before its step to the right.
bool checkTyping(const DateBlock& b, Candidate& c, int index, int* caret) {
  // The candidate already holds the typed character at `index`. The cases below judge it and may
  // rewrite its neighbours; on false validate refuses the key.
  Geometry g = geometryOf(b.format);
  bool names = recordWord(b.format, kDateFormatCode) == 100;
  bool century = recordWord(b.format, kDateFormatCentury) != 0;
  char separator = static_cast<char>(b.format[kDateFormatSeparator]);
  char ch = c.at(index);
  FieldAt field = fieldAt(g, index);
  *caret = index;
  // Ends a complete field: writes the separator after it and puts the caret there, so that the
  // engine's step lands on the next field. The last field has nothing after it, so its caret
  // stays.
  auto advance = [&] {
    if (field.order > 1) return;
    int position = field.start + g.width[static_cast<int>(field.part)];
    c.put(position, separator);
    *caret = position;
  };
  auto digit = [&](char d) { return isdigit(static_cast<unsigned char>(d)) != 0; };
  int place = index - field.start;
  switch (field.part) {
    case Part::kBeyond:
      return false;
    case Part::kSeparator:
      return ch == separator;
    case Part::kDay: {
      if (!digit(ch)) return false;
      int length = monthLength(c, g, names, century);
      if (place == 0) {
        char second = c.at(index + 1);
        if (ch == '0' && second == '0') c.put(index + 1, '1');
        // Typing 3 over "19" reads 39 and is cut to the month's length, 31 or, in February 2023,
        // 28.
        if (ch == '3' && c.twoDigits(index) > length) c.putTwo(index, length);
        // No day begins with 4 or more, so 5 becomes "05" and the field is done.
        if (ch >= '4') {
          c.put(index, '0');
          c.put(index + 1, ch);
          *caret = index + 1;
          advance();
        }
        return true;
      }
      int day = c.twoDigits(field.start);
      if (day < 1 || day > length) return false;
      advance();
      return true;
    }
    case Part::kMonth: {
      if (names) {
        if (!IsCharAlpha(ch)) return false;
        char letters[4] = {c.at(field.start), c.at(field.start + 1), c.at(field.start + 2), 0};
        int count = place + 1;
        int month = monthNameStartingWith(letters, count);
        if (month == 0) return false;
        // A second search after the first hit tells whether the letters fit just one month: F fits
        // only FEB, while J fits JAN, JUN and JUL.
        bool only = monthNameStartingWith(letters, count, month) == 0;
        if (place < 2) {
          const char* name = shortMonthName(month);
          // The first match is filled in as a proposal: J shows JAN, and U after it shows JUN.
          for (int i = 0; i < 3; ++i) c.put(field.start + i, name[i]);
          if (only) advance();
          else if (place == 0 && strncmp(name, "MA", 2) == 0) *caret = index + 1;
        } else {
          advance();
        }
        lowerDay(c, g, names, century);
        return true;
      }
      if (!digit(ch)) return false;
      if (place == 0) {
        char second = c.at(index + 1);
        if (ch == '1' && second > '2') c.put(index + 1, '2');
        if (ch == '0' && second == '0') c.put(index + 1, '1');
        // No month begins with 2 or more, so 5 becomes "05" at once.
        if (ch >= '2') {
          c.put(index, '0');
          c.put(index + 1, ch);
          *caret = index + 1;
          advance();
        }
      } else {
        int month = c.twoDigits(field.start);
        if (month < 1 || month > 12) return false;
        advance();
      }
      lowerDay(c, g, names, century);
      return true;
    }
    case Part::kYear: {
      if (!digit(ch)) return false;
      if (century && place == 0) {
        char second = c.at(index + 1);
        // Years stop at 2099: 3 is refused, and 2 passes only before a 0, a blank, the separator
        // or the end. Over "1998" it would read 2998 and is refused.
        if (ch > '2' || (ch == '2' && second != 0 && second != ' ' && second != '0' && second != separator)) return false;
      }
      if (century && place == 1 && c.at(field.start) == '2' && ch != '0') return false;
      if (century && place == 3) {
        bool zero = true;
        for (int i = 0; i < 4; ++i) zero = zero && c.at(field.start + i) == '0';
        if (zero) return false;
      }
      if (place == g.width[2] - 1) advance();
      lowerDay(c, g, names, century);
      return true;
    }
  }
  return false;
}

LRESULT validate(HWND hwnd, WPARAM index, LPARAM lParam) {
  char* candidate = reinterpret_cast<char*>(lParam);
  if (candidate == nullptr || candidate[0] == 0) return 1;
  DateLock b(hwnd);
  if (!b) return 1;
  const DateBlock& block = *b.operator->();
  int length = static_cast<int>(strlen(candidate));
  // An index at or past the end asks about the whole text rather than one key. The completed text
  // is written back, so the caller's buffer needs room for one more character.
  if (static_cast<int>(index) >= length) {
    char text[24];
    completeText(block, candidate, text);
    if (!acceptableSetText(block, text)) return 0;
    strcpy(candidate, text);
    return 1;
  }
  if (length > dateLayout(block.format).length) {
    MessageBeep(0);
    return 0;
  }
  Candidate c{candidate};
  int caret = static_cast<int>(index);
  bool accepted = checkTyping(block, c, static_cast<int>(index), &caret);
  // The NUL goes at the layout's length even when the text is shorter, so the buffer must reach
  // that far.
  candidate[dateLayout(block.format).length] = 0;
  // The range is tested only on a full date, since a half-typed one may still move into it. The
  // year bound is off here, unlike in setText.
  if (accepted && dateTextIsValid(candidate, block.format, false)) accepted = withinRange(block, candidate);
  if (!accepted) {
    MessageBeep(0);
    return 0;
  }
  EditFieldLock f(hwnd);
  if (f) f->caret = SHORT(caret);
  return 1;
}

void today(const DateBlock& b, char* out) { DATEGETCURRENTDATE(out, b.format); }

void step(HWND hwnd, int direction) {
  char text[24];
  int caret;
  {
    DateLock b(hwnd);
    // Without the spin button the Up and Down keys change nothing either.
    if (!b || b->spin == 0) return;
    Geometry g = geometryOf(b->format);
    caret = static_cast<int>(SendMessage(hwnd, kEditGetCaret, 0, 0));
    FieldAt field = fieldAt(g, caret);
    if (field.part == Part::kSeparator || field.part == Part::kBeyond) return;
    GetWindowText(hwnd, text, sizeof text);
    if (text[0] == 0) today(*b.operator->(), text);
    int16_t dmy[3];
    DATESTRINGTODMY(text, dmy, b->format);
    int day = dmy[0], month = dmy[1], year = dmy[2];
    if (field.part == Part::kDay) {
      day += direction;
      // Days roll into the neighbouring month: 1 March 2024 down gives 29 February, 31 December up
      // gives 1 January of the next year.
      if (day < 1) {
        if (--month < 1) month = 12, --year;
        day = daysInMonth(month, year);
      } else if (day > daysInMonth(month, year)) {
        day = 1;
        if (++month > 12) month = 1, ++year;
      }
    } else {
      if (field.part == Part::kMonth) {
        month += direction;
        if (month < 1) month = 12, --year;
        if (month > 12) month = 1, ++year;
      } else {
        year += direction;
      }
      // One month up from 31 January 2023 gives 28 February.
      if (day > daysInMonth(month, year)) day = daysInMonth(month, year);
    }
    int16_t next[3] = {static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
    DATEDMYTOSTRING(next, text, b->format);
    if (!withinRange(*b.operator->(), text)) return;
  }
  // Sent after the lock is gone, because setText locks the block itself.
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  SendMessage(hwnd, kEditSetCaret, caret, 0);
  repaintNow(hwnd);
}

// The format of a new date edit from its style and WIN.INI [intl].
void initialFormat(BYTE* format, LONG style) {
  static const int kCodes[8] = {0, 100, 101, 102, 103, 0, 0, 0};
  // Three style bits pick the code: 1 to 4 give 100 to 103, while 0 and 5 to 7 leave the choice to
  // iDate below.
  int code = kCodes[(style >> 13) & 7];
  char value[32];
  if (code == 0) {
    if (GetProfileString("intl", "iDate", "", value, sizeof value) == 0) code = 100;
    else code = strcmp(value, "0") == 0 ? 102 : strcmp(value, "1") == 0 ? 101 : strcmp(value, "2") == 0 ? 103 : 100;
  }
  setRecordWord(format, kDateFormatCode, static_cast<uint16_t>(code));
  GetProfileString("intl", "sDate", "-", value, sizeof value);
  format[kDateFormatSeparator] = value[0] != 0 ? static_cast<BYTE>(value[0]) : ' ';
  bool century = (style & kDateFourDigits) != 0;
  // This bit overrides the style's own choice of four digits; "dd.MM.yyyy" asks for them, "M/d/yy"
  // does not.
  if (style & kDateCenturyFromSettings) {
    GetProfileString("intl", "sShortDate", "M/d/yy", value, sizeof value);
    const char* firstY = strchr(value, 'y');
    century = firstY != nullptr && strcasestr(firstY, "yyyy") != nullptr;
  }
  setRecordWord(format, kDateFormatCentury, century);
}

bool dateValid(const char* text, const BYTE* format) { return DATESTRINGISVALID(text, format) != 0; }

// A letter or digit could be taken for part of a field, and a NUL would end the text early.
bool separatorAllowed(const BYTE* format) {
  char separator = static_cast<char>(format[kDateFormatSeparator]);
  return separator != 0 && !isalnum(static_cast<unsigned char>(separator));
}

// The date passes through DMY: "31-DEC-24" in code 100 becomes "12/31/2024" in code 102 with a
// slash and four digits.
void rewrite(const BYTE* oldFormat, const BYTE* newFormat, char* text) {
  int16_t dmy[3];
  DATESTRINGTODMY(text, dmy, oldFormat);
  DATEDMYTOSTRING(dmy, text, newFormat);
}

const ClockFieldKind kDateKind = {kEditOvertype | kEditUpper, kDateSpin, kDateFormatSpin, initialFormat, today,
                                  dateValid, separatorAllowed, rewrite, setText, validate, step};

bool invalidOnLeaving(HWND hwnd) {
  char text[24];
  GetWindowText(hwnd, text, 20);
  DateLock b(hwnd);
  return b && (!DATESTRINGISVALID(text, b->format) || !withinRange(*b.operator->(), text));
}

}  // namespace

// The class is checked first, because the lock reads the window's block as a DateBlock. On false
// the outputs are untouched.
bool dateEditRange(HWND window, LONG* low, LONG* high) {
  if (!isDateEdit(window)) return false;
  DateLock b(window);
  if (!b) return false;
  *low = b->low;
  *high = b->high;
  return true;
}

}  // namespace pltdll

using namespace pltdll;

PLT_API LRESULT EDITDATEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KILLFOCUS:
      if (invalidOnLeaving(hwnd)) notifyEdit(hwnd, kEnInvalid);
      return callEngine(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam != globalKeyCode(kKeyCalendar)) break;
      if (POPUPCALENDAR(hwnd)) SendMessage(hwnd, kEditSetModified, 1, 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      // The double click becomes the calendar key, so both take one path.
      PostMessage(hwnd, WM_KEYDOWN, globalKeyCode(kKeyCalendar), 0);
      return 0;
    default:
      break;
  }
  return clockFieldProc(kDateKind, hwnd, message, wParam, lParam);
}

// The bounds travel as decimal text: 0 and 30 become "0 30", which setRange reads back. A low date
// after the high one is refused here, leaving the old range.
PLT_API SHORT DATESETRANGE(HWND window, const int16_t* low, const int16_t* high) {
  LONG a = static_cast<LONG>(DATEDMYTOJULIAN(low)), b = static_cast<LONG>(DATEDMYTOJULIAN(high));
  if (a > b) return 0;
  char text[32];
  snprintf(text, sizeof text, "%ld %ld", static_cast<long>(a), static_cast<long>(b));
  return static_cast<SHORT>(SendMessage(window, kEditRange, 0, reinterpret_cast<LPARAM>(text)));
}

PLT_API SHORT DATESETFORMAT(HWND window, const BYTE* format) {
  SendMessage(window, kEditSetFormat, 0, reinterpret_cast<LPARAM>(format));
  return 1;
}

// The format starts cleared: if the window leaves it alone, code 0 makes an empty text. The answer
// is 1 even when the field refuses the date.
PLT_API SHORT DATESETDMY(HWND window, const int16_t* dmy) {
  if (dmy == nullptr) return 0;
  BYTE format[kDateFormatSize] = {};
  DATEGETFORMAT(window, format);
  char text[kDateTextSize];
  DATEDMYTOSTRING(dmy, text, format);
  SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  return 1;
}

// Reads the text without validating it. An empty field gives day 0 and month 0, but in a two-digit
// format the year reads 2000, so look at the day.
PLT_API SHORT DATEGETDMY(HWND window, int16_t* dmy) {
  if (dmy == nullptr) return 0;
  BYTE format[kDateFormatSize] = {};
  DATEGETFORMAT(window, format);
  char text[24];
  GetWindowText(window, text, 20);
  DATESTRINGTODMY(text, dmy, format);
  return 1;
}
