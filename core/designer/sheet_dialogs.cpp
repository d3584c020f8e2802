// The spreadsheet design dialogs' entry and what they share (see sheet_dialogs.h).
#include "designer/sheet_dialogs.h"

#include <cstring>

#include "designer/sheet_dialog_state.h"
#include "model/task_state.h"
#include "pltdll/sheet_exports.h"
#include "win16.h"

namespace plt::designer {

// Fills the task's SheetDialogState before a design dialog opens and supplies the helpers those
// dialogs share. XTABLEPROPERTIES records the sheet and its target block, then runs a modal dialog
// whose procedure works from that state. The formula list, the grey background, the OK/Cancel
// ending and the help texts all go through the functions here.
constexpr COLORREF kGrey = 0x00C0C0C0;

SheetDialogState& sheetDialogs() { return task().sheetDialogs.get<SheetDialogState>(); }

std::vector<std::string>& formulaList() {
  std::vector<std::string>& list = sheetDialogs().formulas;
  if (list.empty()) {
    list = {"ADD(a,b)",   "IF(a,b,c)",  "ISEMPTY(Coord)", "NEG(Coord)",   "ABS(Coord)",
            "NOT(Coord)", "PMT(Amt,Interest,Term,TermsPerYear)", "ROUNDUP(Value)", "ROUND(Value)",
            "TRUNCATE(Value)"};
    // Room for five more formulas before an append has to move the strings.
    list.reserve(15);
  }
  return list;
}

int formulaIndex(const std::string& formula) {
  std::vector<std::string>& list = formulaList();
  for (size_t i = 0; i < list.size(); ++i)
    if (lstrcmpi(list[i].c_str(), formula.c_str()) == 0) return static_cast<int>(i);
  // Entries hold 59 characters and the NUL.
  list.push_back(formula.substr(0, 59));
  return static_cast<int>(list.size()) - 1;
}

BOOL greyControlColour(WPARAM dc) {
  HBRUSH brush = sheetDialogs().greyBrush;
  // Without a brush the message counts as unhandled, so the control keeps its default colours.
  if (brush == 0) return FALSE;
  SetBkColor(static_cast<HDC>(dc), kGrey);
  return static_cast<BOOL>(brush);
}

BOOL endOkOrCancel(HWND dialog, WPARAM id, void (*onOk)(HWND dialog)) {
  if (id != IDOK && id != IDCANCEL) return FALSE;
  // Runs before EndDialog, while the dialog's controls can still be read.
  if (id == IDOK && onOk != nullptr) onOk(dialog);
  EndDialog(dialog, id == IDOK ? 1 : 0);
  return TRUE;
}

void showHostString(HWND dialog, int control, int first, int second) {
  char text[512] = {};
  int length = LoadString(task().host.instance, static_cast<UINT>(first), text, 256);
  // The second string starts on the first one's NUL. Each load writes at most 256 bytes, so the
  // end is at most 255 + 256 = 511, inside the 512.
  if (second != 0 && length >= 0) LoadString(task().host.instance, static_cast<UINT>(second), text + length, 256);
  SetDlgItemText(dialog, control, text);
}

}  // namespace plt::designer

using namespace plt;
using namespace plt::designer;

PLT_API WORD XTABLEPROPERTIES(HWND owner, HWND sheet, WORD dataFlag) {
  PLT_ENTRY(1);
  if (task().run.editMode == 0 || !IsWindow(sheet)) return 1;
  SheetDialogState& s = sheetDialogs();
  s.sheet = sheet;
  POINT first{}, last{};
  if (SSGETSELECTBLOCK(sheet, &first, &last)) {
    s.col1 = first.x;
    s.row1 = first.y;
    s.col2 = last.x;
    s.row2 = last.y;
  } else {
    // With no selected block the target is the active cell alone, as a block whose corners
    // coincide: cell (3, 7) gives columns 3 to 3 and rows 7 to 7.
    SHORT col = 1, row = 1;
    SSGETACTIVECELL(sheet, &col, &row);
    s.col1 = s.col2 = col;
    s.row1 = s.row2 = row;
  }
  DialogBox(task().host.instance, dataFlag ? "XTABLEDATA" : "XTABLEATTRIB", owner,
            dataFlag ? XTABLEDATADLGPROC : XTABLEATTRIBDLGPROC);
  return 1;
}

PLT_API BOOL XTABLEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) return TRUE;
  return message == WM_COMMAND && endOkOrCancel(dialog, wParam, nullptr);
}
