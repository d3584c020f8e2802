// Running forms: the window of the running-form class, its per-window RunFormRecord, the task-wide
// state the running forms share, the turning of messages into object and form events, opening,
// replacing and closing forms, tab order and focus, and the accelerator filter of the host's loop.
#pragma once

#include "plt.h"
#include "plt_form_records.h"

#include "forms/window/subclass_proc.h"
#include "win16.h"

namespace plt::forms {

// Private messages of running form windows.
constexpr UINT kMsgFormEvent = WM_USER + 10;  // 1034: wParam object index (-1 fields, -2 date), lParam code
constexpr UINT kMsgReplaceForm = WM_USER + 11;  // 1035: wParam global handle with the new file name
constexpr UINT kMsgDrop = 1428;
constexpr UINT kMsgPopupClosed = 2023;

// Window words of a running form (16 extra bytes).
constexpr int kRunWordRecord = 0;
constexpr int kRunWordPressed = 2;
constexpr int kRunWordRunRecord = 4;
constexpr int kRunWindowBytes = 16;

// Control notification of the data field editor beside Enter, Tab and Shift+Tab (subclass_proc.h).
constexpr WORD kNotifyRefocus = 0x83;

// RunFormRecord fields (byte offsets in the 142-byte block of window word 4).
namespace run {
constexpr size_t kOwner = 0;
constexpr size_t kFileName = 2;  // 80 bytes
constexpr size_t kFileNameWidth = 80;
constexpr size_t kLibraryBase = 82;
constexpr size_t kZoomRect = 84;     // 4 x i16
constexpr size_t kLibraryBlocks = 92;  // 5 x u16
constexpr size_t kCheckBlocks = 102;   // 5 x u16
constexpr size_t kPanels = 112;
constexpr size_t kEditHeap = 114;
constexpr size_t kNoZoom = 116;
constexpr size_t kCancelClose = 118;
constexpr size_t kFocusWindow = 120;
constexpr size_t kFocusObject = 122;
constexpr size_t kFieldEditor = 124;
constexpr size_t kEditedField = 126;
constexpr size_t kMdiClient = 128;
constexpr size_t kPaletteChanged = 130;
constexpr size_t kSize = 142;
}  // namespace run

// Task-wide state of the running forms.
struct RunningForms {
  char className[31] = {};
  ATOM classAtom = 0;
  int runningCount = 0;
  HWND acceleratorTarget = 0;
  bool mousePressed = false;
  bool mouseDragging = false;
  bool mouseBusy = false;
  RECT zoomRect{};
  int16_t mdiTopBar = -1;  // the bars around an MDI frame's client; -1 the default height
  int16_t mdiBottomBar = -1;
  HGLOBAL paintInfo = 0;   // the 16-bit PAINTSTRUCT of the last paint of a running form (32 bytes)  // the calling object's rectangle, client coordinates of the calling form
};
RunningForms& runningForms();

// One field of the window's RunFormRecord; 0 when the window has none. Setters do nothing then.
WORD runField(HWND formWindow, size_t offset);
void setRunField(HWND formWindow, size_t offset, WORD value);
// The form file name of the running form ("" when none), copied into `buffer`.
void runFileName(HWND formWindow, char* buffer, size_t size);
// A new zero-filled RunFormRecord in window word 4 (the old one, if any, is not freed).
bool allocateRunRecord(HWND formWindow);
// Frees the RunFormRecord and its edit heap and clears word 4.
void freeRunRecord(HWND formWindow);

// True for a window of the running-form class.
bool isRunningForm(HWND window);
// Index of the object "Main" (kind 500), -1 when none.
int mainObjectIndex(HWND formWindow);
// The object's name ("" for a negative or unused index) into `buffer`.
void objectNameAt(HWND formWindow, int index, char* buffer, size_t size);
// Index of the object whose window is `control` or whose id is `id` (0 to ignore), -1 when none.
int objectIndexOfWindow(HWND formWindow, HWND control);

// Form events and the event path.
void FORMEVENT(HWND formWindow, WORD mask, WORD code, WORD post);
void USERMESSAGEEVENT(HWND formWindow, UINT message, WPARAM wParam, LPARAM lParam);
// Posts 1034 (index, code) to the form window.
void postObjectEvent(HWND formWindow, int index, WORD code);
WORD CONTROLNOTIFY(HWND formWindow, WORD controlId, LPARAM lParam);
LRESULT FORMCOMMAND(HWND formWindow, WPARAM wParam, LPARAM lParam);
// WM_MENUSELECT: the menu closing (flags 0xFFFF, no menu) posts form event 22; a command item
// highlighted posts event 2 to its menu item object. False for what the default processing gets
// (popups, the system menu, separators, ids of the MDI window list).
constexpr WORD kLastMenuCommandId = 32000;
bool MENUSELECTEVENT(HWND formWindow, WORD itemId, WORD flags, HMENU menu);
void SCROLLBAREVENT(HWND formWindow, WORD code, int16_t position, HWND scrollBar);
int HITTEST(HWND formWindow, POINT point, int mode);
// The form's mouse handling; true when the message was taken.
bool formMouse(HWND formWindow, UINT message, WPARAM wParam, LPARAM lParam);

// Tab order and focus.
int32_t NEXTTABOBJECT(HWND formWindow, int index, BOOL forward);
// Asks the panels (for a data field, FIELDFOCUSALLOWED) and gives the object the focus unless they
// keep it where it is; 0 when there is no such object.
WORD SETFOCUSTOOBJECT(HWND formWindow, LPCSTR nameOrId);
// Gives the object the focus once the panels have been asked: a control takes it (a table only
// with its focus flags), a data field lays its editor over the value.
void giveFocus(HWND formWindow, int index);
// A data field may take the focus: shown, taking input, and the panels let it.
BOOL FIELDFOCUSALLOWED(HWND formWindow, int index);
WORD FOCUSEDOBJECTID(HWND formWindow);
WORD SAVEFOCUS(HWND formWindow);
WORD RESTOREFOCUS(HWND formWindow);
bool isFocusable(HWND formWindow, int index);
// Moves the focus from the object at `index` to the next (forward) or previous one of the tab order.
void moveFocusByTab(HWND formWindow, int index, bool forward);
// A form just opened gives the focus to the first object of its tab order, as a dialog does,
// unless one of its objects has it already.
void focusFirstObject(HWND formWindow);

// Opening, replacing and closing.
HWND OPENFORMWINDOW(HWND callingWindow, LPCSTR fileName, WORD mode);
HWND REPLACEFORM(HWND formWindow, HGLOBAL nameHandle);
WORD MDIWINDOWCMD(HWND formWindow, UINT message, WPARAM wParam);
LRESULT MDIARRANGECMD(HWND formWindow, UINT message);
// Deletes the three files of the designer's test run ("~pl001" .PLT, .PLX and .FID in the
// temporary folder).
void DELETETESTFILES(HWND formWindow);
// Closing of a running form (its WM_DESTROY).
void closeRunningForm(HWND formWindow);
// Default processing of a running form (frame, MDI child or plain).
LRESULT runDefaultProc(HWND formWindow, UINT message, WPARAM wParam, LPARAM lParam);

// MDI bars and paint information. SETMDIBARSIZES: a negative height stands for the default (1.5
// caption heights at the top, one at the bottom), both go back to the defaults when the client
// cannot hold them; the client is laid out between them; the previous sizes (top in the low word),
// 0 for a window without an MDI client. SETPAINTINFOS keeps the paint's record and runs the form's
// paint event (1024) at once; GETPAINTINFOS copies the kept 32 bytes, 1, or 0 when none was kept.
DWORD SETMDIBARSIZES(HWND formWindow, int16_t top, int16_t bottom);
void SETPAINTINFOS(HWND formWindow, const PAINTSTRUCT& paint);
WORD GETPAINTINFOS(uint8_t* buffer);

// Accelerators.
int FINDACCELERATOROBJECT(HGLOBAL record, WORD key, WORD modifiers);
void RUNACCELERATOR(HWND formWindow, int index, WORD kind);
void SIMULATECLICK(HWND window, int x, int y);

}  // namespace plt::forms

