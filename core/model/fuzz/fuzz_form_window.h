// A plain window holding a FormRecord in window word 0 (current object none), for the fuzz
// targets of operations that take a form window.
#pragma once

#include "model/form_record.h"
#include "win16.h"

inline HWND fuzzFormWindow(HGLOBAL record) {
  static ATOM registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = 6;
    wc.lpszClassName = "PltFuzzForm";
    return RegisterClass(&wc);
  }();
  (void)registered;
  HWND window = CreateWindow("PltFuzzForm", "", WS_OVERLAPPED, 0, 0, 320, 240, 0, 0, 0, nullptr);
  SetWindowWord(window, plt::kFormWindowWordRecord, record);
  SetWindowWord(window, plt::kFormWindowWordCurrent, static_cast<WORD>(-1));
  return window;
}
