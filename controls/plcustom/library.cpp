// Library start and exit, the class registration, the class list, the ordinal table and the small
// window helpers of the interface (centring dialogs, telling the host program).
#include <cstring>

#include "plcustom_internal.h"

namespace {

HINSTANCE g_instance = 0;

// CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK to these windows, and the two redraw bits
// repaint the whole window when its size changes.
constexpr UINT kRedrawClass = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
constexpr UINT kPlainClass = CS_GLOBALCLASS | CS_DBLCLKS;

struct ClassRegistration {
  const char* name;
  WNDPROC procedure;
  UINT style;
  int extraBytes;
  int background;  // a stock object (LTGRAY_BRUSH), a system colour + 1, or -1 for none
};
constexpr int kNoBackground = -1;
// The mark sits above the index values of the stock objects, so it can be masked off again: kStock
// | LTGRAY_BRUSH is 0x101 and gives back index 1.
constexpr int kStock = 0x100;  // marks a stock object in `background`

// The classes in the order of registration.
const ClassRegistration kClasses[] = {
    {"PLTDlg", PLTDLGPROC, kRedrawClass, DLGWINDOWEXTRA, kStock | LTGRAY_BRUSH},
    {"PltCheckBox", PLTCHECKBOXWND, kRedrawClass, 10, kNoBackground},
    {"PltRadio", PLTRADIOWND, kRedrawClass, 10, kNoBackground},
    {"PltMeter", PLTMETERWND, kPlainClass, 8, kNoBackground},
    {"PltSpin", PLTSPINWND, kPlainClass, 4, kNoBackground},
    {"PltColor", PLTCOLORWND, kPlainClass, 10, COLOR_BTNFACE + 1},
    {"PltList", PLTLISTWNDPROC, kRedrawClass, 14, kNoBackground},
    {"PltTree", PLTTREEWNDPROC, kRedrawClass, 24, kNoBackground},
    {"PltShade", PLTSHADEWND, kPlainClass, 0, kNoBackground},
    {"PltStatic", PLTSTATICWND, kPlainClass, 2, kNoBackground},
    {"PltButton", PLTBUTTONWND, kRedrawClass, 8, kStock | LTGRAY_BRUSH},
};

HBRUSH backgroundOf(int background) {
  // This test has to come first: -1 has all bits set, so it would also pass the kStock test below.
  if (background == kNoBackground) return 0;
  if ((background & kStock) != 0) return static_cast<HBRUSH>(GetStockObject(background & ~kStock));
  return static_cast<HBRUSH>(background);
}

// Falls back to the program's own instance when no module of this name is loaded.
void startLibrary() {
  HINSTANCE self = GetModuleHandle("PLCUSTOM");
  CUSTOMLIBMAIN(self != 0 ? self : PltProgramInstance(), 0, 0, nullptr);
}

// Runs before main and only hands over the callback; the classes are registered when that callback
// runs, or earlier through instance().
__attribute__((constructor)) void arrangeStart() { PltAddSystemClassInit(startLibrary); }

constexpr int kClassNameLength = 80;

}  // namespace

namespace plcustom {

HINSTANCE instance() {
  // A caller before the first window (Info, Flags) starts the library as its loading would.
  if (g_instance == 0) startLibrary();
  return g_instance;
}

// Gives 0 at the top of the chain, which is what ends the climb in ISRWSHOST.
HWND parentOrOwner(HWND window) {
  HWND parent = GetParent(window);
  return parent != 0 ? parent : GetWindow(window, GW_OWNER);
}

}  // namespace plcustom

PLT_API SHORT CUSTOMLIBMAIN(HINSTANCE instance, WORD, WORD, LPSTR) {
  // The start can be reached both from the callback and from instance(); a set instance means the
  // classes have been registered, so a second call leaves them alone.
  if (g_instance != 0) return 1;
  g_instance = instance;
  for (const ClassRegistration& c : kClasses) {
    WNDCLASS wc{};
    wc.style = c.style;
    wc.lpfnWndProc = c.procedure;
    // Window words for the class's own procedure. A procedure that uses a higher offset needs a
    // larger number in kClasses; the list, for example, uses words up to offset 8 of its 14 bytes.
    wc.cbWndExtra = c.extraBytes;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = backgroundOf(c.background);
    wc.lpszClassName = c.name;
    RegisterClass(&wc);
  }
  return 1;
}

PLT_API SHORT WEP(SHORT) { return 1; }

// The entry with ordinal 0 and a null name ends the table.
PLT_API const PLTORDINAL PLTORDINALS[] = {
    {ctl::kOrdinalWep, "WEP"}, {ctl::kOrdinalInfo, "LISTCLASSES"}, {ctl::kOrdinalStyle, "PLTDLGPROC"}, {0, nullptr}};

// The arguments are ignored. The list names seven of the registered classes; PLTDlg, PltShade,
// PltStatic and PltButton are left out of it.
PLT_API HGLOBAL LISTCLASSES(LPCSTR, WORD, FARPROC, FARPROC) {
  static constexpr ctl::ClassListEntry kListed[] = {
      {PLTCHECKBOXINFO, PLTCHECKBOXSTYLE, PLTCHECKBOXFLAGS, "PltCheckBox"},
      {PLTRADIOINFO, PLTRADIOSTYLE, PLTRADIOFLAGS, "PltRadio"},
      {PLTMETERINFO, PLTMETERSTYLE, PLTMETERFLAGS, "PltMeter"},
      {PLTSPININFO, PLTSPINSTYLE, PLTSPINFLAGS, "PltSpin"},
      {PLTCOLORINFO, PLTCOLORSTYLE, PLTCOLORFLAGS, "PltColor"},
      {PLTTREEINFO, PLTTREESTYLE, PLTTREEFLAGS, "PltTree"},
      {PLTLISTINFO, PLTLISTSTYLE, PLTLISTFLAGS, "PltList"},
  };
  return ctl::buildClassList(kListed);
}

// Centres on the reference window, or on the screen when that is 0. With a reference from 100 to
// 500 and a width of 300, x is 100 + (400 - 300) / 2 = 150.
PLT_API SHORT CENTERDIALOG(HWND window, HWND reference) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  RECT outer;
  GetWindowRect(window, &outer);
  const int w = outer.right - outer.left;
  const int h = outer.bottom - outer.top;
  int x, y;
  if (reference != 0) {
    RECT r;
    GetWindowRect(reference, &r);
    x = r.left + (r.right - r.left - w) / 2;
    y = r.top + (r.bottom - r.top - h) / 2;
    if (x + w > screenWidth) x = screenWidth - w;
    if (y + h > screenHeight) y = screenHeight - h;
  } else {
    x = (screenWidth - w) / 2;
    y = (screenHeight - h) / 2;
  }
  // The left and top limits come last so that they win for a window larger than the screen: 700
  // wide on 640 gives -60 and then 0, which keeps its caption and upper left corner in view.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  MoveWindow(window, x, y, w, h, TRUE);
  return 1;
}

// Climbs through parents and owners to the outermost window and compares its class name with
// regard to case.
PLT_API SHORT ISRWSHOST(HWND window) {
  HWND top = window;
  for (HWND up = plcustom::parentOrOwner(top); up != 0; up = plcustom::parentOrOwner(top)) top = up;
  char name[kClassNameLength + 1] = {};
  GetClassName(top, name, sizeof name);
  return std::strcmp(name, "RWSWnd") == 0 ? 1 : 0;
}

// Looks one level up only and ignores case. Without a parent or owner the name stays empty and the
// answer is 0.
PLT_API SHORT ISFORMDESIGNERHOST(HWND window) {
  HWND up = plcustom::parentOrOwner(window);
  char name[kClassNameLength + 1] = {};
  if (up != 0) GetClassName(up, name, sizeof name);
  return lstrcmpi(name, "PlsForm") == 0 ? 1 : 0;
}
