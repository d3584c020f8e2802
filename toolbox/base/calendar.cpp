// The calendar window, its dialog and the library-wide shown date, range and names.
#include "pltdll/calendar.h"

#include <cstdio>
#include <cstring>

#include "base/date_edit.h"
#include "base/date_values.h"
#include "base/drawing.h"
#include "base/edit_engine.h"
#include "base/spin_button.h"
#include "base/startup.h"
#include "base/window_block.h"
#include "gdi.h"
#include "kernel.h"
#include "pltdll/dos.h"
#include "pltdll/mem.h"
#include "user.h"
#include "user/dialog.h"

namespace {

using pltdll::daysInMonth;

// Shows a month grid in a child window, lets the user pick a day and hands it back through a modal
// dialog. CALENDAR puts the start date and range into the library-wide values and runs the dialog;
// the window copies them into its own record on WM_CREATE. Keys and spin buttons change that
// record through moveTo, a click sets the day directly, and both repaint. OK copies the record
// back to shownDate, from which CALENDAR makes the text and the day number. The library-wide
// values serve one running call at a time.
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkRed = RGB(128, 0, 0);

// Library-wide values: the shown date, the range of the running CALENDAR call and the names.
int16_t shownDate[3] = {0, 0, 0};
// Set only while CALENDAR runs its dialog; a calendar window created at another time has no range.
bool hasMinimum = false, hasMaximum = false;
// Day, month, year, as in shownDate; meaningful only while the matching flag is set.
int16_t minimumDate[3], maximumDate[3];
// Each row holds 14 characters and the terminator. CALSETNAMES passes 14 here and 5 for the
// weekdays, so a changed row size must be changed there too.
char monthNames[12][15] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                           "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// The index is the grid column, so weekday 0 of the 1st puts it under the first name.
char weekdayNames[7][6] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Marker values beyond any day number. They record that the selection was brought to the first or
// last day, so that a repeated Home or End does nothing.
constexpr int kMarkerFirst = 600;
constexpr int kMarkerLast = 610;

// The state of one calendar window, in a global block whose handle lies in window word 0. create
// allocates it and WM_DESTROY frees it. The layout members are client pixels, recomputed on each
// WM_SIZE.
struct CalendarRecord {
  SHORT month, year, unused, day, previousDay;
  SHORT paintMode;
  SHORT firstWeekday, monthDays;
  SHORT textHeight, yearBarTop, width, height, weekdayTop, gridTop, gridBottom, barHeight, columnWidth, rowHeight;
  SHORT marker;
  HWND yearBack, yearForward, monthBack, monthForward;
  SHORT minimumFlag, maximumFlag;
  int16_t minimum[3], maximum[3];
};

// Holds the window's record for one scope. Test it before use, as there may be no block. Functions
// that go on to repaint or send a message copy what they need and close the scope first, since the
// handlers lock the record again.
struct RecordLock : pltdll::WindowBlockLock<CalendarRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};

// A key for comparing dates only, not a count of days: month stays below 16 and day below 32, so a
// later date has the larger key. 7 March 1994 gives (1994 * 16 + 3) * 32 + 7 = 1021031.
long dayKey(int day, int month, int year) { return (static_cast<long>(year) * 16 + month) * 32 + day; }

// Both ends belong to the range, and a bound whose flag is clear does not limit.
bool inRange(const CalendarRecord& r, int day, int month, int year) {
  long key = dayKey(day, month, year);
  if (r.minimumFlag && key < dayKey(r.minimum[0], r.minimum[1], r.minimum[2])) return false;
  if (r.maximumFlag && key > dayKey(r.maximum[0], r.maximum[1], r.maximum[2])) return false;
  return true;
}

// The month data: the weekday of the 1st from the calendar itself, so a changed start year of the
// day numbers cannot shift the grid.
void computeMonth(CalendarRecord& r) {
  r.firstWeekday = SHORT(pltdll::weekdayOf(1, r.month, r.year));
  r.monthDays = SHORT(daysInMonth(r.month, r.year));
  // Keeps the day inside the month: day 31 in a month of 30 days becomes 30.
  if (r.day > r.monthDays) r.day = r.monthDays;
}

// Derives all positions from the text height and the client size. With a height of 16 the bars are
// 20 high, the weekday row starts at 42 and the grid at 63.
void layout(HWND hwnd, CalendarRecord& r) {
  HDC dc = GetDC(hwnd);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  ReleaseDC(hwnd, dc);
  RECT client;
  GetClientRect(hwnd, &client);
  int h = tm.tmHeight;
  r.textHeight = SHORT(h);
  r.yearBarTop = 2;
  r.width = SHORT(client.right);
  r.height = SHORT(client.bottom);
  r.barHeight = SHORT(h + 4);
  r.weekdayTop = SHORT(2 * h + 10);
  r.gridTop = SHORT(3 * h + 15);
  r.gridBottom = r.height;
  // Rounded up so that seven columns reach the right edge to within a pixel: width 212 gives 31,
  // and 7 * 31 = 217. The last column may be cut off a little.
  r.columnWidth = SHORT((r.width - 2) / 7 + 1);
  // Six rows are needed at worst: 31 days starting in the last column take 6 + 31 = 37 cells.
  r.rowHeight = SHORT((r.height - r.gridTop) / 6);
  int half = r.columnWidth / 2;
  if (r.yearBack != 0) {
    MoveWindow(r.yearBack, 0, 0, half, r.barHeight, TRUE);
    MoveWindow(r.yearForward, r.width - half, 0, half, r.barHeight, TRUE);
    MoveWindow(r.monthBack, 0, h + 5, half, r.barHeight, TRUE);
    MoveWindow(r.monthForward, r.width - half, h + 5, half, r.barHeight, TRUE);
  }
}

// Cells count from 0 at the top left. With the 1st in column 2, day 15 is cell 16, so column 2 of
// row 2. dayAt is the inverse; change both together.
RECT cellRect(const CalendarRecord& r, int day) {
  int cell = day + r.firstWeekday - 1;
  int x = (cell % 7) * r.columnWidth, y = r.gridTop + (cell / 7) * r.rowHeight;
  return RECT{SHORT(x), SHORT(y), SHORT(x + r.columnWidth), SHORT(y + r.rowHeight)};
}

void fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// A brush of white and light grey: alternating lines, or a checker.
HBRUSH whiteAndGrey(HDC dc, bool checker) {
  // The caller owns the returned brush and must delete it. The 8 by 8 pattern repeats without a
  // seam because its period is two pixels.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
  HGDIOBJ old = SelectObject(memory, bitmap);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(memory, x, y, ((checker ? x + y : y) & 1) ? kLightGrey : RGB(255, 255, 255));
  // The bitmap must leave the memory DC before a brush is made from it. The brush keeps its own
  // copy, so the bitmap can go at once.
  SelectObject(memory, old);
  DeleteDC(memory);
  HBRUSH brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);
  return brush;
}

void centredText(HDC dc, const RECT& rect, const char* text, COLORREF colour) {
  RECT r = rect;
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  // DT_VCENTER works only with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in a name set by
  // the caller from becoming an underline.
  DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void drawDay(HDC dc, const CalendarRecord& r, int day, bool selected) {
  RECT cell = cellRect(r, day);
  // Leaves out the top and left pixel, and FillRect leaves out the right and bottom edge, so the
  // grid lines drawn before the days survive.
  RECT inner = {SHORT(cell.left + 1), SHORT(cell.top + 1), cell.right, cell.bottom};
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  char number[8];
  snprintf(number, sizeof number, "%d", day);
  if (!selected) {
    fill(dc, inner, GetSysColor(COLOR_BTNFACE));
    pltdll::DRAW3DFRAME(dc, &inner, 1, RGB(255, 255, 255), shadow, true, false);
    centredText(dc, inner, number, RGB(0, 0, 0));
    return;
  }
  // Sunken on a checker of light grey and white, the number in dark red.
  HBRUSH checker = whiteAndGrey(dc, true);
  FillRect(dc, &inner, checker);
  DeleteObject(checker);
  pltdll::DRAW3DFRAME(dc, &inner, 1, shadow, shadow, true, true);
  centredText(dc, inner, number, kDarkRed);
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC screen = BeginPaint(hwnd, &ps);
  RecordLock r(hwnd);
  if (!r || r->width <= 0 || r->height <= 0) {
    // EndPaint is due on this path too, since BeginPaint has already run; a bitmap of no size
    // could not be drawn into.
    EndPaint(hwnd, &ps);
    return;
  }
  if (r->month >= 1 && r->month <= 12) {
    char caption[64];
    snprintf(caption, sizeof caption, "%s %d, %d", monthNames[r->month - 1], r->day, r->year);
    // The date is shown in the title of the parent, which is the dialog when CALENDAR runs.
    SetWindowText(GetParent(hwnd), caption);
  }
  // Everything is drawn into a bitmap and copied in one step, so the grid does not flicker.
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, r->width, r->height);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  RECT all = {0, 0, r->width, r->height};
  HBRUSH lines = whiteAndGrey(dc, false);
  // The lines stay visible wherever nothing is drawn over them, as in the cells before the 1st and
  // after the last day.
  FillRect(dc, &all, lines);
  DeleteObject(lines);
  int half = r->columnWidth / 2;
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  char text[32];
  RECT yearBar = {SHORT(half), 0, SHORT(r->width - half), r->barHeight};
  fill(dc, yearBar, face);
  snprintf(text, sizeof text, "%d", r->year);
  centredText(dc, yearBar, text, RGB(0, 0, 0));
  RECT monthBar = {SHORT(half), SHORT(r->textHeight + 5), SHORT(r->width - half), SHORT(2 * r->textHeight + 9)};
  fill(dc, monthBar, face);
  if (r->month >= 1 && r->month <= 12) centredText(dc, monthBar, monthNames[r->month - 1], RGB(0, 0, 0));
  for (int d = 0; d < 7; ++d) {
    RECT cell = {SHORT(d * r->columnWidth + 1), SHORT(r->weekdayTop), SHORT((d + 1) * r->columnWidth), SHORT(r->gridTop - 1)};
    fill(dc, cell, face);
    centredText(dc, cell, weekdayNames[d], RGB(0, 0, 0));
  }
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  for (int day = 1; day <= r->monthDays; ++day) {
    RECT cell = cellRect(*r, day);
    MoveTo(dc, cell.left, cell.top);
    LineTo(dc, cell.right, cell.top);
    LineTo(dc, cell.right, cell.bottom);
    LineTo(dc, cell.left, cell.bottom);
    LineTo(dc, cell.left, cell.top);
  }
  SelectObject(dc, oldPen);
  if (r->day > r->monthDays) r->day = r->monthDays;
  for (int day = 1; day <= r->monthDays; ++day) drawDay(dc, *r, day, day == r->day);
  r->previousDay = r->day;
  r->paintMode = 400;
  SelectObject(dc, oldFont);
  BitBlt(screen, 0, 0, r->width, r->height, dc, 0, 0, SRCCOPY);
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(hwnd, &ps);
}

void repaint(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  // Paints now instead of when the queue is empty, so each step of a held key or button shows.
  UpdateWindow(hwnd);
}

// Moves to a date when the range allows it.
bool moveTo(HWND hwnd, int day, int month, int year) {
  {
    RecordLock r(hwnd);
    if (!r) return false;
    // Wraps a single step: month 0 is December of the year before, 13 January of the next. This
    // comes before the day is cut, because daysInMonth needs a real month.
    if (month < 1) month = 12, --year;
    if (month > 12) month = 1, ++year;
    // One month on from 31 March is 30 April, and a year on from 29 February is the 28th. The
    // range is tested with the day that will really be shown.
    if (day > daysInMonth(month, year)) day = daysInMonth(month, year);
    // A refused move leaves the record as it was, and the result tells keyDown not to set the
    // marker.
    if (!inRange(*r, day, month, year)) return false;
    bool sameMonth = month == r->month && year == r->year;
    r->paintMode = sameMonth ? 430 : 400;
    r->day = SHORT(day);
    r->month = SHORT(month);
    r->year = SHORT(year);
    computeMonth(*r);
  }
  repaint(hwnd);
  return true;
}

void setMarker(HWND hwnd, int marker) {
  RecordLock r(hwnd);
  if (r) r->marker = SHORT(marker);
}

// Also called by spinMoved, which passes the page keys for the two year buttons. The record is
// copied and released first, because moveTo takes its own lock.
void keyDown(HWND hwnd, WPARAM key) {
  int day, month, year, days, marker;
  {
    RecordLock r(hwnd);
    if (!r) return;
    day = r->day, month = r->month, year = r->year, days = r->monthDays, marker = r->marker;
  }
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // Gives an end marker only for the ends the caller names. Right from 30 to 31 in a month of 31
  // days sets kMarkerLast, so End then has nothing to do.
  auto dayMarker = [](int d, int length, bool first, bool last) {
    return first && d == 1 ? kMarkerFirst : last && d == length ? kMarkerLast : d;
  };
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
      moveTo(hwnd, day, month, year + (key == VK_PRIOR ? -1 : 1));
      return;
    case VK_HOME:
      if (marker != kMarkerFirst && moveTo(hwnd, 1, month, year)) setMarker(hwnd, kMarkerFirst);
      return;
    case VK_END:
      if (marker != kMarkerLast && moveTo(hwnd, days, month, year)) setMarker(hwnd, kMarkerLast);
      return;
    case VK_LEFT:
    case VK_RIGHT: {
      int direction = key == VK_LEFT ? -1 : 1;
      if (ctrl) {
        // The month may be 0 or 13 here; moveTo turns that into a change of year.
        SendMessage(hwnd, kCalendarShowMonth, 0, month + direction);
        return;
      }
      int d = day + direction, m = month, y = year;
      if (d < 1) {
        if (--m < 1) m = 12, --y;
        // Takes the length of the month just entered, so it must follow the change of m and y:
        // left of 1 March 1994 is 28 February.
        d = daysInMonth(m, y);
      } else if (d > days) {
        d = 1;
        if (++m > 12) m = 1, ++y;
      }
      if (moveTo(hwnd, d, m, y)) setMarker(hwnd, dayMarker(d, daysInMonth(m, y), true, true));
      return;
    }
    case VK_UP: {
      int d = day - 7;
      // Wraps to the last same weekday of this month: from day 3 of 31, 3 + 7 * (28 / 7) = 31.
      if (d < 1) d = day + 7 * ((days - day) / 7);
      if (moveTo(hwnd, d, month, year)) setMarker(hwnd, dayMarker(d, days, true, false));
      return;
    }
    case VK_DOWN: {
      int d = day + 7;
      // The way back to the first same weekday: from 31, 30 % 7 + 1 = 3.
      if (d > days) d = (day - 1) % 7 + 1;
      if (moveTo(hwnd, d, month, year)) setMarker(hwnd, dayMarker(d, days, false, true));
      return;
    }
    default:
      return;
  }
}

// Answers 0 for a point on no day. The size tests also prevent a division by zero in a window too
// small for the grid. With the 1st in column 2, row 2 and column 2 give cell 17, less 2 is day 15.
int dayAt(const CalendarRecord& r, int x, int y) {
  if (y < r.gridTop || r.rowHeight <= 0 || r.columnWidth <= 0) return 0;
  int cell = (y - r.gridTop) / r.rowHeight * 7 + x / r.columnWidth + 1;
  int day = cell - r.firstWeekday;
  return day >= 1 && day <= r.monthDays ? day : 0;
}

LRESULT create(HWND hwnd) {
  HGLOBAL handle = KXMEMALLOC(0, sizeof(CalendarRecord), kSharedBlockFlags);
  SetWindowWord(hwnd, 0, handle);
  RecordLock r(hwnd);
  if (!r) {
    MessageBox(GetFocus(), "Calendar: Could not lock memory", "Calendar", MB_OK);
    // The window is still created without a record, so every handler has to test its lock.
    return 0;
  }
  r->day = shownDate[0], r->month = shownDate[1], r->year = shownDate[2];
  r->minimumFlag = hasMinimum, r->maximumFlag = hasMaximum;
  memcpy(r->minimum, minimumDate, sizeof minimumDate);
  memcpy(r->maximum, maximumDate, sizeof maximumDate);
  computeMonth(*r);
  // Neither end yet, so the first Home or End acts.
  r->marker = -1;
  r->paintMode = 400;
  LONG back = kSpinFirstOnly | kSpinHorizontal | kSpinLineRight, forward = kSpinSecondOnly | kSpinHorizontal | kSpinLineLeft;
  // The buttons start at one pixel; layout below gives them their places and must come after them.
  r->yearBack = pltdll::createSpinButton(hwnd, back, 0, 0, 1, 1);
  r->yearForward = pltdll::createSpinButton(hwnd, forward, 0, 0, 1, 1);
  r->monthBack = pltdll::createSpinButton(hwnd, back, 0, 0, 1, 1);
  r->monthForward = pltdll::createSpinButton(hwnd, forward, 0, 0, 1, 1);
  layout(hwnd, *r);
  return 0;
}

void spinMoved(HWND hwnd, HWND button) {
  int month;
  HWND yearBack, yearForward, monthBack;
  {
    RecordLock r(hwnd);
    if (!r) return;
    month = r->month;
    yearBack = r->yearBack, yearForward = r->yearForward, monthBack = r->monthBack;
  }
  if (button == yearBack) keyDown(hwnd, VK_PRIOR);
  else if (button == yearForward) keyDown(hwnd, VK_NEXT);
  else SendMessage(hwnd, kCalendarShowMonth, 0, month + (button == monthBack ? -1 : 1));
}

// The text of the running CALENDAR call and whether a date was chosen (day 0 is a date too).
bool dateChosen = false;

}  // namespace

PLT_API LRESULT CALENDARWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return create(hwnd);
    case WM_DESTROY:
      KXMEMFREE(HGLOBAL(GetWindowWord(hwnd, 0)));
      // Clears the word so that a later message does not find the freed handle.
      SetWindowWord(hwnd, 0, 0);
      return 0;
    case WM_SIZE: {
      RecordLock r(hwnd);
      if (r) layout(hwnd, *r);
      return 0;
    }
    case WM_GETDLGCODE:
      // Without this the dialog would use the arrow keys to move the focus between its controls.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      keyDown(hwnd, wParam);
      return 0;
    case WM_MOUSEACTIVATE:
      SetFocus(hwnd);
      return MA_ACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int day;
      {
        RecordLock r(hwnd);
        if (!r) return 0;
        day = dayAt(*r, SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)));
        if (day != 0) {
          r->day = SHORT(day);
          r->marker = SHORT(day);
          r->paintMode = 430;
        }
      }
      if (day != 0) repaint(hwnd);
      // A double click on a day acts as OK. The day is stored and the lock released by now, since
      // CALENDARPROC reads the record while handling this message.
      if (day != 0 && message == WM_LBUTTONDBLCLK) SendMessage(GetParent(hwnd), WM_COMMAND, IDOK, 0);
      return 0;
    }
    case WM_HSCROLL:
      spinMoved(hwnd, HWND(HIWORD(lParam)));
      return 0;
    case kCalendarShowMonth: {
      int day, year;
      {
        RecordLock r(hwnd);
        if (!r) return 0;
        day = r->day, year = r->year;
      }
      // The cast keeps a month below zero negative, so that moveTo sees it as less than 1.
      moveTo(hwnd, day, static_cast<SHORT>(LOWORD(lParam)), year);
      return 0;
    }
    case kCalendarGetMonth: {
      RecordLock r(hwnd);
      return r ? r->month : 0;
    }
    case WM_ERASEBKGND:
      // Claims the erasing as done, since paint covers the whole client area.
      return 1;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

PLT_API BOOL CALENDARPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetFocus(GetDlgItem(dialog, IDOK));
      // FALSE keeps the focus set here; TRUE would let the dialog manager choose its own control.
      return FALSE;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(dialog, &client);
      HBRUSH grey = CreateSolidBrush(kLightGrey);
      FillRect(HDC(wParam), &client, grey);
      DeleteObject(grey);
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK) {
        // Read before EndDialog, while the calendar window still has its record. Cancel skips this
        // copy.
        RecordLock r(GetDlgItem(dialog, kCalendarControl));
        if (r) shownDate[0] = r->day, shownDate[1] = r->month, shownDate[2] = r->year;
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// Returns the day number of the chosen date, or 0 without a choice. As day 0 is also a date,
// callers in this file go by dateChosen. An empty or invalid text, or a missing format, starts at
// today's date.
PLT_API DWORD CALENDAR(HWND owner, LPSTR text, const BYTE* format, const int16_t* minimum, const int16_t* maximum) {
  dateChosen = false;
  char given[48] = "";
  // Works on a copy of at most 40 characters, so the caller's text stays as it is if the dialog is
  // cancelled.
  if (text != nullptr) snprintf(given, 41, "%s", text);
  pltdll::trimBlanks(given);
  if (given[0] != 0 && format != nullptr && DATESTRINGISVALID(given, format)) {
    DATESTRINGTODMY(given, shownDate, format);
  } else {
    WORD day, month, year;
    SYSGETDATE(&day, &month, &year);
    shownDate[0] = int16_t(day), shownDate[1] = int16_t(month), shownDate[2] = int16_t(year);
  }
  HINSTANCE instance = pltdll::libraryInstance();
  if (instance == 0) return 0;
  // The range is copied for the calendar window: the caller's records live only during the call.
  hasMinimum = minimum != nullptr;
  hasMaximum = maximum != nullptr;
  if (hasMinimum) memcpy(minimumDate, minimum, sizeof minimumDate);
  if (hasMaximum) memcpy(maximumDate, maximum, sizeof maximumDate);
  int result = pltdll::runModalDialog(instance, "Calendar", owner, CALENDARPROC);
  hasMinimum = hasMaximum = false;
  if (result != 1) return 0;
  // No length is passed, so the caller's buffer must hold a full date in this format.
  if (text != nullptr && format != nullptr) DATEDMYTOSTRING(shownDate, text, format);
  DWORD day = DATEDMYTOJULIAN(shownDate);
  // A click sets the day without asking inRange, so with both bounds given the accepted date is
  // compared again here.
  if (minimum != nullptr && maximum != nullptr && (day < DATEDMYTOJULIAN(minimum) || day > DATEDMYTOJULIAN(maximum)))
    return 0;
  dateChosen = true;
  return day;
}

PLT_API SHORT POPUPCALENDAR(HWND dateEdit) {
  char text[48] = "";
  GetWindowText(dateEdit, text, 40);
  BYTE format[pltdll::kDateFormatSize] = {};
  DATEGETFORMAT(dateEdit, format);
  LONG low = -1, high = -1;
  pltdll::dateEditRange(dateEdit, &low, &high);
  int16_t minimum[3], maximum[3];
  // -1 stands for no bound, and the range is passed on only when both bounds are set.
  bool range = low != -1 && high != -1;
  if (range) {
    DATEJULIANTODMY(static_cast<DWORD>(low), minimum);
    DATEJULIANTODMY(static_cast<DWORD>(high), maximum);
  }
  char chosen[48];
  snprintf(chosen, sizeof chosen, "%s", text);
  CALENDAR(GetParent(dateEdit), chosen, format, range ? minimum : nullptr, range ? maximum : nullptr);
  // A chosen day 0 (1 January of the start year) is still a choice: the flag tells it from Cancel.
  bool picked = dateChosen;
  if (picked) SendMessage(dateEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(chosen));
  // The edit field gets the focus back after Cancel too.
  SetFocus(dateEdit);
  return picked ? 1 : 0;
}

// Each list holds names separated by tabs; a null list leaves its table alone. Names missing at
// the end of a list become empty, because the table is cleared first, and long ones are cut:
// "Wednesday" becomes "Wedne".
PLT_API void CALSETNAMES(LPCSTR weekdays, LPCSTR months) {
  auto fill = [](LPCSTR list, char* table, int count, int width) {
    if (list == nullptr) return;
    memset(table, 0, static_cast<size_t>(count) * (width + 1));
    const char* p = list;
    for (int i = 0; i < count && *p != 0; ++i) {
      const char* end = strchr(p, '\t');
      size_t length = end != nullptr ? static_cast<size_t>(end - p) : strlen(p);
      // The precision stops the copy at the tab, since p runs on through the rest of the list.
      snprintf(table + i * (width + 1), width + 1, "%.*s", static_cast<int>(length < size_t(width) ? length : width), p);
      if (end == nullptr) break;
      p = end + 1;
    }
  };
  fill(weekdays, &weekdayNames[0][0], 7, 5);
  fill(months, &monthNames[0][0], 12, 14);
}
