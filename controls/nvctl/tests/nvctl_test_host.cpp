/*
 * Supplies the parent window that the control tests run under. Its window procedure turns messages
 * from a control into records and callbacks in one shared Host, which tests read and set through
 * host(). createHost resets that state before it makes the window, so callbacks and the colour
 * answer have to be set after it. destroyHost lets pending messages run out before it clears the
 * state.
 */
#include "nvctl_test_host.h"

namespace nvtest {

namespace {

Host g_host;

LRESULT hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      Notification n{static_cast<WORD>(wParam), static_cast<HWND>(LOWORD(lParam)),
                     static_cast<int16_t>(HIWORD(lParam)), GetTickCount()};
      g_host.notifications.push_back(n);
      // The record is stored first, so a callback that looks at the list finds its own
      // notification in it.
      if (g_host.onNotify) g_host.onNotify(n);
      return 0;
    }
    case WM_CTLCOLOR:
      if (HIWORD(lParam) == CTLCOLOR_OPTIONLIST) {
        SetTextColor(static_cast<HDC>(wParam), g_host.textColour);
        if (g_host.colourAnswer != 0) return g_host.colourAnswer;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ENTERIDLE:
      if (g_host.onDialogIdle) {
        // The callback is taken out before it runs, so it acts once, even if its own messages make
        // the dialog idle again.
        auto act = std::move(g_host.onDialogIdle);
        g_host.onDialogIdle = nullptr;
        act(static_cast<HWND>(LOWORD(lParam)));
      }
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

Host& host() { return g_host; }

HWND createHost() {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = PltProgramInstance();
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "NvctlTestHost";
    registered = RegisterClass(&wc) != 0;
  }
  g_host = Host{};
  g_host.window = CreateWindow("NvctlTestHost", "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                               PltProgramInstance(), nullptr);
  PltPumpUntilIdle();
  return g_host.window;
}

void destroyHost() {
  if (g_host.window != 0) DestroyWindow(g_host.window);
  PltPumpUntilIdle();
  g_host = Host{};
}

}  // namespace nvtest
