// What the spreadsheet design dialogs keep per task: the settings being edited, the target block,
// the light grey brush of the open dialogs and the formula list (kept for the task's life).
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

namespace plt::designer {

constexpr int kAttributeRows = 22;

// The cell type settings of the data dialog. Types as the sheet's cell type codes: 1 date, 2 text,
// 3 picture mask, 4 float, 5 integer, 7 time. Kind and format indexes are kept per type family.
struct CellTypeSettings {
  int type = 2;
  int length = 0;
  int textKind = 0, floatKind = 0, integerKind = 0;
  int floatFormat = 0, integerFormat = 0, dateFormat = 0, timeFormat = 0;
  int charCase = 1;  // 0 lower, 1 as typed, 2 upper
  bool locked = false, spin = false;
  int decimals = 2;
  int16_t dateMin[3] = {1, 1, 1000}, dateMax[3] = {31, 12, 2099};
  WORD timeMin[3] = {0, 0, 0}, timeMax[3] = {23, 59, 59};
  double floatMin = -99999999999.0, floatMax = 99999999999.0;
  LONG integerMin = -1215752191, integerMax = 1215752191;
  bool rangeSet = false;
  std::string mask;
  bool floatFormula = false, integerFormula = false;
  int floatFormulaIndex = -1, integerFormulaIndex = -1;
};

struct SheetDialogState {
  HWND sheet = 0;
  // The target block in external numbers (-1 for whole columns or rows).
  int col1 = 1, row1 = 1, col2 = 1, row2 = 1;
  // Attribute dialog: the value of each grid row (1-based; on/off rows hold 0 or 1).
  long attributes[kAttributeRows + 1] = {};
  HBITMAP checkBitmap = 0, uncheckBitmap = 0;
  // Data dialog: the settings, the type they were read as, the form's mask list.
  CellTypeSettings cell;
  int readType = 0;
  bool hadFormula = false;
  HGLOBAL maskList = 0;
  HBRUSH greyBrush = 0;
  std::vector<std::string> formulas;
};

SheetDialogState& sheetDialogs();
// The formula list, made with the ten built-in formulas on first use.
std::vector<std::string>& formulaList();
// The index of the formula in the list (compared without case), appended when missing.
int formulaIndex(const std::string& formula);
// The light grey of the dialogs' backgrounds and controls; brush 0 when none is made.
BOOL greyControlColour(WPARAM dc);
// OK runs onOk (when given) and ends the dialog with 1, Cancel ends it with 0; FALSE for other ids.
BOOL endOkOrCancel(HWND dialog, WPARAM id, void (*onOk)(HWND dialog));
// The help text of a designer host string into a dialog control.
void showHostString(HWND dialog, int control, int first, int second);

// The range dialogs of the data dialog's range button, by cell type; true when closed with OK.
bool runRangeDialog(HWND dataDialog);

}  // namespace plt::designer
