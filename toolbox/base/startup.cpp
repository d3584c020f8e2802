// PLTDLL start-up, class registration, exit and the library-wide key codes.
#include "base/startup.h"

#include <cstdlib>

#include "kernel.h"
#include "user.h"
#include "user/dialog.h"

// The controls' own routines, registered when the library holds them (see startup.h).
#define PLTDLL_OPTIONAL extern "C" __attribute__((weak))
PLTDLL_OPTIONAL LRESULT GAUGEWNDPROC(HWND, UINT, WPARAM, LPARAM);
PLTDLL_OPTIONAL LRESULT BRENNICKLISTWNDPROC(HWND, UINT, WPARAM, LPARAM);
PLTDLL_OPTIONAL LRESULT EDITGENERALWNDPROC(HWND, UINT, WPARAM, LPARAM);
PLTDLL_OPTIONAL LRESULT EDITDATEWNDPROC(HWND, UINT, WPARAM, LPARAM);
PLTDLL_OPTIONAL LRESULT EDITTIMEWNDPROC(HWND, UINT, WPARAM, LPARAM);
PLTDLL_OPTIONAL LRESULT EDITINTEGERWNDPROC(HWND, UINT, WPARAM, LPARAM);
PLTDLL_OPTIONAL LRESULT EDITFLOATWNDPROC(HWND, UINT, WPARAM, LPARAM);
PLTDLL_OPTIONAL LRESULT EDITPICWNDPROC(HWND, UINT, WPARAM, LPARAM);
PLTDLL_OPTIONAL LRESULT CALENDARWNDPROC(HWND, UINT, WPARAM, LPARAM);
PLTDLL_OPTIONAL LRESULT KXSPINBTNWNDFN(HWND, UINT, WPARAM, LPARAM);
PLTDLL_OPTIONAL LRESULT PLAYWNDPROC(HWND, UINT, WPARAM, LPARAM);
PLTDLL_OPTIONAL BOOL REGISTERDIRFILELISTCLASS(HINSTANCE);
PLTDLL_OPTIONAL BOOL REGISTERDIRLISTCLASS(HINSTANCE);
PLTDLL_OPTIONAL BOOL REGISTERDRIVELISTCLASS(HINSTANCE);
PLTDLL_OPTIONAL BOOL REGISTERFILELISTCLASS(HINSTANCE);
PLTDLL_OPTIONAL BOOL REGISTERCHECKBOXCLASS(HINSTANCE, LPCSTR);
PLTDLL_OPTIONAL BOOL REGISTERIMPRINTCLASS(HINSTANCE);
PLTDLL_OPTIONAL BOOL REGISTERIMPRINTEDITCLASS(HINSTANCE);
PLTDLL_OPTIONAL BOOL REGISTERPROGRESSCLASS(HINSTANCE);
PLTDLL_OPTIONAL BOOL REGISTERRADIOCLASS(HINSTANCE);
PLTDLL_OPTIONAL BOOL REGISTERSTATUSBARCLASS(HINSTANCE);
PLTDLL_OPTIONAL BOOL REGISTERSUPERBTNCLASS(HINSTANCE);
PLTDLL_OPTIONAL BOOL REGISTERTOOLBOXCLASS(HINSTANCE);
PLTDLL_OPTIONAL BOOL REGISTERVIEWTEXTCLASS(HINSTANCE, LPCSTR);
PLTDLL_OPTIONAL BOOL REGISTERVIEWPICTCLASS(HINSTANCE, LPCSTR);
PLTDLL_OPTIONAL BOOL SHEETREGISTERCLASSES(HINSTANCE, LPCSTR, SHORT);
PLTDLL_OPTIONAL LPVOID ITEMSIZEALLOC(WORD, WORD, WORD);
PLTDLL_OPTIONAL BOOL SHEETFREE(LPVOID);
PLTDLL_OPTIONAL void COLORPOOLFREE();
PLTDLL_OPTIONAL void FONTPOOLFREE();
namespace pltdll {
__attribute__((weak)) void buildScreenPatternColours();
}

namespace {

HINSTANCE instance = 0;     // stored by the entry point's first run
WORD registered = 0;        // set before the classes are registered
WORD keyCodes[3] = {VK_F3, VK_F4, VK_F2};  // today, calendar, clear
LPVOID recordSizes[3] = {};  // the sheet's column, row and cell record sizes

constexpr WORD kColumnRecord = 54;
constexpr WORD kRowRecord = 65;
constexpr WORD kCellRecord = 38;

struct ClassEntry {
  const char* names[2];  // second name may be null
  WNDPROC procedure;
  UINT style;
  int16_t windowBytes;
  LPCSTR cursor;
  HBRUSH background;
};

const HBRUSH kWindowColour = COLOR_WINDOW + 1;

void registerEntry(const ClassEntry& entry) {
  if (entry.procedure == nullptr) return;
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

void registerClasses() {
  if (ITEMSIZEALLOC != nullptr) {
    recordSizes[0] = ITEMSIZEALLOC(kColumnRecord, 0, 0);
    recordSizes[1] = ITEMSIZEALLOC(kRowRecord, 0, 0);
    recordSizes[2] = ITEMSIZEALLOC(kCellRecord, 0, 0);
  }
  const UINT global = CS_GLOBALCLASS;
  const UINT redraw = CS_HREDRAW | CS_VREDRAW;
  const ClassEntry controls[] = {
      {{"kxGauge", "KxProGauge"}, GAUGEWNDPROC, global | redraw, 2, IDC_ARROW, kWindowColour},
      {{"KXListBox", "KxProListBox"}, BRENNICKLISTWNDPROC, global | CS_DBLCLKS, 2, IDC_ARROW, kWindowColour},
      {{"KXEdit", "KxProEdit"}, EDITGENERALWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXDate", "KxProDate"}, EDITDATEWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXTime", "KxProTime"}, EDITTIMEWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXInteger", "KxProInteger"}, EDITINTEGERWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXFloat", "KxProFloat"}, EDITFLOATWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXPic", "KxProPic"}, EDITPICWNDPROC, global | CS_DBLCLKS, 8, IDC_IBEAM, kWindowColour},
      {{"KXCalendar", nullptr}, CALENDARWNDPROC, global | CS_DBLCLKS | redraw, 2, IDC_ARROW, kWindowColour},
      {{"KXSpinBtn", "kxSpinButton"}, KXSPINBTNWNDFN, global | redraw | CS_NOKEYCVT, 2, IDC_ARROW, COLOR_BTNFACE + 1},
      {{"kxPlay", nullptr}, PLAYWNDPROC, redraw, 4, IDC_ARROW, 0},
  };
  for (const ClassEntry& entry : controls) registerEntry(entry);
  if (SHEETREGISTERCLASSES != nullptr) SHEETREGISTERCLASSES(instance, "KXSpreadSheet", 0);
  BOOL (*const byInstance[])(HINSTANCE) = {REGISTERDIRFILELISTCLASS, REGISTERDIRLISTCLASS, REGISTERDRIVELISTCLASS,
                                           REGISTERFILELISTCLASS};
  for (auto registration : byInstance) {
    if (registration != nullptr) registration(instance);
  }
  if (REGISTERCHECKBOXCLASS != nullptr) REGISTERCHECKBOXCLASS(instance, "KXCheckBox");
  BOOL (*const moreByInstance[])(HINSTANCE) = {REGISTERIMPRINTCLASS, REGISTERIMPRINTEDITCLASS, REGISTERPROGRESSCLASS,
                                               REGISTERRADIOCLASS,   REGISTERSTATUSBARCLASS,  REGISTERSUPERBTNCLASS,
                                               REGISTERTOOLBOXCLASS};
  for (auto registration : moreByInstance) {
    if (registration != nullptr) registration(instance);
  }
  if (REGISTERVIEWTEXTCLASS != nullptr) REGISTERVIEWTEXTCLASS(instance, "KXViewText");
  if (REGISTERVIEWPICTCLASS != nullptr) REGISTERVIEWPICTCLASS(instance, "KXViewPict");
  if (pltdll::buildScreenPatternColours != nullptr) pltdll::buildScreenPatternColours();
}

// The exit work, reached also from the library's unloading (not through the exported name,
// which another library may carry too).
void exitLibrary() {
  if (registered == 0) return;
  if (COLORPOOLFREE != nullptr) COLORPOOLFREE();
  if (FONTPOOLFREE != nullptr) FONTPOOLFREE();
  UnregisterClass("kxGauge", instance);
  UnregisterClass("KXListBox", instance);
  for (LPVOID& block : recordSizes) {
    if (block != nullptr && SHEETFREE != nullptr) SHEETFREE(block);
    block = nullptr;
  }
}

void startLibrary() {
  HINSTANCE self = GetModuleHandle("PLTDLL");
  LIBMAIN(self != 0 ? self : PltProgramInstance(), 0, 0, nullptr);
}

__attribute__((constructor)) void arrangeStart() { PltAddSystemClassInit(startLibrary); }

}  // namespace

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

PLT_API SHORT INITTOOLBOX(HINSTANCE libraryInstance) {
  if (registered != 0) return 1;
  return LIBMAIN(libraryInstance, 0, 0, nullptr);
}

PLT_API WORD GETTOOLBOXVERSION() { return 0x0200; }

PLT_API SHORT SETTOOLBOXGLOBAL(SHORT type, LONG value) {
  if (type < kKeyToday || type > kKeyClear) return 0;
  keyCodes[type - 1] = LOWORD(value);
  return 1;
}

PLT_API SHORT GETTOOLBOXGLOBAL(SHORT type, LPLONG value) {
  if (type < kKeyToday || type > kKeyClear) return 0;
  *value = static_cast<int16_t>(keyCodes[type - 1]);
  return 1;
}

PLT_API void EXITNOW() { std::_Exit(0); }

namespace pltdll {
HINSTANCE libraryInstance() { return instance; }
WORD globalKeyCode(SHORT type) { return (type >= kKeyToday && type <= kKeyClear) ? keyCodes[type - 1] : 0; }
int runModalDialog(HINSTANCE dialogInstance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return DialogBox(dialogInstance, templateName, owner, proc);
}
}  // namespace pltdll
