// Reading and applying the data dialog's cell type settings (see sheet_cell_type_settings.h).
#include "designer/sheet_cell_type_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/locked_block.h"
#include "model/task_state.h"
#include "pltdll/cell_type_record.h"
#include "pltdll/date_records.h"
#include "pltdll/sheet_exports.h"
#include "win16.h"

namespace plt::designer {
namespace {

using namespace sheet;

// Offsets of the typed records' fields (the sheet's cell type record).
constexpr int kDateRangeSet = 9, kDateFormat = 11, kDateMin = 18, kDateMax = 24, kPicMask = 7;
constexpr SHORT kProtection = 0, kRedraw = 8;

// Expects s->type to be set already, since the same record offsets are read differently for dates
// and times.
void readDateOrTime(const CellTypeRecord& t, CellTypeSettings* s) {
  const BYTE* format = t.bytes + kDateFormat;
  // The spin flag is kept twice, as a style bit and as a word of the format block. Either one
  // turns it on, and buildType writes both.
  bool spinStyle = s->type == kTypeDate ? (typeStyle(t) & 0x40) != 0 : (typeStyle(t) & 0x8000) != 0;
  s->spin = spinStyle || pltdll::recordWord(format, pltdll::kDateFormatSpin) != 0;
  if (s->type == kTypeDate) {
    int code = pltdll::recordWord(format, pltdll::kDateFormatCode);
    int century = pltdll::recordWord(format, pltdll::kDateFormatCentury) != 0 ? 1 : 0;
    // Two list entries share each code, the odd one with the century. Code 102 with the century
    // gives 2 * 2 + 1 = 5, and buildType turns 5 back into code 102 and century 1. Other codes
    // fall back to entry 0.
    s->dateFormat = (code >= 100 && code <= 103) ? 2 * (code - 100) + century : 0;
  } else {
    bool hours24 = pltdll::recordWord(format, 0) != 0, seconds = pltdll::recordWord(format, 2) != 0;
    // Entries 0 and 1 show seconds, 2 and 3 don't; 1 and 3 use the 24-hour clock.
    s->timeFormat = seconds ? (hours24 ? 1 : 0) : (hours24 ? 3 : 2);
  }
  // Without a range in the record, the limits already in the settings stay as they are.
  if (typeI16(t, kDateRangeSet) == 0) return;
  for (int i = 0; i < 3; ++i) {
    // Each limit is three 16-bit values in a row, so the low ones sit at offsets 18, 20 and 22 and
    // the high ones at 24, 26 and 28.
    int16_t low = typeI16(t, kDateMin + 2 * i), high = typeI16(t, kDateMax + 2 * i);
    if (s->type == kTypeDate) {
      s->dateMin[i] = low;
      s->dateMax[i] = high;
    } else {
      s->timeMin[i] = static_cast<WORD>(low);
      s->timeMax[i] = static_cast<WORD>(high);
    }
  }
}

void readFormula(HWND sheet, int col, int row, CellTypeSettings* s) {
  char formula[600] = "";
  int length = SSGETFORMULALEN(sheet, static_cast<SHORT>(col), static_cast<SHORT>(row));
  // A formula that would not fit the buffer with its terminator is passed over, and the settings
  // then show no formula.
  if (length <= 0 || length >= static_cast<int>(sizeof formula)) return;
  SSGETFORMULA(sheet, static_cast<SHORT>(col), static_cast<SHORT>(row), formula);
  // The leading "=" is dropped before formulaIndex looks the text up.
  std::string text = formula[0] == '=' ? formula + 1 : formula;
  if (text.empty()) return;
  bool isFloat = s->type == kTypeFloat;
  (isFloat ? s->floatFormula : s->integerFormula) = true;
  (isFloat ? s->floatFormulaIndex : s->integerFormulaIndex) = formulaIndex(text);
}

}  // namespace

int maskLength(const std::string& mask) {
  int length = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    // A "\" is skipped together with counting the character after it, so \A99 has length 3. A lone
    // "\" at the end has nothing to escape and counts as one.
    if (mask[i] == '\\' && i + 1 < mask.size()) ++i;
    ++length;
  }
  return length;
}

int digitsOfLarger(LONG a, LONG b) {
  // Widening first matters for the lowest 32-bit value, whose absolute value doesn't fit 32 bits.
  // Limits of -5 and 120 give 3 digits, and two zeros give 1.
  long long larger = std::max(std::llabs(a), std::llabs(b));
  char text[24];
  return std::snprintf(text, sizeof text, "%lld", larger);
}

bool floatFormatIsOpen(const CellTypeSettings& s) {
  // The open formats are the ones ending in "*": entries 4 and 5 of the number list and entry 2 of
  // the currency list.
  return s.floatKind == 0 ? s.floatFormat >= 4 : s.floatFormat >= 2;
}

int floatFormatDecimals(const CellTypeSettings& s) {
  if (floatFormatIsOpen(s)) return s.decimals;
  if (s.floatKind == 0) return s.floatFormat < 2 ? 1 : 2;
  return s.floatFormat == 0 ? 1 : 2;
}

void resetTypeDefaults(CellTypeSettings* s) {
  s->floatFormula = s->integerFormula = false;
  s->locked = false;
  // Marks the limits as mere defaults, which readControls checks for integers before it keeps
  // them.
  s->rangeSet = false;
  switch (s->type) {
    case kTypeDate:
      std::copy_n(CellTypeSettings{}.dateMin, 3, s->dateMin);
      std::copy_n(CellTypeSettings{}.dateMax, 3, s->dateMax);
      s->length = 8;
      break;
    case kTypeTime:
      std::copy_n(CellTypeSettings{}.timeMin, 3, s->timeMin);
      std::copy_n(CellTypeSettings{}.timeMax, 3, s->timeMax);
      s->length = 8;
      break;
    case kTypeInteger:
      s->integerMin = CellTypeSettings{}.integerMin;
      s->integerMax = CellTypeSettings{}.integerMax;
      // Only an upper cap: a length of 40 becomes 10, while 6 stays 6.
      s->length = std::min(s->length, 10);
      break;
    case kTypeFloat:
      s->floatMin = CellTypeSettings{}.floatMin;
      s->floatMax = CellTypeSettings{}.floatMax;
      s->length = std::min(s->length, 12);
      break;
    case kTypePicMask: s->length = maskLength(s->mask); break;
    default: break;
  }
}

// Fills only the fields that belong to the cell's type, so the caller should pass fresh settings
// or old values remain in the others.
void readCellTypeSettings(HWND sheet, int col, int row, CellTypeSettings* s) {
  CellTypeRecord t{};
  SSGETCELLTYPE(sheet, static_cast<SHORT>(col), static_cast<SHORT>(row), &t);
  s->type = typeCode(t);
  s->locked = SSGETLOCK(sheet, static_cast<SHORT>(col), static_cast<SHORT>(row)) != 0;
  switch (s->type) {
    case kTypeDate: case kTypeTime:
      readDateOrTime(t, s);
      s->length = 8;
      break;
    case kTypeEdit:
      // Clamped because the value is later used as an index into the dialog's list of text kinds.
      s->textKind = std::clamp<int>(typeI16(t, kEditCharSet), 0, 3);
      s->length = typeI16(t, kEditMaxLength);
      s->charCase = std::clamp<int>(t.bytes[kEditCase], 0, 2);
      break;
    case kTypePicMask: {
      // The record holds only a global memory handle, so the text is copied into the settings
      // while the block is locked.
      platform::LockedBlock<const char> mask{static_cast<HGLOBAL>(typeI16(t, kPicMask))};
      s->mask = mask ? std::string(mask.get()) : std::string();
      s->length = maskLength(s->mask);
      break;
    }
    case kTypeFloat: {
      int decimals = typeI16(t, kFloatDecimals);
      // The length counts digits on both sides of the point: 8 before and 2 after give 10, and
      // buildType subtracts the decimals again to get back to 8.
      s->length = typeI16(t, kFloatIntDigits) + decimals;
      s->decimals = decimals;
      s->floatKind = (typeStyle(t) & 0x1000) ? 1 : 0;
      bool thousands = (typeStyle(t) & 0x2000) != 0;
      // Turns decimals and the thousands bit into a list entry. For numbers, 2 decimals with
      // thousands give 2 + 1 = 3, and 3 decimals without give 4, an open format. Currency has no
      // separate thousands choice, so only the decimals count.
      if (s->floatKind == 1) s->floatFormat = decimals == 1 ? 0 : decimals == 2 ? 1 : 2;
      else s->floatFormat = (decimals == 1 ? 0 : decimals == 2 ? 2 : 4) + (thousands ? 1 : 0);
      s->floatMin = typeDouble(t, kFloatMin);
      s->floatMax = typeDouble(t, kFloatMax);
      s->rangeSet = true;
      readFormula(sheet, col, row, s);
      break;
    }
    case kTypeInteger:
      s->integerMin = typeI32(t, kIntMin);
      s->integerMax = typeI32(t, kIntMax);
      s->length = digitsOfLarger(s->integerMin, s->integerMax);
      s->rangeSet = true;
      readFormula(sheet, col, row, s);
      break;
    default:
      // The dialog offers the six typed cells; any other type shows as text.
      s->type = kTypeEdit;
      break;
  }
}

namespace {

void clearTarget(const SheetDialogState& st) {
  HWND h = st.sheet;
  // A row2 of -1 means whole columns. They are cleared one at a time because each may have its own
  // colours, which are saved before the clearing and put back after it.
  if (st.row2 == -1) {
    for (int col = st.col1; col <= st.col2; ++col) {
      COLORREF back = 0, text = 0;
      SSGETCOLOR(h, static_cast<SHORT>(col), -1, &back, &text);
      SSCLEARRANGE(h, static_cast<SHORT>(col), -1, static_cast<SHORT>(col), -1);
      SSSETCOLOR(h, static_cast<SHORT>(col), -1, back, text);
    }
  } else {
    SSCLEARRANGE(h, static_cast<SHORT>(st.col1), static_cast<SHORT>(st.row1), static_cast<SHORT>(st.col2),
                 static_cast<SHORT>(st.row2));
  }
}

// Gives false when the sheet returns no record or the type is unknown; applyCellTypeSettings then
// leaves the cell type alone.
bool buildType(const SheetDialogState& st, CellTypeRecord* type) {
  const CellTypeSettings& s = st.cell;
  HWND h = st.sheet;
  const IntlInfo& intl = task().intlInfo;
  switch (s.type) {
    case kTypeDate: {
      BYTE format[pltdll::kDateFormatSize] = {};
      pltdll::setRecordWord(format, pltdll::kDateFormatCentury, static_cast<uint16_t>(s.dateFormat & 1));
      format[pltdll::kDateFormatSeparator] = static_cast<BYTE>(intl.sDate[0]);
      pltdll::setRecordWord(format, pltdll::kDateFormatCode, static_cast<uint16_t>(100 + s.dateFormat / 2));
      pltdll::setRecordWord(format, pltdll::kDateFormatSpin, s.spin ? 1 : 0);
      // Format 5 with spin gives 0x2000 + 0x5000 + 0x40 = 0x7040, in step with the century flag
      // and code written above.
      LONG style = 0x2000 + 0x1000 * s.dateFormat + (s.spin ? 0x40 : 0);
      return SSSETTYPEDATE(h, type, style, format, s.dateMin, s.dateMax) != nullptr;
    }
    case kTypeTime: {
      static constexpr LONG kStyles[4] = {0x5000, 0x6000, 0x1000, 0x2000};
      BYTE format[7] = {};
      // The reverse of readDateOrTime: 1 and 3 set the 24-hour word, 0 and 1 the seconds word.
      pltdll::setRecordWord(format, 0, (s.timeFormat == 1 || s.timeFormat == 3) ? 1 : 0);
      pltdll::setRecordWord(format, 2, s.timeFormat <= 1 ? 1 : 0);
      format[4] = static_cast<BYTE>(intl.sTime[0]);
      pltdll::setRecordWord(format, 5, s.spin ? 1 : 0);
      int16_t low[3], high[3];
      for (int i = 0; i < 3; ++i) {
        low[i] = static_cast<int16_t>(s.timeMin[i]);
        high[i] = static_cast<int16_t>(s.timeMax[i]);
      }
      return SSSETTYPETIME(h, type, kStyles[s.timeFormat & 3] + (s.spin ? 0x8000 : 0), format, low, high) != nullptr;
    }
    case kTypeEdit:
      return SSSETTYPEEDIT(h, type, 0x80, static_cast<SHORT>(s.length), static_cast<SHORT>(s.textKind),
                           static_cast<SHORT>(s.charCase)) != nullptr;
    case kTypePicMask: return SSSETTYPEPIC(h, type, 0, s.mask.c_str()) != nullptr;
    case kTypeFloat: {
      int decimals = floatFormatDecimals(s);
      // Currency sets both bits that readCellTypeSettings tests, 0x1000 and 0x2000. For plain
      // numbers, the odd list entries are the ones with thousands separators.
      LONG style = s.floatKind == 1 ? 0x3000 : (s.floatFormat % 2 == 1 ? 0x2000 : 0);
      // At least one digit is left before the point, so length 2 with 2 decimals gives 1 rather
      // than 0.
      return SSSETTYPEFLOAT(h, type, style, static_cast<SHORT>(std::max(s.length - decimals, 1)),
                            static_cast<SHORT>(decimals), s.floatMin, s.floatMax) != nullptr;
    }
    case kTypeInteger: return SSSETTYPEINTEGER(h, type, s.integerMin, s.integerMax) != nullptr;
    default: return false;
  }
}

}  // namespace

void applyCellTypeSettings(const SheetDialogState& st) {
  const CellTypeSettings& s = st.cell;
  HWND h = st.sheet;
  BOOL redraw = SSGETBOOL(h, kRedraw);
  SSSETBOOL(h, kRedraw, FALSE);
  bool number = s.type == kTypeFloat || s.type == kTypeInteger;
  // For types other than numbers this picks up integerFormula, which is harmless because each use
  // also tests number.
  bool formula = s.type == kTypeFloat ? s.floatFormula : s.integerFormula;
  // Clearing has to come before the new type is set, or it would wipe it out again. A number block
  // that still has its formula, or never had one, is not cleared if the type is unchanged.
  if (s.type != st.readType || (number && st.hadFormula && !formula)) clearTarget(st);
  CellTypeRecord type{};
  SHORT c1 = static_cast<SHORT>(st.col1), r1 = static_cast<SHORT>(st.row1);
  SHORT c2 = static_cast<SHORT>(st.col2), r2 = static_cast<SHORT>(st.row2);
  if (buildType(st, &type)) SSSETCELLTYPERANGE(h, c1, r1, c2, r2, &type);
  // Protection is only ever turned on here. Unlocking the block leaves it as it is, since it
  // applies to the whole sheet.
  if (s.locked) SSSETBOOL(h, kProtection, TRUE);
  SSSETLOCKRANGE(h, c1, r1, c2, r2, s.locked);
  // The formula goes in last, after any clearing and the new type. An index outside the list, such
  // as -1, sets none.
  if (number && formula) {
    int index = s.type == kTypeFloat ? s.floatFormulaIndex : s.integerFormulaIndex;
    const std::vector<std::string>& list = formulaList();
    if (index >= 0 && index < static_cast<int>(list.size()))
      SSSETFORMULARANGE(h, c1, r1, c2, r2, list[static_cast<size_t>(index)].c_str(), TRUE);
  }
  if (redraw) SSSETBOOL(h, kRedraw, TRUE);
}

}  // namespace plt::designer
