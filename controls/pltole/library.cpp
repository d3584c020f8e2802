// PLTOLE's start and exit, its class registration, the custom control interface (class list,
// Info, Style, Flags), the style dialog and the ordinal table.
#include "kernel/locked_block.h"
#include "pltole_internal.h"

namespace {

// Registers the window class PLTOLE and serves the calls of a dialog editor that lists, describes
// and styles the control. The instance stored in pltole::library() doubles as the mark that the
// start has run, and the entries that load resources start the library themselves when it is still
// 0. PLTOLESTYLE packs the style handle and the two id converters into a parameter block; the
// dialog procedure keeps that block as a window property, fills the controls from it and writes
// them back on OK.
constexpr int kStyleExtraBytes = 4;
constexpr int kIdEdit = 101;
constexpr int kOriginal = 102;
constexpr int kFitted = 103;
constexpr int kBestFit = 104;
constexpr int kHorizontal = 110;
constexpr int kVertical = 111;
constexpr int kIdTextSize = 81;
constexpr const char* kProperty = "Prop";
constexpr int kClassListSize = 34;

// Falls back to the program's own instance when no module named PLTOLE is loaded. A repeated call
// changes nothing, because OLELIBMAIN returns early once an instance is stored.
void startLibrary() {
  HINSTANCE self = GetModuleHandle("PLTOLE");
  OLELIBMAIN(self != 0 ? self : PltProgramInstance(), 0, 0, nullptr);
}

__attribute__((constructor)) void arrangeStart() { PltAddSystemClassInit(startLibrary); }

using ctl::LockedStyle;

void initStyleDialog(HWND dialog, HGLOBAL params) {
  // The property is how storeStyle finds the block again when OK arrives in a later message.
  SetProp(dialog, kProperty, params);
  LockedStyle record(params);
  if (!record.valid()) return;
  char id[kIdTextSize] = {};
  // The converter comes from the caller and may be null; the edit field then starts empty.
  auto idToStr = ctl::getProc<ctl::IDTOSTRPROC>(record.paramBytes(), ctl::kParamIdToStr);
  if (idToStr != nullptr) idToStr(ctl::getWord(record.styleBytes(), ctl::kStyleId), id, sizeof id);
  // Ends the text whatever the converter wrote, so at most 80 characters reach the edit field.
  id[sizeof id - 1] = '\0';
  SetDlgItemText(dialog, kIdEdit, id);
  const DWORD style = ctl::getDword(record.styleBytes(), ctl::kStyleStyle);
  // Best fit wins when both bits are set: 0x6000 selects kBestFit, 0x4000 alone kFitted, and
  // neither bit kOriginal.
  const int fit = (style & pltole::OLES_BESTFIT) != 0 ? kBestFit : (style & pltole::OLES_FITTED) != 0 ? kFitted : kOriginal;
  // Clears every button from 102 to 104 except the chosen one, so the three ids must stay
  // consecutive.
  CheckRadioButton(dialog, kOriginal, kBestFit, fit);
  CheckDlgButton(dialog, kHorizontal, (style & WS_HSCROLL) != 0 ? 1 : 0);
  CheckDlgButton(dialog, kVertical, (style & WS_VSCROLL) != 0 ? 1 : 0);
}

void storeStyle(HWND dialog) {
  LockedStyle record(GetProp(dialog, kProperty));
  if (!record.valid()) return;
  char id[kIdTextSize] = {};
  GetDlgItemText(dialog, kIdEdit, id, kIdTextSize);
  auto strToId = ctl::getProc<ctl::STRTOIDPROC>(record.paramBytes(), ctl::kParamStrToId);
  // The converter returns the id in the high word: 0x00650001 stores 0x0065, which is 101.
  if (strToId != nullptr) ctl::putWord(record.styleBytes(), ctl::kStyleId, HIWORD(strToId(id)));
  // Both fit bits go first, so at most one is set afterwards: going from best fit to fitted turns
  // 0x2000 into 0x4000. Bits this dialog does not show are kept.
  DWORD style = ctl::getDword(record.styleBytes(), ctl::kStyleStyle) & ~(pltole::OLES_FITTED | pltole::OLES_BESTFIT);
  if (IsDlgButtonChecked(dialog, kBestFit) != 0) style |= pltole::OLES_BESTFIT;
  else if (IsDlgButtonChecked(dialog, kFitted) != 0) style |= pltole::OLES_FITTED;
  style = IsDlgButtonChecked(dialog, kHorizontal) != 0 ? (style | WS_HSCROLL) : (style & ~WS_HSCROLL);
  style = IsDlgButtonChecked(dialog, kVertical) != 0 ? (style | WS_VSCROLL) : (style & ~WS_VSCROLL);
  ctl::putDword(record.styleBytes(), ctl::kStyleStyle, style);
}

}  // namespace

PLT_API SHORT OLELIBMAIN(HINSTANCE instance, WORD, WORD, LPSTR) {
  // The first instance stays; a later call neither replaces it nor registers the class again.
  if (pltole::library().instance != 0) return 1;
  pltole::library().instance = instance;
  WNDCLASS wc{};
  // CS_GLOBALCLASS lets other modules create the control by its class name, and without CS_DBLCLKS
  // its window procedure would get no double-click messages.
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = PLTOLEWNDPROC;
  wc.cbWndExtra = kStyleExtraBytes;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // Windows expects a system colour index plus one here, because 0 means no background brush.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "PLTOLE";
  RegisterClass(&wc);
  return 1;
}

PLT_API SHORT WEP(SHORT) { return 1; }

PLT_API HGLOBAL LISTCLASSES(LPCSTR, WORD, FARPROC, FARPROC) {
  // The block is zero-filled, so fields not written below read as 0, and it is never smaller than
  // kClassListSize.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE,
                              std::max<DWORD>(kClassListSize, ctl::classListSize(1)));
  platform::LockedBlock<BYTE> locked(block);
  BYTE* p = locked.get();
  if (p == nullptr) {
    if (block != 0) GlobalFree(block);
    return 0;
  }
  ctl::putWord(p, ctl::kClassListCount, 1);
  ctl::putProc(p, ctl::kClassListEntries + ctl::kEntryInfo, &PLTOLEINFO);
  ctl::putProc(p, ctl::kClassListEntries + ctl::kEntryStyle, &PLTOLESTYLE);
  ctl::putProc(p, ctl::kClassListEntries + ctl::kEntryFlags, &PLTOLEFLAG);
  ctl::putText(p, ctl::kClassListEntries + ctl::kEntryClassName, ctl::kClassNameSize, "PLTOLE");
  return block;
}

PLT_API HGLOBAL PLTOLEINFO() {
  // The bitmap and cursor below are loaded from the stored instance, so it must be set first.
  if (pltole::library().instance == 0) startLibrary();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, ctl::kInfoSize);
  platform::LockedBlock<BYTE> locked(block);
  BYTE* p = locked.get();
  if (p == nullptr) {
    if (block != 0) GlobalFree(block);
    return 0;
  }
  ctl::putWord(p, ctl::kInfoVersion, 256);
  ctl::putWord(p, ctl::kInfoTypeCount, 1);
  ctl::putText(p, ctl::kInfoClassName, ctl::kClassNameSize, "PLTOLE");
  ctl::putText(p, ctl::kInfoTitle, ctl::kTitleSize, "");
  const int type = ctl::kInfoTypes;
  ctl::putWord(p, type + ctl::kTypeNumber, 0);
  ctl::putWord(p, type + ctl::kTypeWidth, 40);
  ctl::putWord(p, type + ctl::kTypeHeight, 12);
  ctl::putDword(p, type + ctl::kTypeStyle, WS_CHILD | WS_BORDER);
  ctl::putText(p, type + ctl::kTypeDescription, ctl::kDescriptionSize, "PLTOLE");
  ctl::putWord(p, type + ctl::kTypeBitmap, LoadBitmap(pltole::library().instance, "BITMAP_PLTOLE"));
  ctl::putWord(p, type + ctl::kTypeCursor, LoadCursor(pltole::library().instance, "CURSOR_PLTOLE"));
  return block;
}

PLT_API SHORT PLTOLESTYLE(HWND parent, HGLOBAL style, ctl::STRTOIDPROC strToId, ctl::IDTOSTRPROC idToStr) {
  HGLOBAL params = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, ctl::kParamSize);
  platform::LockedBlock<BYTE> locked(params);
  BYTE* p = locked.get();
  if (p == nullptr) {
    if (params != 0) GlobalFree(params);
    return 0;
  }
  ctl::putWord(p, ctl::kParamStyle, style);
  ctl::putProc(p, ctl::kParamStrToId, strToId);
  ctl::putProc(p, ctl::kParamIdToStr, idToStr);
  // The dialog reaches the block through its handle and locks it for itself. Unlocking here keeps
  // this lock from lasting through the modal loop and into GlobalFree.
  locked.unlock();
  if (pltole::library().instance == 0) startLibrary();
  const int result = DialogBoxParam(pltole::library().instance, "DIALOG_PLTOLE_STYLE", parent,
                                    reinterpret_cast<DLGPROC>(PLTOLESTYLEDLG), static_cast<LPARAM>(params));
  // The dialog is modal, so nothing uses the parameters any more. Only this block is freed; the
  // style block still belongs to the caller.
  GlobalFree(params);
  // Only OK counts as success: Cancel gives 0, and a dialog that could not be created gives -1,
  // which also becomes 0.
  return static_cast<SHORT>(result == 1 ? 1 : 0);
}

// Offers no names for style bits: the answer is an empty string of length 0, written only when the
// buffer has room for the terminator.
PLT_API WORD PLTOLEFLAG(DWORD, LPSTR buffer, WORD size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  return 0;
}

PLT_API BOOL PLTOLESTYLEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initStyleDialog(dialog, static_cast<HGLOBAL>(lParam));
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case kHorizontal:
        case kVertical:
          // The box is flipped by hand, so the template needs plain check boxes; an automatic one
          // would flip twice and seem not to react.
          CheckDlgButton(dialog, static_cast<int>(wParam), IsDlgButtonChecked(dialog, static_cast<int>(wParam)) ? 0 : 1);
          return TRUE;
        case IDOK:
          storeStyle(dialog);
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_DESTROY:
      // Windows requires a window's properties to be removed before it is gone. The block itself
      // is freed by PLTOLESTYLE, not here.
      RemoveProp(dialog, kProperty);
      return FALSE;
    default:
      return FALSE;
  }
}

// The entry with ordinal 0 and a null name ends the table. Ordinals 8 and 9 have no entry.
PLT_API const PLTORDINAL PLTORDINALS[] = {
    {1, "WEP"},           {2, "LISTCLASSES"},        {3, "PLTOLEINFO"},         {4, "PLTOLESTYLE"},
    {5, "PLTOLEFLAG"},    {6, "PLTOLEWNDPROC"},      {7, "PLTOLESTYLEDLG"},     {10, "CLIENTCALLBACK"},
    {11, "STREAMGET"},    {12, "STREAMPUT"},         {13, "INSERTOBJECTPROC"},  {14, "LINKSPROC"},
    {15, "LINKSUNAVAILABLEPROC"}, {16, "PTOLEINSERTOBJECT"}, {17, "PTOLESAVETOFILE"}, {18, "PTOLELOADFROMFILE"},
    {19, "PTOLEPASTELINK"}, {20, "PTOLEDELETE"},     {21, "PTOLEEND"},          {22, "PTOLEPRINT"},
    {23, "PTOLEPRINTXY"}, {24, "PTOLESAVETOFILE2"},  {25, "PTOLEEMBEDDIRECT"},  {26, "PTOLEEMBEDFROMCLIP"},
    {27, "PTOLEEMBEDFROMFILE"}, {28, "PTOLEEMBED"},  {29, "PTOLELINKFROMCLIP"}, {30, "PTOLELINKFROMFILE"},
    {0, nullptr}};
