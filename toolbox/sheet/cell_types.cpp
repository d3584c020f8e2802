// The cell types' conversions of texts and numbers, and the builders of the types that need no
// in-cell editor window to be stored.
#include "cell_types.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/format.h"
#include "kernel.h"
#include "pltdll/numbers.h"
#include "pltdll/sheet_exports.h"
#include "typed_cell_types.h"

namespace sheet {

namespace {

// Ceiling for the decimals of a float type; FLOATTOTEXT clamps to it because it writes into the
// caller's buffer without knowing its size.
constexpr int kMaxDecimals = 30;

// A row of -1 means "no row given" and must be excluded first, since it would otherwise compare
// below headerRows and count as a header.
bool isHeaderRow(const Sheet& sheet, int row) { return row != -1 && row < sheet.headerRows; }

// The stored type that governs the position, or null for the sheet's default.
std::unique_ptr<CellTypeRecord>* governingSlot(Sheet& sheet, int col, int row) {
  // A cell's own type beats the types of its row and column, but it can only be looked up when
  // both coordinates are given.
  if (col != -1 && row != -1) {
    CellRecord* cell = findCell(sheet, col, row);
    if (cell != nullptr && cell->cellType) return &cell->cellType;
  }
  RowRecord* rowRecord = row != -1 ? SHEETFINDROW(sheet, row) : nullptr;
  // A header row is asked before the column, so a column's type does not reach into its header
  // cells. With a type on header row 0 and another on column 2, cell (2, 0) takes the row's type;
  // for an ordinary row 5 the column is asked first and the row only at the end.
  if (rowRecord != nullptr && isHeaderRow(sheet, row) && rowRecord->cellType) return &rowRecord->cellType;
  if (col != -1) {
    ColumnRecord* colRecord = SHEETFINDCOL(sheet, col);
    if (colRecord != nullptr && colRecord->cellType) return &colRecord->cellType;
  }
  if (rowRecord != nullptr && rowRecord->cellType) return &rowRecord->cellType;
  return nullptr;
}

}  // namespace

// The sets also take some punctuation: 1 adds the space, 2 the space, comma, hyphen and period,
// and 3 only the period. So "-5" passes set 2 but fails set 3. An unknown set refuses every
// character.
bool EDITCHARALLOWED(int charSet, char c) {
  switch (charSet) {
    case 0: return true;
    case 1: return IsCharAlpha(c) || c == ' ';
    case 2: return IsCharAlphaNumeric(c) || c == ' ' || c == ',' || c == '-' || c == '.';
    case 3: return (c >= '0' && c <= '9') || c == '.';
    default: return false;
  }
}

namespace {

// The text is cut to the type's maximum length before its characters are checked, so only the kept
// part can cause a refusal. With a maximum of 3 and character set 3, "123x" is stored as "123".
bool editTextToValue(const CellTypeRecord& type, const char* text, StoredValue& out) {
  if (*text == '\0') {
    out.clear();
    return true;
  }
  size_t length = std::min<size_t>(std::strlen(text), std::max<int>(typeI16(type, kEditMaxLength), 0));
  std::string kept(text, length);
  for (char c : kept)
    if (!EDITCHARALLOWED(typeI16(type, kEditCharSet), c)) return false;
  // Reached with an empty string only when the maximum length is zero or less. Such a type refuses
  // the text instead of clearing the value, which is what an empty input does.
  if (kept.empty()) return false;
  // 0 converts to lower case and 2 to upper case; other values leave the text as typed. The
  // conversion works in place and keeps the length.
  int charCase = type.bytes[kEditCase];
  if (charCase == 0) AnsiLower(kept.data());
  if (charCase == 2) AnsiUpper(kept.data());
  return out.setText(kept.data(), kept.size());
}

}  // namespace

// Returns the stored record itself and not a copy, so the reference holds only while that level
// keeps its type.
const CellTypeRecord& CELLTYPEOF(Sheet& sheet, int col, int row) {
  std::unique_ptr<CellTypeRecord>* slot = governingSlot(sheet, col, row);
  return slot != nullptr ? **slot : sheet.defaultEditType;
}

// Writing through the result changes the whole level that supplied it. For a cell without a type
// of its own in a typed column, that is the column's type; with no typed level, it is the sheet's
// default.
CellTypeRecord& cellTypeSlot(Sheet& sheet, int col, int row) {
  std::unique_ptr<CellTypeRecord>* slot = governingSlot(sheet, col, row);
  return slot != nullptr ? **slot : sheet.defaultEditType;
}

// Works in place, as the write position never overtakes the read position. With '.' for thousands
// and ',' as point, "1.234,50 kr" becomes "1234.50".
void FLOATTEXTCLEAN(const Sheet& sheet, char* text) {
  char thousands = sheet.defaultFloatFormat[2];
  char point = sheet.defaultFloatFormat[1];
  char* out = text;
  for (const char* p = text; *p != '\0'; ++p) {
    char c = *p;
    // Must come before the point is mapped: where '.' separates thousands, it would otherwise be
    // kept as a decimal point.
    if (thousands != '\0' && c == thousands) continue;
    if (c == point) c = '.';
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') *out++ = c;
  }
  *out = '\0';
}

void FLOATTOTEXT(const Sheet& sheet, const CellTypeRecord& type, double value, char* buffer, bool plain) {
  // Types other than float and integer are written with two decimals.
  uint8_t code = typeCode(type);
  // A float type without decimals is written with one decimal that is then cut off, after
  // rounding to the whole number (1234.56 shows as 1235, not 1234).
  int decimals = code == kTypeFloat ? typeI16(type, kFloatDecimals) : code == kTypeInteger ? 0 : 2;
  bool whole = code == kTypeFloat && decimals == 0;
  if (whole) {
    decimals = 1;
    value = std::round(value);
  }
  decimals = std::clamp(decimals, 0, kMaxDecimals);  // keeps the text within the scratch block
  // The type's own characters count only when its own-format field is 1, and a zero byte among
  // them still falls back to the sheet's character.
  bool own = code == kTypeFloat && typeI16(type, kFloatOwnFormat) == 1;
  auto formatChar = [&](int offset, int index) {
    char c = own ? static_cast<char>(type.bytes[offset]) : '\0';
    return c != '\0' ? c : sheet.defaultFloatFormat[index];
  };
  char currency = formatChar(kFloatCurrency, 0), point = formatChar(kFloatPoint, 1),
       thousands = formatChar(kFloatThousands, 2);
  uint32_t style = typeStyle(type);
  // This style bit selects the conversion that takes the thousands separator and the point as
  // arguments. Plain text skips it and keeps '.' as the point.
  if (!plain && (style & 0x2000) != 0) {
    _STRPRINTF(buffer, "%.*Sm", decimals, static_cast<int>(thousands), static_cast<int>(point), value);
  } else {
    _STRPRINTF(buffer, "%.*f", decimals, value);
    if (!plain)
      for (char* p = buffer; *p != '\0'; ++p)
        if (*p == '.') *p = point;
  }
  if (whole) {
    size_t length = std::strlen(buffer);
    // Drops the point and the single decimal, turning "1235.0" into "1235".
    buffer[length >= 2 ? length - 2 : 0] = '\0';
  }
  if (!plain && (style & 0x1000) != 0) {
    // The currency character goes behind a minus sign: -5.00 with '$' becomes "-$5.00". The move
    // includes the terminator, so the buffer needs room for one more character.
    size_t at = value < 0.0 ? 1 : 0;
    size_t length = std::strlen(buffer);
    std::memmove(buffer + at + 1, buffer + at, length - at + 1);
    buffer[at] = currency;
  }
}

bool TEXTTOCELLVALUE(Sheet& sheet, StoredValue& out, const CellTypeRecord& type, const void* argument, int form) {
  // For the two numeric forms the argument points to a number, not to text, and the cell type is
  // not consulted: a double is stored as a number even under an edit type.
  if (form == kDoubleArg) {
    out.setNumber(*static_cast<const double*>(argument));
    return true;
  }
  if (form == kLongArg) {
    out.setInteger(*static_cast<const LONG*>(argument));
    return true;
  }
  const char* text = static_cast<const char*>(argument);
  switch (typeCode(type)) {
    case kTypeEdit:
      return editTextToValue(type, text, out);
    case kTypeFloat: {
      // An empty text clears the value, which keeps an empty cell distinct from one holding zero.
      if (*text == '\0') {
        out.clear();
        return true;
      }
      // Cleaning edits in place and the argument is const, so it runs on a copy. Text beyond 499
      // characters is cut off.
      char clean[500];
      std::snprintf(clean, sizeof clean, "%s", text);
      FLOATTEXTCLEAN(sheet, clean);
      double value = 0;
      STRINGTOFLOAT(clean, &value);
      out.setNumber(value);
      return true;
    }
    case kTypeInteger:
      if (*text == '\0') {
        out.clear();
        return true;
      }
      out.setInteger(STRINGTOLONG(text));
      return true;
    default: {
      // The remaining types may bring their own conversion. If none reports the text as handled,
      // it is stored unchanged.
      bool handled = false;
      bool stored = typedTextToValue(sheet, type, text, form, out, &handled);
      return handled ? stored : out.setText(text, std::strlen(text));
    }
  }
}

bool TEXTTOVALUEBYTYPE(Sheet& sheet, const CellTypeRecord& type, const char* text, std::string* out) {
  (void)sheet;
  uint8_t code = typeCode(type);
  bool handled = false;
  // The condition tests handled, not converted: a type that recognises the text but cannot convert
  // it must return false here and not fall through to the plain copy.
  if (bool converted = typedValueText(type, text, out, &handled); handled) return converted;
  out->assign(text);
  // Unhandled text of types other than edit, float and integer is limited to 500 bytes.
  if (code != kTypeEdit && code != kTypeFloat && code != kTypeInteger && out->size() > 500) out->resize(500);
  return true;
}

// The record starts zeroed and the arguments go in unchecked. A maxLength of 0 yields a type that
// refuses any non-empty text.
CellTypeRecord editType(uint32_t style, int maxLength, int charSet, int charCase) {
  CellTypeRecord type{};
  type.bytes[kTypeCode] = kTypeEdit;
  setTypeI32(type, kTypeStyle, style);
  setTypeI16(type, kEditCharSet, charSet);
  setTypeI16(type, kEditMaxLength, maxLength);
  type.bytes[kEditCase] = static_cast<BYTE>(charCase);
  return type;
}

}  // namespace sheet

using namespace sheet;

namespace {

// The window only serves as a check that a sheet exists; nothing in the sheet changes. On failure
// the caller's record stays untouched, otherwise the same pointer comes back.
CellTypeRecord* builtType(HWND window, CellTypeRecord* record, const CellTypeRecord& built) {
  if (record == nullptr || sheetOf(window) == nullptr) return nullptr;
  *record = built;
  return record;
}

CellTypeRecord floatType(LONG style, int intDigits, int decimals, double min, double max, const char* format) {
  CellTypeRecord type{};
  type.bytes[kTypeCode] = kTypeFloat;
  setTypeI32(type, kTypeStyle, static_cast<uint32_t>(style));
  setTypeI16(type, kFloatIntDigits, intDigits);
  setTypeI16(type, kFloatDecimals, decimals);
  setTypeDouble(type, kFloatMin, min);
  setTypeDouble(type, kFloatMax, max);
  // Exactly three bytes are read, without regard to a terminator. A null format leaves the
  // own-format field at 0, so the sheet's default characters apply.
  if (format != nullptr) {
    setTypeI16(type, kFloatOwnFormat, 1);
    std::memcpy(type.bytes + kFloatCurrency, format, 3);
  }
  return type;
}

}  // namespace

PLT_API CellTypeRecord* SSSETTYPEEDIT(HWND h, CellTypeRecord* record, LONG style, SHORT maxLength, SHORT charSet,
                                      SHORT charCase) {
  return builtType(h, record, editType(static_cast<uint32_t>(style), maxLength, charSet, charCase));
}

PLT_API CellTypeRecord* SSSETTYPEFLOATEXT(HWND h, CellTypeRecord* record, LONG style, SHORT intDigits, SHORT decimals,
                                          double min, double max, const char* format) {
  return builtType(h, record, floatType(style, intDigits, decimals, min, max, format));
}

PLT_API CellTypeRecord* SSSETTYPEFLOAT(HWND h, CellTypeRecord* record, LONG style, SHORT intDigits, SHORT decimals,
                                       double min, double max) {
  return SSSETTYPEFLOATEXT(h, record, style, intDigits, decimals, min, max, nullptr);
}

PLT_API CellTypeRecord* SSSETTYPEINTEGEREXT(HWND h, CellTypeRecord* record, LONG style, LONG min, LONG max,
                                            SHORT spinWrap, LONG spinStep) {
  CellTypeRecord type{};
  type.bytes[kTypeCode] = kTypeInteger;
  setTypeI32(type, kTypeStyle, static_cast<uint32_t>(style));
  // The cast keeps the bit pattern of negative bounds: -1 is stored as 0xFFFFFFFF.
  setTypeI32(type, kIntMin, static_cast<uint32_t>(min));
  setTypeI32(type, kIntMax, static_cast<uint32_t>(max));
  setTypeI16(type, kIntSpinWrap, spinWrap);
  setTypeI32(type, kIntSpinStep, static_cast<uint32_t>(spinStep));
  return builtType(h, record, type);
}

PLT_API CellTypeRecord* SSSETTYPEINTEGER(HWND h, CellTypeRecord* record, LONG min, LONG max) {
  return SSSETTYPEINTEGEREXT(h, record, 0, min, max, 0, 0);
}

PLT_API CellTypeRecord* SSSETTYPESTATICTEXT(HWND h, CellTypeRecord* record, SHORT style) {
  CellTypeRecord type{};
  type.bytes[kTypeCode] = kTypeStaticText;
  // Going through uint16_t prevents sign extension: a style of -32768 is stored as 0x00008000, not
  // 0xFFFF8000.
  setTypeI32(type, kTypeStyle, static_cast<uint16_t>(style));
  return builtType(h, record, type);
}

PLT_API CellTypeRecord* SSSETTYPEOWNERDRAW(HWND h, CellTypeRecord* record, LONG style) {
  CellTypeRecord type{};
  type.bytes[kTypeCode] = kTypeOwnerDraw;
  setTypeI32(type, kTypeStyle, static_cast<uint32_t>(style));
  return builtType(h, record, type);
}

// The buffer's size is not passed, so the caller must provide the room FLOATTOTEXT asks for. If an
// argument is missing, the buffer is left as it was.
PLT_API void SSFLOATFORMAT(HWND h, CellTypeRecord* record, double value, LPSTR buffer, BOOL plain) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr || record == nullptr || buffer == nullptr) return;
  FLOATTOTEXT(*sheet, *record, value, buffer, plain != 0);
}
