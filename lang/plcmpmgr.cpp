// PLCMPMGR_EDITFILE: the window of class "PLTCOMP" titled "Peltra Compiler - FILE", else a start
// of the compiler from this library's own directory.
#include "plcmpmgr.h"

#include "win16.h"

namespace {

// Ids of the library's string resources: the window class, the start of the title, the program's
// file name and the word for a window without a file.
constexpr UINT kClassText = 1;
constexpr UINT kTitleText = 2;
constexpr UINT kProgramText = 3;
constexpr UINT kUntitledText = 4;

HINSTANCE ownInstance() { return GetModuleHandle("PLCMPMGR"); }

}  // namespace

extern "C" PLT_API int16_t WEP(int16_t) { return 1; }

WORD PLCMPMGR_EDITFILE(HWND, LPCSTR file, WORD show) {
  HINSTANCE instance = ownInstance();
  char className[32] = {}, title[192] = {}, program[14] = {}, untitled[14] = {};
  LoadString(instance, kClassText, className, sizeof className);
  LoadString(instance, kTitleText, title, sizeof title);
  LoadString(instance, kProgramText, program, sizeof program);
  LoadString(instance, kUntitledText, untitled, sizeof untitled);
  bool named = file && file[0] != '\0';
  // Room for the title's start and a path. FindWindow compares whole titles, so the file must be
  // spelled as it is in the compiler's title bar.
  char wanted[192 + 260] = {};
  lstrcpyn(wanted, title, sizeof wanted);
  size_t used = static_cast<size_t>(lstrlen(wanted));
  lstrcpyn(wanted + used, named ? file : untitled, static_cast<int>(sizeof wanted - used));

  if (HWND window = FindWindow(className, wanted)) {
    if (show) {
      BringWindowToTop(window);
      ShowWindow(window, SW_SHOWNORMAL);
    }
    return 1;
  }

  char path[270 + 14 + 2 + 260] = {};
  GetModuleFileName(instance, path, 270);
  char* lastBackslash = nullptr;
  for (char* p = path; *p; ++p) {
    if (*p == '\\') lastBackslash = p;
  }
  // Without a backslash there is no directory to start the compiler from, and nothing is started.
  if (!lastBackslash) return 0;
  size_t at = static_cast<size_t>(lastBackslash + 1 - path);
  // The program's name overwrites the library's own file name: in C:\APP\PLCMPMGR.DLL the copy
  // starts at offset 7, just after the last backslash.
  lstrcpyn(path + at, program, static_cast<int>(sizeof path - at));
  at += static_cast<size_t>(lstrlen(program));
  lstrcpyn(path + at, " ", static_cast<int>(sizeof path - at));
  at += 1;
  lstrcpyn(path + at, named ? file : "", static_cast<int>(sizeof path - at));
  // Without show, the new window appears but the active window stays active. The result of the
  // start is not passed on.
  WinExec(path, show ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
  return 0;
}
