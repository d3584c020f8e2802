// The tree's exported entries for scripts: each sends its request to the window and answers what
// it answers, as a long value; 0 for a window that is no tree.
#include "tree_window.h"

namespace {

using plcustom::tree::treeOf;

// Checks the window before sending because WM_USER numbers are private to each window class and
// another control would read them as something else. SendMessage returns only after the window has
// answered, so the entries can pass their caller's pointers straight through.
LONG ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (treeOf(window) == nullptr) return 0;
  return static_cast<LONG>(SendMessage(window, message, wParam, lParam));
}

// The WORD cast prevents sign extension: -1 reaches the window as 65535, not as a wider negative
// value.
WPARAM item(SHORT number) { return static_cast<WORD>(number); }
LPARAM flag(SHORT redraw) { return static_cast<WORD>(redraw); }

}  // namespace

PLT_API LONG PLTREESETDATAHANDLE(HWND window, HGLOBAL block, SHORT redraw) { return ask(window, WM_USER, block, flag(redraw)); }
// Here redraw travels in wParam, because the name pointer takes lParam; the handle entry above has
// them the other way round.
PLT_API LONG PLTREESETNORMALFILE(HWND window, SHORT redraw, LPCSTR name) {
  return ask(window, WM_USER + 1, flag(redraw), reinterpret_cast<LPARAM>(name));
}
PLT_API LONG PLTREEEXPANDNODE(HWND window, SHORT number) { return ask(window, WM_USER + 2, item(number), 0); }
PLT_API LONG PLTREESETCURSEL(HWND window, SHORT number, SHORT redraw) {
  return ask(window, WM_USER + 3, item(number), flag(redraw));
}
PLT_API LONG PLTREEGETCURSEL(HWND window) { return ask(window, WM_USER + 4, 0, 0); }
PLT_API LONG PLTREEGETCURINFO(HWND window, LPBYTE record) {
  return ask(window, WM_USER + 5, 0, reinterpret_cast<LPARAM>(record));
}
// Only the pointer is sent, with no buffer length.
PLT_API LONG PLTREEGETTEXT(HWND window, SHORT number, LPSTR buffer) {
  return ask(window, WM_USER + 6, item(number), reinterpret_cast<LPARAM>(buffer));
}
PLT_API LONG PLTREESETTEXT(HWND window, SHORT number, LPCSTR text) {
  return ask(window, WM_USER + 7, item(number), reinterpret_cast<LPARAM>(text));
}
PLT_API LONG PLTREEGETDATA(HWND window, SHORT number, LPSTR buffer) {
  return ask(window, WM_USER + 8, item(number), reinterpret_cast<LPARAM>(buffer));
}
PLT_API LONG PLTREESETDATA(HWND window, SHORT number, LPCSTR text) {
  return ask(window, WM_USER + 9, item(number), reinterpret_cast<LPARAM>(text));
}
PLT_API LONG PLTREEGETTYPE(HWND window, SHORT number) { return ask(window, WM_USER + 10, item(number), 0); }
// A negative type arrives as its 16-bit pattern, so -2 is sent as 65534.
PLT_API LONG PLTREESETTYPE(HWND window, SHORT number, SHORT type) {
  return ask(window, WM_USER + 11, item(number), static_cast<WORD>(type));
}
PLT_API LONG PLTREEICONBMP(HWND window, HGLOBAL table, SHORT count) {
  return ask(window, WM_USER + 13, table, static_cast<WORD>(count));
}
PLT_API LONG PLTREEICONCOLOR(HWND window, HGLOBAL table, SHORT count) {
  return ask(window, WM_USER + 14, table, static_cast<WORD>(count));
}
// The colour needs all 32 bits and therefore goes in lParam, with redraw in wParam.
PLT_API LONG PLTREEBKCOLOR(HWND window, SHORT redraw, DWORD colour) {
  return ask(window, WM_USER + 16, flag(redraw), static_cast<LPARAM>(colour));
}
PLT_API LONG PLTREESETDATAFILE(HWND window, SHORT redraw, LPCSTR name) {
  return ask(window, WM_USER + 17, flag(redraw), reinterpret_cast<LPARAM>(name));
}
// Three values share two parameters: the node number fills wParam, while lParam holds bitmap in
// its low word and collapsedBitmap in its high word.
PLT_API LONG PLTREEDRAWICON(HWND window, SHORT number, HBITMAP bitmap, HBITMAP collapsedBitmap) {
  return ask(window, WM_USER + 19, item(number), MAKELPARAM(bitmap, collapsedBitmap));
}
// The one entry that calls the tree directly instead of sending a message, so it has to repeat the
// tree check that ask makes for the others.
PLT_API LONG PLTREESETFONT(HWND window, HFONT font, SHORT redraw) {
  return treeOf(window) != nullptr ? plcustom::tree::setTreeFont(window, font, redraw != 0) : 0;
}
