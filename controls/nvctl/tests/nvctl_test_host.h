// A parent window for the option list and spin tests: it records the WM_COMMAND notifications it
// gets, answers the option list's colour query and lets a test act while a modal dialog is idle.
#pragma once

#include <functional>
#include <vector>

#include "nvctl.h"

namespace nvtest {

struct Notification {
  WORD id;
  HWND sender;
  int code;
  DWORD tick;
};

struct Host {
  HWND window = 0;
  std::vector<Notification> notifications;
  HBRUSH colourAnswer = 0;          // answer to WM_CTLCOLOR; 0: the default
  COLORREF textColour = RGB(0, 0, 0);  // text colour the parent sets in the colour query
  std::function<void(const Notification&)> onNotify;
  std::function<void(HWND dialog)> onDialogIdle;
};

// The host of the running test (one at a time).
Host& host();
// Creates the host window (a visible popup at 0,0 of 400 by 300) and clears the records.
HWND createHost();
void destroyHost();

}  // namespace nvtest
