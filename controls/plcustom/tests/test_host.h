// A parent window for the PLCUSTOM tests: it records the WM_COMMAND notifications it gets, can
// answer the controls' colour queries, and lets a test act while a modal dialog it owns is idle.
// Golden images of controls are compared with (or, with PELTRA_UPDATE_GOLDEN=1, written to)
// controls/plcustom/tests/golden.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plcustom.h"

namespace pctest {

struct Notification {
  WORD id;
  HWND sender;
  int code;
  // What the sender answered to BM_GETCHECK when the notification came (the state the parent sees).
  LRESULT checkSeen;
};

struct Host {
  HWND window = 0;
  std::vector<Notification> notifications;
  HBRUSH colourAnswer = 0;             // the answer to WM_CTLCOLOR; 0 leaves it to DefWindowProc
  COLORREF textColour = RGB(0, 0, 0);  // set on the DC when colourAnswer is given
  COLORREF backColour = RGB(255, 255, 255);
  std::function<void(HWND dialog)> onDialogIdle;
};

Host& host();
// Creates the host window (a visible popup at 0,0 of 400 by 300, light grey) and clears the records.
HWND createHost();
void destroyHost();
// A child control of the host at x, y (client = screen here), w by h, below the earlier ones.
HWND createControl(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int w, int h, WORD id = 10);
// Compares the window's image with its golden PNG; the number of differing pixels (0 when equal),
// -1 when the golden image is missing. With PELTRA_UPDATE_GOLDEN=1 it writes the golden image.
long compareWithGolden(HWND window, const std::string& name);
// Writes the bytes to a file of that name in the test's temporary folder ($TMPDIR); its path.
std::string writeTempFile(const std::string& name, const std::string& bytes);

}  // namespace pctest
