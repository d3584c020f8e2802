// The cell types whose records carry formats, ranges, item lists, texts or pictures (date, time,
// picture mask, combo box, button, check box, picture), their in-cell editor windows, and the
// conversions of their texts. Texts and lists a record refers to lie in global blocks whose
// 16-bit handles the record holds; the sheet owns them until it is destroyed.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/caller_buffer.h"
#include "base/date_edit.h"
#include "base/date_values.h"
#include "base/time_values.h"
#include "cell_types.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/numbers.h"
#include "pltdll/picture_edit.h"
#include "pltdll/sheet_exports.h"
#include "pltdll/time_edit.h"
#include "sheet_window.h"
#include "typed_cell_types.h"
#include "user/controls.h"

namespace sheet {

namespace {

// Builds fixed-size type records for cells and converts cell texts by them. A builder starts a
// zeroed record, fills fields at the offsets below, has an editor window found or made where the
// type needs one, and copies the record to the caller as its last step. Texts, masks and item
// lists go into global blocks listed in sheet.typeBlocks while the record holds just their
// handles, so a record is usable only as long as its sheet keeps them. Editor windows are shared
// between types, so loadTypedEditor has to give the window this type's format or items before an
// edit.
constexpr int kDateFormatSet = 7, kDateRangeSet = 9, kDateFormat = 11, kDateMin = 18, kDateMax = 24;
// The offsets start again at 7 for each type, so the same bytes mean different things and the type
// code must be checked before a field is read.
constexpr int kPicMask = 7;
constexpr int kComboCount = 7, kComboItems = 9;
// The picture handle takes four bytes, 7 to 10, unlike the two-byte handles of the other types.
constexpr int kPictureHandle = 7, kPicturePalette = 11, kPictureDelete = 13;
// Kind and bevel are single bytes; the five colours of four bytes each fill bytes 21 to 40, the
// end of the record.
constexpr int kButtonText = 7, kButtonPicture = 9, kButtonPictureDown = 11, kButtonFlags = 13, kButtonDownFlags = 15,
              kButtonKind = 17, kButtonBevel = 18, kButtonColours = 21;
constexpr int kCheckText = 7, kCheckPictures = 9, kCheckFlags = 33;

// A global block of the sheet holding bytes and a NUL; 0 without memory. Type records with the
// same text share one block (the blocks are never written after they are made), so a sheet that
// is loaded or typed again and again keeps one block per text instead of one per call.
HGLOBAL sheetBlock(Sheet& sheet, const char* bytes, size_t length) {
  // The key is the whole byte string, inner NULs included, so two item lists that differ only
  // after their first item still get separate blocks.
  std::string text(bytes, length);
  if (auto kept = sheet.typeBlocks.find(text); kept != sheet.typeBlocks.end()) return kept->second;
  // The extra zeroed byte is the closing NUL; the copy below does not write one.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 1);
  if (block == 0) return 0;
  if (platform::LockedBlock<char> blockLock(block); char* p = blockLock.get()) {
    std::memcpy(p, bytes, length);
  }
  // From here the block belongs to the sheet and freeTypeBlocks releases it. Other records may get
  // the same handle, so a caller must not free or change it.
  sheet.typeBlocks.emplace(std::move(text), block);
  return block;
}

// Copies a whole block out; handle 0 gives an empty string. GlobalSize can exceed the size asked
// for, so the result ends in the closing NUL and perhaps more zero bytes, and callers cut it at a
// NUL or by a count.
std::string blockBytes(HGLOBAL block) {
  std::string text;
  if (block == 0) return text;
  if (platform::LockedBlock<const char> blockLock(block); const char* p = blockLock.get()) {
    text.assign(p, GlobalSize(block));
  }
  return text;
}

HGLOBAL handleAt(const CellTypeRecord& type, int at) { return static_cast<HGLOBAL>(typeI16(type, at)); }

// The combo box items: NUL-separated texts.
std::vector<std::string> comboItems(const CellTypeRecord& type) {
  std::vector<std::string> items;
  std::string bytes = blockBytes(handleAt(type, kComboItems));
  size_t at = 0;
  // The stored count ends the split, not the bytes: "Red\0Blue\0" is followed by at least one more
  // NUL, which would otherwise come out as extra empty items.
  for (int i = 0; i < typeI16(type, kComboCount) && at <= bytes.size(); ++i) {
    size_t end = bytes.find('\0', at);
    if (end == std::string::npos) end = bytes.size();
    items.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  return items;
}

// Writes the list as a block of its own and points the record at it, instead of changing the old
// block, which other records may share. "Red" and "Blue" become the 9 bytes "Red\0Blue\0" with
// count 2; an empty list stores count 0 and handle 0.
void setComboItems(Sheet& sheet, CellTypeRecord& type, const std::vector<std::string>& items) {
  std::string bytes;
  for (const std::string& item : items) bytes += item + '\0';
  setTypeI16(type, kComboCount, static_cast<int>(items.size()));
  setTypeI16(type, kComboItems, items.empty() ? 0 : sheetBlock(sheet, bytes.data(), bytes.size()));
}

// The Gregorian rule: 2000 is a leap year, 1900 is not.
bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table.
int daysIn(int month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Short years are widened for the leap test alone: 49 counts as 2049 and 50 as 1950. The
  // caller's year is not changed.
  if (year < 1900) year = year > 49 ? 1900 + year : 2000 + year;
  return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

// True when the text has exactly this many characters and all are decimal digits. An empty text
// fails for the lengths used here.
bool digits(const char* text, size_t count) {
  if (std::strlen(text) != count) return false;
  for (size_t i = 0; i < count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// Reads count digits from position at without checking them, so digits() must have accepted the
// text first. From "12312024", position 4 and count 4 give 2024.
int number(const char* text, int at, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (text[at + i] - '0');
  return value;
}

// Points into the record itself, so the format is valid no longer than the record. Date and time
// types keep theirs at the same place.
const BYTE* formatOf(const CellTypeRecord& type) { return type.bytes + kDateFormat; }

// Display text is stored as typed once the format accepts it, and an empty text is let through to
// clear the cell. Value text must be eight digits, month first, and is rewritten in the type's
// format.
bool dateToValue(const CellTypeRecord& type, const char* text, int form, StoredValue& out) {
  char buffer[64];
  if (form == kDisplayText) {
    if (*text != '\0' && !DATESTRINGISVALID(text, formatOf(type))) return false;
    return out.setText(text, std::strlen(text));
  }
  if (!digits(text, 8)) return false;
  int month = number(text, 0, 2), day = number(text, 2, 2), year = number(text, 4, 4);
  // The month test has to come before daysIn, which uses the month as an index. "02300024" is
  // refused, as February of year 24, taken as 2024, has 29 days.
  if (month < 1 || month > 12 || day < 1 || day > daysIn(month, year)) return false;
  // The text has the month first but the array has the day first: "12312024" becomes 31, 12, 2024.
  int16_t dmy[3] = {static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
  DATEDMYTOSTRING(dmy, buffer, formatOf(type));
  return out.setText(buffer, std::strlen(buffer));
}

// Works like dateToValue, with value text of four or six digits: "0930" is 9, 30 and 0 seconds,
// "093015" has 15 seconds.
bool timeToValue(const CellTypeRecord& type, const char* text, int form, StoredValue& out) {
  char buffer[64];
  if (form == kDisplayText) {
    if (*text != '\0' && !TIMESTRINGISVALID(text, formatOf(type))) return false;
    return out.setText(text, std::strlen(text));
  }
  if (!digits(text, 4) && !digits(text, 6)) return false;
  WORD hms[3] = {static_cast<WORD>(number(text, 0, 2)), static_cast<WORD>(number(text, 2, 2)),
                 static_cast<WORD>(std::strlen(text) == 6 ? number(text, 4, 2) : 0)};
  if (hms[0] > 23 || hms[1] > 59 || hms[2] > 59) return false;
  TIMEHMSTOSTRING(hms, buffer, formatOf(type));
  return out.setText(buffer, std::strlen(buffer));
}

// Stores a combo box cell as two texts in one value, the item and its index, with a NUL between.
// Display text is looked up among the items without regard to case; value text is taken as an
// index.
bool comboToValue(const CellTypeRecord& type, const char* text, int form, StoredValue& out) {
  std::vector<std::string> items = comboItems(type);
  int found = -1;
  if (form == kDisplayText) {
    // The search stops at the first match, so of duplicate items the lowest index is stored.
    for (size_t i = 0; i < items.size() && found < 0; ++i)
      if (lstrcmpi(items[i].c_str(), text) == 0) found = static_cast<int>(i);
  } else {
    int index = STRINGTOINT(text);
    if (index >= 0 && index < static_cast<int>(items.size())) found = index;
  }
  std::string pair;
  // With items "Red" and "Blue", "blue" is stored as "Blue\0" and "1", in the item's own spelling.
  // Text that matches no item is kept with index -1 when style bit 0x02 is set; otherwise a single
  // NUL is stored, which reads back as empty.
  if (found >= 0) pair = items[found] + '\0' + std::to_string(found);
  else if (*text != '\0' && (typeStyle(type) & 0x02)) pair = std::string(text) + '\0' + "-1";
  else pair = std::string(1, '\0');
  return out.setText(pair.data(), pair.size());
}

// Splits the type's text into a mask and an optional second part, and lets PICFMTTEXT check and
// format the input with them.
bool pictureMaskToValue(const CellTypeRecord& type, const char* text, int form, StoredValue& out) {
  std::string field = blockBytes(handleAt(type, kPicMask));
  // Cuts off the closing NUL and padding, which would otherwise become part of the mask or the
  // second part.
  field.resize(std::strlen(field.c_str()));
  size_t split = field.find('\n');
  // A tab separates the parts only when there is no newline, so a text split by a newline may
  // contain tabs.
  if (split == std::string::npos) split = field.find('\t');
  std::string mask = field.substr(0, split), templ = split == std::string::npos ? "" : field.substr(split + 1);
  // PICFMTTEXT takes its mask as a global block, so both parts get temporary blocks, freed right
  // after the call and not listed in the sheet. Without a second part its handle is 0.
  HGLOBAL maskBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, mask.size() + 1);
  HGLOBAL templBlock = templ.empty() ? 0 : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, templ.size() + 1);
  if (maskBlock == 0) return false;
  for (auto [block, bytes] : {std::pair{maskBlock, &mask}, std::pair{templBlock, &templ}})
    if (block != 0)
      if (platform::LockedBlock<char> blockLock(block); char* p = blockLock.get()) {
        std::memcpy(p, bytes->data(), bytes->size());
      }
  char output[164] = "";
  bool ok = PICFMTTEXT(0, templBlock, maskBlock, text, output, form == kValueText ? 1 : 0) != 0;
  GlobalFree(maskBlock);
  if (templBlock != 0) GlobalFree(templBlock);
  return ok && out.setText(output, std::strlen(output));
}

}  // namespace

// The id of the editor serving the type (made hidden as a child of the sheet when none
// matches); 0 when it cannot be made. Sheets without a window have no editors.
int SHEETTYPEEDITOR(Sheet& sheet, CellTypeRecord& type, bool alwaysNew, const char* windowText) {
  SheetWindow* w = windowOf(sheet);
  if (w == nullptr) return 0;
  uint8_t code = typeCode(type);
  uint32_t style = typeStyle(type);
  // For these types an editor is reused only when the styles are equal. Date, time and combo box
  // types share one by type code alone, whatever their styles.
  bool styleMatters = code == kTypeEdit || code == kTypePicMask || code == kTypeFloat || code == kTypeInteger ||
                      code == kTypeButton || code == kTypeCheckBox;
  // Picture types skip the search and get a window of their own, because the picture's name is
  // passed as the window text when the window is made.
  if (!alwaysNew && code != kTypePicture)
    for (const EditorEntry& entry : w->editors)
      if (entry.editor != 0 && entry.type == code && (!styleMatters || entry.style == style)) {
        setTypeI16(type, kTypeEditorId, entry.id);
        return entry.id;
      }
  size_t index = w->editors.size();
  // A slot whose editor is 0 is filled again on this path, so making new windows repeatedly need
  // not lengthen the list.
  if (code == kTypePicture || alwaysNew)
    for (size_t i = 0; i < w->editors.size(); ++i)
      if (w->editors[i].editor == 0) {
        index = i;
        break;
      }
  static const struct {
    uint8_t code;
    const char* className;
  } kClasses[] = {{kTypeDate, "SSDate"},       {kTypePicMask, "SSPic"},        {kTypeFloat, "SSFloat"},
                  {kTypeInteger, "SSInteger"}, {kTypeTime, "SSTime"},          {kTypeButton, "SSSuperBtn"},
                  {kTypeComboBox, "SSComboBox"}, {kTypeCheckBox, "SSCheckBox"}, {kTypePicture, "KXViewPict"}};
  // Plain edit types, and codes that are not in the table, use the edit class; either bit of 0x84
  // selects the scrolling one.
  const char* className = (style & 0x84) ? "SSEditHScroll" : "SSEdit";
  for (const auto& entry : kClasses)
    if (entry.code == code) className = entry.className;
  // The bit taken out is WS_VISIBLE, so the window starts hidden even if the type's style asks for
  // it.
  DWORD windowStyle = WS_CHILD | (style & ~0x10000000u);
  if (code != kTypeEdit && code != kTypePicture && code != kTypeButton && code != kTypeCheckBox) windowStyle &= ~3u;
  if (code == kTypeComboBox) windowStyle = WS_CHILD;
  // The id follows from the slot, so slot 3 gives 203. Entries must keep their places in the list,
  // or the ids held in records would point at other editors.
  int id = static_cast<int>(index) + 200;
  // The picture viewer loads a named picture from the sheet window's module.
  HINSTANCE instance = code == kTypePicture ? static_cast<HINSTANCE>(GetWindowWord(sheet.window, GWW_HINSTANCE)) : 0;
  HWND editor = CreateWindow(className, windowText, windowStyle, 0, 0, 10, 10, sheet.window, static_cast<HMENU>(id),
                             instance, nullptr);
  // A failure here leaves both the list and the record as they were.
  if (editor == 0) return 0;
  if (index == w->editors.size()) w->editors.push_back({});
  // The type's own style is kept, not windowStyle, because the search above compares it with the
  // style of a record.
  w->editors[index] = EditorEntry{editor, code, static_cast<int16_t>(id), style};
  setTypeI16(type, kTypeEditorId, id);
  return id;
}

namespace {

// The last step of the builders. It takes the record by reference because SHEETTYPEEDITOR writes
// the editor id into it, and copies it out only after that has worked, so a failed call leaves the
// caller's record untouched. A sheet without a window gets its record without an editor.
CellTypeRecord* finish(HWND h, CellTypeRecord* record, CellTypeRecord& built, bool needsEditor, const char* text = "") {
  Sheet* s = sheetOf(h);
  if (record == nullptr || s == nullptr) return nullptr;
  if (needsEditor && windowOf(*s) != nullptr && SHEETTYPEEDITOR(*s, built, false, text) == 0) return nullptr;
  *record = built;
  return record;
}

// Zeroing the bytes matters: handles, ranges and flags that a builder does not set then read as 0,
// which means none.
CellTypeRecord started(uint8_t code, uint32_t style) {
  CellTypeRecord type{};
  type.bytes[kTypeCode] = code;
  setTypeI32(type, kTypeStyle, style);
  return type;
}

// Shared builder of the date and time types, which differ in their style bits and default formats.
CellTypeRecord* dateOrTime(HWND h, CellTypeRecord* record, uint8_t code, LONG style, const BYTE* format,
                           const int16_t* min, const int16_t* max) {
  CellTypeRecord type = started(code, static_cast<uint32_t>(style));
  setTypeI16(type, kDateFormatSet, 1);
  if (format != nullptr) {
    std::memcpy(type.bytes + kDateFormat, format, 7);
    // The last two format bytes form one 16-bit field. When it is not zero the matching style bit
    // is switched on, so style and format agree.
    if ((format[5] | format[6]) != 0) setTypeI32(type, kTypeStyle, typeStyle(type) | (code == kTypeDate ? 0x40 : 0x8000));
  } else if (code == kTypeDate) {
    DATEGETFORMAT(0, type.bytes + kDateFormat);
    // Without a given format the agreement runs the other way: style bit 0x40 sets that field in
    // the default format.
    if (style & 0x40) setTypeI16(type, kDateFormat + 5, 1);
  } else {
    // The time editor's format: WIN.INI's with the clock and seconds of the style.
    TIMEGETFORMAT(0, type.bytes + kDateFormat);
    setTypeI16(type, kDateFormat, (style & 0x2000) ? 1 : 0);
    setTypeI16(type, kDateFormat + 2, (style & 0x4000) ? 1 : 0);
  }
  // Both limits are needed; with just one given, no range is set.
  if (min != nullptr && max != nullptr) {
    setTypeI16(type, kDateRangeSet, 1);
    // The three words of the lower limit go to offsets 18, 20 and 22, those of the upper to 24, 26
    // and 28.
    for (int i = 0; i < 3; ++i) {
      setTypeI16(type, kDateMin + 2 * i, min[i]);
      setTypeI16(type, kDateMax + 2 * i, max[i]);
    }
  }
  return finish(h, record, type, true);
}

}  // namespace

bool typedTextToValue(Sheet& sheet, const CellTypeRecord& type, const char* text, int form, StoredValue& out,
                      bool* handled) {
  (void)sheet;
  *handled = true;
  switch (typeCode(type)) {
    case kTypeDate: return dateToValue(type, text, form, out);
    case kTypeTime: return timeToValue(type, text, form, out);
    case kTypeComboBox: return comboToValue(type, text, form, out);
    // A type without a mask block refuses its text.
    case kTypePicMask: return typeI16(type, kPicMask) != 0 && pictureMaskToValue(type, text, form, out);
    default: *handled = false; return false;
  }
}

// The reverse of the value-text conversions above, for date and time alone; for other types
// *handled is false and *out is left alone.
bool typedValueText(const CellTypeRecord& type, const char* text, std::string* out, bool* handled) {
  *handled = true;
  char buffer[64];
  switch (typeCode(type)) {
    case kTypeDate: {
      int16_t dmy[3] = {};
      if (!DATESTRINGISVALID(text, formatOf(type)) || DATESTRINGTODMY(text, dmy, formatOf(type)) == nullptr) return false;
      // Month before day, as dateToValue reads it: 31, 12, 2024 gives "12312024".
      std::snprintf(buffer, sizeof buffer, "%02d%02d%04d", dmy[1], dmy[0], dmy[2]);
      out->assign(buffer);
      return true;
    }
    case kTypeTime: {
      WORD hms[3] = {};
      if (!TIMESTRINGISVALID(text, formatOf(type)) || TIMESTRINGTOHMS(text, hms, formatOf(type)) == nullptr) return false;
      // Seconds are written even when they are 0, so 9:30 becomes "093000", which timeToValue
      // accepts as six digits.
      std::snprintf(buffer, sizeof buffer, "%02u%02u%02u", hms[0], hms[1], hms[2]);
      out->assign(buffer);
      return true;
    }
    default: *handled = false; return false;
  }
}

// Has to run before each edit, since the editor may last have served another type of the same code
// with a different format, mask or list.
void loadTypedEditor(const CellTypeRecord& type, HWND editor) {
  switch (typeCode(type)) {
    case kTypeDate:
    case kTypeTime: {
      int16_t low[3], high[3];
      for (int i = 0; i < 3; ++i) {
        low[i] = typeI16(type, kDateMin + 2 * i);
        high[i] = typeI16(type, kDateMax + 2 * i);
      }
      bool ranged = typeI16(type, kDateRangeSet) != 0;
      if (typeCode(type) == kTypeDate) {
        DATESETFORMAT(editor, formatOf(type));
        if (ranged) DATESETRANGE(editor, low, high);
      } else {
        TIMESETFORMAT(editor, formatOf(type));
        // The limits are the same three 16-bit words as for dates; the time editor just takes them
        // as unsigned.
        if (ranged) TIMESETRANGE(editor, reinterpret_cast<const WORD*>(low), reinterpret_cast<const WORD*>(high));
      }
      break;
    }
    case kTypePicMask: {
      // The string must stay alive until SendMessage returns, as the message carries a pointer
      // into it.
      std::string mask = blockBytes(handleAt(type, kPicMask));
      SendMessage(editor, kPicSetMask, 0, reinterpret_cast<LPARAM>(mask.c_str()));
      break;
    }
    case kTypeComboBox:
      // Emptying the list first keeps the items of the type edited before from staying in the
      // shared window.
      SendMessage(editor, CB_RESETCONTENT, 0, 0);
      for (const std::string& item : comboItems(type))
        SendMessage(editor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      SendMessage(editor, CB_SETCURSEL, 0, 0);
      break;
    default: break;
  }
}

// Uses the same comparison and order as comboToValue, so the index agrees with the one stored in
// the cell.
int comboItemIndex(const CellTypeRecord& type, const char* text) {
  std::vector<std::string> items = comboItems(type);
  for (size_t i = 0; i < items.size(); ++i)
    if (lstrcmpi(items[i].c_str(), text) == 0) return static_cast<int>(i);
  return -1;
}

bool comboIndexText(const StoredValue& value, std::string* out) {
  out->clear();
  if (value.kind != kText) return true;
  size_t size = value.textSize(), first = strnlen(value.text(), size);
  // For "Blue\0" and "1" the size is 6 and the first NUL is at 4, so the text from 5 on is "1".
  // The single NUL of an empty cell has nothing after it and gives an empty text.
  if (first + 1 < size) out->assign(value.text() + first + 1, strnlen(value.text() + first + 1, size - first - 1));
  return true;
}

// Records of this sheet still hold these handles afterwards, so it belongs at the end of the
// sheet's life. Clearing the lists makes a second call do nothing.
void freeTypeBlocks(Sheet& sheet) {
  for (const auto& [text, block] : sheet.typeBlocks) GlobalFree(block);
  sheet.typeBlocks.clear();
  for (HBITMAP bitmap : sheet.typeBitmaps) DeleteObject(bitmap);
  sheet.typeBitmaps.clear();
}

}  // namespace sheet

using namespace sheet;

PLT_API BOOL SSSETBUTTONTEXT(HWND h, SHORT col, SHORT row, LPCSTR text) {
  Sheet* s = sheetOf(h);
  // The change is made on a copy of the cell's record, which SSSETCELLTYPE then puts back.
  CellTypeRecord type{};
  if (s == nullptr || !SSGETCELLTYPE(h, col, row, &type) || typeCode(type) != kTypeButton) return FALSE;
  // The picture names stay the sheet's blocks, which live as long as the sheet.
  bool given = text != nullptr && *text != '\0';
  // A null or empty text stores handle 0. The former text's block is not freed here, as other
  // cells may use it.
  HGLOBAL block = given ? sheetBlock(*s, text, std::strlen(text)) : 0;
  if (given && block == 0) return FALSE;
  setTypeI16(type, kButtonText, block);
  return SSSETCELLTYPE(h, col, row, &type);
}

PLT_API BOOL SSGETBUTTONTEXT(HWND h, SHORT col, SHORT row, LPSTR buffer) {
  // Emptied first, so a failed call still leaves a valid empty text.
  if (buffer != nullptr) *buffer = '\0';
  CellTypeRecord type{};
  if (buffer == nullptr || !SSGETCELLTYPE(h, col, row, &type) || typeCode(type) != kTypeButton) return FALSE;
  std::string text = blockBytes(handleAt(type, kButtonText));
  text.resize(strnlen(text.c_str(), text.size()));
  if (handleAt(type, kButtonText) == 0) return FALSE;
  // No length is passed in, so the caller must provide room for the whole text and its NUL.
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return TRUE;
}

PLT_API CellTypeRecord* SSSETTYPEDATE(HWND h, CellTypeRecord* record, LONG style, const BYTE* format, const int16_t* min,
                                      const int16_t* max) {
  return dateOrTime(h, record, kTypeDate, style, format, min, max);
}

PLT_API CellTypeRecord* SSSETTYPETIME(HWND h, CellTypeRecord* record, LONG style, const BYTE* format, const int16_t* min,
                                      const int16_t* max) {
  return dateOrTime(h, record, kTypeTime, style, format, min, max);
}

// The mask may carry its second part after a newline or tab; it is stored unsplit and divided when
// text is converted.
PLT_API CellTypeRecord* SSSETTYPEPIC(HWND h, CellTypeRecord* record, LONG style, LPCSTR mask) {
  Sheet* s = sheetOf(h);
  if (mask == nullptr || s == nullptr) return nullptr;
  CellTypeRecord type = started(kTypePicMask, static_cast<uint32_t>(style));
  HGLOBAL block = sheetBlock(*s, mask, std::strlen(mask));
  if (block == 0) return nullptr;
  setTypeI16(type, kPicMask, block);
  return finish(h, record, type, true);
}

PLT_API CellTypeRecord* SSSETTYPECOMBOBOX(HWND h, CellTypeRecord* record, LONG style, LPCSTR items) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return nullptr;
  CellTypeRecord type = started(kTypeComboBox, static_cast<uint32_t>(style));
  std::vector<std::string> list;
  if (items != nullptr) {
    std::string text(items);
    size_t at = 0;
    // An empty item between two tabs is kept, but a tab at the very end adds none: "Red\tBlue\t"
    // gives two items.
    while (at < text.size()) {
      size_t tab = text.find('\t', at);
      list.push_back(text.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
  }
  setComboItems(*s, type, list);
  return finish(h, record, type, true);
}

PLT_API CellTypeRecord* SSSETTYPEPICTURE(HWND h, CellTypeRecord* record, LONG style, LPCSTR picture) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return nullptr;
  CellTypeRecord type = started(kTypePicture, static_cast<uint32_t>(style));
  // With this style bit the pointer leads to a 16-bit bitmap handle instead of a name, and no
  // editor is made.
  if ((style & 0x800) != 0) {
    if (picture != nullptr)
      setTypeI32(type, kPictureHandle,
                 static_cast<uint32_t>(static_cast<int32_t>(*reinterpret_cast<const int16_t*>(picture))));
    return finish(h, record, type, false);
  }
  const char* name = picture != nullptr ? picture : "";
  if (*name != '\0') {
    HGLOBAL block = sheetBlock(*s, name, std::strlen(name));
    if (block == 0) return nullptr;
    setTypeI32(type, kPictureHandle, block);
  }
  // The name is also the window text, from which the viewer loads the picture.
  return finish(h, record, type, true, name);
}

PLT_API CellTypeRecord* SSSETTYPEPICTUREHANDLE(HWND h, CellTypeRecord* record, LONG style, HBITMAP bitmap,
                                               HPALETTE palette, BOOL deleteHandles) {
  CellTypeRecord type = started(kTypePicture, static_cast<uint32_t>(style) | 0x800);
  // The 16-bit handle is sign-extended to the four-byte field, as in SSSETTYPEPICTURE, so both
  // store the same number for the same bitmap.
  setTypeI32(type, kPictureHandle, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(bitmap))));
  setTypeI16(type, kPicturePalette, palette);
  // The wish to have the handles deleted is just recorded here; this call deletes nothing.
  setTypeI16(type, kPictureDelete, deleteHandles ? 1 : 0);
  return finish(h, record, type, false);
}

PLT_API CellTypeRecord* SSSETTYPEBUTTON(HWND h, CellTypeRecord* record, LONG style, LPCSTR text, LPCSTR picture,
                                        SHORT pictureFlags, LPCSTR pictureDown, SHORT pictureDownFlags, SHORT buttonKind,
                                        SHORT bevelWidth, const COLORREF* colours) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return nullptr;
  CellTypeRecord type = started(kTypeButton, static_cast<uint32_t>(style) | 0x8000);
  setTypeI16(type, kButtonFlags, pictureFlags);
  setTypeI16(type, kButtonDownFlags, pictureDownFlags);
  type.bytes[kButtonKind] = static_cast<BYTE>(buttonKind);
  type.bytes[kButtonBevel] = static_cast<BYTE>(bevelWidth);
  const COLORREF defaults[5] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNSHADOW),
                                0x00FFFFFF, GetSysColor(COLOR_BTNTEXT)};
  // A null array, or 0xFFFFFFFF in one place, takes the default for that colour, so a caller can
  // change one and leave the others.
  for (int i = 0; i < 5; ++i)
    setTypeI32(type, kButtonColours + 4 * i,
               colours != nullptr && colours[i] != 0xFFFFFFFF ? colours[i] : defaults[i]);
  if (text != nullptr && *text != '\0') {
    HGLOBAL block = sheetBlock(*s, text, std::strlen(text));
    if (block == 0) return nullptr;
    setTypeI16(type, kButtonText, block);
  }
  // Fills one picture field. With flag 4 the pointer leads to a 16-bit handle, stored as it is;
  // otherwise it is a name and goes into a block. A null pointer leaves the field 0 and counts as
  // success.
  auto pictureField = [&](LPCSTR name, int flags, int at) {
    if (name == nullptr) return true;
    if (flags & 4) {
      setTypeI16(type, at, *reinterpret_cast<const WORD*>(name));
      return true;
    }
    HGLOBAL block = sheetBlock(*s, name, std::strlen(name));
    setTypeI16(type, at, block);
    return block != 0;
  };
  if (!pictureField(picture, pictureFlags, kButtonPicture) || !pictureField(pictureDown, pictureDownFlags, kButtonPictureDown))
    return nullptr;
  return finish(h, record, type, true, text != nullptr ? text : "");
}

PLT_API CellTypeRecord* SSSETTYPECHECKBOX(HWND h, CellTypeRecord* record, LONG style, LPCSTR text) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return nullptr;
  // The two low style bits are forced on, and SHEETTYPEEDITOR lets them through to the window for
  // check boxes.
  CellTypeRecord type = started(kTypeCheckBox, static_cast<uint32_t>(style) | 0x0003);
  if (text != nullptr && *text != '\0') {
    HGLOBAL block = sheetBlock(*s, text, std::strlen(text));
    if (block == 0) return nullptr;
    setTypeI16(type, kCheckText, block);
  }
  return finish(h, record, type, true, text != nullptr ? text : "");
}

// Applies a list message to the record of the type, not to a window: the items are unpacked,
// changed and packed again. A later loadTypedEditor brings the change into the editor.
PLT_API LONG SSCOMBOBOXSENDMESSAGE(HWND h, SHORT col, SHORT row, SHORT message, SHORT wParam, LPARAM lParam) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return 0;
  int c = col == -1 ? -1 : normalizeCol(*s, col), r = row == -1 ? -1 : normalizeRow(*s, row);
  CellTypeRecord& slot = cellTypeSlot(*s, c, r);
  if (typeCode(slot) != kTypeComboBox) return 0;
  std::vector<std::string> items = comboItems(slot);
  // Reading the index as unsigned turns -1 into 65535, so one upper test also rejects negative
  // values.
  int count = static_cast<int>(items.size()), index = static_cast<uint16_t>(wParam);
  const char* text = reinterpret_cast<const char*>(lParam);
  LONG result = 0;
  switch (message) {
    case 1027:
      if (text == nullptr) return -1;
      items.push_back(text);
      // The old count is the index of the appended item.
      result = count;
      break;
    case 1028:
      if (index >= count) return -1;
      items.erase(items.begin() + index);
      result = count - 1;
      break;
    case 1032:
      if (text == nullptr || index >= count) return -1;
      pltdll::copyToCallerBuffer(reinterpret_cast<char*>(lParam), items[index].c_str());
      // Queries return at once, since there is nothing to write back.
      return static_cast<LONG>(items[index].size());
    case 1033: return index < count ? static_cast<LONG>(items[index].size()) : -1;
    case 1034:
      if (text == nullptr || index > count) return index;
      // An index equal to the count is allowed and appends.
      items.insert(items.begin() + index, text);
      result = index;
      break;
    case 1035: items.clear(); break;
    default: return 0;
  }
  // Reached only after a change. The slot is a reference, so the cell's type is updated in place.
  setComboItems(*s, slot, items);
  return result;
}
