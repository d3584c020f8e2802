// The date edit: typing field by field, set texts, stepping by keys and spin, the range, focus
// notices; and the calendar window, dialog and pop-up.
#include <gtest/gtest.h>

#include <string>

#include "base/date_edit.h"
#include "base/date_values.h"
#include "base/startup.h"
#include "edit_fixture.h"
#include "edit_keys.h"
#include "gdi.h"
#include "pltdll/calendar.h"
#include "user/dialog.h"

namespace {

using edit_test::codes;
using edit_test::play;

// Drives the date edit and the calendar with messages and test keys, then checks the text, the
// caret, the notices sent and the parent's caption. DateWindow sets the separator around each
// test, DateKeys runs the typing table on it, and Calendar adds helpers that make a calendar
// showing a chosen date. Keys and answers for a modal dialog are prepared before the call that
// opens it, since that call returns only when the dialog has ended. The start year, the calendar
// names and the fixed clock belong to the library, not to a window, so tests that change them put
// them back.
struct DateKeyCase {
  const char* name;
  LONG style;
  const char* start;
  const char* keys;
  const char* text;
  int caret;
};
// GoogleTest calls this to show the parameter, so a failing row is reported by its name.
void PrintTo(const DateKeyCase& c, std::ostream* os) { *os << c.name; }

// The date edits here take their separator from WIN.INI: "-".
class DateWindow : public edit_test::EditWindow {
 protected:
  // The separator is written before the base fixture sets up, so it already holds for whatever is
  // made there.
  void SetUp() override {
    WriteProfileString("intl", "sDate", "-");
    edit_test::EditWindow::SetUp();
  }
  // The reverse order of SetUp; a null value deletes the key, so the setting does not leak into
  // other tests.
  void TearDown() override {
    edit_test::EditWindow::TearDown();
    WriteProfileString("intl", "sDate", nullptr);
  }
};

class DateKeys : public DateWindow, public testing::WithParamInterface<DateKeyCase> {};

// An edit made with an empty start text shows the current date, so the rows starting with "" press
// F2 first to clear it.
TEST_P(DateKeys, Typing) {
  const DateKeyCase& c = GetParam();
  HWND edit = focus(make("KXDate", c.start, c.style));
  play(c.keys);
  EXPECT_EQ(text(edit), c.text);
  EXPECT_EQ(caret(edit), c.caret);
}

// A 4 cannot begin a two-digit day, so it becomes 04 and the caret moves on. M shows MAR but
// leaves the caret at 5, the first letter where MAR and MAY differ; Y then settles MAY. In the
// month 01, typing 13 first gives 11, then the 3 is refused and the caret stays at 4. A new month
// or year lowers a day it does not have: 31 becomes 30 in April, and 29 February 1996 becomes the
// 28th in 1997. Spinning a day past the month's end carries into the next month and year.
INSTANTIATE_TEST_SUITE_P(
    Table, DateKeys,
    testing::Values(DateKeyCase{"DayAboveThreeAdvances", kDateCode101, "", "{F2}4", "04-", 3},
                    DateKeyCase{"WholeDate", kDateCode101, "", "{F2}150394", "15-03-94", 8},
                    DateKeyCase{"MonthNameGuess", kDateCode100, "05-JAN-94", "{RIGHT}{RIGHT}{RIGHT}M", "05-MAR-94", 5},
                    DateKeyCase{"MonthNameSettled", kDateCode100, "05-JAN-94", "{RIGHT}{RIGHT}{RIGHT}MY", "05-MAY-94", 7},
                    DateKeyCase{"OnlyNameAdvances", kDateCode100, "05-JAN-94", "{RIGHT}{RIGHT}{RIGHT}D", "05-DEC-94", 7},
                    DateKeyCase{"UnknownLetterRefused", kDateCode100, "05-JAN-94", "{RIGHT}{RIGHT}{RIGHT}Q", "05-JAN-94", 3},
                    DateKeyCase{"DayLoweredToMonth", kDateCode101, "31-01-94", "{RIGHT}{RIGHT}{RIGHT}04", "30-04-94", 6},
                    DateKeyCase{"MonthAboveTwelveRefused", kDateCode101, "15-01-94", "{RIGHT}{RIGHT}{RIGHT}13", "15-11-94", 4},
                    DateKeyCase{"SeparatorOnly", kDateCode101, "15-01-94", "{RIGHT}{RIGHT}x-", "15-01-94", 3},
                    DateKeyCase{"FourDigitYearBound", kDateCode101 | kDateFourDigits, "15-01-1994",
                                "{END}{LEFT}{LEFT}{LEFT}{LEFT}3", "15-01-1994", 6},
                    DateKeyCase{"InsertBeeps", kDateCode101, "15-01-94", "{INS}9", "09-01-94", 3},
                    DateKeyCase{"UpDownWithoutSpin", kDateCode101, "15-01-94", "{UP}{DOWN}", "15-01-94", 0},
                    DateKeyCase{"SpinDay", kDateCode101 | kDateSpin, "31-12-94", "{UP}", "01-01-95", 0},
                    DateKeyCase{"SpinMonthCutsDay", kDateCode101 | kDateSpin, "31-03-94", "{RIGHT}{RIGHT}{RIGHT}{DOWN}",
                                "28-02-94", 3},
                    DateKeyCase{"SpinYearLeapDay", kDateCode103 | kDateSpin | kDateFourDigits, "1996-02-29", "{UP}",
                                "1997-02-28", 0}));

class DateEdit : public DateWindow {};

TEST_F(DateEdit, SetTextCompletesAndChecks) {
  HWND edit = make("KXDate", "", kDateCode101);
  // Outer blanks are dropped and the one-digit day is filled to two digits.
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(" 1-12-93 "));
  EXPECT_EQ(text(edit), "01-12-93");
  // Drops the earlier notices, so that the check below sees only what the refused date causes.
  edit_test::received().clear();
  // February has no 31st: the old text stays and the parent gets the notice 1003.
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("31-02-93"));
  EXPECT_EQ(text(edit), "01-12-93");
  EXPECT_EQ(codes(), "1003");
  int16_t dmy[3];
  DATEGETDMY(edit, dmy);
  EXPECT_EQ(dmy[0], 1);
  EXPECT_EQ(dmy[1], 12);
  EXPECT_EQ(dmy[2], 1993);
  int16_t other[3] = {7, 3, 2005};
  DATESETDMY(edit, other);
  EXPECT_EQ(text(edit), "07-03-05");
}

TEST_F(DateEdit, RangeHoldsSpinAndSetText) {
  HWND edit = focus(make("KXDate", "30-12-94", kDateCode101 | kDateSpin));
  int16_t low[3] = {1, 12, 1994}, high[3] = {31, 12, 1994};
  // A range whose low end lies after its high end is refused with 0.
  EXPECT_EQ(DATESETRANGE(edit, high, low), 0);
  EXPECT_EQ(DATESETRANGE(edit, low, high), 1);
  // The first step reaches 31 December, the upper end; the other two change nothing.
  play("{UP}{UP}{UP}");
  EXPECT_EQ(text(edit), "31-12-94");
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("01-01-95"));
  EXPECT_EQ(text(edit), "31-12-94");
  EXPECT_EQ(SendMessage(edit, kEditRange, 0, reinterpret_cast<LPARAM>("9 3")), 0);
}

TEST_F(DateEdit, FormatChangeRewritesTheText) {
  HWND edit = make("KXDate", "05-03-94", kDateCode101);
  BYTE format[pltdll::kDateFormatSize] = {};
  DATEGETFORMAT(edit, format);
  EXPECT_EQ(pltdll::recordWord(format, pltdll::kDateFormatCode), 101);
  // Code 100 writes the month as a name and the century word asks for four year digits, so the
  // same date needs a new text at once.
  pltdll::setRecordWord(format, pltdll::kDateFormatCode, 100);
  pltdll::setRecordWord(format, pltdll::kDateFormatCentury, 1);
  format[pltdll::kDateFormatSeparator] = '/';
  DATESETFORMAT(edit, format);
  EXPECT_EQ(text(edit), "05/MAR/1994");
  format[pltdll::kDateFormatSeparator] = '7';  // a digit is no separator: ignored
  DATESETFORMAT(edit, format);
  EXPECT_EQ(text(edit), "05/MAR/1994");
}

TEST_F(DateEdit, LeavingEmptyOrInvalidNotifies) {
  HWND edit = focus(make("KXDate", "", kDateCode101));
  // Empties the field, which was created with the current date; the notices this causes are
  // cleared before the focus moves.
  play("{F2}");
  ASSERT_EQ(text(edit), "");
  edit_test::received().clear();
  SetFocus(parent_);
  PltPumpUntilIdle();
  EXPECT_EQ(codes(), "1000 0200");
}

TEST_F(DateEdit, TodayKeyAndCreationDate) {
  PLTDATETIME when = {1994, 3, 15, 0, 9, 30, 0, 0};
  // The clock is fixed before the edit is made, because both the creation text and F3 take the
  // date from it.
  PltClockFix(&when, 1000);
  HWND edit = focus(make("KXDate", "", kDateCode101));
  EXPECT_EQ(text(edit), "15-03-94");
  play("{F2}{F3}");
  EXPECT_EQ(text(edit), "15-03-94");
  // Otherwise later tests would go on seeing 15 March 1994.
  PltClockRelease();
}

class Calendar : public DateWindow {
 protected:
  // Sets the library's shown date by a cancelled dialog, then makes a calendar window.
  HWND calendarOn(const char* date) {
    BYTE format[pltdll::kDateFormatSize] = {};
    pltdll::setRecordWord(format, pltdll::kDateFormatCode, 101);
    format[pltdll::kDateFormatSeparator] = '-';
    char text[16];
    snprintf(text, sizeof text, "%s", date);
    // The answer must be waiting before CALENDAR runs, or its dialog would stay open for input.
    PltTestAnswerMessageBox("Calendar", IDCANCEL);
    EXPECT_EQ(CALENDAR(parent_, text, format, nullptr, nullptr), 0u);
    EXPECT_STREQ(text, date);  // a cancel leaves the text
    return make("KXCalendar", "", 0, 260, 200);
  }
  // The calendar shows its date in the caption of its parent, so the parent's text is read, not
  // the calendar's.
  std::string caption() {
    char text[64];
    GetWindowText(parent_, text, sizeof text);
    return text;
  }
  void press(HWND calendar, int vk) {
    SendMessage(calendar, WM_KEYDOWN, vk, 0);
    // Carries out the pending paint at once, so the tests read the caption after it.
    UpdateWindow(calendar);
  }
};

TEST_F(Calendar, KeysAcrossMonthAndYearEnds) {
  struct Case {
    const char* start;
    int key;
    const char* shown;
  } cases[] = {
      {"31-12-95", VK_RIGHT, "JANUARY 1, 1996"},   {"01-01-96", VK_LEFT, "DECEMBER 31, 1995"},
      {"30-03-94", VK_DOWN, "MARCH 2, 1994"},      {"02-03-94", VK_UP, "MARCH 30, 1994"},
      {"29-02-96", VK_PRIOR, "FEBRUARY 28, 1995"}, {"15-06-94", VK_END, "JUNE 30, 1994"},
      {"15-06-94", VK_HOME, "JUNE 1, 1994"},       {"31-01-94", VK_NEXT, "JANUARY 31, 1995"},
  };
  // Left and Right cross month and year ends, but Up and Down keep the weekday within the month:
  // 30 March plus 7 days would leave it, so Down wraps to 2 March, four weeks earlier. Page Up and
  // Page Down change the year, where 29 February becomes the 28th.
  for (const Case& c : cases) {
    HWND calendar = calendarOn(c.start);
    press(calendar, c.key);
    EXPECT_EQ(caption(), c.shown) << c.start << " key " << c.key;
    DestroyWindow(calendar);
  }
  HWND calendar = calendarOn("31-03-94");
  SendMessage(calendar, kCalendarShowMonth, 0, 13);  // January of the next year, the day cut
  UpdateWindow(calendar);
  EXPECT_EQ(caption(), "JANUARY 31, 1995");
  EXPECT_EQ(SendMessage(calendar, kCalendarGetMonth, 0, 0), 1);
}

TEST_F(Calendar, DialogRangeAndResult) {
  BYTE format[pltdll::kDateFormatSize] = {};
  pltdll::setRecordWord(format, pltdll::kDateFormatCode, 101);
  format[pltdll::kDateFormatSeparator] = '-';
  int16_t minimum[3] = {10, 5, 1994}, maximum[3] = {31, 12, 1994};
  char text[16] = "10-05-94";
  // To the calendar (Shift+Tab from OK), Left stops at the minimum, Right moves, Enter is OK.
  PltTestKey(VK_SHIFT, TRUE);
  PltTestKey(VK_TAB, TRUE);
  PltTestKey(VK_TAB, FALSE);
  PltTestKey(VK_SHIFT, FALSE);
  for (int vk : {VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RETURN}) PltTestKey(vk, TRUE), PltTestKey(vk, FALSE);
  // The dialog takes the keys queued above: Left is held at the 10th, and two Rights reach the
  // 12th. The answer is the day number of that date, and text is rewritten to match.
  DWORD day = CALENDAR(parent_, text, format, minimum, maximum);
  int16_t expected[3] = {12, 5, 1994};
  EXPECT_EQ(day, DATEDMYTOJULIAN(expected));
  EXPECT_STREQ(text, "12-05-94");
}

TEST_F(Calendar, GridFollowsTheStartYear) {
  // 1 March 1994 was a Tuesday whatever the day numbers count from.
  DATESETJULIANSTART(1990);
  HWND calendar = calendarOn("15-03-94");
  RECT client;
  GetClientRect(calendar, &client);
  HDC dc = GetDC(calendar);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  ReleaseDC(calendar, dc);
  // Rebuilds the calendar's own layout from its width and font height. Columns count from 0 for
  // Sunday, so the click lies 3 pixels inside column 2, Tuesday, in the first row.
  int column = (client.right - 2) / 7 + 1, gridTop = 3 * tm.tmHeight + 15;
  SendMessage(calendar, WM_LBUTTONDOWN, 0, MAKELONG(2 * column + 3, gridTop + 3));
  UpdateWindow(calendar);
  EXPECT_EQ(caption(), "MARCH 1, 1994");
  // The start year is shared by the whole library; later tests count from year 1.
  DATESETJULIANSTART(1);
}

TEST_F(Calendar, NamesAreReplacedByLists) {
  CALSETNAMES("So\tMo\tDi\tMi\tDo\tFr\tSa", "Januar\tFebruar");
  HWND calendar = calendarOn("15-03-94");
  InvalidateRect(calendar, nullptr, FALSE);
  UpdateWindow(calendar);
  EXPECT_EQ(caption(), " 15, 1994");  // months 3 to 12 have no names now
  DestroyWindow(calendar);
  calendar = calendarOn("15-02-94");
  InvalidateRect(calendar, nullptr, FALSE);
  UpdateWindow(calendar);
  EXPECT_EQ(caption(), "Februar 15, 1994");
  // The names outlast the windows, so the English ones are put back for the tests that follow.
  CALSETNAMES("Sun\tMon\tTue\tWed\tThu\tFri\tSat",
              "JANUARY\tFEBRUARY\tMARCH\tAPRIL\tMAY\tJUNE\tJULY\tAUGUST\tSEPTEMBER\tOCTOBER\tNOVEMBER\tDECEMBER");
}

TEST_F(Calendar, PopupFromTheDateEdit) {
  HWND edit = focus(make("KXDate", "10-05-94", kDateCode101));
  PltTestAnswerMessageBox("Calendar", IDCANCEL);
  EXPECT_EQ(POPUPCALENDAR(edit), 0);
  EXPECT_EQ(text(edit), "10-05-94");
  // A cancelled pop-up also hands the focus back to the edit.
  EXPECT_EQ(GetFocus(), edit);
  // The calendar key opens it; Enter takes the shown date, and the field counts as modified.
  SendMessage(edit, kEditSetModified, 0, 0);
  for (int vk : {VK_SHIFT, VK_TAB}) PltTestKey(vk, TRUE);
  for (int vk : {VK_TAB, VK_SHIFT}) PltTestKey(vk, FALSE);
  PltTestKey(VK_RIGHT, TRUE), PltTestKey(VK_RIGHT, FALSE);
  PltTestKey(VK_RETURN, TRUE), PltTestKey(VK_RETURN, FALSE);
  // The key opens the pop-up, which then works off the queued keys: Right moves from 10 to 11 May
  // and Enter accepts.
  SendMessage(edit, WM_KEYDOWN, pltdll::globalKeyCode(kKeyCalendar), 0);
  EXPECT_EQ(text(edit), "11-05-94");
  EXPECT_EQ(SendMessage(edit, kEditGetModified, 0, 0), 1);
  // Day 0 (1 January of the start year) is a choice, not a cancel.
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("01-01-01"));
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("02-01-01"));
  PltTestKey(VK_SHIFT, TRUE), PltTestKey(VK_TAB, TRUE), PltTestKey(VK_TAB, FALSE), PltTestKey(VK_SHIFT, FALSE);
  // Left goes from 2 January back to 1 January, which Enter then takes.
  PltTestKey(VK_LEFT, TRUE), PltTestKey(VK_LEFT, FALSE);
  PltTestKey(VK_RETURN, TRUE), PltTestKey(VK_RETURN, FALSE);
  // Answers 1 for a date taken, where the cancelled pop-up above answered 0.
  EXPECT_EQ(POPUPCALENDAR(edit), 1);
  EXPECT_EQ(text(edit), "01-01-01");
}

}  // namespace
