// The 31 boolean options of SSSETBOOL and SSGETBOOL: the field each one keeps and what setting
// it does besides storing.
#include "attributes.h"
#include "pltdll/sheet_exports.h"

namespace sheet {

namespace {

// The plain flag of an option, or null for the options kept in bits or records.
int16_t* optionField(Sheet& s, int option) {
  // Numbers 3, 4, 5, 6 and 9 are missing here because getBoolOption and setBoolOption handle them
  // before asking for a field. A number outside 0 to 30 also reaches the default, and the null
  // makes both functions answer 0.
  switch (option) {
    case 0: return &s.lockEnforced;
    case 1: return &s.keepInDataRows;
    case 2: return &s.keepInDataCols;
    case 7: return &s.autoRecalc;
    case 8: return &s.redraw;
    case 10: return &s.hScrollBar;
    case 11: return &s.vScrollBar;
    case 12: return &s.formulaEntry;
    case 13: return &s.editModePermanent;
    case 14: return &s.autoSize;
    case 15: return &s.autoHideScrollBars;
    case 16: return &s.scrollRangeToMax;
    case 17: return &s.scrollStopsAtLast;
    case 18: return &s.moveAfterEdit;
    case 19: return &s.arrowsLeaveEdit;
    case 20: return &s.firstClickActs;
    case 21: return &s.highlightWithoutFocus;
    case 22: return &s.selectTextOnEdit;
    case 23: return &s.lastGridLine;
    case 24: return &s.noBeep;
    case 25: return &s.clipboardKeys;
    case 26: return &s.allowMultiBlocks;
    case 27: return &s.textOverflow;
    case 28: return &s.virtualMode;
    case 29: return &s.blockDragDrop;
    case 30: return &s.dataChanged;
    default: return nullptr;
  }
}

// Options 5, 6 and 9 keep their state in bits of a word.
int setBits(uint16_t& word, uint16_t bits, int value) {
  int previous = (word & bits) != 0;
  // The word is rewritten only when its on/off state changes, so a partial pattern survives being
  // switched on again: with bits 3, a word of 1 stays 1 for value 1, while a word of 0 becomes 3.
  if ((value != 0) != (previous != 0)) word = static_cast<uint16_t>(value ? word | bits : word & ~bits);
  return previous;
}

// Options 3 and 4: the header row's height or the header column's width, 0.0 when hidden.
int setHeaderShown(Sheet& s, bool row, int value) {
  double* size = nullptr;
  if (row) {
    if (RowRecord* record = SHEETENSUREROW(s, 0)) size = &record->height;
  } else if (ColumnRecord* record = ensureCol(s, 0)) {
    size = &record->width;
  }
  if (size == nullptr) return 0;
  // Showing replaces just a size of 0.0, so a header already shown keeps its size. Hiding loses
  // the old size: a height of 20.0 hidden and shown again comes back as -1.0.
  if (value == 0) *size = 0.0;
  else if (*size == 0.0) *size = row ? -1.0 : -2.0;
  s.display().layout();
  s.display().invalidateAll();
  return 0;
}

}  // namespace

int getBoolOption(Sheet& s, int option) {
  switch (option) {
    case 3: {
      RowRecord* record = SHEETFINDROW(s, 0);
      // A header without a record counts as shown; hidden means a stored 0.0.
      return record != nullptr && record->height == 0.0 ? 0 : 1;
    }
    case 4: {
      ColumnRecord* record = SHEETFINDCOL(s, 0);
      return record != nullptr && record->width == 0.0 ? 0 : 1;
    }
    case 5: return (s.userResize & 3) != 0;
    case 6: return (s.selBlockOptions & 0xF) != 0;
    case 9: return (s.gridType & 3) != 0;
    default: {
      int16_t* field = optionField(s, option);
      // The stored number comes back as it is, not reduced to 0 or 1.
      return field != nullptr ? *field : 0;
    }
  }
}

int setBoolOption(Sheet& s, int option, int value) {
  SheetView& view = s.display();
  switch (option) {
    case 3: return setHeaderShown(s, true, value);
    case 4: return setHeaderShown(s, false, value);
    case 5: return setBits(s.userResize, 3, value);
    case 6: {
      // Permanent edit mode locks the block selection bits. Option 13 clears them when it is
      // switched on, and this test keeps them from being set again.
      if (s.editModePermanent) return 0;
      int previous = setBits(s.selBlockOptions, 0xF, value);
      // setBits answers 0 or 1, so this compares old and new state and repaints just on a real
      // change.
      if (previous != (value != 0)) view.invalidateAll();
      return previous;
    }
    case 9: {
      int previous = setBits(s.gridType, 3, value);
      if (previous != (value != 0)) view.invalidateAll();
      return previous;
    }
    default: break;
  }
  int16_t* field = optionField(s, option);
  if (field == nullptr) return 0;
  int previous = *field;
  *field = static_cast<int16_t>(value);
  bool changed = previous != value;
  switch (option) {
    case 0: view.invalidateAll(); break;
    case 8:
      // Scroll bars are brought up to date when redrawing is switched on; switching it off needs
      // no work here.
      if (changed && value != 0) view.updateScrollBars(true, true);
      break;
    case 10: case 11:
      if (changed) {
        view.updateScrollBars(option == 10, option == 11);
        view.layout();
      }
      break;
    case 13:
      if (value != 0) s.selBlockOptions = 0;
      break;
    case 14: case 15:
      if (changed) {
        view.layout();
        view.invalidateAll();
      }
      break;
    case 16: case 17: view.updateScrollBars(true, true); break;
    case 23: case 27:
      if (changed) view.invalidateAll();
      break;
    case 28:
      if (value != 0) {
        // Virtual mode starts over even when it was already on: the physical buffer is emptied and
        // the view and active row return to the first row below the headers.
        s.vPhysSize = 0;
        s.vPhysTop = s.topRow = s.activeRow = s.headerRows;
        // This calls setMaxRows directly because SSSETMAXROWS ignores calls in virtual mode, and
        // the flag is already stored by now.
        setMaxRows(s, s.vMax == -1 ? kNoLimit : s.vMax);
        view.invalidateAll();
      }
      break;
    default: break;
  }
  return previous;
}

}  // namespace sheet

using namespace sheet;

PLT_API BOOL SSSETBOOL(HWND h, SHORT option, BOOL value) {
  Sheet* sheet = sheetOf(h);
  return sheet == nullptr ? 0 : setBoolOption(*sheet, option, value);
}

PLT_API BOOL SSGETBOOL(HWND h, SHORT option) {
  Sheet* sheet = sheetOf(h);
  return sheet == nullptr ? 0 : getBoolOption(*sheet, option);
}
