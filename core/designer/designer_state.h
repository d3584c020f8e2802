// The designer's state per task: its windows, the current tool, undo, the drag on the design
// surface, the rulers' markers, the toolbox and the tab-order mode. The design surface keeps the
// form record in window word 0 and the current object in window word 2, like every form window;
// the form changed flag is the file commands' (model/file_commands.h) and the settings are the
// task's HostSettings (read by _INITSYS in edit mode).
#pragma once

#include <string>
#include <vector>

#include "designer/font_lists.h"
#include "model/form_record.h"
#include "win16.h"

namespace plt::designer {

// Command ids and private messages the designer's windows share.
constexpr WORD kToolSelection = 50;
constexpr UINT kStatusNotice = 1801;    // to the status line: wParam the form window that changed
constexpr UINT kGeometryReport = 1802;  // from a closing test window to the surface
constexpr UINT kDropOnSurface = 1428;
constexpr int kDesignArea = 22;         // the design area in scroll steps (inches) across and down
constexpr int kSurfaceChildId = 2;

enum class DragMode { kNone, kCreate, kMove, kResize };

struct DragState {
  DragMode mode = DragMode::kNone;
  bool popupOpen = false;
  int handle = 0;
  POINT anchor{};
  POINT step{};
  POINT last{};
  POINT current{};
  RECT outline{};
  int fixedHeight = 0;
};

struct RulerState {
  int hPosition = 0, vPosition = 0;  // the surface's scroll positions in steps
  int markerX = -1, previousX = -1;
  int markerY = -1, previousY = -1;
  bool tracking = true;
  HBRUSH markerBrush = 0;
};

struct ToolboxState {
  bool classRegistered = false;
  bool paletteClassRegistered = false;
  std::vector<HBITMAP> bitmaps;
  int selected = -1;
  bool moving = false;
  POINT moveStart{};
  POINT movePoint{};
};

struct TabOrderState {
  bool on = false;
  std::vector<WORD> order;  // object ids, position 1 first
  WNDPROC previousProc = nullptr;
};

// The attributes dialog's work copies of one object's record and action, the shortcut name read
// from its field and the line chosen in the action choice list.
struct AttributesWork {
  SlotBytes record = {};
  uint8_t action[action::kSize] = {};
  char keyName[16] = {};
  int chosen = -1;
};

// The style dialogs' work copies: one StyleRecord, two for a data field (label, value).
struct StyleWork {
  uint8_t style[2 * 88] = {};
};

// The form window style dialog's work copies of the form header's fields and what is derived.
struct FormStyleWork {
  HWND window = 0;
  char caption[41] = {};
  int16_t x = 0, y = 0;
  WORD width = 0, height = 0;
  COLORREF colour = 0;
  WORD flags = 0;
  DWORD style = 0;
  int borderKind = 0;
  bool systemMenu = false;
};

// The surface and object index that the scroll-bar and panel dialogs act on.
struct DialogTarget {
  HWND surface = 0;
  int index = -1;
};

// The property dialogs' work copy of an object's 105-byte block and the object it belongs to.
struct PropertyWork {
  HWND surface = 0;
  int index = -1;
  uint8_t control[105] = {};
  bool listEdited = false;  // the object's items were edited while the dialog ran
};

// The table definition dialog's working copy (a block), its form window, the column being
// edited, and its flags.
struct TableDefinitionWork {
  HGLOBAL copy = 0;
  HWND formWindow = 0;
  int selected = 0;
  bool ignoreTitleChange = false;
  bool contentsEdited = false;
};

// The task's list of mask templates while a data field (or column type) dialog runs: its block
// of 31-byte entries, its capacity in entries, the index of its last entry, and the template
// index the dialog remembers.
struct TemplateList {
  HGLOBAL block = 0;
  int capacity = 0;
  int last = -1;
  int remembered = 0;
};

// The data field dialog's working copy of the object's record and what it remembers: while it
// runs (object, checking mode, length being edited, input-disabled box, the expression it began
// with) and for the task, across dialogs (the last choices of each type).
struct DataFieldWork {
  HGLOBAL copy = 0;
  HWND formWindow = 0;
  int index = -1;
  WORD mode = 0;
  WORD maxLength = 0;
  bool inputDisabled = false;
  std::string startExpression;
  WORD textRule = 0, textCase = 0;
  WORD integerKind = 0, integerFormats[3] = {};
  WORD floatKind = 0, floatFormats[3] = {};
  WORD dateStyle = 0, timeStyle = 0;
};

// The input box dialogs' copies of the object's 406-byte block (the property dialog's and the
// options dialog's) and the object they belong to.
struct InputBoxWork {
  uint8_t block[406] = {};
  uint8_t options[406] = {};
  HWND formWindow = 0;
  int index = -1;
};

struct DesignerState {
  HWND surface = 0;
  HWND rulers[3] = {};  // horizontal, vertical, corner
  HWND toolbox = 0;
  HWND palette = 0;
  HWND menuPreview = 0;
  WORD tool = kToolSelection;
  int16_t undoState = -1;
  std::string undoFile;
  HBITMAP patternSwatches[15] = {};
  HBITMAP arrangeBitmaps[8] = {};
  DragState drag;
  RulerState ruler;
  ToolboxState toolboxState;
  TabOrderState tabOrder;
  HGLOBAL editorBlock = 0;  // the text block the multi-line editor works on
  int unitChoice = 0;       // the unit radio button chosen while the Options dialog is open
  AttributesWork attributes;
  StyleWork styles;
  FormStyleWork formStyle;
  COLORREF colourSlot = 0;              // handed to and returned by the colour dialog
  CHOOSECOLOR* colourRecord = nullptr;         // the colour dialog's record while it runs
  DialogTarget target;
  uint8_t scrollControl[105] = {};      // the scroll-bar dialog's ControlStruct copy
  DWORD scrollRange = 0;                // minimum (low word) and maximum (high word)
  char panelName[41] = {};
  bool fontSystemColour = false;
  PropertyWork properties;
  TableDefinitionWork tableDefinition;
  TemplateList templates;
  DataFieldWork dataField;
  InputBoxWork inputBox;
  HWND objectListSurface = 0;           // the surface the object list dialog lists
  bool menuPreviewClass = false;
  FontLists fontLists;                  // the "FontDlg" dialog's faces, sizes and choice
  int fontDialogStyle = 0;              // the effect bits while "FontDlg" is open        // the preview window's class is registered        // the font dialog's system text colour entry is chosen
};

// Where the frame's children go in a client area of the size given: the status line across the
// top, the three rulers (when shown, one sixth of an inch thick) and the design surface.
struct ChildLayout {
  RECT status, surface, rulers[3];
};
ChildLayout childLayout(int clientWidth, int clientHeight, int statusHeight, int dpiX, int dpiY, bool rulers);

// The calling task's designer state.
DesignerState& state();

// The surface's form record (window word 0) and current object (window word 2).
HGLOBAL surfaceForm(HWND surface);
int16_t currentObject(HWND surface);
void setCurrentObject(HWND surface, int16_t index);
// Posts (or sends) the status notice for the surface to the status line.
void postStatusNotice(HWND surface);
void sendStatusNotice(HWND surface);
// What the designer's windows read of one object of a form at once; valid is false for an index
// outside the table or a slot not in use.
struct ObjectSnapshot {
  bool valid = false;
  RECT rect{};
  WORD kind = 0;
  WORD format = 0;
  HGLOBAL data = 0;
  HWND window = 0;
};
ObjectSnapshot objectSnapshot(HGLOBAL form, int index);

// Marks the edited form changed.
void markChanged();

}  // namespace plt::designer
