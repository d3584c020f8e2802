// Creating a sheet: the record's defaults, the options of the creation style, the default
// colours, font and cell types.
#include "attributes.h"
#include "kernel.h"
#include "cell_types.h"
#include "pools.h"
#include "pltdll/sheet_exports.h"
#include "user.h"

namespace sheet {

Sheet* registerSheet(HWND window, std::unique_ptr<Sheet> sheet);

namespace {

// Only the first character of each setting is kept, in the order currency, decimal, thousands of
// defaultFloatFormat: a currency of "DM" is stored as 'D'.
void readFloatFormat(char format[3]) {
  char text[4];
  GetProfileString("intl", "sCurrency", "$", text, sizeof text);
  format[0] = text[0];
  GetProfileString("intl", "sDecimal", ".", text, sizeof text);
  format[1] = text[0];
  GetProfileString("intl", "sThousand", ",", text, sizeof text);
  format[2] = text[0];
}

}  // namespace

Sheet* createSheet(HWND window, DWORD style, std::unique_ptr<SheetView> view) {
  auto record = std::make_unique<Sheet>();
  record->window = window;
  // display() dereferences the view unchecked, so a null one is replaced by a NullView here.
  record->view = view ? std::move(view) : std::make_unique<NullView>();
  // The record is moved away here; from now on it is reached only through the reference to the
  // registered sheet.
  Sheet& s = *registerSheet(window, std::move(record));
  SheetView& v = s.display();
  s.keepInDataRows = (style & 0x0001) != 0;
  s.keepInDataCols = (style & 0x0002) != 0;
  s.sheetLocked = (style & 0x0008) != 0;
  s.formulaEntry = (style & 0x0080) != 0;
  // These three bits work in reverse, a set bit switching the feature off: style 0x0050 gives
  // userResize 0 and gridType 0 but leaves selBlockOptions at 0x000F.
  s.userResize = (style & 0x0010) ? 0 : 3;
  s.selBlockOptions = (style & 0x0020) ? 0 : 0x000F;
  s.gridType = (style & 0x0040) ? 0 : 3;
  if (style & 0x0100) setBoolOption(s, 3, 0);
  if (style & 0x0200) setBoolOption(s, 4, 0);
  s.textOverflow = (style & 0x0400) != 0;
  s.autoHideScrollBars = (style & 0x0800) != 0;
  readFloatFormat(s.defaultFloatFormat);
  s.logPixelsX = static_cast<int16_t>(v.logPixelsX());
  s.logPixelsY = static_cast<int16_t>(v.logPixelsY());
  s.charWidth = static_cast<int16_t>(v.charWidth());
  // The record keeps pool indexes, not colour values; the system colours are those in force at
  // this moment.
  s.backColorIndex = static_cast<int16_t>(COLORPOOLADD(GetSysColor(COLOR_WINDOW)));
  s.foreColorIndex = static_cast<int16_t>(COLORPOOLADD(GetSysColor(COLOR_WINDOWTEXT)));
  s.shadowColorIndex = static_cast<int16_t>(COLORPOOLADD(GetSysColor(COLOR_BTNFACE)));
  s.shadowTextIndex = static_cast<int16_t>(COLORPOOLADD(GetSysColor(COLOR_BTNTEXT)));
  s.shadowDarkIndex = static_cast<int16_t>(COLORPOOLADD(GetSysColor(COLOR_BTNSHADOW)));
  s.shadowLightIndex = static_cast<int16_t>(COLORPOOLADD(0x00FFFFFF));
  s.defaultFont = static_cast<int16_t>(FONTPOOLADD(v, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), 0, nullptr));
  s.defaultEditType = editType(0x80, 60, 0, 1);
  s.longEditType = editType(0x80, 500, 0, 1);
  CellTypeRecord headerType{};
  SSSETTYPESTATICTEXT(window, &headerType, 0xCC);
  // Row 0 and column 0 each own a separate copy of the header type, since cellType is a
  // unique_ptr. Either record may be null at the limit or without memory, and is then skipped.
  if (RowRecord* row = SHEETENSUREROW(s, 0)) {
    row->cellType = std::make_unique<CellTypeRecord>(headerType);
    row->userResize = 2;
  }
  if (ColumnRecord* col = ensureCol(s, 0)) {
    col->cellType = std::make_unique<CellTypeRecord>(headerType);
    if (col->width != 0.0) col->width = -2.0;
    col->userResize = 2;
  }
  // Set after both header records are made, so that a new sheet starts with just index 0 inside
  // its extents, whatever making them did.
  s.allocRows = s.allocCols = 1;
  v.updateScrollBars(true, true);
  return &s;
}

}  // namespace sheet
