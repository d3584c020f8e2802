// USER: resources compiled into a module, and the standard icons.
//
// Each module carries a resource script (our own small text format, see platform/rescomp/README.md)
// that the build compiles into the module with peltra_resources(<target> <script>). The compiled
// resources keep the binary layouts of Windows 3.x so that the menu, dialog and accelerator code read
// them as Windows did:
//   RT_STRING       blocks of 16 strings; block n (id n + 1) holds strings 16n..16n+15, each a length
//                   byte followed by that many characters (code page 1252)
//   RT_MENU         a MENUITEMTEMPLATE header (two zero words) and items: flags word (MF_POPUP items
//                   have no id; MF_END marks the last item of a level), id word, NUL-terminated text
//   RT_DIALOG       the 16-bit DLGTEMPLATE: style dword, item count byte, x, y, cx, cy words (dialog
//                   units), menu, class and caption strings (a 0xFF byte then a word for an ordinal),
//                   point size word and face name when DS_SETFONT; each item: x, y, cx, cy, id words,
//                   style dword, class (a string, or one byte 0x80..0x85 for BUTTON, EDIT, STATIC,
//                   LISTBOX, SCROLLBAR, COMBOBOX), text (string or 0xFF + ordinal), extra count byte
//   RT_ACCELERATOR  5-byte entries: flags byte (0x80 on the last entry), key word, command word
//   RT_BITMAP       a BMP file without its 14-byte file header
//   RT_ICON/RT_CURSOR  a whole .ICO or .CUR file (its 32 x 32 image is used, else the first)
//   RT_RCDATA and named types: the bytes of the file or of the inline data as given
#pragma once

#include "../wintypes.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// Finding. Names are compared without regard to case; "#123" is the same as MAKEINTRESOURCE(123).
// hInstance 0 means the running program's own module. FindResource answers 0 when there is none.
PLT_API HRSRC FindResource(HINSTANCE hInstance, LPCSTR name, LPCSTR type);
// A global block (GMEM_MOVEABLE, copied from the module) that the caller frees with FreeResource
// (or GlobalFree); 0 when hResInfo is unknown or memory runs out.
PLT_API HGLOBAL LoadResource(HINSTANCE hInstance, HRSRC hResInfo);
PLT_API LPVOID LockResource(HGLOBAL hResData);  // GlobalLock
PLT_API BOOL FreeResource(HGLOBAL hResData);    // FALSE when freed; TRUE when it was not a block
PLT_API DWORD SizeofResource(HINSTANCE hInstance, HRSRC hResInfo);

// Copies string id into buffer (at most size - 1 characters, then NUL); answers the characters
// copied, 0 when there is no such string.
PLT_API int LoadString(HINSTANCE hInstance, UINT id, LPSTR buffer, int size);
// The accelerator table as a global block in the RT_ACCELERATOR layout; 0 when there is none.
PLT_API HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR name);
// The module's bitmap as a device-dependent bitmap (the caller deletes it); hInstance 0 (the
// system's OBM_ bitmaps) answers 0.
PLT_API HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR name);
// A module icon, or hInstance 0 with IDI_ for a standard one. Icons are 32 x 32 pixels.
PLT_API HICON LoadIcon(HINSTANCE hInstance, LPCSTR name);
// A module cursor, or hInstance 0 with IDC_ for a standard shape.
PLT_API HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name);
PLT_API BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
PLT_API BOOL DestroyIcon(HICON icon);
// SHELL's ExtractIcon: icon `index` of an icon file (its one icon, number 0) or of a program or
// library of this system (the index-th icon of the resource table built into it); 1 for a file
// that is none of these, 0 when the file cannot be read or has no such icon.
PLT_API HICON ExtractIcon(HINSTANCE hInstance, LPCSTR file, UINT index);
PLT_API BOOL DestroyCursor(HCURSOR cursor);

// LoadMenu finds the RT_MENU template and hands it to the hook that the menu code installs (its
// LoadMenuIndirect); without a hook it answers 0.
typedef HMENU (*PLTLOADMENUHOOK)(const void* menuTemplate, DWORD size);
PLT_API void PltSetLoadMenuHook(PLTLOADMENUHOOK hook);
PLT_API HMENU LoadMenu(HINSTANCE hInstance, LPCSTR name);

// Called by the code that peltra_resources generates, when the module is loaded and unloaded:
// registers the compiled table of a module (upper-case module name, "HELLO" for hello.exe or
// libhello.so). isProgram marks the running program's table (answered for hInstance 0). The table
// is checked first; a malformed one is refused (FALSE) and stays unused.
PLT_API BOOL PltRegisterResources(LPCSTR moduleName, const uint8_t* table, size_t size, BOOL isProgram);
PLT_API void PltUnregisterResources(const uint8_t* table);
