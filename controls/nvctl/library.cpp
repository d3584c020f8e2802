// Library start and exit, the class list and the per-class Info, Style and Flags operations.
#include <cstring>

#include "nvctl_internal.h"

namespace {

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

// A new zero-filled shareable block of `size` bytes, locked through `bytes`; 0 when it cannot be had.
HGLOBAL allocLocked(DWORD size, BYTE** bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
  if (block == 0) return 0;
  *bytes = static_cast<BYTE*>(GlobalLock(block));
  if (*bytes == nullptr) {
    GlobalFree(block);
    return 0;
  }
  return block;
}

HGLOBAL buildInfo(const ClassInfo& info) {
  BYTE* p = nullptr;
  HGLOBAL block = allocLocked(ctl::kInfoSize, &p);
  if (block == 0) return 0;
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
  GlobalUnlock(block);
  return block;
}

// The Style contract: a parameter block for the dialog, the focus given back afterwards.
SHORT runStyleDialog(HWND parent, HGLOBAL style, ctl::STRTOIDPROC strToId, ctl::IDTOSTRPROC idToStr,
                     LPCSTR templateName, DLGPROC proc) {
  BYTE* p = nullptr;
  HGLOBAL params = allocLocked(ctl::kParamSize, &p);
  if (params == 0) return 0;
  HWND focus = GetFocus();
  ctl::putWord(p, ctl::kParamStyle, style);
  ctl::putProc(p, ctl::kParamStrToId, strToId);
  ctl::putProc(p, ctl::kParamIdToStr, idToStr);
  GlobalUnlock(params);
  int result = DialogBoxParam(g_instance, templateName, parent, proc, static_cast<LPARAM>(params));
  if (focus != 0) SetFocus(focus);
  GlobalFree(params);
  return static_cast<SHORT>(result);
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
  wc.cbWndExtra = extraBytes;
  wc.hInstance = g_instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

void startLibrary() {
  HINSTANCE self = GetModuleHandle("NVCTL");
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
    g_emptyRadio = 0;
    g_selectedRadio = 0;
  }
  return 1;
}

PLT_API HGLOBAL LISTCLASSES(LPCSTR, WORD, FARPROC, FARPROC) {
  struct Entry {
    ctl::CTLINFOPROC info;
    ctl::CTLSTYLEPROC style;
    ctl::CTLFLAGSPROC flags;
    const char* name;
  };
  static constexpr Entry kEntries[] = {
      {OPTIONLISTINFO, OPTIONLISTSTYLE, OPTIONLISTFLAG, "PLTOptionList"},
      {SPININFO, SPINSTYLE, SPINFLAG, "Spin"},
  };
  constexpr int count = static_cast<int>(sizeof kEntries / sizeof kEntries[0]);
  BYTE* p = nullptr;
  HGLOBAL block = allocLocked(ctl::classListSize(count), &p);
  if (block == 0) return 0;
  ctl::putWord(p, ctl::kClassListCount, count);
  for (int i = 0; i < count; ++i) {
    const int entry = ctl::kClassListEntries + i * ctl::kClassEntrySize;
    ctl::putProc(p, entry + ctl::kEntryInfo, kEntries[i].info);
    ctl::putProc(p, entry + ctl::kEntryStyle, kEntries[i].style);
    ctl::putProc(p, entry + ctl::kEntryFlags, kEntries[i].flags);
    ctl::putText(p, entry + ctl::kEntryClassName, ctl::kClassNameSize, kEntries[i].name);
  }
  GlobalUnlock(block);
  return block;
}

PLT_API HGLOBAL OPTIONLISTINFO() { return buildInfo(kOptionListInfo); }
PLT_API HGLOBAL SPININFO() { return buildInfo(kSpinInfo); }

PLT_API SHORT OPTIONLISTSTYLE(HWND parent, HGLOBAL style, ctl::STRTOIDPROC strToId, ctl::IDTOSTRPROC idToStr) {
  return runStyleDialog(parent, style, strToId, idToStr, "DIALOG_OPTIONLIST_STYLE", OPTIONLISTSTYLEDLG);
}
PLT_API SHORT SPINSTYLE(HWND parent, HGLOBAL style, ctl::STRTOIDPROC strToId, ctl::IDTOSTRPROC idToStr) {
  return runStyleDialog(parent, style, strToId, idToStr, "DIALOG_SPIN_STYLE", SPINSTYLEDLG);
}

PLT_API WORD OPTIONLISTFLAG(DWORD, LPSTR buffer, WORD size) { return emptyFlags(buffer, size); }
PLT_API WORD SPINFLAG(DWORD, LPSTR buffer, WORD size) { return emptyFlags(buffer, size); }
