// USER: menus (bars and popups, from resources or built at run time), the system menu, menu
// tracking with mouse and keyboard, and accelerator tables.
//
// While a menu is tracked the owner window receives WM_INITMENU (once), WM_INITMENUPOPUP before each
// popup opens (wParam the popup, lParam MAKELONG(index, system menu flag)), WM_MENUSELECT as the
// selection moves (wParam the id, or the popup handle for MF_POPUP items; lParam MAKELONG(flags,
// menu); MAKELONG(0xFFFF, 0) when the menu closes), and at the end a posted WM_COMMAND (or
// WM_SYSCOMMAND for the system menu) with the chosen id. In the headless display tracking ends when
// no input is left.
#pragma once

#include "messages.h"

#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080  // in menu templates: the last item of a level

#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

// newItem of AppendMenu / InsertMenu / ModifyMenu: the id, or the popup's handle with MF_POPUP; the
// item is a string (content), a bitmap (MF_BITMAP: content carries the HBITMAP) or owner-drawn
// (MF_OWNERDRAW: content carries the 32-bit item data given in WM_MEASUREITEM / WM_DRAWITEM).
PLT_API HMENU CreateMenu();
PLT_API HMENU CreatePopupMenu();
PLT_API BOOL AppendMenu(HMENU menu, UINT flags, UINT newItem, LPCSTR content);
PLT_API BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR content);
PLT_API BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR content);
PLT_API BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // destroys a popup item's menu too
PLT_API BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // keeps the popup's menu
// Both answer the previous MF_CHECKED / MF_GRAYED|MF_DISABLED state, -1 when there is no such item.
PLT_API int CheckMenuItem(HMENU menu, UINT item, UINT flags);
PLT_API int EnableMenuItem(HMENU menu, UINT item, UINT flags);
PLT_API BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);
PLT_API HMENU GetMenu(HWND hwnd);
PLT_API BOOL SetMenu(HWND hwnd, HMENU menu);  // the old menu is not destroyed
PLT_API HMENU GetSubMenu(HMENU menu, int position);
PLT_API int GetMenuItemCount(HMENU menu);  // -1 for an invalid menu
PLT_API UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFF for a popup or no item
// The item's flags; for a popup item the number of its items in the high byte. 0xFFFF when none.
PLT_API UINT GetMenuState(HMENU menu, UINT item, UINT flags);
PLT_API int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
PLT_API void DrawMenuBar(HWND hwnd);
PLT_API BOOL DestroyMenu(HMENU menu);  // with its popups
PLT_API BOOL IsMenu(HMENU menu);
// The window's copy of the system menu (revert TRUE restores the standard one and answers 0).
PLT_API HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Tracks a popup at screen x, y until an item is chosen or the menu is dismissed; the command is
// posted to owner. FALSE for an invalid menu.
PLT_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT rect);
// A menu from an RT_MENU template (MENUITEMTEMPLATE layout); 0 when the template is malformed.
PLT_API HMENU LoadMenuIndirect(const void* menuTemplate);
PLT_API HMENU PltLoadMenuFromBytes(const void* menuTemplate, DWORD size);

// Accelerators (tables from LoadAccelerators, 5-byte entries).
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

// For WM_KEYDOWN / WM_SYSKEYDOWN (virtual-key entries) and WM_CHAR / WM_SYSCHAR (character entries)
// matching an entry: sends WM_COMMAND(id, MAKELONG(0, 1)) to hwnd (WM_SYSCOMMAND when the id is in
// the system menu), unless the id is a disabled item of the window's menu. TRUE when it matched.
PLT_API int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);
