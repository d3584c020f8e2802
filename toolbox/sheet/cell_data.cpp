// Cell data and values: the SS* data exports and the stores the other parts of the engine use.
#include "cell_data.h"

#include "pltdll/numbers.h"

#include <cstdio>
#include <cstring>

#include "attributes.h"
#include "cell_types.h"
#include "formula.h"
#include "pltdll/sheet_exports.h"
#include "typed_cell_types.h"
#include "pltdll/sheet_notifications.h"

namespace sheet {

using namespace sheet_notice;

namespace {

constexpr UINT kCommand = 0x0111;  // WM_COMMAND
// Byte offset inside a type record. A button whose byte here is 1 is handled like a check box:
// storing into it sends the check command.
constexpr int kButtonKind = 17;

// Decides whether storeOne sends a WM_COMMAND after a store. It must be asked on the copy of the
// type, because the store may already have released the original record.
bool sendsCheckCommand(const CellTypeRecord& type) {
  return typeCode(type) == kTypeCheckBox || (typeCode(type) == kTypeButton && type.bytes[kButtonKind] == 1);
}

// Releases the own values of the existing cells of a column (row -1) or a row (col -1).
void releaseCellValuesOf(Sheet& sheet, int col, int row) {
  // A value stored on a column or row shows only where no narrower value hides it, since
  // governingValue looks at the cell first. That is why the cells' own values are dropped here
  // before the column or row gets its new one.
  if (row == -1) {
    sheet.rowTable.forEach([&](int r, RowRecord* record) {
      // Index 0 is left out, so a text stored in header row 0 survives a store into the whole
      // column.
      if (r < 1) return;
      if (CellRecord* cell = record->cells.lookup(col, sheet.colLimit())) {
        cell->value.clear();
        sheet.display().invalidateCell(col, r);
      }
    });
  } else {
    // A row without a record has no cell values of its own, so there is nothing to release.
    if (RowRecord* record = SHEETFINDROW(sheet, row))
      record->cells.forEach([&](int c, CellRecord* cell) {
        if (c < 1) return;
        cell->value.clear();
        sheet.display().invalidateCell(c, row);
      });
  }
}

// Empties the row, cell and column values from index 1 on, so that the sheet value stored next
// governs all those positions. Values at index 0 stay. Nothing is invalidated here; storeOne does
// that once for the whole sheet afterwards.
void releaseAllValues(Sheet& sheet) {
  sheet.rowTable.forEach([&](int r, RowRecord* record) {
    if (r < 1) return;
    record->value.clear();
    record->cells.forEach([&](int c, CellRecord* cell) {
      if (c >= 1) cell->value.clear();
    });
  });
  sheet.colTable.forEach([&](int c, ColumnRecord* record) {
    if (c >= 1) record->value.clear();
  });
}

// Stores into one target (cell, column, row or sheet).
bool storeOne(Sheet& sheet, int c, int r, const void* data, int form) {
  // Taken before the store, as it decides at the end whether an open editor has to be reloaded.
  bool edited = sheet.editing && c == sheet.activeCol && r == sheet.activeRow;
  const CellTypeRecord& type = CELLTYPEOF(sheet, c, r);
  // A double goes only into a float type and a long only into an integer type. Any other pairing
  // fails before anything is changed, and the failure also ends the range loop in storeRange.
  if ((form == kDoubleArg && typeCode(type) != kTypeFloat) || (form == kLongArg && typeCode(type) != kTypeInteger))
    return false;
  sheet.display().invalidateCell(c, r);
  StoredValue value;
  // Null data means clear: the conversion is skipped and value stays empty. Text that does not
  // convert for the type is refused here, while the old value is still in place.
  if (data != nullptr && !TEXTTOCELLVALUE(sheet, value, type, data, form)) return false;
  if (!value.empty()) growDataExtent(sheet, c, r);
  CellTypeRecord typeCopy = type;  // the store below may release the record it came from
  if (c != -1 && r != -1) {
    sheet.display().cellChanged(c, r);
    // Only a real store creates the record. Clearing merely looks for one, so erasing a large
    // empty range does not fill the tables with empty cells.
    CellRecord* cell = data != nullptr ? ensureCell(sheet, c, r) : findCell(sheet, c, r);
    if (data != nullptr && cell == nullptr) return false;
    if (cell != nullptr) cell->value = std::move(value);
    sheet.display().cellStored(c, r);
    sheet.display().invalidateCell(c, r);
  } else if (c == -1 && r == -1) {
    // Release first, then set: sheetValue is the last level governingValue falls back to, so
    // values left on cells, rows or columns would hide it.
    releaseAllValues(sheet);
    sheet.sheetValue = std::move(value);
    sheet.display().invalidateAll();
  } else {
    // The same rule as for cells: a store makes sure the column or row record exists, a clear
    // takes the one that is there or none.
    RecordAttributes* record = data != nullptr ? (r == -1 ? static_cast<RecordAttributes*>(ensureCol(sheet, c))
                                                          : SHEETENSUREROW(sheet, r))
                                               : targetRecord(sheet, c, r);
    if (data != nullptr && record == nullptr) return false;
    // Runs even when no column or row record exists, because single cells in it may still hold
    // values that a clear must remove.
    releaseCellValuesOf(sheet, c, r);
    if (record != nullptr) record->value = std::move(value);
    if (r == -1) sheet.display().invalidateCol(c); else sheet.display().invalidateRow(r);
  }
  uint8_t code = typeCode(typeCopy);
  // Only float and integer targets start a recalculation, and only after the new value is in
  // place, so that formulas read the new number.
  if (sheet.autoRecalc && (code == kTypeFloat || code == kTypeInteger)) recalcAfterStore(sheet, c, r);
  if (edited) {
    sheet.display().editorReload();
  } else if (sendsCheckCommand(typeCopy)) {
    // The position is put in the sheet before the notification goes out, since the command's own
    // parameters carry only the control id, the window and the code.
    sheet.sendingCol = static_cast<int16_t>(c);
    sheet.sendingRow = static_cast<int16_t>(r);
    // Only the forms up to kValueText point to characters. For a double or long the pointer must
    // not be read as text, so an empty string stands in.
    const char* text = form <= kValueText && data != nullptr ? static_cast<const char*>(data) : "";
    // The first character picks the code: "1" sends 0x3B, while "0" or a cleared value sends 0x3C.
    WORD code3 = text[0] == '1' ? 0x3B : 0x3C;
    sheet.display().notify(kCommand, sheet.display().controlId(), MAKELPARAM(sheet.window, code3));
  }
  return true;
}

}  // namespace

// The extents are counts, so they become index + 1: with dataCols at 3, a store in column 5 makes
// it 6, and one in column 2 changes nothing. They never shrink here, and -1 leaves that direction
// alone.
void growDataExtent(Sheet& sheet, int col, int row) {
  if (col != -1 && col >= sheet.dataCols) sheet.dataCols = static_cast<int16_t>(col + 1);
  if (row != -1 && row >= sheet.dataRows) sheet.dataRows = static_cast<int16_t>(row + 1);
}

// Translates the internal position to one counted from the first data cell: with two header
// columns, internal column 2 is sent as 1. For kDataChanged the sheet's flag is set before the
// message, so a handler already sees it.
LRESULT SHEETNOTIFYCELL(Sheet& sheet, UINT message, int col, int row) {
  if (message == kDataChanged) sheet.dataChanged = 1;
  return sheet.display().notify(message, sheet.display().controlId(),
                                MAKELPARAM(col - sheet.headerCols + 1, row - sheet.headerRows + 1));
}

// An empty value does not end the search but passes it on to the next wider level. The result
// refers to the record's own storage, so it must not be kept across a store or release.
const StoredValue& governingValue(Sheet& sheet, int col, int row) {
  if (col != -1 && row != -1) {
    CellRecord* cell = findCell(sheet, col, row);
    if (cell != nullptr && !cell->value.empty()) return cell->value;
  }
  if (row != -1) {
    RowRecord* record = SHEETFINDROW(sheet, row);
    if (record != nullptr && !record->value.empty()) return record->value;
  }
  if (col != -1) {
    ColumnRecord* record = SHEETFINDCOL(sheet, col);
    if (record != nullptr && !record->value.empty()) return record->value;
  }
  return sheet.sheetValue;
}

const char* CELLTEXT(Sheet& sheet, int col, int row) {
  const StoredValue& value = governingValue(sheet, col, row);
  // Stored text is returned in place, while numbers are formatted into the one shared scratch
  // block. Copy the first result before asking for a second cell when either may be numeric.
  switch (value.kind) {
    case kText: return value.text();
    case kNumber: FLOATTOTEXT(sheet, CELLTYPEOF(sheet, col, row), value.number(), sheet.scratch.get(), true); break;
    case kInteger: std::snprintf(sheet.scratch.get(), kScratchSize, "%ld", static_cast<long>(value.integer())); break;
    default: return "";
  }
  return sheet.scratch.get();
}

bool CELLVALUETEXT(Sheet& sheet, int col, int row, std::string* out) {
  // A combo box takes its value text from the stored value directly and never reaches the editor
  // test below.
  if (typeCode(CELLTYPEOF(sheet, col, row)) == kTypeComboBox)
    return comboIndexText(governingValue(sheet, col, row), out);
  char editor[kScratchSize];
  const char* text = CELLTEXT(sheet, col, row);
  // While the cell is being edited, the editor's text replaces the stored one. If the editor
  // yields none, the stored text stays in use.
  if (sheet.editing && col == sheet.activeCol && row == sheet.activeRow &&
      sheet.display().editorText(editor, sizeof editor))
    text = editor;
  return TEXTTOVALUEBYTYPE(sheet, CELLTYPEOF(sheet, col, row), text, out);
}

bool storeRange(Sheet& sheet, int col1, int row1, int col2, int row2, const void* data, int form, bool lockTest) {
  // An empty string is turned into null, which storeOne takes as a clear. The form is tested first
  // because a double or long must not be looked at as characters.
  if (form <= kValueText && data != nullptr && *static_cast<const char*>(data) == '\0') data = nullptr;
  bool several = col1 != col2 || row1 != row2;
  int16_t redraw = sheet.redraw;
  // For more than one target, drawing is held back and replaced by a single invalidateBlock at the
  // end. The old redraw setting is kept and goes back through setBoolOption.
  if (several) {
    sheet.redraw = 0;
    sheet.rangeUpdate = 1;
  }
  bool ok = true;
  // The first failure stops both loops. Targets stored before it keep their new value, and the
  // redraw state is still restored below.
  for (int r = row1; r <= row2 && ok; ++r)
    for (int c = col1; c <= col2 && ok; ++c) {
      // A locked cell is passed over without counting as a failure, so the rest of the range is
      // still done.
      if (lockTest && isLocked(sheet, c, r)) continue;
      ok = storeOne(sheet, c, r, data, form);
    }
  if (sheet.rangeUpdate) {
    sheet.rangeUpdate = 0;
    sheet.display().invalidateBlock(col1, row1, col2, row2);
  }
  if (several) setBoolOption(sheet, 8, redraw);
  return ok;
}

bool SHEETSETCELLTEXT(Sheet& sheet, int col, int row, const char* text, size_t length) {
  // The extents from before the store show afterwards whether the cell lay outside them and the
  // scroll bars need updating.
  int oldCols = sheet.dataCols, oldRows = sheet.dataRows;
  CellRecord* cell = ensureCell(sheet, col, row);
  if (cell == nullptr) return false;
  bool same = cell->value.kind == kText && std::strlen(cell->value.text()) == length &&
              std::memcmp(cell->value.text(), text, length) == 0;
  // Storing the same text again, or an empty text into an empty cell, skips the release and the
  // repaint. The notification further down is still sent.
  if (!same && !(cell->value.empty() && length == 0)) {
    if (length == 0 || cell->value.kind != kText) cell->value.clear();
    sheet.display().invalidateCell(col, row);
    if (length > 0) {
      if (!cell->value.setText(text, length)) return false;
      growDataExtent(sheet, col, row);
    }
    sheet.display().invalidateCell(col, row);
  }
  if (col >= oldCols || row >= oldRows) sheet.display().updateScrollBars(col >= oldCols, row >= oldRows);
  // No data-changed message goes out for the active cell while its edit is being left; for other
  // cells it does.
  if (!(sheet.leavingEdit && col == sheet.activeCol && row == sheet.activeRow))
    SHEETNOTIFYCELL(sheet, kDataChanged, col, row);
  return true;
}

bool SHEETSETCELLVALUEP(Sheet& sheet, int col, int row, StoredValue value) {
  CellRecord* cell = ensureCell(sheet, col, row);
  if (cell == nullptr) return false;
  // Empty over empty needs no repaint. Note that ensureCell has created the record by then.
  if (cell->value.empty() && value.empty()) return true;
  sheet.display().invalidateCell(col, row);
  if (!value.empty()) growDataExtent(sheet, col, row);
  cell->value = std::move(value);
  return true;
}

}  // namespace sheet

using namespace sheet;

namespace {

// Turns the caller's coordinates into internal ones before storing. Lock testing is off, so the
// data exports also write into locked cells.
BOOL storeExport(HWND h, int col1, int row1, int col2, int row2, const void* data, int form) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return FALSE;
  normalizeRange(*sheet, &col1, &row1, &col2, &row2);
  return storeRange(*sheet, col1, row1, col2, row2, data, form, false);
}

// The text a get export reads: the editor's for the edited cell, else the display text.
std::string readText(Sheet& sheet, int col, int row, bool valueForm) {
  // -1 means the whole column, row or sheet and must reach governingValue unchanged, so it
  // bypasses the normalization.
  if (col != -1) col = normalizeCol(sheet, col);
  if (row != -1) row = normalizeRow(sheet, row);
  if (valueForm) {
    std::string value;
    CELLVALUETEXT(sheet, col, row, &value);
    return value;
  }
  char editor[kScratchSize];
  if (sheet.editing && col == sheet.activeCol && row == sheet.activeRow &&
      sheet.display().editorText(editor, sizeof editor))
    return editor;
  return CELLTEXT(sheet, col, row);
}

SHORT copyText(HWND h, int col, int row, LPSTR buffer, bool valueForm) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr || buffer == nullptr) return 0;
  buffer[0] = '\0';
  std::string text = readText(*sheet, col, row, valueForm);
  // The terminating zero is copied too, so the caller's buffer needs one byte more than the length
  // returned here.
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<SHORT>(text.size());
}

SHORT textLength(HWND h, int col, int row, bool valueForm) {
  Sheet* sheet = sheetOf(h);
  return sheet == nullptr ? 0 : static_cast<SHORT>(readText(*sheet, col, row, valueForm).size());
}

}  // namespace

PLT_API BOOL SSSETDATARANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LPCSTR text) {
  return storeExport(h, col1, row1, col2, row2, text, kDisplayText);
}
// A single cell is a range of one, so storeRange leaves the redraw setting alone.
PLT_API BOOL SSSETDATA(HWND h, SHORT col, SHORT row, LPCSTR text) { return SSSETDATARANGE(h, col, row, col, row, text); }
PLT_API BOOL SSSETVALUERANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LPCSTR text) {
  return storeExport(h, col1, row1, col2, row2, text, kValueText);
}
PLT_API BOOL SSSETVALUE(HWND h, SHORT col, SHORT row, LPCSTR text) { return SSSETVALUERANGE(h, col, row, col, row, text); }
// The value travels by address; kDoubleArg tells storeOne how to read it, and cells that are not
// of the float type refuse it.
PLT_API BOOL SSSETFLOATRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, double value) {
  return storeExport(h, col1, row1, col2, row2, &value, kDoubleArg);
}
PLT_API BOOL SSSETFLOAT(HWND h, SHORT col, SHORT row, double value) { return SSSETFLOATRANGE(h, col, row, col, row, value); }
PLT_API BOOL SSSETINTEGERRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LONG value) {
  return storeExport(h, col1, row1, col2, row2, &value, kLongArg);
}
PLT_API BOOL SSSETINTEGER(HWND h, SHORT col, SHORT row, LONG value) {
  return SSSETINTEGERRANGE(h, col, row, col, row, value);
}

PLT_API SHORT SSGETDATA(HWND h, SHORT col, SHORT row, LPSTR buffer) { return copyText(h, col, row, buffer, false); }
PLT_API SHORT SSGETDATALEN(HWND h, SHORT col, SHORT row) { return textLength(h, col, row, false); }
PLT_API SHORT SSGETVALUE(HWND h, SHORT col, SHORT row, LPSTR buffer) { return copyText(h, col, row, buffer, true); }
PLT_API SHORT SSGETVALUELEN(HWND h, SHORT col, SHORT row) { return textLength(h, col, row, true); }

PLT_API BOOL SSGETFLOAT(HWND h, SHORT col, SHORT row, double* out) {
  // Cleared first, so every failing path with a valid pointer leaves 0.0 behind.
  if (out != nullptr) *out = 0.0;
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr || out == nullptr) return FALSE;
  // The normalized position serves only the type test. readText gets the caller's own col and row,
  // because it normalizes them itself.
  int c = col == -1 ? -1 : normalizeCol(*sheet, col), r = row == -1 ? -1 : normalizeRow(*sheet, row);
  if (typeCode(CELLTYPEOF(*sheet, c, r)) != kTypeFloat) return FALSE;
  std::string text = readText(*sheet, col, row, false);
  if (text.empty()) return FALSE;
  // The cleaning works in place on the string's buffer and may shorten the text, so the string is
  // then cut to the new terminator.
  FLOATTEXTCLEAN(*sheet, text.data());
  text.resize(std::strlen(text.c_str()));
  STRINGTOFLOAT(text.c_str(), out);
  return TRUE;
}

// Follows SSGETFLOAT without the cleaning step: zero the result, test the type, then read the
// text. Text still in an open editor counts as the cell's content.
PLT_API BOOL SSGETINTEGER(HWND h, SHORT col, SHORT row, LONG* out) {
  if (out != nullptr) *out = 0;
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr || out == nullptr) return FALSE;
  int c = col == -1 ? -1 : normalizeCol(*sheet, col), r = row == -1 ? -1 : normalizeRow(*sheet, row);
  if (typeCode(CELLTYPEOF(*sheet, c, r)) != kTypeInteger) return FALSE;
  std::string text = readText(*sheet, col, row, false);
  if (text.empty()) return FALSE;
  *out = STRINGTOLONG(text.c_str());
  return TRUE;
}

// Swaps in the new value and returns the old one. A 0 can mean either an old value of 0 or no
// sheet behind the window.
PLT_API LONG SSSETUSERDATA(HWND h, LONG value) {
  Sheet* sheet = sheetOf(h);
  if (sheet == nullptr) return 0;
  LONG previous = sheet->userData;
  sheet->userData = value;
  return previous;
}

PLT_API LONG SSGETUSERDATA(HWND h) {
  Sheet* sheet = sheetOf(h);
  return sheet == nullptr ? 0 : sheet->userData;
}
