// The table definition dialog (see table_definition_dialog.h).
#include "designer/table_definition_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "designer/designer_state.h"
#include "designer/dialog_controls.h"
#include "designer/property_dialogs.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Edits a table object's property block through a working copy that is thrown away on Cancel.
// TABLEDEFRUN fills the copy, runs the dialog and, after OK, has storeTable fit the counts, resize
// the block and write the copy back. While the dialog is open, titles, widths and colours go into
// the copy as they change; counts, row height and check boxes wait for store on OK. The copy's
// handle and the selected column live in the designer state, where the dialog procedure and its
// helpers share them.
constexpr int kColumns = 202, kRows = 203, kRowHeight = 207, kTitles = 205, kNumbers = 206, kGrid = 210;
constexpr int kCaption = 114, kHorizontal = 235, kVertical = 236, kColumnList = 208, kTitle = 204, kWidth = 209;
constexpr int kColumnColour = 218, kTextColour = 219, kEditContents = 239;
constexpr WORD kCaptionFlag = 2;
// One entry more than the columns, because entry 0 is not a numbered column; store puts the
// table's text colour there.
constexpr DWORD kWorkSize = table::kColumnArray + 256 * table::kColumnSize;  // 9297: room for 255 columns

TableDefinitionWork& work() { return state().tableDefinition; }

// The working copy while a command runs.
class Copy {
 public:
  // Holds the block locked as long as the object lives. Test it with the bool operator before
  // using bytes().
  Copy() : block_(work().copy) {}
  uint8_t* bytes() const { return block_.get(); }
  WORD u16(size_t offset) const { return getU16(bytes(), offset); }
  void setU16(size_t offset, WORD value) const { putU16(bytes(), offset, value); }
  // Columns count from 1 while list lines count from 0, so callers pass w.selected + 1.
  uint8_t* column(int n) const { return bytes() + table::kColumnArray + n * table::kColumnSize; }
  explicit operator bool() const { return static_cast<bool>(block_); }

 private:
  platform::LockedBlock<> block_;
};

std::string columnTitle(const Copy& copy, int n) {
  const char* title = reinterpret_cast<const char*>(copy.column(n) + table::kColumnTitle);
  // The length is bounded, so a title that fills its field without a terminator does not run into
  // the next data.
  return std::string(title, strnlen(title, table::kColumnTitleWidth - 1));
}

// Empty text or text that is not a number gives 0.
UINT number(HWND dialog, int id) { return GetDlgItemInt(dialog, id, nullptr, FALSE); }

void showColumn(HWND dialog, const Copy& copy) {
  TableDefinitionWork& w = work();
  // Must be set before the text: SetDlgItemText raises EN_CHANGE, which titleChanged would
  // otherwise take for typing.
  w.ignoreTitleChange = true;
  SetDlgItemText(dialog, kTitle, columnTitle(copy, w.selected + 1).c_str());
  // This also raises EN_CHANGE, but the handler then just writes the same width back to the same
  // column.
  SetDlgItemInt(dialog, kWidth, getU16(copy.column(w.selected + 1), table::kColumnWidth), FALSE);
}

void openDialog(HWND dialog) {
  TableDefinitionWork& w = work();
  w.contentsEdited = false;
  Copy copy;
  if (!copy) return;
  SetDlgItemInt(dialog, kColumns, copy.u16(table::kColumns), FALSE);
  SetDlgItemInt(dialog, kRows, copy.u16(table::kRows), FALSE);
  SetDlgItemInt(dialog, kRowHeight, copy.u16(table::kRowHeight), FALSE);
  check(dialog, kNumbers, copy.u16(table::kShowNumbers));
  check(dialog, kTitles, copy.u16(table::kShowTitles));
  check(dialog, kGrid, copy.u16(table::kGridLines));
  check(dialog, kCaption, copy.u16(table::kWindowFlags) & kCaptionFlag);
  // A set kBothBars counts for both boxes, whatever the two single flags say.
  bool both = copy.u16(table::kBothBars) != 0;
  check(dialog, kVertical, both || copy.u16(table::kVerticalBar));
  check(dialog, kHorizontal, both || copy.u16(table::kHorizontalBar));
  SendDlgItemMessage(dialog, kColumns, EM_LIMITTEXT, 3, 0);
  SendDlgItemMessage(dialog, kRows, EM_LIMITTEXT, 4, 0);
  SendDlgItemMessage(dialog, kRowHeight, EM_LIMITTEXT, 3, 0);
  // The count in the block may exceed the limit; the list stops at the limit.
  int columns = std::min<int>(copy.u16(table::kColumns), table::kMaxColumns);
  HWND list = GetDlgItem(dialog, kColumnList);
  for (int n = 1; n <= columns; ++n)
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(columnTitle(copy, n).c_str()));
  w.selected = 0;
  if (columns > 0) {
    SendMessage(list, LB_SETCURSEL, 0, 0);
    showColumn(dialog, copy);
  }
  SendDlgItemMessage(dialog, kTitle, EM_LIMITTEXT, table::kColumnTitleWidth - 1, 0);
  SendDlgItemMessage(dialog, kWidth, EM_LIMITTEXT, 3, 0);
}

void titleChanged(HWND dialog, const Copy& copy) {
  TableDefinitionWork& w = work();
  if (w.ignoreTitleChange) {
    // The flag covers one notification, so the next change is taken as typed.
    w.ignoreTitleChange = false;
    return;
  }
  char title[table::kColumnTitleWidth] = {};
  GetDlgItemText(dialog, kTitle, title, table::kColumnTitleWidth - 1);
  uint8_t* column = copy.column(w.selected + 1);
  // The whole field is cleared, so a shorter title keeps no tail of the longer one and stays
  // terminated.
  std::memset(column + table::kColumnTitle, 0, table::kColumnTitleWidth);
  std::memcpy(column + table::kColumnTitle, title, std::strlen(title));
  HWND list = GetDlgItem(dialog, kColumnList);
  // A list box cannot change the text of a line, so the line is deleted and put in again at the
  // same place.
  SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(w.selected), 0);
  // With a single column the deletion empties the list, and the title is added instead of
  // inserted.
  LRESULT at = SendMessage(list, LB_GETCOUNT, 0, 0) > 0
                   ? SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(w.selected), reinterpret_cast<LPARAM>(title))
                   : SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
  if (at >= 0) w.selected = static_cast<int>(at);
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(w.selected), 0);
}

void columnChosen(HWND dialog, const Copy& copy) {
  TableDefinitionWork& w = work();
  HWND list = GetDlgItem(dialog, kColumnList);
  LRESULT line = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (line < 0) {
    // Without a selection the last line is taken; an empty list gives -1 and leaves everything as
    // it was.
    line = SendMessage(list, LB_GETCOUNT, 0, 0) - 1;
    if (line < 0) return;
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
  }
  w.selected = static_cast<int>(line);
  showColumn(dialog, copy);
  SetFocus(GetDlgItem(dialog, kTitle));
}

// The common colour dialog over the 16 table colours; the nearest of them is stored.
void chooseColour(HWND dialog, uint8_t* index) {
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) custom[i] = COLORINDEXTORGB(i);
  CHOOSECOLOR record{};
  record.lStructSize = 32;
  record.hwndOwner = dialog;
  record.hInstance = static_cast<HWND>(task().host.instance);
  // The mask keeps the index within the 16 colours, whatever byte was stored.
  record.rgbResult = COLORINDEXTORGB(*index & 15);
  record.lpCustColors = custom;
  record.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN | CC_ENABLETEMPLATE;
  record.lpTemplateName = "PLTCOLOR";
  ChooseColor(&record);
  *index = static_cast<uint8_t>(nearestTableColour(record.rgbResult));
}

void store(HWND dialog, const Copy& copy) {
  copy.setU16(table::kShowTitles, checked(dialog, kTitles));
  copy.setU16(table::kShowNumbers, checked(dialog, kNumbers));
  copy.setU16(table::kGridLines, checked(dialog, kGrid));
  WORD flags = copy.u16(table::kWindowFlags);
  // Changes the caption bit alone: flags 5 become 7 when checked, and 7 become 5 when not.
  copy.setU16(table::kWindowFlags, checked(dialog, kCaption) ? flags | kCaptionFlag : flags & ~kCaptionFlag);
  bool horizontal = checked(dialog, kHorizontal), vertical = checked(dialog, kVertical);
  copy.setU16(table::kHorizontalBar, horizontal);
  copy.setU16(table::kVerticalBar, vertical);
  copy.setU16(table::kBothBars, horizontal && vertical);
  copy.setU16(table::kRowHeight, static_cast<WORD>(number(dialog, kRowHeight)));
  copy.column(0)[table::kColumnColor] = static_cast<uint8_t>(copy.u16(table::kTextColor));
  // Stored as typed; storeTable brings the counts into range after the dialog has closed.
  copy.setU16(table::kColumns, static_cast<WORD>(number(dialog, kColumns)));
  copy.setU16(table::kRows, static_cast<WORD>(number(dialog, kRows)));
}

// Stores the working copy into the object's property block after OK: counts held to their
// limits, the first cell shown and none current, a changed column count resizing the block (new
// columns get the default width and their numbered titles). False when a block cannot be locked.
bool storeTable(HWND formWindow, int index, HGLOBAL props, WORD oldColumns) {
  Copy copy;
  if (!copy) return false;
  // Read as signed, so a word of 0x8000 or more turns negative and is clamped to 0.
  int columns = static_cast<int16_t>(copy.u16(table::kColumns));
  columns = std::clamp(columns, 0, table::kMaxColumns);
  int rows = static_cast<int16_t>(copy.u16(table::kRows));
  rows = std::clamp(rows, 0, table::kMaxRows);
  copy.setU16(table::kFirstRow, 1);
  copy.setU16(table::kFirstColumn, 1);
  copy.setU16(table::kCurrentRow, 0);
  copy.setU16(table::kCurrentColumn, 0);
  if (columns != oldColumns) {
    // The extra entry is entry 0: 3 columns need room for 4 entries.
    DWORD size = table::kColumnArray + table::kColumnSize * (columns + 1);
    if (HGLOBAL resized = GlobalReAlloc(props, size, GMEM_MOVEABLE | GMEM_ZEROINIT)) {
      // Reallocation may answer a different handle, so the record gets it at once. When it fails,
      // props still names the old block with its old size.
      props = resized;
      FormView form(formOfWindow(formWindow));
      form.object(index).setProps(props);
    }
  }
  // The column count says only what the block holds: a block that could not grow keeps its
  // columns, and a count read from a file larger than its block comes down to it.
  int held = static_cast<int>((GlobalSize(props) - table::kColumnArray) / table::kColumnSize) - 1;
  // Room for entries 0 to 3 gives held = 3, so a wish for 5 columns ends at 3, before the loop
  // below sets up the new ones.
  columns = std::min(columns, std::max(held, 0));
  WORD defaultWidth = copy.u16(table::kDefaultWidth);
  // Going from 3 to 5 columns sets up 4 and 5. When the count shrinks or stays the same, the loop
  // does not run.
  for (int n = oldColumns + 1; n <= columns; ++n) {
    putU16(copy.column(n), table::kColumnWidth, defaultWidth);
    writeTableColumnTitle(copy.column(n), n);
  }
  copy.setU16(table::kColumns, static_cast<WORD>(columns));
  copy.setU16(table::kRows, static_cast<WORD>(rows));
  platform::LockedBlock<> target{props};
  if (!target) return false;
  // Neither side may be overrun: the block can be smaller than the working copy or larger.
  std::memcpy(target.get(), copy.bytes(), std::min<DWORD>(GlobalSize(props), kWorkSize));
  return true;
}

}  // namespace

namespace plt::designer {

int nearestTableColour(COLORREF colour) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    COLORREF c = COLORINDEXTORGB(i);
    long dr = GetRValue(c) - GetRValue(colour), dg = GetGValue(c) - GetGValue(colour), db = GetBValue(c) - GetBValue(colour);
    // The squared distance is enough for comparing, and its largest value, 3 * 255 * 255 = 195075,
    // needs a long.
    long distance = dr * dr + dg * dg + db * db;
    // A negative bestDistance means no colour has been tried yet. Equal distances keep the lower
    // index.
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace plt::designer

WORD TABLEDEFRUN(HWND formWindow) {
  int index = currentObject(formWindow);
  HGLOBAL props = 0;
  {
    FormView form(formOfWindow(formWindow));
    if (!form.inUse(index)) return 0;
    props = form.object(index).props();
  }
  DWORD oldSize = props != 0 ? GlobalSize(props) : 0;
  // The block must hold at least the fixed part before the columns. An object without a block has
  // size 0 and ends here too.
  if (oldSize < table::kColumnArray) return 0;
  TableDefinitionWork& w = work();
  w.formWindow = formWindow;
  w.copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, kWorkSize);
  if (w.copy == 0) return 0;
  WORD oldColumns = 0;
  {
    Copy copy;
    platform::LockedBlock<> old{props};
    if (!copy || !old) {
      GlobalFree(w.copy);
      w.copy = 0;
      return 0;
    }
    // Whatever lies beyond a shorter block stays zero from the allocation.
    std::memcpy(copy.bytes(), old.get(), std::min(oldSize, kWorkSize));
    // Kept from before the dialog, since store overwrites the count in the copy and storeTable has
    // to know which columns are new.
    oldColumns = copy.u16(table::kColumns);
  }
  int result = DialogBox(task().host.instance, "TABLEDEF", formWindow, TABLEDEFPROC);
  // Any result but 1 counts as Cancel, including a dialog that could not be created.
  bool stored = result == 1 && storeTable(formWindow, index, props, oldColumns);
  GlobalFree(w.copy);
  w.copy = 0;
  if (!stored) return 0;
  HWND window;
  {
    FormView form(formOfWindow(formWindow));
    window = form.object(index).window();
    // The handle leaves the record before the window is destroyed, so the record does not name a
    // dead window.
    form.object(index).setWindow(0);
  }
  if (window != 0) DestroyWindow(window);
  return 1;
}

PLT_API BOOL TABLEDEFPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  TableDefinitionWork& w = work();
  if (message == WM_INITDIALOG) {
    openDialog(dialog);
    return TRUE;
  }
  if (message == WM_DESTROY) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  // Locked anew for each command and released on return.
  Copy copy;
  if (!copy) return FALSE;
  switch (wParam) {
    case kTitle:
      // In 16-bit messages the control id is in wParam and the notification code in the high word
      // of lParam.
      if (HIWORD(lParam) == EN_CHANGE) titleChanged(dialog, copy);
      return TRUE;
    case kColumnList:
      if (HIWORD(lParam) == LBN_SELCHANGE) columnChosen(dialog, copy);
      return TRUE;
    case kWidth:
      // Written at each change, so an emptied box stores width 0 until digits follow.
      if (HIWORD(lParam) == EN_CHANGE)
        putU16(copy.column(w.selected + 1), table::kColumnWidth, static_cast<WORD>(number(dialog, kWidth)));
      return TRUE;
    case kColumnColour:
      // The column's colour is a single byte inside the copy, so it is changed in place; the text
      // colour is a word and goes through a local byte.
      chooseColour(dialog, copy.column(w.selected + 1) + table::kColumnColor);
      return TRUE;
    case kTextColour: {
      uint8_t index = static_cast<uint8_t>(copy.u16(table::kTextColor));
      chooseColour(dialog, &index);
      copy.setU16(table::kTextColor, index);
      return TRUE;
    }
    case kEditContents:
      overDisabled(dialog, GetFocus(), [&w] {
        // Gets the form window and the object, not the working copy.
        if (EDITLISTITEMSDLG(w.formWindow, currentObject(w.formWindow)) == 1) w.contentsEdited = true;
      });
      return TRUE;
    case IDOK:
      // The controls must be read now, because storeTable runs after the dialog has gone and sees
      // just the copy.
      store(dialog, copy);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}
