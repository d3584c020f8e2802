// The spreadsheet object (kind 560) on forms: its KXSpreadSheet window made from the object's
// block and saved sheet, the subclass every sheet window goes through, the sheet's notices turned
// into object events, and the kind's answers to the object built-ins of scripts.
#include "forms/objects/spreadsheet_object.h"

#include <string>

#include "forms/builtins/object_builtin_support.h"
#include "forms/window/running_forms.h"
#include "forms/window/subclass_proc.h"
#include "kernel/locked_block.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/gdi_cache.h"
#include "model/object_commands.h"
#include "model/property_blocks.h"
#include "model/sheet_object.h"
#include "model/task_state.h"
#include "script/builtins.h"
#include "pltdll/sheet_exports.h"
#include "pltdll/sheet_notifications.h"
#include "win16.h"

namespace plt::forms {
namespace {

using namespace script;

// Connects a form's spreadsheet object with its sheet window in three ways. Creation goes through
// createSheetWindow, which makes and subclasses the window, sets its defaults and then restores
// the saved sheet or the block's look. Script built-ins arrive in answerSheet, registered for the
// kind at start-up, and become calls on the sheet. Notices from the sheet go to
// postSpreadsheetNoticeEvent, which posts an event if the object's mask asks for it. The sheet
// window holds the live cells; the record's saved data is used up once at creation.
constexpr SHORT kRedrawOption = 8, kMoveAfterEditOption = 18;
// An ordinary RGB colour has a zero high byte, so this value cannot be confused with black.
constexpr COLORREF kSystemDefault = 0xFF000000;

// The window style of the object's block, the default without one.
DWORD windowStyleOf(HGLOBAL props) {
  platform::LockedBlock<const uint8_t> p(props);
  // A missing block and one too short to hold the style field are treated alike.
  if (!p || GlobalSize(props) < control::kSize) return kSheetDefaultStyle;
  return getU32(p.get(), control::kWindowStyle);
}

// Without a saved sheet, the object's colours and font apply to the whole sheet.
void applyStyle(HWND sheet, HGLOBAL props) {
  platform::LockedBlock<const uint8_t> p(props);
  if (!p || GlobalSize(props) < style::kSize) return;
  COLORREF fill = getU32(p.get(), style::kFillColor), text = getU32(p.get(), style::kTextColor);
  LOGFONT font{};
  readLogFont(p.get() + style::kFont, &font);
  // Everything needed has been copied to locals, so the block need not stay locked during the
  // calls on the sheet.
  p.unlock();
  // Default colours are resolved here to the system's current ones, and the sheet receives plain
  // colour values.
  SSSETCOLORRANGE(sheet, -1, -1, -1, -1, fill == kSystemDefault ? GetSysColor(COLOR_WINDOW) : fill,
                  text == kSystemDefault ? GetSysColor(COLOR_WINDOWTEXT) : text);
  if (HFONT cached = static_cast<HFONT>(GETCACHEDGDIOBJECT(&font, kCacheFont)))
    SSSETFONTRANGE(sheet, -1, -1, -1, -1, cached, FALSE);
}

// The saved sheet of the object is loaded and freed; otherwise its block's look applies.
void restoreSheet(HWND sheet, ObjectSlot object) {
  HGLOBAL saved = object.data();
  HGLOBAL props = object.props();
  if (saved != 0) {
    // The slot gives up the handle before the block is freed below, so the record is not left
    // naming freed memory and the sheet is loaded only once.
    object.setData(0);
    XTABLELOADBUFFER(sheet, saved);
    GlobalFree(saved);
  } else if (props != 0) {
    applyStyle(sheet, props);
  }
}

// The row and column of a built-in: row -1 is the active cell.
bool resolveCell(HWND sheet, int32_t* row, int32_t* column) {
  // Only the row is tested. With row -1 the given column is ignored and replaced by the active
  // one; any other row leaves both values alone.
  if (*row != -1) return true;
  int16_t r = 0, c = 0;
  // On failure row and column keep the values they came with.
  if (!XTABLEGETACTIVE(sheet, &r, &c)) return false;
  *row = r;
  *column = c;
  return true;
}

// A row's cells from a TAB-separated text.
void fillRow(HWND sheet, int16_t row, const char* text) {
  std::string line(text != nullptr ? text : "");
  int16_t column = 1;
  // The test includes the end of the text, so an empty text still writes one empty cell and a
  // trailing TAB adds one. A text of a, TAB, TAB, b fills column 1 with a, column 2 with nothing
  // and column 3 with b.
  for (size_t at = 0; at <= line.size(); ++column) {
    size_t end = line.find('\t', at);
    if (end == std::string::npos) end = line.size();
    XTABLESETDATA(sheet, row, column, line.substr(at, end - at).c_str());
    at = end + 1;
  }
}

// Handles the three line built-ins; the default case is the deletion, as answerSheet passes no
// other code. Only adding needs the current size.
int32_t lineCall(HWND sheet, WORD code, int32_t line, const char* text) {
  int16_t rows = 0, cols = 0;
  XTABLEGETSIZE(sheet, &rows, &cols);
  switch (code) {
    case kBiAddLine:
      // A row after the last one: storing its cells grows the sheet.
      fillRow(sheet, static_cast<int16_t>(rows + 1), text);
      // The answer is 1 whatever the single cells returned.
      return 1;
    case kBiInsertLine:
      // The row is inserted before its cells are filled; otherwise the text would overwrite the
      // row already there.
      if (line < 1 || !XTABLEINSROW(sheet, static_cast<int16_t>(line))) return 0;
      fillRow(sheet, static_cast<int16_t>(line), text);
      return 1;
    default: return line >= 1 ? XTABLEDELROW(sheet, static_cast<int16_t>(line)) : 0;
  }
}

int32_t columnCall(HWND sheet, WORD code, int32_t column, const char* title) {
  int16_t rows = 0, cols = 0;
  XTABLEGETSIZE(sheet, &rows, &cols);
  // Columns count from 1, because column 0 holds the row headers.
  if (code == kBiDeleteCol) return column >= 1 ? XTABLEDELCOL(sheet, static_cast<int16_t>(column)) : 0;
  if (code == kBiAddCol) {
    // A column after the last one: its title grows the sheet.
    if (cols >= kSheetMaxColumns) return 0;
    // Row 0 holds the titles: in a sheet of 3 columns the title goes to row 0, column 4.
    return XTABLESETDATA(sheet, 0, static_cast<int16_t>(cols + 1), title);
  }
  if (column < 1 || !XTABLEINSCOL(sheet, static_cast<int16_t>(column))) return 0;
  // The title is written after the insertion, so it lands on the new column; its own result does
  // not affect the answer.
  XTABLESETDATA(sheet, 0, static_cast<int16_t>(column), title);
  return 1;
}

// True means the code belongs to the sheet, even if the operation failed and the answer kept its
// initial values. False is returned for a code not listed here and for an object that has no
// window yet.
bool answerSheet(const ObjectRef& object, const KindCall& call, KindAnswer& answer) {
  HWND sheet = object.window;
  if (sheet == 0) return false;
  int16_t rows = 0, cols = 0;
  switch (call.code) {
    case kBiGetText:
    case kBiGetCurText: {
      int32_t row = call.first, column = call.second;
      if (resolveCell(sheet, &row, &column))
        XTABLEGETDATA(sheet, static_cast<int16_t>(row), static_cast<int16_t>(column), answer.text, kObjectTextSize);
      return true;
    }
    case kBiSetText:
    case kBiSetCurText: {
      int32_t row = call.first, column = call.second;
      // Negative positions are refused after the active cell has been resolved, while row 0 and
      // column 0 are allowed, so scripts can set titles.
      if (resolveCell(sheet, &row, &column) && row >= 0 && column >= 0)
        answer.number = XTABLESETDATA(sheet, static_cast<int16_t>(row), static_cast<int16_t>(column), call.text);
      return true;
    }
    case kBiAddLine:
    case kBiInsertLine:
    case kBiDeleteLine: answer.number = lineCall(sheet, call.code, call.first, call.text); return true;
    case kBiAddCol:
    case kBiInsertCol:
    case kBiDeleteCol: answer.number = columnCall(sheet, call.code, call.first, call.text); return true;
    case kBiGetCurRow:
    case kBiGetCurCol: {
      int16_t row = 0, column = 0;
      XTABLEGETACTIVE(sheet, &row, &column);
      answer.number = call.code == kBiGetCurRow ? row : column;
      return true;
    }
    case kBiGetNbRow:
    case kBiGetNbCol:
      XTABLEGETSIZE(sheet, &rows, &cols);
      // One size query serves both codes; the code picks which half is returned.
      answer.number = call.code == kBiGetNbRow ? rows : cols;
      return true;
    case kBiSetCurPos:
      answer.number = XTABLESETACTIVE(sheet, static_cast<int16_t>(call.first), static_cast<int16_t>(call.second));
      return true;
    case kBiSetColWidth: answer.number = XTABLESETCOLWIDTH(sheet, static_cast<int16_t>(call.first), call.second); return true;
    case kBiGetColWidth: answer.number = XTABLEGETCOLWIDTH(sheet, static_cast<int16_t>(call.first)); return true;
    case kBiSetRowHeight: answer.number = XTABLESETROWHEIGHT(sheet, static_cast<int16_t>(call.first), call.second); return true;
    case kBiGetRowHeight: answer.number = XTABLEGETROWHEIGHT(sheet, static_cast<int16_t>(call.first)); return true;
    case kBiScanRow:
      answer.number = XTABLESCANROW(sheet, static_cast<int16_t>(call.first), static_cast<int16_t>(call.second), call.text);
      return true;
    case kBiScanCol:
      // For a column scan the script's first number is the column, so the two arguments change
      // places compared with the row scan.
      answer.number = XTABLESCANCOL(sheet, static_cast<int16_t>(call.second), static_cast<int16_t>(call.first), call.text);
      return true;
    case kBiXTableSelectBlock:
      // Each script number carries one corner of the block as two 16-bit halves, low word first.
      answer.number = XTABLESELECTBLOCKW(sheet, LOWORD(call.first), HIWORD(call.first), LOWORD(call.second),
                                         HIWORD(call.second));
      return true;
    case kBiXTableGetSelectUpper:
    case kBiXTableGetSelectLower: {
      int16_t r1, c1, r2, c2;
      XTABLEGETSELECT(sheet, &r1, &c1, &r2, &c2);
      bool upper = call.code == kBiXTableGetSelectUpper;
      // The row goes in the low word and the column in the high word: row 2, column 3 gives
      // 0x00030002.
      answer.number = MAKELONG(static_cast<WORD>(upper ? r1 : r2), static_cast<WORD>(upper ? c1 : c2));
      return true;
    }
    case kKindLongCellText: {
      int32_t row = call.first, column = call.second;
      if (!resolveCell(sheet, &row, &column)) return true;
      // This call takes the column before the row, and header position 0 has to be passed as
      // -32767.
      SHORT length = SSGETDATALEN(sheet, static_cast<SHORT>(column == 0 ? -32767 : column),
                                  static_cast<SHORT>(row == 0 ? -32767 : row));
      // One byte is added for the terminator, so 12 characters take 13 bytes. A negative length
      // counts as 0, and the zeroed memory then reads as an empty string. The block is handed over
      // in the answer and not freed here.
      answer.handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(std::max<SHORT>(length, 0)) + 1);
      if (platform::LockedBlock<char> p(answer.handle); p)
        XTABLEGETDATA(sheet, static_cast<int16_t>(row), static_cast<int16_t>(column), p.get(), length + 1);
      return true;
    }
    default: return false;
  }
}

// The initialiser runs for its side effect of registering answerSheet for the kind.
const bool kRegistered = [] {
  registerKindBuiltins(kKindSpreadsheet, answerSheet);
  return true;
}();

}  // namespace
}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

// Looks up the object by its id so that its block and saved sheet are used. When the form has no
// such object, a bare sheet with the default style is still created.
HWND XTABLECREATE(int x, int y, int width, int height, HWND formWindow, WORD show, WORD id) {
  FormView form(formOfWindow(formWindow));
  int index = form.valid() ? form.indexOf(id) : -1;
  if (index < 0) return createSheetWindow(nullptr, x, y, width, height, formWindow, show, id);
  ObjectSlot object = form.object(index);
  return createSheetWindow(&object, x, y, width, height, formWindow, show, id);
}

LRESULT XTABLENEWPROC(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  // The common control procedure does the work and receives the sheet class's own procedure, saved
  // at subclassing, to pass messages on to.
  return CONTROLSUBCLASSPROC(sheet, message, wParam, lParam, savedProcedure(kClassSpreadsheet));
}

namespace plt::forms {

HWND createSheetWindow(const ObjectSlot* object, int x, int y, int width, int height, HWND formWindow, WORD show,
                       WORD id) {
  HGLOBAL props = object != nullptr ? object->props() : 0;
  // WS_CLIPSIBLINGS is added whatever the block says, so that a sheet does not paint over controls
  // overlapping it.
  DWORD windowStyle = (props != 0 ? windowStyleOf(props) : kSheetDefaultStyle) | WS_CLIPSIBLINGS;
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(formWindow, GWW_HINSTANCE));
  HWND sheet = CreateWindow("KXSpreadSheet", nullptr, windowStyle, x, y, width, height, formWindow,
                            static_cast<HMENU>(id), instance, nullptr);
  if (sheet == 0) return 0;
  // Subclassing comes first, so messages caused by the settings and the loading below already pass
  // through XTABLENEWPROC.
  subclassControl(sheet, kClassSpreadsheet, XTABLENEWPROC);
  // The starting size of 10 by 10 is set before restoreSheet, so that a saved sheet is loaded over
  // the defaults and not overwritten by them.
  SSSETMAXCOLS(sheet, 10);
  SSSETMAXROWS(sheet, 10);
  SSSETBOOL(sheet, kRedrawOption, FALSE);
  SSSETBOOL(sheet, kMoveAfterEditOption, TRUE);
  SSSETGRAYAREACOLOR(sheet, 0x00FFFFFF, 0x00808080);
  if (object != nullptr) restoreSheet(sheet, *object);
  if (show != 0) {
    ShowWindow(sheet, SW_SHOWNORMAL);
    // Raises the sheet above its siblings; position and size arguments are ignored because of the
    // flags.
    SetWindowPos(sheet, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    UpdateWindow(sheet);
  }
  return sheet;
}

// The result tells whether the message was a sheet notice, not whether an event was posted: it is
// true even for an unknown id or an event the object does not want.
bool postSpreadsheetNoticeEvent(HWND formWindow, UINT message, WPARAM id) {
  WORD bit, code;
  switch (message) {
    case sheet_notice::kClick: bit = kEventClick; code = kEventClick; break;
    case sheet_notice::kDoubleClick: bit = kEventDoubleClick; code = kEventDoubleClick; break;
    case sheet_notice::kDataChanged: bit = kEventChanged; code = kEventChanged; break;
    default: return false;
  }
  HGLOBAL record = formOfWindow(formWindow);
  int index = OBJECTINDEXFROMID(record, static_cast<WORD>(id));
  if (index < 0) return true;
  bool fires;
  {
    // The view is closed before the event is posted; only the decision leaves this block.
    FormView form(record);
    ObjectSlot object = form.object(index);
    // The kind is checked as well, because an id could belong to an object of another kind.
    fires = object.kind() == kKindSpreadsheet && (object.eventMask() & bit) != 0;
  }
  if (fires) postObjectEvent(formWindow, index, code);
  return true;
}

}  // namespace plt::forms
