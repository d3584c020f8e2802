// The selection calls of the open cell editor: they reach the editor of the edited cell's type,
// whatever its class, only while the cell is edited.
#include <algorithm>
#include <cstring>

#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/sheet_exports.h"
#include "sheet_window.h"
#include "user/controls.h"

namespace sheet {
namespace {

// The editor of the edited active cell; 0 when no cell is edited, the cell holds no record of its
// own or its type has no editor.
HWND openEditor(HWND h) {
  Sheet* s = sheetOf(h);
  if (s == nullptr || !s->editing || windowOf(*s) == nullptr) return 0;
  if (findCell(*s, s->activeCol, s->activeRow) == nullptr) return 0;
  return activeTypeEditor(*s);
}

}  // namespace
}  // namespace sheet

using namespace sheet;

PLT_API BOOL SSSETSEL(HWND h, int start, int end) {
  HWND editor = openEditor(h);
  if (editor == 0) return FALSE;
  SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(start, end));
  return TRUE;
}

PLT_API BOOL SSGETSEL(HWND h, int* start, int* end) {
  if (start != nullptr) *start = 0;
  if (end != nullptr) *end = 0;
  HWND editor = openEditor(h);
  if (editor == 0) return FALSE;
  DWORD selection = static_cast<DWORD>(SendMessage(editor, EM_GETSEL, 0, 0));
  if (start != nullptr) *start = LOWORD(selection);
  if (end != nullptr) *end = HIWORD(selection);
  return TRUE;
}

PLT_API BOOL SSREPLACESEL(HWND h, LPCSTR text) {
  HWND editor = openEditor(h);
  if (editor == 0 || text == nullptr) return FALSE;
  SendMessage(editor, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
  return TRUE;
}

PLT_API HGLOBAL SSGETSELTEXT(HWND h) {
  HWND editor = openEditor(h);
  if (editor == 0) return 0;
  DWORD selection = static_cast<DWORD>(SendMessage(editor, EM_GETSEL, 0, 0));
  int start = LOWORD(selection), end = HIWORD(selection);
  int length = GetWindowTextLength(editor);
  if (start >= end || length <= 0) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(length) + 1);
  if (block == 0) return 0;
  platform::LockedBlock<char> blockLock(block);
  char* text = blockLock.get();
  if (text == nullptr) {
    GlobalFree(block);
    return 0;
  }
  GetWindowText(editor, text, length + 1);
  int stop = std::min(end, length);
  if (start < stop) std::memmove(text, text + start, static_cast<size_t>(stop - start));
  text[std::max(stop - start, 0)] = '\0';
  return block;
}
