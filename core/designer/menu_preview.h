// The menu preview window, which shows a form's menu bar built from its menu text as a running
// form would build it (making the menu item objects that its entries name), and the editor of
// the menu text.
#pragma once

#include "wintypes.h"

// The preview window of the form (the open one brought to the top, or a new one under `owner`);
// the caller sends it message 1025 with the form record to build its menu.
HWND OPENMENUPREVIEW(HWND owner, HGLOBAL form);
// The id of the first menu item object named `name` (any case), 0 when none.
WORD FINDMENUITEMBYNAME(HGLOBAL form, LPCSTR name);
// The menu bar of the form's menu text, made for the preview; missing objects are made on the
// design surface. 0 without a menu text or when its first line is indented.
HMENU BUILDPREVIEWMENU(HWND preview, HGLOBAL form);
// The preview's answer to a chosen menu entry: the attributes of its object (made when missing).
LRESULT MENUPREVIEWCOMMAND(HWND preview, WORD id, WORD notification);
// Edits the form's menu text in "EDITPOP"; 1 when stored (the client area follows the change).
WORD EDITFORMMENUTEXT(HWND formWindow);

PLT_API LRESULT MENUWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
