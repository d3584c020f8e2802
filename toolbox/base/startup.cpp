// PLTDLL start-up, class registration, exit and the library-wide key codes.
#include "base/startup.h"

#include <cstdlib>

#include "base/date_edit.h"
#include "base/edit_engine.h"
#include "base/fill_patterns.h"
#include "base/sound.h"
#include "base/spin_button.h"
#include "directories/dir_file_list.h"
#include "kernel.h"
#include "lists/check_box.h"
#include "pltdll/calendar.h"
#include "pltdll/dir_list.h"
#include "pltdll/drive_list.h"
#include "pltdll/file_list.h"
#include "pltdll/float_edit.h"
#include "pltdll/gauge.h"
#include "pltdll/imprint.h"
#include "pltdll/integer_edit.h"
#include "pltdll/list_box.h"
#include "pltdll/picture_edit.h"
#include "pltdll/picture_viewer.h"
#include "pltdll/progress.h"
#include "pltdll/scroll_bar.h"
#include "pltdll/sheet_window_exports.h"
#include "pltdll/status_bar.h"
#include "pltdll/super_button.h"
#include "pltdll/text_viewer.h"
#include "pltdll/time_edit.h"
#include "pltdll/tool_box.h"
#include "user.h"
#include "user/dialog.h"

namespace {

HINSTANCE instance = 0;     // stored by the entry point's first run
WORD registered = 0;        // set before the classes are registered
// Indexed by type - 1, so kKeyToday to kKeyClear must stay within 1 to 3 or the range checks below
// would let an index leave the array.
WORD keyCodes[3] = {VK_F3, VK_F4, VK_F2};  // today, calendar, clear

struct ClassEntry {
  const char* names[2];  // second name may be null
  WNDPROC procedure;
  UINT style;
  // Must cover what the procedure stores in its window: PLAYWNDPROC keeps a record handle in a
  // 4-byte window long, the spin button a pressed flag in a 2-byte window word.
  int16_t windowBytes;
  LPCSTR cursor;
  HBRUSH background;
};

// A class background may be a system colour index plus one, which keeps 0 free to mean no
// background brush, as in the kxPlay row.
const HBRUSH kWindowColour = COLOR_WINDOW + 1;

// Registers one procedure under each name given. The result of RegisterClass is not looked at, so
// a name that fails does not stop the rest.
void registerEntry(const ClassEntry& entry) {
  for (const char* name : entry.names) {
    if (name == nullptr) continue;
    WNDCLASS wc{};
    wc.style = entry.style;
    wc.lpfnWndProc = entry.procedure;
    wc.cbWndExtra = entry.windowBytes;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, entry.cursor);
    wc.hbrBackground = entry.background;
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
}

// The library's own window classes. A control that joins the library adds its row here; a part
// with its own registration routine or start-up work adds a call to registerClasses, and its
// clean-up to exitLibrary.
void registerClasses() {
  // Lets other modules create windows of these classes. kxPlay goes without it because PLAY
  // creates its window with the library's own instance.
  const UINT global = CS_GLOBALCLASS;
  const UINT redraw = CS_HREDRAW | CS_VREDRAW;
  const ClassEntry controls[] = {
      {{"kxGauge", "KxProGauge"}, GAUGEWNDPROC, global | redraw, 2, IDC_ARROW, kWindowColour},
      {{"kxPlay", nullptr}, PLAYWNDPROC, redraw, 4, IDC_ARROW, 0},
      {{"KXSpinBtn", "kxSpinButton"}, KXSPINBTNWNDFN, global | redraw | CS_NOKEYCVT, 2, IDC_ARROW, COLOR_BTNFACE + 1},
      {{"KXEdit", "KxProEdit"}, EDITGENERALWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXDate", "KxProDate"}, EDITDATEWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXInteger", "KxProInteger"}, EDITINTEGERWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXTime", "KxProTime"}, EDITTIMEWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXFloat", "KxProFloat"}, EDITFLOATWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXPic", "KxProPic"}, EDITPICWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXListBox", "KxProListBox"}, BRENNICKLISTWNDPROC, global | CS_DBLCLKS, 2, IDC_ARROW, kWindowColour},
      {{"KXCalendar", nullptr}, CALENDARWNDPROC, global | CS_DBLCLKS | redraw, 2, IDC_ARROW, kWindowColour},
  };
  for (const ClassEntry& entry : controls) registerEntry(entry);
  REGISTERSCRLBARCLASS(instance);  // the spreadsheet control's special scroll bar
  SHEETREGISTERCLASSES(instance, "KXSpreadSheet");  // after the typed edits its editors stand on
  REGISTERSTATUSBARCLASS(instance);
  REGISTERIMPRINTCLASS(instance);
  REGISTERIMPRINTEDITCLASS(instance);
  REGISTERPROGRESSCLASS(instance);
  REGISTERSUPERBTNCLASS(instance);
  REGISTERCHECKBOXCLASS(instance, "KXCheckBox");
  REGISTERRADIOCLASS(instance);
  REGISTERTOOLBOXCLASS(instance);
  REGISTERDRIVELISTCLASS(instance);
  REGISTERDIRLISTCLASS(instance);
  REGISTERFILELISTCLASS(instance);
  REGISTERDIRFILELISTCLASS(instance);
  REGISTERVIEWTEXTCLASS(instance, "KXViewText");
  REGISTERVIEWPICTCLASS(instance, "KXViewPict");
  pltdll::buildScreenPatternColours();
}

// The exit work, reached also from the library's unloading (not through the exported name,
// which another library may carry too).
void exitLibrary() {
  if (registered == 0) return;
  UnregisterClass("kxGauge", instance);
  UnregisterClass("KXListBox", instance);
}

// Falls back to the program's instance when no module named PLTDLL is loaded, as when the library
// is linked into the program.
void startLibrary() {
  HINSTANCE self = GetModuleHandle("PLTDLL");
  LIBMAIN(self != 0 ? self : PltProgramInstance(), 0, 0, nullptr);
}

// Runs before main as a static constructor and only hands over startLibrary, which holds the class
// work.
__attribute__((constructor)) void arrangeStart() { PltAddSystemClassInit(startLibrary); }

}  // namespace

// Later calls do nothing, because a stored instance marks the library as started; callers must
// therefore pass a nonzero one. It has to be stored before registerClasses, which puts it into
// every class.
PLT_API SHORT LIBMAIN(HINSTANCE libraryInstance, WORD, WORD, LPSTR) {
  if (instance != 0) return 1;
  instance = libraryInstance;
  registered = 1;
  registerClasses();
  return 1;
}

PLT_API SHORT WEP(SHORT) {
  exitLibrary();
  return 1;
}

// Explicit start for a caller that cannot rely on the automatic one. Once the library has started,
// the argument is ignored and 1 is returned.
PLT_API SHORT INITTOOLBOX(HINSTANCE libraryInstance) {
  if (registered != 0) return 1;
  return LIBMAIN(libraryInstance, 0, 0, nullptr);
}

PLT_API WORD GETTOOLBOXVERSION() { return 0x0200; }

// Keeps only the low 16 bits: 70000 is stored as 4464. An unknown type returns 0 and changes
// nothing.
PLT_API SHORT SETTOOLBOXGLOBAL(SHORT type, LONG value) {
  if (type < kKeyToday || type > kKeyClear) return 0;
  keyCodes[type - 1] = LOWORD(value);
  return 1;
}

// The stored word is read back as signed, so 40000 returns as -25536. For an unknown type *value
// is not written.
PLT_API SHORT GETTOOLBOXGLOBAL(SHORT type, LPLONG value) {
  if (type < kKeyToday || type > kKeyClear) return 0;
  *value = static_cast<int16_t>(keyCodes[type - 1]);
  return 1;
}

// Ends the process at once with code 0, without running static destructors or atexit handlers.
PLT_API void EXITNOW() { std::_Exit(0); }

namespace pltdll {
// Is 0 until LIBMAIN has run, so windows of the library's classes must be created after that.
HINSTANCE libraryInstance() { return instance; }
// Uses the same cursor and background defaults for a class owned by the given instance, and
// reports failure to the caller. windowBytes is narrowed to 16 bits, so it must not exceed 32767.
bool registerControlClass(HINSTANCE owner, LPCSTR name, WNDPROC procedure, UINT style, int windowBytes) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.cbWndExtra = static_cast<int16_t>(windowBytes);
  wc.hInstance = owner;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = kWindowColour;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}
// Copies the base class, so its extra bytes, cursor and background carry over, and replaces the
// procedure. The new procedure should pass messages on to *saved and leave the base's window bytes
// alone. *saved is set before registration, so it is ready for the first window; if the base is
// not found, the result is 0 and *saved stays untouched.
ATOM registerSubclassOf(HINSTANCE owner, LPCSTR base, LPCSTR name, WNDPROC procedure, WNDPROC* saved) {
  WNDCLASS wc{};
  if (!GetClassInfo(0, base, &wc)) return 0;
  *saved = wc.lpfnWndProc;
  wc.style |= CS_GLOBALCLASS;
  wc.lpfnWndProc = procedure;
  wc.hInstance = owner;
  wc.lpszClassName = name;
  return RegisterClass(&wc);
}
// Unlike GETTOOLBOXGLOBAL, this returns the code unsigned, and 0 stands for an unknown type.
WORD globalKeyCode(SHORT type) { return (type >= kKeyToday && type <= kKeyClear) ? keyCodes[type - 1] : 0; }
// Returns only when the dialog has closed, with the value its procedure gave to EndDialog.
int runModalDialog(HINSTANCE dialogInstance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return DialogBox(dialogInstance, templateName, owner, proc);
}
}  // namespace pltdll
