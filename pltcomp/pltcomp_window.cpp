// The compiler's top-level windows (see pltcomp_window.h).
#include "pltcomp_window.h"

#include <algorithm>

#include "win16.h"

namespace pltcomp {

namespace {
// The class name and the title together identify a window: the debugger test finds its window by
// passing both to FindWindow.
constexpr const char* kClassName = "PLTCOMP";
constexpr const char* kTitle = "Peltra Compiler - ";
constexpr const char* kUntitled = "(untitled)";
}  // namespace

HWND createCompilerWindow(const std::string& file, WNDPROC procedure, int x, int y, int width, int height) {
  HINSTANCE instance = PltProgramInstance();
  WNDCLASS wc{};
  // Only the first successful call registers the class; later ones find it and share it, whatever
  // their procedure.
  if (!GetClassInfo(instance, kClassName, &wc)) {
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kClassName;
    if (!RegisterClass(&wc)) return 0;
  }
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The size is cut first so that the upper bounds below cannot go negative, as std::clamp needs
  // low <= high: on a 640 wide screen, width 800 becomes 640 and x becomes 0.
  width = std::min(width, screenWidth);
  height = std::min(height, screenHeight);
  x = std::clamp(x, 0, screenWidth - width);
  y = std::clamp(y, 0, screenHeight - height);
  std::string title = kTitle + (file.empty() ? std::string(kUntitled) : file);
  HWND window = CreateWindow(kClassName, title.c_str(), WS_OVERLAPPEDWINDOW, x, y, width, height, 0, 0, instance, nullptr);
  // The procedure is set per window because the class is shared. Messages sent during
  // CreateWindow, WM_CREATE among them, have already gone to DefWindowProc, so the caller must do
  // its set-up after this returns.
  if (window != 0) SetWindowLong(window, GWL_WNDPROC, WndProcToLong(procedure));
  return window;
}

}  // namespace pltcomp
