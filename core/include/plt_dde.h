// The DDE entries for outside C libraries: what scripts do with DDE, on the calling task's
// conversations. The window argument of the channel entries is there but not read; the object
// entries name an object of that form (or its id, or "" for the whole form).
#pragma once

#include "wintypes.h"

PLT_API HWND _PLDDEINIT(HWND window, LPCSTR application, LPCSTR topic);
PLT_API int16_t _PLDDETERM(HWND window, HWND channel);
PLT_API int16_t _PLDDEUNLINK(HWND window, HWND channel);
PLT_API int16_t _PLDDEEXEC(HWND window, HWND channel, LPCSTR command);
// The item's text into `buffer` of `size` bytes (cut to fit); 1, or 0 with "".
PLT_API int16_t _PLDDEGET(HWND window, HWND channel, LPCSTR item, LPSTR buffer, LONG size);
PLT_API int16_t _PLDDESEND(HWND window, HWND channel, LPCSTR item, LPCSTR text);
PLT_API LONG _PLDDELINK(HWND formWindow, LPCSTR object, LPCSTR link, int16_t format);
PLT_API LONG _PLDDEREQUEST(HWND formWindow, LPCSTR object, LPCSTR link, int16_t format);
PLT_API LONG _PLDDEPOKE(HWND formWindow, LPCSTR object, LPCSTR link);
// The clipboard's link into `buffer` (256 bytes); 1, or 0 with "".
PLT_API int16_t _PLPASTELINK(HWND window, LPSTR buffer);
