/*
 * Runs the parent window that the control tests work in and compares window images with stored
 * ones. All state sits in one global record: the window procedure writes notifications into it and
 * takes its colour and dialog answers from it. createHost and destroyHost both reset that record,
 * so a test sets its answers after createHost. Creating the host or a control pumps messages until
 * idle, so painting and notifications have happened by the time the call returns.
 */
#include "test_host.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace pctest {

namespace {

Host g_host;

LRESULT hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      // lParam carries the sender in its low word and the notification code in its high word; the
      // code is sign-extended so that negative codes stay negative.
      auto sender = static_cast<HWND>(LOWORD(lParam));
      g_host.notifications.push_back(Notification{static_cast<WORD>(wParam), sender,
                                                  static_cast<int16_t>(HIWORD(lParam)),
                                                  SendMessage(sender, BM_GETCHECK, 0, 0)});
      return 0;
    }
    case WM_CTLCOLOR:
      if (g_host.colourAnswer != 0) {
        SetTextColor(static_cast<HDC>(wParam), g_host.textColour);
        SetBkColor(static_cast<HDC>(wParam), g_host.backColour);
        return g_host.colourAnswer;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ENTERIDLE:
      if (g_host.onDialogIdle) {
        // Taken out and cleared before the call, because the callback sends messages to the dialog
        // and another idle message may arrive meanwhile. Each installed callback thus runs once.
        auto act = std::move(g_host.onDialogIdle);
        g_host.onDialogIdle = nullptr;
        act(static_cast<HWND>(LOWORD(lParam)));
      }
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

std::filesystem::path goldenPath(const std::string& name) {
  const char* source = std::getenv("PELTRA_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "controls/plcustom/tests/golden" / (name + ".png");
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
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = "PlcustomTestHost";
    // The class is registered once per process. If that fails the flag stays false and the next
    // call tries again.
    registered = RegisterClass(&wc) != 0;
  }
  // Cleared before the window is created, so that messages sent during creation meet a fresh
  // record.
  g_host = Host{};
  g_host.window = CreateWindow("PlcustomTestHost", "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300, 0,
                               0, PltProgramInstance(), nullptr);
  PltPumpUntilIdle();
  return g_host.window;
}

void destroyHost() {
  if (g_host.window != 0) DestroyWindow(g_host.window);
  PltPumpUntilIdle();
  // Cleared last, so anything recorded while the windows close and the queue drains is dropped
  // too.
  g_host = Host{};
}

HWND createControl(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int w, int h, WORD id) {
  HWND control = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, g_host.window,
                              static_cast<HMENU>(id), PltProgramInstance(), nullptr);
  // Later controls lie below the earlier ones, in the order a dialog's items have.
  SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  PltPumpUntilIdle();
  return control;
}

std::string writeTempFile(const std::string& name, const std::string& bytes) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp ? tmp : ".") + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  // The path is returned even when the file could not be opened; the caller gets no other sign of
  // the failure.
  if (f == nullptr) return path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

long compareWithGolden(HWND window, const std::string& name) {
  UpdateWindow(window);
  PltPumpUntilIdle();
  const std::filesystem::path golden = goldenPath(name);
  const char* update = std::getenv("PELTRA_UPDATE_GOLDEN");
  // Only a value starting with '1' rewrites the stored image, and the comparison then counts as
  // equal.
  if (update != nullptr && update[0] == '1') {
    std::filesystem::create_directories(golden.parent_path());
    PltWriteWindowPNG(window, golden.c_str());
    return 0;
  }
  if (!std::filesystem::exists(golden)) return -1;
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path actual = std::filesystem::path(tmp ? tmp : ".") / ("plcustom_" + name + ".png");
  PltWriteWindowPNG(window, actual.c_str());
  const long differing = PltCompareImages(golden.c_str(), actual.c_str());
  // The fresh image is kept when it differs, so that it can be looked at beside the stored one.
  if (differing == 0) std::filesystem::remove(actual);
  return differing;
}

}  // namespace pctest
