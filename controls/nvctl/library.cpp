// Library start and exit, the class list and the per-class Info, Style and Flags operations.
#include <cstring>

#include "control_library_blocks.h"
#include "nvctl_internal.h"

namespace {

// Registers the two window classes once at start and answers a designer's questions about them
// through exported procedures. The start routine stores the instance first, because class
// registration, the resource loads of the Info procedures and the style dialogs read it, and then
// loads the two radio pictures that the option list draws. A designer goes from the class list to
// a class's Info, Style or Flags procedure, and the class names in those tables must match the
// registered ones. The exit routine frees the pictures unless the whole system is ending.
HINSTANCE g_instance = 0;
HBITMAP g_emptyRadio = 0;
HBITMAP g_selectedRadio = 0;

// What one class tells a designer about itself (one control type per class).
struct ClassInfo {
  const char* className;
  WORD width;
  WORD height;
  DWORD style;
  const char* bitmap;
  const char* cursor;
};
constexpr DWORD kDefaultStyle = 0x40800000;  // WS_CHILD | WS_BORDER
constexpr ClassInfo kOptionListInfo = {"PLTOptionList", 40, 12, kDefaultStyle, "BITMAP_METER", "CURSOR_METER"};
constexpr ClassInfo kSpinInfo = {"Spin", 7, 12, kDefaultStyle, "BITMAP_SPIN", "CURSOR_SPIN"};
constexpr WORD kInfoVersionValue = 256;
// WEP's argument when the whole system ends (the library is then left as it is).
constexpr SHORT kWepSystemExit = 1;

// Builds the record for a class with a single control type, so the type count is 1 and the type
// fields start at kInfoTypes + 0 * kTypeSize = 128, which puts the width at 130. The answer is 0
// when the block cannot be allocated, otherwise a handle that passes to the caller.
HGLOBAL buildInfo(const ClassInfo& info) {
  platform::LockedBlock<BYTE> block = ctl::allocLocked(ctl::kInfoSize);
  if (!block) return 0;
  BYTE* p = block.get();
  ctl::putWord(p, ctl::kInfoVersion, kInfoVersionValue);
  ctl::putWord(p, ctl::kInfoTypeCount, 1);
  ctl::putText(p, ctl::kInfoClassName, ctl::kClassNameSize, info.className);
  const int type = ctl::kInfoTypes;
  ctl::putWord(p, type + ctl::kTypeWidth, info.width);
  ctl::putWord(p, type + ctl::kTypeHeight, info.height);
  ctl::putDword(p, type + ctl::kTypeStyle, info.style);
  ctl::putText(p, type + ctl::kTypeDescription, ctl::kDescriptionSize, info.className);
  ctl::putWord(p, type + ctl::kTypeBitmap, LoadBitmap(g_instance, info.bitmap));
  ctl::putWord(p, type + ctl::kTypeCursor, LoadCursor(g_instance, info.cursor));
  return block.handle();
}

// Neither class spells its style bits: the Flags text is always empty.
WORD emptyFlags(LPSTR buffer, WORD size) {
  if (buffer != nullptr && size != 0) buffer[0] = '\0';
  return 0;
}

void registerClass(LPCSTR name, WNDPROC proc, UINT style, int extraBytes, HBRUSH background) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  // The window procedures keep their state at fixed offsets in these bytes, so a new window word
  // needs a larger kOptionListWords or kSpinWords.
  wc.cbWndExtra = extraBytes;
  wc.hInstance = g_instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

void startLibrary() {
  HINSTANCE self = GetModuleHandle("NVCTL");
  // Without a module of that name the program's own instance serves for the resources.
  NVCTLLIBMAIN(self != 0 ? self : PltProgramInstance(), 0, 0, nullptr);
}

__attribute__((constructor)) void arrangeStart() { PltAddSystemClassInit(startLibrary); }

}  // namespace

namespace nvctl {
HINSTANCE instance() { return g_instance; }
HBITMAP emptyRadio() { return g_emptyRadio; }
HBITMAP selectedRadio() { return g_selectedRadio; }
}  // namespace nvctl

PLT_API SHORT NVCTLLIBMAIN(HINSTANCE instance, WORD, WORD, LPSTR) {
  // A second start changes nothing, so classes and pictures are not created twice.
  if (g_instance != 0) return 1;
  g_instance = instance;
  registerClass("PLTOptionList", OPTIONLISTWNDPROC, CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                nvctl::kOptionListWords, 0);
  registerClass("Spin", SPINWNDFN, CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW, nvctl::kSpinWords,
                static_cast<HBRUSH>(COLOR_BTNFACE + 1));
  g_emptyRadio = LoadBitmap(instance, "BITMAP_RBTN_U");
  g_selectedRadio = LoadBitmap(instance, "BITMAP_RBTN_B_F");
  return 1;
}

PLT_API SHORT WEP(SHORT exitType) {
  if (exitType != kWepSystemExit) {
    if (g_emptyRadio != 0) DeleteObject(g_emptyRadio);
    if (g_selectedRadio != 0) DeleteObject(g_selectedRadio);
    // Cleared handles keep a second exit from deleting them again, and drawRadio draws nothing for
    // a 0 picture.
    g_emptyRadio = 0;
    g_selectedRadio = 0;
  }
  return 1;
}

PLT_API HGLOBAL LISTCLASSES(LPCSTR, WORD, FARPROC, FARPROC) {
  static constexpr ctl::ClassListEntry kEntries[] = {
      {OPTIONLISTINFO, OPTIONLISTSTYLE, OPTIONLISTFLAG, "PLTOptionList"},
      {SPININFO, SPINSTYLE, SPINFLAG, "Spin"},
  };
  return ctl::buildClassList(kEntries);
}

PLT_API HGLOBAL OPTIONLISTINFO() { return buildInfo(kOptionListInfo); }
PLT_API HGLOBAL SPININFO() { return buildInfo(kSpinInfo); }

PLT_API SHORT OPTIONLISTSTYLE(HWND parent, HGLOBAL style, ctl::STRTOIDPROC strToId, ctl::IDTOSTRPROC idToStr) {
  return ctl::runStyleDialog(g_instance, parent, style, strToId, idToStr, "DIALOG_OPTIONLIST_STYLE",
                             OPTIONLISTSTYLEDLG);
}
PLT_API SHORT SPINSTYLE(HWND parent, HGLOBAL style, ctl::STRTOIDPROC strToId, ctl::IDTOSTRPROC idToStr) {
  return ctl::runStyleDialog(g_instance, parent, style, strToId, idToStr, "DIALOG_SPIN_STYLE", SPINSTYLEDLG);
}

PLT_API WORD OPTIONLISTFLAG(DWORD, LPSTR buffer, WORD size) { return emptyFlags(buffer, size); }
PLT_API WORD SPINFLAG(DWORD, LPSTR buffer, WORD size) { return emptyFlags(buffer, size); }
