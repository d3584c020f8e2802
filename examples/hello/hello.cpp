// hello: opens an overlapped window with a caption and paints its client area.
//
// Without a display it runs on the headless screen; PELTRA_SCREENSHOT=file.png PELTRA_EXIT_AFTER=500
// writes what it showed and ends.
#include "win16.h"

namespace {

LRESULT helloProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      HBRUSH band = CreateSolidBrush(RGB(0, 128, 128));
      // The band takes the top third in whole pixels: a client height of 250 gives 83. The text
      // and the circle are placed from its bottom edge.
      RECT top{0, 0, client.right, static_cast<int16_t>(client.bottom / 3)};
      FillRect(dc, &top, band);
      DeleteObject(band);
      char line[80];
      LoadString(0, 2, line, sizeof line);
      SetBkMode(dc, TRANSPARENT);
      RECT text{0, top.bottom, client.right, client.bottom};
      DrawText(dc, line, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      HGDIOBJ old = SelectObject(dc, CreateSolidBrush(RGB(255, 255, 0)));
      Ellipse(dc, 20, top.bottom + 20, 80, top.bottom + 80);
      // Selecting the old brush back returns the yellow one, which can be deleted only once the DC
      // no longer holds it.
      DeleteObject(SelectObject(dc, old));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      // Ends the loop in main: GetMessage returns 0 for WM_QUIT, and this 0 becomes the exit code.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int main() {
  HINSTANCE instance = PltProgramInstance();
  WNDCLASS wc{};
  // The layout depends on the client size, so a change of width or height must repaint the whole
  // area, not just the uncovered strip.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = helloProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(0, IDI_APPLICATION);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // A system colour index is passed plus one, so that index 0 differs from no brush.
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "HelloWindow";
  if (!RegisterClass(&wc)) return 1;
  char title[64];
  LoadString(instance, 1, title, sizeof title);
  HWND hwnd = CreateWindow("HelloWindow", title, WS_OVERLAPPEDWINDOW, 40, 40, 480, 300, 0, 0, instance, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}
