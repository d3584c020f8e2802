// Field texts as scripts see them and as the fields hold them (see dbase_files.h).
//
// Dates: a field holds YYYYMMDD; scripts see two-digit years in the task's date order with its
// date separator (0 MM?DD?YY, 1 DD?MM?YY, 2 YY?MM?DD). A two-digit year from a script takes its
// century from the pivot: 00 to 49 are 2000 to 2049, 50 to 99 are 1950 to 1999.
#include <cctype>
#include <cstring>

#include "kernel/ansi.h"
#include "model/task_state.h"
#include "script/dbase_files.h"

namespace plt::script {

namespace {

constexpr int kCenturyPivot = 50;
constexpr int kDateWidth = 8;

// Offsets of the year, month and day digit pairs in a script date text of the date order.
struct DatePositions {
  int year, month, day;
};

DatePositions datePositions() {
  switch (task().intl.dateOrder()) {
    case 1: return {6, 3, 0};
    case 2: return {0, 3, 6};
    default: return {6, 0, 3};
  }
}

char dateSeparator() {
  char separator = task().intl.dateSeparator();
  if (separator == '\0') separator = task().intlInfo.sDate[0];
  return separator != '\0' ? separator : '/';
}

void removeTrailingBlanks(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
}

bool isDigitPair(const char* text) {
  return std::isdigit(static_cast<unsigned char>(text[0])) && std::isdigit(static_cast<unsigned char>(text[1]));
}

// YYYYMMDD into the script's form; a field that is no date is shown as it stands.
void fieldDateToScript(const char* field, char* text) {
  for (int i = 0; i < kDateWidth; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(field[i]))) {
      std::memcpy(text, field, kDateWidth);
      text[kDateWidth] = '\0';
      return;
    }
  }
  DatePositions at = datePositions();
  char separator = dateSeparator();
  std::memset(text, separator, kDateWidth);
  std::memcpy(text + at.year, field + 2, 2);
  std::memcpy(text + at.month, field + 4, 2);
  std::memcpy(text + at.day, field + 6, 2);
  text[kDateWidth] = '\0';
}

// The script's date into YYYYMMDD; false when the text is shorter than the layout or a digit
// pair is missing.
bool scriptDateToField(const char* text, char* date) {
  if (std::strlen(text) < static_cast<size_t>(kDateWidth)) return false;
  DatePositions at = datePositions();
  if (!isDigitPair(text + at.year) || !isDigitPair(text + at.month) || !isDigitPair(text + at.day)) return false;
  int year = (text[at.year] - '0') * 10 + (text[at.year + 1] - '0');
  std::memcpy(date, year < kCenturyPivot ? "20" : "19", 2);
  std::memcpy(date + 2, text + at.year, 2);
  std::memcpy(date + 4, text + at.month, 2);
  std::memcpy(date + 6, text + at.day, 2);
  date[kDateWidth] = '\0';
  return true;
}

}  // namespace

void fieldToScriptText(const char* area, char type, int width, char* text) {
  DBFLDTOA(area, static_cast<SHORT>(width), text);
  switch (type) {
    case 'C': OemToAnsi(text, text); break;
    case 'D':
      if (width == kDateWidth) fieldDateToScript(area, text);
      break;
    case 'M': std::strcpy(text, "memo"); break;
    case 'L': case 'N': break;
    default: std::strcpy(text, "pict"); break;
  }
  removeTrailingBlanks(text);
}

bool scriptTextToField(const char* text, char type, int width, int decimals, char* area) {
  switch (type) {
    case 'C': case 'L': {
      char oem[kTextSlot];
      lstrcpyn(oem, text, sizeof oem);
      AnsiToOem(oem, oem);
      DBFSTRCPY(area, 'l', static_cast<UINT>(width), oem);
      return true;
    }
    case 'D': {
      char date[kDateWidth + 1];
      if (text[0] == '\0') {
        DBFSTRCPY(area, 'l', static_cast<UINT>(width), "");
        return true;
      }
      if (!scriptDateToField(text, date)) return false;
      DBFSTRCPY(area, 'l', static_cast<UINT>(width), date);
      return true;
    }
    case 'N':
      if (text[0] == '\0') {
        DBFSTRCPY(area, 'l', static_cast<UINT>(width), "");
        return true;
      }
      return DBATOFLD(text, static_cast<SHORT>(width), static_cast<SHORT>(decimals), area) == DBKIT_OK;
    default: return false;
  }
}

}  // namespace plt::script
