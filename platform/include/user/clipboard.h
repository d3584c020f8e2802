// USER: the clipboard, shared by the windows of the process.
//
// Handles given to SetClipboardData belong to the clipboard from then on: EmptyClipboard frees them
// (GlobalFree for memory formats; DeleteObject for CF_BITMAP and CF_PALETTE; for CF_METAFILEPICT the
// metafile inside the block and then the block). A null handle promises the format: GetClipboardData
// then sends WM_RENDERFORMAT to the owner, which answers with SetClipboardData.
#pragma once

#include "messages.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_OWNERDISPLAY 0x0080
#define CF_DSPTEXT 0x0081
#define CF_DSPBITMAP 0x0082
#define CF_DSPMETAFILEPICT 0x0083
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

// FALSE when another window has the clipboard open. hwnd may be 0.
PLT_API BOOL OpenClipboard(HWND hwnd);
PLT_API BOOL CloseClipboard();
// Frees the data, sends WM_DESTROYCLIPBOARD to the old owner; the opener becomes the owner. FALSE
// when the clipboard is not open.
PLT_API BOOL EmptyClipboard();
// Answers the handle, 0 when the clipboard is not open (outside WM_RENDERFORMAT). Data already held
// in that format is freed and replaced.
PLT_API HANDLE SetClipboardData(UINT format, HANDLE data);
// The handle (still the clipboard's: do not free it), 0 when absent or the clipboard is not open.
PLT_API HANDLE GetClipboardData(UINT format);
PLT_API BOOL IsClipboardFormatAvailable(UINT format);
PLT_API UINT EnumClipboardFormats(UINT format);  // the format after format (0: the first), 0 at the end
PLT_API int CountClipboardFormats();
// Registered formats are atoms from 0xC000; the same name gives the same number.
PLT_API UINT RegisterClipboardFormat(LPCSTR name);
PLT_API int GetClipboardFormatName(UINT format, LPSTR buffer, int size);  // 0 for a standard format
PLT_API HWND GetClipboardOwner();
PLT_API HWND GetOpenClipboardWindow();
