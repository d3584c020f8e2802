// The spreadsheet window KXSpreadSheet: the window side of a sheet (its scroll bars, painting
// objects, visible extents and focus state) and the operations of the window's parts, which
// the window procedure and the engine's view calls reach. Coordinates are internal indexes.
#pragma once

#include <vector>

#include "geometry.h"
#include "sheet.h"
#include "sheet_view.h"
#include "user.h"

namespace sheet {

// One in-cell editor window of a sheet (its control id is 200 + its index).
struct EditorEntry {
  HWND editor = 0;
  uint8_t type = 0;
  int16_t id = 0;
  uint32_t style = 0;
};

// The window-side state of a sheet window, and its answers to the engine.
class SheetWindow : public SheetView {
 public:
  explicit SheetWindow(HWND hwnd);
  ~SheetWindow() override;

  void invalidateCell(int col, int row) override;
  void invalidateCol(int col) override;
  void invalidateRow(int row) override;
  void invalidateBlock(int col1, int row1, int col2, int row2) override;
  void invalidateAll() override;
  void layout() override;
  void updateScrollBars(bool horizontal, bool vertical) override;
  LRESULT notify(UINT message, WPARAM wParam, LPARAM lParam) override;
  WORD controlId() override;
  bool windowVisible() override;
  bool hasFocus() override;
  int gotoCell(int col, int row) override;
  FontMetrics fontMetrics(HFONT font) override;
  int logPixelsX() override;
  int logPixelsY() override;
  int charWidth() override;
  int clientWidth() override;
  int clientHeight() override;
  void measureText(const char* text, HFONT font, int* width, int* height) override;
  void cellChanged(int col, int row) override;
  void cellStored(int col, int row) override;

  HWND hwnd;
  Sheet* sheet = nullptr;  // set once the engine made the record
  HWND hScrollWnd = 0, vScrollWnd = 0;
  int vScrollWidth = 0, hScrollHeight = 0;
  bool hScrollShown = false, vScrollShown = false;
  int clientW = 0, clientH = 0;  // the client size of the last WM_SIZE
  HBITMAP patternBitmap1 = 0, patternBitmap2 = 0;
  HBRUSH patternBrush1 = 0, patternBrush2 = 0;
  int comboButtonWidth = 16;
  int scrollFlagH = 0, scrollFlagV = 0;
  int16_t bottomFullRow = 0, rightFullCol = 0;
  std::vector<int16_t> visibleRowHeights, visibleColWidths;
  int lastMoveKey = 0;
  bool extendSelection = false, focusLost = false, selectionShown = false;
  // The owner heard of the focus (0x33) and not yet of its loss; the focus left since the row
  // highlight was last drawn.
  bool focusNotified = false, rowHighlightStale = false;
  int highlightGuard = 0;
  std::vector<EditorEntry> editors;
  // Editing: the entering mark, Esc's cancel flag, a number cell edited as a formula, an editor
  // being moved, shown or hidden.
  bool entering = false, cancelEdit = false, formulaEditing = false, editorBusy = false;
  bool firstKeySeen = false;  // the first key of an edit in the permanent edit mode was seen
  // The mouse: a click arrived with the focus, the next click is ignored, a drag selection runs,
  // the right button went down on the sheet.
  bool buttonDown = false, swallowClick = false, dragSelecting = false, rightButtonDown = false;
  bool buttonHeld = false;  // the left button went down on the sheet and is not up yet
  bool rowDrag = false;     // a row mode's highlight follows the pointer
  // The pointer zone of the last hit test (-3 row border, -2 column border, -1 arrow, 0 the cell
  // cursor's kind, else a cursor of SSSETCURSOR's kinds) and the sheet's three cursors.
  int pointerZone = 0;
  HCURSOR cellCursor = 0, rowResizeCursor = 0, colResizeCursor = 0;
  // A resize by the mouse (kind 1 row, 2 column) with its tracking line, and a block drag with
  // the cell it follows, the drop position and whether its frame shows.
  int resizeKind = 0, resizeGrab = 0, resizePos = 0, resizeStart = 0, resizeLimit = 0, resizeIndex = 0;
  bool blockDragging = false, frameShown = false;
  int16_t dragCol = 0, dragRow = 0, dropCol = 0, dropRow = 0;

  void leaveEdit(bool store) override;
  bool editorText(char* buffer, int size) override;
  void editorReload() override;
};

// The row modes, in which a row is the unit: operation modes 3 and 4, and 2 while no row is
// edited. Of them, modes 3 and 2 are lists that show their current row also without the focus.
inline bool rowModes(const Sheet& s) {
  return s.operationMode == 3 || s.operationMode == 4 || (s.operationMode == 2 && !s.rowEditActive);
}
inline bool listRowMode(const Sheet& s) { return s.operationMode == 3 || (s.operationMode == 2 && !s.rowEditActive); }

// The window side of a sheet, or null for a sheet without a window.
SheetWindow* windowOf(Sheet& sheet);
WORD controlIdOf(HWND hwnd);

// True when the window no longer exists.
bool SHEETDESTROYED(HWND hwnd);
// The chain (the sheet itself, then the owner, then the callback) with the nesting
// count; SHEETSENDNOTIFY the chain alone.
LRESULT SHEETNOTIFY(Sheet& sheet, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SHEETSENDNOTIFY(Sheet& sheet, UINT message, WPARAM wParam, LPARAM lParam);
// WM_COMMAND code through SHEETNOTIFY (wParam the control id, lParam MAKELONG(window, code)).
LRESULT sheetNotifyCommand(Sheet& sheet, WORD code);

// The client rectangle less the scroll bars shown.
RECT SHEETCLIENTRECT(Sheet& sheet);
// The scrolling area: part 0 whole, 1 right of the fixed columns, 2 below the fixed rows, 3 both.
RECT SHEETSCROLLAREA(Sheet& sheet, int part);
void SHEETLAYOUT(Sheet& sheet);

// The cell's rectangle relative to the current view.
void SHEETCELLRECT(Sheet& sheet, int col, int row, int* x, int* y, int* width, int* height);

// Invalidation.
void invalidateArea(Sheet& sheet, int part);
void SHEETINVALIDATEROWS(Sheet& sheet, int first, int last);
void SHEETINVALIDATECOLS(Sheet& sheet, int first, int last);
void SHEETINVALIDATECELLS(Sheet& sheet, int col1, int row1, int col2, int row2);
bool cellShown(Sheet& sheet, int col, int row);

// Text overflow marks.
void SHEETMARKOVERFLOW(Sheet& sheet, int col, int row);
bool clearOverflowAround(Sheet& sheet, int col, int row);
void SHEETCELLCLEARED(Sheet& sheet, int col, int row);
// The cell's rectangle widened over the neighbours its text covers; false when it covers none.
bool SHEETOVERFLOWRECT(Sheet& sheet, int col, int row, const RECT& cell, RECT* out);

// Painting.
LRESULT paintSheet(Sheet& sheet, HDC given);
struct PaintExtensions {
  const RECT* left = nullptr;
  const RECT* right = nullptr;
  bool noLeftEdge = false;
  // On paper the print options may leave out the colours (no backgrounds, the device's text
  // colour) and the 3-D look of static texts (drawn flat).
  bool colours = true;
  bool shadows = true;
  // On paper texts are placed by the printer's own text alignment instead of DrawText's.
  bool printing = false;
};
void PAINTCELL(HDC hdc, Sheet& sheet, RECT rect, int col, int row, bool forceFill, const RECT& clip,
               const PaintExtensions& extensions);
// The pixel width and height the cell's text needs; flags get the alignment.
void CELLTEXTLAYOUT(HDC hdc, Sheet& sheet, int col, int row, const RECT* rect, int* width, int* height, int* flags);
// 1 = A ... 26 = Z, 27 = AA; nothing for n <= 0.
void HEADERLETTERS(char* buffer, long n);
// The text a cell shows (header labels included), into buffer.
void cellDisplayText(Sheet& sheet, int col, int row, char* buffer, size_t size);
bool SHEETDRAWACTIVECELL(Sheet& sheet, bool on);
// Inverts the selected blocks (the window DC when given is 0, and the shown
// state flips); showSelection brings the inversion to the wanted state.
void SHEETTOGGLESELECTION(Sheet& sheet, HDC given);
void showSelection(Sheet& sheet, bool shown);
// Block selection. SHEETHASBLOCK: the multi-block list is in use or the block is more
// than one cell. SHEETADDBLOCK appends a block to the list; SHEETBEGINMULTIBLOCK starts the list
// with the current block (a click with Ctrl and option 26). In operation mode 4 rows carry marks:
// SHEETTOGGLEROWMARK flips the active row's; invertMarkedRows inverts every marked row shown.
bool hasSelection(const Sheet& sheet);
bool addBlock(Sheet& sheet, int col1, int row1, int col2, int row2);
bool beginMultiBlock(Sheet& sheet);
void toggleRowMark(Sheet& sheet);
void SHEETINVERTROWS(Sheet& sheet, HDC dc, int row1, int row2);
void invertMarkedRows(Sheet& sheet, HDC dc);
// The block's rectangle; false when nothing of the block is shown.
bool SHEETRANGERECT(Sheet& sheet, RECT* out, int col1, int row1, int col2, int row2);

// Movement: move is 1 when the active cell (or the block corner) moves.
bool SHEETMOVEACTIVE(Sheet& sheet, int prevCol, int prevLeft, int prevRow, int prevTop);
void SHEETMOVELEFT(Sheet& sheet, bool move);
void SHEETMOVERIGHT(Sheet& sheet, bool move);
void SHEETMOVEUP(Sheet& sheet, bool move);
void SHEETMOVEDOWN(Sheet& sheet, bool move);
bool SHEETMOVEHOME(Sheet& sheet, bool move);
bool SHEETMOVETOP(Sheet& sheet, bool move);
bool SHEETMOVEEND(Sheet& sheet, bool move, bool toLast);
bool SHEETMOVEBOTTOM(Sheet& sheet, bool move, bool toLast);
void SHEETPAGEUP(Sheet& sheet, bool move);
void SHEETPAGEDOWN(Sheet& sheet, bool move);
void SHEETPAGELEFT(Sheet& sheet, bool move);
void SHEETPAGERIGHT(Sheet& sheet, bool move);
void ctrlHome(Sheet& sheet, bool move);
void ctrlEnd(Sheet& sheet, bool move);
bool SHEETNEXTCELL(Sheet& sheet);
bool SHEETPREVCELL(Sheet& sheet);
bool gotoCell(Sheet& sheet, int col, int row, bool show);
// The block between the active cell and (col, row), which becomes the moving
// corner; whole rows or columns stay whole.
void SHEETEXTENDBLOCK(Sheet& sheet, int col, int row);
// SHEETLEAVEEDIT as far as this window goes: true when no edit stays open.
bool leaveEditForMove(Sheet& sheet);

// The repaint of button and combo box cells after a move (previous values -1 for unchanged):
// the cells of the block, relative to the view whose left column and top row are given; the
// previous and the new active cell, column or row as buttonDrawMode asks; the row left by a move
// of row mode.
void SHEETINVALIDATEBUTTONS(Sheet& sheet, int left, int top, int col1, int row1, int col2, int row2);
void SHEETREPAINTMARKS(Sheet& sheet, int prevCol, int prevLeft, int prevRow, int prevTop);
void SHEETREPAINTROWMARKS(Sheet& sheet, int prevLeft, int prevRow, int prevTop);

// Row mode. A row is complete when every cell of it that takes a value holds one.
bool SHEETROWCOMPLETE(Sheet& sheet, int row);
// The first cell edit of a row begins the row edit (notice 1294); false when the window is gone.
bool beginRowEdit(Sheet& sheet);
// The leave-row record of notice 1292 for a move from prevRow to the active row.
void fillLeaveRowRecord(Sheet& sheet, int prevRow, int16_t record[8]);
// After data was cleared: the row edit ends, the edited row loses its buttons and the row
// highlight is drawn again.
void endRowEditAfterClear(Sheet& sheet, int editedRow, int left, int top);

// Scrolling.
void SHEETSCROLLH(Sheet& sheet, int dx);
void SHEETSCROLLV(Sheet& sheet, int dy);
void SHEETSCROLLDC(Sheet& sheet, int x, int y, const RECT& rect);
void setLeftCol(Sheet& sheet, int col);
void setTopRow(Sheet& sheet, int row);
void SHEETUPDATEHSCROLL(Sheet& sheet);
void SHEETUPDATEVSCROLL(Sheet& sheet);
int SHEETTOPROWFOR(Sheet& sheet, int end);
int SHEETMAXTOPROW(Sheet& sheet);
int SHEETMAXLEFTCOL(Sheet& sheet);
bool SHEETSHOWCELL(Sheet& sheet, int position, int col, int row);
void scrollBarAction(Sheet& sheet, bool vertical, int code, int position);

// The focus: WM_SETFOCUS and WM_KILLFOCUS (next: the window getting it), and the work
// they post or send (1570 losing, 1571 gaining).
void focusArrives(Sheet& sheet);
void focusLeaves(Sheet& sheet, WPARAM next);
void focusLossWork(Sheet& sheet, WPARAM next);
void focusGainWork(Sheet& sheet);

// Keyboard (the movement keys of the message map).
LRESULT sheetKeyDown(Sheet& sheet, WPARAM key);

// Editing a cell. enterEdit: false when refused or the window went; the starting
// message (WM_CHAR, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK or 0) reaches the editor once it shows.
// leaveEdit: focus 0 gives the focus to the sheet, kKeepFocus leaves it alone, another window
// gets it; false when an edit stays open, the window went or the owner moved the active cell.
bool SHEETENTEREDIT(Sheet& sheet, UINT message, WPARAM wParam, LPARAM lParam);
const HWND kKeepFocus = static_cast<HWND>(0xFFFF);
bool leaveEdit(Sheet& sheet, HWND focus);
// A button or check box editor was clicked: its state goes into the cell and the owner hears
// WM_COMMAND 0x3B (on) or 0x3C (off).
void editorClicked(Sheet& sheet, HWND editor);
// The editor window of a type's editor id, 0 for none.
HWND editorWindow(Sheet& sheet, int id);
// The editor window of the active cell's type (made when the type has none yet), 0 for none.
HWND activeTypeEditor(Sheet& sheet);
// Posts the end of the edit, then the sheet's Enter action (editEnterAction).
void EDITORENTERKEY(Sheet& sheet);
// Which editor class a procedure serves: both edit classes filter typed and pasted characters, the
// scrolling one also clears on the library's clear key; the date edit keeps the edit open while
// its calendar shows.
enum class EditorClassKind { kEdit, kEditHScroll, kDate, kOther };
// The procedure every in-cell editor class ends in: keys that leave or move, the key
// notification, filtering of edit cells and the focus rules.
LRESULT EDITORKEYPROC(WNDPROC base, HWND editor, UINT message, WPARAM wParam, LPARAM lParam, EditorClassKind kind);
// The same for an editor whose sheet is not its parent (the combo box's edit part and list).
LRESULT sheetEditorKeyProc(HWND sheetWindow, WNDPROC base, HWND editor, UINT message, WPARAM wParam, LPARAM lParam,
                           EditorClassKind kind);
// The key notification (1291) of an editor's key; true when the owner ate it.
bool editorKeyEaten(Sheet& sheet, WPARAM key);
// Esc in an editor: unless the owner eats it (1291, answer 0), the edit ends cancelled; 1.
LRESULT editorEscapeKey(Sheet& sheet);
// With the permanent edit mode, the first key brings the edited cell into view.
void EDITORFIRSTKEY(Sheet& sheet);
// The combo box editor's classes (kxSSComboBox, SSListBox, SSEditComboBox, SSComboBox); false
// when one of them could not be registered.
bool registerComboEditorClasses(HINSTANCE instance);

// The mouse: the window procedure's mouse messages and the click works.
LRESULT sheetMouse(Sheet& sheet, UINT message, WPARAM wParam, LPARAM lParam);
// Dragging: a button down on a header border starts a resize, on the border of a
// draggable block a block drag (true when one started); the moves and the button up that belong
// to them (true when they did).
bool startDrag(Sheet& sheet, int x, int y);
// The drag zone under a client point: -3 a row border and -2 a column border that resize, -1 the
// border of a block that may be dragged, 0 none.
int dragZone(Sheet& sheet, int x, int y);
bool dragMouseMove(Sheet& sheet, int x, int y);
bool dragButtonUp(Sheet& sheet, int x, int y);
// Virtual mode: whether the rows about to be painted lie outside the buffer, and the
// refill that asks the owner for them (1298).
bool virtualRowsNeeded(Sheet& sheet);
void SHEETVIRTUALREFILL(Sheet& sheet);
// WM_NCHITTEST: the pointer zone of a screen point (pointerZone), which the next mouse move turns
// into the class cursor.
void pointerZoneAt(Sheet& sheet, int screenX, int screenY);
// Internal cell under a client point; -1 for the headers, -2 beyond the cells.
bool SHEETCELLFROMPOINT(Sheet& sheet, int x, int y, int* col, int* row);

}  // namespace sheet

// The combo box editor's window procedures and the desktop's while a combo editor has the focus.
PLT_API LRESULT KXSSCOMBOBOXWNDFN(HWND combo, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT SS_COMBOBOXPROC(HWND combo, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT SS_EDITCOMBOBOXPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT SS_LISTBOXPROC(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT SS_DESKTOPPROC(HWND desktop, UINT message, WPARAM wParam, LPARAM lParam);
