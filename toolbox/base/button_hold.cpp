// Waiting on the layer clock and reading the held mouse button.
#include "base/button_hold.h"

#include "kernel.h"
#include "user.h"

namespace pltdll {

bool mouseButtonHeld() {
  MSG msg;
  PeekMessage(&msg, 0, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE);
  PeekMessage(&msg, 0, WM_RBUTTONUP, WM_RBUTTONUP, PM_NOREMOVE);
  int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(button) & 0x8000) != 0;
}

void waitSince(DWORD start, DWORD elapsed) {
  while (GetTickCount() - start < elapsed) PltSleep(1);
}

}  // namespace pltdll
