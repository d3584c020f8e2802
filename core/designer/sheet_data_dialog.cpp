// The spreadsheet object's data dialog "XTABLEDATA": the cell type of the target block, with the
// controls of each type, the sample of the chosen format, the formula and mask lists and the range
// dialogs; applied to the target on OK.
#include <algorithm>
#include <cstdio>
#include <string>

#include "designer/sheet_cell_type_settings.h"
#include "designer/sheet_dialog_state.h"
#include "designer/sheet_dialogs.h"
#include "model/mask_templates.h"
#include "model/task_state.h"
#include "plt.h"
#include "pltdll/cell_type_record.h"
#include "pltdll/sheet_exports.h"
#include "pltdll/typed_edits.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;
using namespace sheet;

namespace {

// Edits the cell type of a block of cells, keeping the choices in the cell settings of the shared
// SheetDialogState. Opening reads the sheet's active cell into them, and showType then sets the
// controls from the settings. Most control messages change a setting first and redraw the parts
// that depend on it, so the settings lead and the controls follow. Lengths, decimals, the lock,
// spin and typed list text are collected by readControls on OK, and only if it succeeds are the
// settings applied and the dialog closed.
constexpr int kTypeFirst = 290, kTypeLast = 295;
constexpr int kLength = 242, kLengthLabel = 271, kDecimals = 263, kDecimalsLabel = 264;
constexpr int kKind = 275, kFormat = 276, kCaseTyped = 267, kCaseUpper = 268, kCaseLower = 269;
constexpr int kCaseLabel = 277, kKindLabel = 278, kFormatLabel = 279;
constexpr int kList = 3, kListLabel = 122, kUseFormula = 283, kLocked = 282, kSpin = 274, kSample = 273, kRange = 118;
// In the order of the radio buttons, so button 292 stands for entry 2, kTypeFloat. chooseType and
// radioOf both rely on this.
constexpr uint8_t kRadioTypes[6] = {kTypeEdit, kTypeInteger, kTypeFloat, kTypePicMask, kTypeDate, kTypeTime};

// The index is the setting's textKind, and kTextSamples must keep the same order.
const char* const kTextKinds[] = {"Any Character", "Alphabetic", "Alphanumeric", "Numeric"};
const char* const kTextSamples[] = {"A!1b@2C#3d$4E%5f^6G[7h*8I(9j)0", "AbCdEfGhIjKlMnOpQrStUvWxYzAbCd",
                                    "A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5", "123456789012345678901234567890"};
const char* const kFloatKinds[] = {"Number", "Currency"};
const char* const kFloatNumberFormats[] = {"0.0", "#,##0.0", "0.00", "#,##0.00", "0.*", "#,##0.*"};
const char* const kFloatCurrencyFormats[] = {"$#,##0.0;-$#,##0.0", "$#,##0.00;-$#,##0.00", "$#,##0.*;-$#,##0.*"};
// The number formatter's layouts for the float formats (number, currency).
constexpr WORD kNumberLayouts[] = {0, 1, 3, 4, 9, 10}, kCurrencyLayouts[] = {1, 5, 13};

CellTypeSettings& cell() { return sheetDialogs().cell; }
bool isNumber(int type) { return type == kTypeFloat || type == kTypeInteger; }
// Looks only at the flag of the current type, so a flag left over from another type has no effect.
bool formulaOn() {
  const CellTypeSettings& s = cell();
  return s.type == kTypeFloat ? s.floatFormula : s.type == kTypeInteger && s.integerFormula;
}
int radioOf(int type) {
  for (int i = 0; i < 6; ++i)
    if (kRadioTypes[i] == type) return kTypeFirst + i;
  return kTypeFirst;
}

void fill(HWND dialog, int id, const std::vector<std::string>& items, int selected) {
  // The old entries go first, so refilling a list never doubles them.
  SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}
template <size_t N>
std::vector<std::string> listOf(const char* const (&items)[N]) {
  return std::vector<std::string>(items, items + N);
}
// CB_GETCURSEL gives -1 when nothing is selected; that is treated as the first entry.
int selection(HWND dialog, int id) { return std::max<int>(static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)), 0); }
std::string itemText(HWND dialog, int id) {
  char text[300] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// Enabling a control with its label; a disabled check box is unchecked, a disabled list emptied.
void enable(HWND dialog, int id, int label, bool on) {
  EnableWindow(GetDlgItem(dialog, id), on);
  if (label != 0) EnableWindow(GetDlgItem(dialog, label), on);
  if (on) return;
  if (id == kSpin || id == kUseFormula) {
    CheckDlgButton(dialog, id, 0);
    InvalidateRect(GetDlgItem(dialog, id), nullptr, TRUE);
  }
  if (id == kKind || id == kFormat) SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
}

std::vector<std::string> dateStyles() {
  WORD now[7] = {};
  _GETDATETIME(now);
  std::vector<std::string> styles;
  // Today's date in each style, listed in style order, so the selected entry is itself the
  // dateFormat to store.
  for (WORD style = 0; style < 8; ++style) {
    char text[40] = {};
    _DATETOSTRING(MAKELONG(now[5], now[4]), now[6], text, task().intlInfo.sDate, style);
    styles.push_back(text);
  }
  return styles;
}
std::vector<std::string> timeStyles() {
  WORD now[7] = {};
  _GETDATETIME(now);
  std::vector<std::string> styles;
  for (WORD style = 0; style < 4; ++style) {
    char text[40] = {};
    _TIMETOSTRING(now[0], now[1], now[2], text, task().intlInfo.sTime, style);
    styles.push_back(text);
  }
  return styles;
}

std::vector<std::string> masks() {
  std::vector<std::string> list;
  // A reference, so the block made on first use is stored in the shared state and found again by
  // later calls.
  HGLOBAL& block = sheetDialogs().maskList;
  // An empty list gets one starting template, so the combo box has something to offer.
  if (block == 0) ADDMASKTEMPLATE(&block, "XXXXXXXXXX");
  // Room for 30 characters and the terminator, matching the cut to 30 that templateLeft and
  // readControls make.
  char text[31];
  for (int i = 0; MASKTEXTAT(block, i, text) && text[0] != '\0'; ++i) list.push_back(text);
  return list;
}

void showSample(HWND dialog) {
  const CellTypeSettings& s = cell();
  std::string sample;
  char positive[80] = {}, negative[80] = {};
  switch (s.type) {
    case kTypeEdit: {
      sample = kTextSamples[s.textKind & 3];
      // Case 2 is upper, 0 lower, and 1 leaves the sample as typed. Both calls change the string
      // in place.
      if (s.charCase == 2) AnsiUpper(sample.data());
      if (s.charCase == 0) AnsiLower(sample.data());
      // Shows how much text fits: length 12 leaves 12 characters. The samples have 30, so larger
      // lengths show them whole.
      sample.resize(std::min<size_t>(sample.size(), static_cast<size_t>(std::clamp(s.length, 0, 40))));
      break;
    }
    case kTypeInteger:
      if (formulaOn()) break;
      _DFINTTOSTRING(987654321, static_cast<WORD>(s.integerKind), static_cast<WORD>(s.integerFormat), positive, 0);
      _DFINTTOSTRING(-987654321, static_cast<WORD>(s.integerKind), static_cast<WORD>(s.integerFormat), negative, 0);
      sample = std::string(positive) + " ; " + negative;
      break;
    case kTypeFloat: {
      if (formulaOn()) break;
      // Maps the list entry to the formatter's own layout number: entry 3, "#,##0.00", becomes
      // layout 4. The clamp keeps a value outside the list from reading past the table.
      WORD layout = s.floatKind == 0 ? kNumberLayouts[std::clamp(s.floatFormat, 0, 5)]
                                     : kCurrencyLayouts[std::clamp(s.floatFormat, 0, 2)];
      WORD decimals = static_cast<WORD>(floatFormatDecimals(s));
      _DFFLOATTOSTRING(109876.54321, static_cast<WORD>(s.floatKind), layout, positive, decimals);
      _DFFLOATTOSTRING(-109876.54321, static_cast<WORD>(s.floatKind), layout, negative, decimals);
      sample = std::string(positive) + " ; " + negative;
      break;
    }
    // Takes the text of the format box, so the list must be filled and selected before the sample
    // is drawn.
    case kTypeDate: case kTypeTime: sample = itemText(dialog, kFormat).substr(0, 38); break;
    default: break;
  }
  SetDlgItemText(dialog, kSample, sample.c_str());
}

// The kind and format lists of the type (none while a formula is chosen).
void showLists(HWND dialog) {
  const CellTypeSettings& s = cell();
  // With a formula on, numbers lose both lists and the decimals box, and the sample stays empty.
  bool formula = formulaOn();
  bool kinds = (s.type == kTypeEdit || isNumber(s.type)) && !formula;
  bool formats = (isNumber(s.type) && !formula) || s.type == kTypeDate || s.type == kTypeTime;
  // Turning a control off also empties its list, so this has to come before the lists are filled.
  enable(dialog, kKind, kKindLabel, kinds);
  enable(dialog, kFormat, kFormatLabel, formats);
  if (s.type == kTypeEdit) fill(dialog, kKind, listOf(kTextKinds), s.textKind);
  if (s.type == kTypeFloat && kinds) {
    fill(dialog, kKind, listOf(kFloatKinds), s.floatKind);
    fill(dialog, kFormat, s.floatKind == 0 ? listOf(kFloatNumberFormats) : listOf(kFloatCurrencyFormats), s.floatFormat);
  }
  if (s.type == kTypeInteger && kinds) {
    fill(dialog, kKind, {"Number"}, 0);
    fill(dialog, kFormat, {"0"}, 0);
  }
  if (s.type == kTypeDate) fill(dialog, kFormat, dateStyles(), s.dateFormat);
  if (s.type == kTypeTime) fill(dialog, kFormat, timeStyles(), s.timeFormat);
  // The decimals box is live only for formats ending in "*"; the others fix their own decimals.
  bool open = s.type == kTypeFloat && !formula && floatFormatIsOpen(s);
  enable(dialog, kDecimals, kDecimalsLabel, open);
  if (open) INTSETVALUE(GetDlgItem(dialog, kDecimals), s.decimals);
  // Last, because the date and time samples read the format box filled above.
  showSample(dialog);
}

// Combo box 3 with the formula list (a formula chosen) or the mask list (picture masks).
void showTemplateList(HWND dialog) {
  const CellTypeSettings& s = cell();
  bool formula = formulaOn(), mask = s.type == kTypePicMask;
  SetDlgItemText(dialog, kListLabel, formula ? "Use Formula :" : "Use Templ&ate :");
  enable(dialog, kList, kListLabel, formula || mask);
  SendDlgItemMessage(dialog, kList, CB_RESETCONTENT, 0, 0);
  if (formula) {
    int index = s.type == kTypeFloat ? s.floatFormulaIndex : s.integerFormulaIndex;
    fill(dialog, kList, formulaList(), std::max(index, 0));
  } else if (mask) {
    std::vector<std::string> list = masks();
    // A mask that isn't in the list leaves the first entry selected.
    int index = 0;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == s.mask) index = static_cast<int>(i);
    fill(dialog, kList, list, index);
    // Puts the cell's own mask in the edit part, so a mask missing from the list is still shown
    // and is what OK reads back.
    if (!s.mask.empty()) SetDlgItemText(dialog, kList, s.mask.c_str());
  }
}

// Brings all controls in line with the settings, and is called after opening and after a change of
// type.
void showType(HWND dialog) {
  const CellTypeSettings& s = cell();
  CheckRadioButton(dialog, kTypeFirst, kTypeLast, radioOf(s.type));
  bool lengthOn = s.type == kTypeEdit || isNumber(s.type);
  enable(dialog, kLength, kLengthLabel, lengthOn);
  INTSETVALUE(GetDlgItem(dialog, kLength), s.length);
  bool text = s.type == kTypeEdit;
  for (int id : {kCaseTyped, kCaseUpper, kCaseLower}) enable(dialog, id, 0, text);
  EnableWindow(GetDlgItem(dialog, kCaseLabel), text);
  // Same coding as in showSample: 2 is upper, 0 lower, anything else as typed.
  int caseButton = s.charCase == 2 ? kCaseUpper : s.charCase == 0 ? kCaseLower : kCaseTyped;
  for (int id : {kCaseTyped, kCaseUpper, kCaseLower}) CheckDlgButton(dialog, id, text && id == caseButton ? 1 : 0);
  enable(dialog, kUseFormula, 0, isNumber(s.type));
  CheckDlgButton(dialog, kUseFormula, formulaOn() ? 1 : 0);
  enable(dialog, kSpin, 0, s.type == kTypeDate || s.type == kTypeTime);
  CheckDlgButton(dialog, kSpin, (s.type == kTypeDate || s.type == kTypeTime) && s.spin ? 1 : 0);
  CheckDlgButton(dialog, kLocked, s.locked ? 1 : 0);
  // Text and picture masks have no range to set, so the range button is off for them.
  EnableWindow(GetDlgItem(dialog, kRange), s.type != kTypeEdit && s.type != kTypePicMask);
  showTemplateList(dialog);
  showLists(dialog);
}

void openDialog(HWND dialog) {
  SheetDialogState& st = sheetDialogs();
  st.greyBrush = CreateSolidBrush(0x00C0C0C0);
  // Starts from defaults because readCellTypeSettings fills only the fields of the type it finds;
  // values from an earlier opening would otherwise show through.
  st.cell = CellTypeSettings{};
  SHORT col = 1, row = 1;
  SSGETACTIVECELL(st.sheet, &col, &row);
  readCellTypeSettings(st.sheet, col, row, &st.cell);
  // Remembers what the cell was on opening. applyCellTypeSettings compares these two with the
  // final choice to decide whether the block is cleared.
  st.readType = st.cell.type;
  st.hadFormula = isNumber(st.cell.type) && formulaOn();
  HWND length = GetDlgItem(dialog, kLength), decimals = GetDlgItem(dialog, kDecimals);
  INTSETMASK(length, "999");
  // The box takes up to 999 for every type; the tighter limits are applied on OK, such as 255 for
  // text and 12 for floats.
  INTSETRANGE(length, 0, 999);
  INTSETMASK(decimals, "9");
  INTSETRANGE(decimals, 0, 9);
  SendDlgItemMessage(dialog, kList, CB_LIMITTEXT, 59, 0);
  showType(dialog);
}

LONG editValue(HWND dialog, int id) {
  LONG value = 0;
  INTGETVALUE(GetDlgItem(dialog, id), &value);
  return value;
}

void chooseType(HWND dialog, int radio) {
  CellTypeSettings& s = cell();
  s.type = kRadioTypes[radio - kTypeFirst];
  // The typed length is saved before the reset, which may cap it: 40 typed for text becomes 10 on
  // switching to integer.
  s.length = static_cast<int>(editValue(dialog, kLength));
  resetTypeDefaults(&s);
  showType(dialog);
}

void chooseFormula(HWND dialog) {
  CellTypeSettings& s = cell();
  bool on = IsDlgButtonChecked(dialog, kUseFormula) != 0;
  (s.type == kTypeFloat ? s.floatFormula : s.integerFormula) = on;
  int& index = s.type == kTypeFloat ? s.floatFormulaIndex : s.integerFormulaIndex;
  // A formula needs a valid choice from the start, so no selection becomes the first entry.
  if (on && index < 0) index = 0;
  // Turning the formula on locks the cells and turning it off unlocks them. The user can still
  // change the lock box afterwards, since readControls reads it again.
  s.locked = on;
  CheckDlgButton(dialog, kLocked, on ? 1 : 0);
  showTemplateList(dialog);
  showLists(dialog);
}

// Combo box 3 lost the focus: a mask's length is counted again, a valid formula chosen.
void templateLeft(HWND dialog) {
  CellTypeSettings& s = cell();
  std::string text = itemText(dialog, kList);
  if (s.type == kTypePicMask) {
    // Cut to 30 characters, the most a template entry can return in masks.
    s.mask = text.substr(0, 30);
    s.length = maskLength(s.mask);
    INTSETVALUE(GetDlgItem(dialog, kLength), s.length);
  } else if (formulaOn() && !text.empty() && SSVALIDATEFORMULA(sheetDialogs().sheet, text.c_str())) {
    (s.type == kTypeFloat ? s.floatFormulaIndex : s.integerFormulaIndex) = formulaIndex(text);
  }
}

void listChanged(HWND dialog, int id) {
  CellTypeSettings& s = cell();
  int chosen = selection(dialog, id);
  if (id == kKind) {
    if (s.type == kTypeEdit) s.textKind = chosen;
    // The two kinds have lists of different lengths, so a new kind starts at format 0. Number
    // format 5 has no counterpart in the three currency formats. Choosing the same kind again
    // keeps the format.
    if (s.type == kTypeFloat && s.floatKind != chosen) {
      s.floatKind = chosen;
      s.floatFormat = 0;
    }
  } else if (s.type == kTypeFloat) {
    s.floatFormat = chosen;
  } else if (s.type == kTypeDate) {
    s.dateFormat = chosen;
  } else if (s.type == kTypeTime) {
    s.timeFormat = chosen;
  }
  // Rebuilds the lists because the kind decides the formats, and the format decides whether the
  // decimals box is live.
  showLists(dialog);
}

// OK: the settings read from the controls; false (dialog stays) for a formula the sheet refuses.
bool readControls(HWND dialog) {
  SheetDialogState& st = sheetDialogs();
  CellTypeSettings& s = st.cell;
  s.locked = IsDlgButtonChecked(dialog, kLocked) != 0;
  s.spin = IsDlgButtonChecked(dialog, kSpin) != 0;
  if (s.type == kTypeEdit || isNumber(s.type)) s.length = static_cast<int>(editValue(dialog, kLength));
  switch (s.type) {
    case kTypeEdit: s.length = std::min(s.length, 255); break;
    case kTypePicMask: {
      // The text is read afresh, so a mask typed just before OK counts even if the focus has not
      // left the box.
      s.mask = itemText(dialog, kList).substr(0, 30);
      // The template is stored before the replacement below, so the list keeps "\" while the mask
      // for the cell gets "/".
      ADDMASKTEMPLATE(&st.maskList, s.mask.c_str());
      std::replace(s.mask.begin(), s.mask.end(), '\\', '/');
      break;
    }
    case kTypeFloat:
      s.length = std::min(s.length, 12);
      // Only open formats take their decimals from the box; for the others floatFormatDecimals
      // gives the number from the format itself.
      if (floatFormatIsOpen(s)) s.decimals = static_cast<int>(editValue(dialog, kDecimals));
      break;
    case kTypeInteger:
      // With no range set, a length of 10 or more goes with the default limits. Limits read from
      // the cell have rangeSet on and are kept.
      if (!s.rangeSet && s.length > 9) {
        s.integerMin = CellTypeSettings{}.integerMin;
        s.integerMax = CellTypeSettings{}.integerMax;
      }
      s.length = std::min(s.length, 10);
      break;
    default: break;
  }
  // The sheet checks formula text only when a formula is in use; the other types are finished
  // here.
  if (!formulaOn()) return true;
  // Reads the box rather than the list selection, so a formula typed by hand is accepted once the
  // sheet validates it.
  std::string text = itemText(dialog, kList);
  if (!text.empty() && SSVALIDATEFORMULA(st.sheet, text.c_str())) {
    (s.type == kTypeFloat ? s.floatFormulaIndex : s.integerFormulaIndex) = formulaIndex(text);
    return true;
  }
  MessageBox(dialog, "There is a problem with the formula that you've entered.  The old formula (if any) will be used.",
             "Problem", MB_OK | MB_ICONHAND);
  return false;
}

BOOL command(HWND dialog, WPARAM id, WORD code) {
  CellTypeSettings& s = cell();
  // The radio buttons are handled by number range, which needs their ids to stay consecutive.
  if (id >= kTypeFirst && id <= kTypeLast) {
    chooseType(dialog, static_cast<int>(id));
    return TRUE;
  }
  switch (id) {
    case kCaseTyped: case kCaseUpper: case kCaseLower:
      s.charCase = id == kCaseUpper ? 2 : id == kCaseLower ? 0 : 1;
      CheckRadioButton(dialog, kCaseTyped, kCaseLower, static_cast<int>(id));
      showSample(dialog);
      return TRUE;
    case kKind: case kFormat:
      if (code == CBN_SELCHANGE) listChanged(dialog, static_cast<int>(id));
      return TRUE;
    case kList:
      // At CBN_SELCHANGE the edit part still holds the old text. The posted message arrives after
      // it has been updated and takes the same path as losing the focus.
      if (code == CBN_SELCHANGE)
        PostMessage(dialog, WM_COMMAND, kList, MAKELPARAM(GetDlgItem(dialog, kList), CBN_KILLFOCUS));
      else if (code == CBN_KILLFOCUS)
        templateLeft(dialog);
      return TRUE;
    case kUseFormula: chooseFormula(dialog); return TRUE;
    case kRange:
      // The typed length goes into the settings before the range dialog runs. If that returns
      // true, the box is refreshed from the setting, which s still refers to.
      s.length = static_cast<int>(editValue(dialog, kLength));
      if (runRangeDialog(dialog)) INTSETVALUE(GetDlgItem(dialog, kLength), s.length);
      return TRUE;
    case IDOK:
      // A refused formula ends the step here, with the dialog still open and the sheet unchanged.
      if (!readControls(dialog)) return TRUE;
      applyCellTypeSettings(sheetDialogs());
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

PLT_API BOOL XTABLEDATADLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  switch (message) {
    case WM_INITDIALOG: openDialog(dialog); return TRUE;
    case WM_DESTROY:
      // The reference lets the shared handle be cleared after deletion. The mask list is left in
      // the shared state.
      if (HBRUSH& brush = sheetDialogs().greyBrush; brush != 0) {
        DeleteObject(brush);
        brush = 0;
      }
      return FALSE;
    case WM_CTLCOLOR: return greyControlColour(wParam);
    // In 16-bit Windows the notification code is the high word of lParam and wParam holds only the
    // control id.
    case WM_COMMAND: return command(dialog, wParam, HIWORD(lParam));
    default: return FALSE;
  }
}
