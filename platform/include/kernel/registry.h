// SHELL's registration database: a tree of keys under HKEY_CLASSES_ROOT, each with an optional
// text value (classes and their readable names, the extensions of each class, the server
// programs of the OLE protocols). It is kept as a text file, REG.DAT in the Windows directory,
// one key a line in the form of the registration editor's merge files:
//     REGEDIT
//     HKEY_CLASSES_ROOT\PeltraPicture = Peltra Picture
//     HKEY_CLASSES_ROOT\PeltraPicture\protocol\StdFileEditing\server = PLTPICSV.EXE
//     HKEY_CLASSES_ROOT\.pic = PeltraPicture
// Key names compare without regard to case; keys enumerate in the order the file first names
// them. The file is read at every call, so an edit made meanwhile is seen; changes rewrite it.
#pragma once

#include "kernel/file.h"
#include "wintypes.h"

typedef DWORD HKEY;
typedef HKEY* PHKEY;

#define HKEY_CLASSES_ROOT 1
#define REG_SZ 1

// ERROR_SUCCESS and ERROR_INVALID_PARAMETER are those of kernel/file.h.
#define ERROR_BADDB 1L
#define ERROR_BADKEY 2L
#define ERROR_CANTOPEN 3L
#define ERROR_CANTREAD 4L
#define ERROR_CANTWRITE 5L
#define ERROR_OUTOFMEMORY 6L
#define ERROR_NO_MORE_ITEMS 259L

// Opens an existing key below `key` (the key itself for an empty or null name).
PLT_API LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
// Opens a key, making it and the keys above it when missing.
PLT_API LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
PLT_API LONG RegCloseKey(HKEY key);
// Removes a key and every key below it.
PLT_API LONG RegDeleteKey(HKEY key, LPCSTR subKey);
// The value of the key below `key` into the buffer (*size bytes, cut there, NUL-terminated);
// *size becomes the bytes stored with the NUL. A key without value gives an empty text.
PLT_API LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, LPLONG size);
// Sets the value of the key below `key` (made when missing); the type must be REG_SZ.
PLT_API LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR value, DWORD size);
// The name of the index-th key right below `key` (0-based); ERROR_NO_MORE_ITEMS past the last.
PLT_API LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD size);
