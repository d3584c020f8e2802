// What the form model and the script engine ask of running form windows. Running forms are the
// layer above both (core/forms), so it registers its functions here when the library is loaded;
// the callers below never include its headers.
#pragma once

#include "wintypes.h"

namespace plt {

struct RunningFormHooks {
  // Copies the file name of a running form window into `buffer` (empty for any other window).
  void (*fileName)(HWND formWindow, char* buffer, size_t size) = nullptr;
  // The form command executor: runs command `code` for the object of the form window with the
  // two texts (each at most 255 characters). Every built-in command reaches it this way.
  void (*executeCommand)(HWND formWindow, int16_t objectIndex, WORD code, WORD eventCode, LPCSTR text1,
                         LPCSTR text2) = nullptr;
  // Opens a form file as a popup of the form window (see openPopupForm); the new window or 0.
  HWND (*openPopupForm)(HWND formWindow, int16_t objectIndex, const char* file, WORD mode) = nullptr;
  // Lays out an MDI frame's client between its bars (see SETMDIBARSIZES); the previous sizes.
  DWORD (*setMdiBarSizes)(HWND formWindow, int16_t top, int16_t bottom) = nullptr;
  // Copies the 32 bytes of the paint information kept last (see GETPAINTINFOS); 1, or 0 when none.
  WORD (*paintInfo)(uint8_t* buffer) = nullptr;
  // Adds the picture of an object (drawn by the twips renderer) to the open-able clipboard as
  // CF_BITMAP (see RENDEROBJECTTOCLIPBOARD).
  void (*renderObjectPicture)(HWND formWindow, HGLOBAL record, int index) = nullptr;
  // Hides the running form's shared data field editor and detaches it from the field when it
  // edits the DataFieldRecord `props` (see FREEFIELDVALUE).
  void (*detachFieldEditor)(HWND formWindow, HGLOBAL props) = nullptr;
};

// The one table of the hooks, filled by core/forms at load time.
RunningFormHooks& runningFormHooks();

// The running form's file name, an empty text for a window that is no running form.
void runningFormFileName(HWND formWindow, char* buffer, size_t size);
// The command through the executor; nothing happens while no executor is registered.
void executeFormCommand(HWND formWindow, int16_t objectIndex, WORD code, WORD eventCode, LPCSTR text1, LPCSTR text2);
// The popup through running forms; 0 while none are registered.
HWND openPopupFormWindow(HWND formWindow, int16_t objectIndex, const char* file, WORD mode);

}  // namespace plt
