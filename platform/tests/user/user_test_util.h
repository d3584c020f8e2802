// Helpers of the USER tests: a headless display, a fixed clock and windows that record the
// messages they receive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "win16.h"

namespace usertest {

// Set while globals are initialised, before any test can open a display; the 1 replaces a value
// already in the environment.
inline const bool kHeadless = (setenv("PELTRA_DISPLAY", "headless", 1), true);

// One log for all windows, in order of arrival, with entries such as "w:WM_PAINT". As a function's
// static it exists from its first use.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Gives nullptr for a message not in the table, and RecordingProc then leaves it out of the log.
inline const char* MessageName(UINT m) {
  static const std::map<UINT, const char*> names = {
      {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_SYSCHAR, "WM_SYSCHAR"}, {WM_TIMER, "WM_TIMER"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
      {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_ENABLE, "WM_ENABLE"}, {WM_USER, "WM_USER"},
      {WM_USER + 1, "WM_USER+1"}, {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"}};
  auto it = names.find(m);
  return it == names.end() ? nullptr : it->second;
}

// Messages that nearly every test would rather not see.
inline bool Noise(UINT m) { return m == WM_SETCURSOR || m == WM_NCHITTEST || m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE; }

// Log names by window handle, emptied after each test because a later window may get the same
// handle.
inline std::map<HWND, std::string>& Names() {
  static std::map<HWND, std::string> names;
  return names;
}

// Per-window extra behaviour of the recording procedure.
inline std::map<HWND, std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>>& Handlers() {
  static std::map<HWND, std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>> h;
  return h;
}

inline bool g_recordNoise = false;
inline std::string g_nextName;  // the log name of the window being created

inline LRESULT RecordingProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  // Messages arrive before CreateWindow has returned the handle, so an unknown window takes the
  // pending name here. Windows already named keep theirs, such as a parent that hears of its new
  // child.
  if (!g_nextName.empty() && !Names().count(hwnd)) Names()[hwnd] = g_nextName;
  const char* name = MessageName(m);
  if (name && (g_recordNoise || !Noise(m))) {
    auto it = Names().find(hwnd);
    // Logged before the handler runs, so messages sent from inside a handler come after the one
    // that caused them.
    Log().push_back((it == Names().end() ? std::string("?") : it->second) + ":" + name);
  }
  auto h = Handlers().find(hwnd);
  LRESULT r = 0;
  // A handler that returns true settles the message with r; after false, r is dropped and the
  // default handling follows.
  if (h != Handlers().end() && h->second(hwnd, m, wp, lp, &r)) return r;
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint sends WM_ERASEBKGND when an erase is due, which is why that entry follows
    // WM_PAINT in the logs. It also validates the window; otherwise WM_PAINT would keep coming.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, m, wp, lp);
}

// A system colour serves as a brush when 1 is added to it, since 0 means no brush.
inline void RegisterRecordingClass(const char* name, UINT style = 0, HBRUSH background = COLOR_WINDOW + 1) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = RecordingProc;
  wc.cbWndExtra = 8;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  // The result is ignored because fixtures register the same class name again for each test.
  RegisterClass(&wc);
}

// Creates a window of a recording class and names it for the log from its first message on.
inline HWND create(const char* logName, const char* cls, DWORD style, int x, int y, int cx, int cy, HWND parent = 0,
                   WORD id = 0) {
  g_nextName = logName;
  HWND h = CreateWindow(cls, logName, style, x, y, cx, cy, parent, id, 0, nullptr);
  // Cleared at once, or an unnamed window made later would take this name.
  g_nextName.clear();
  // Also names windows whose class does not use RecordingProc.
  if (h) Names()[h] = logName;
  return h;
}

inline std::string Joined() {
  std::string s;
  for (const std::string& e : Log()) s += (s.empty() ? "" : " ") + e;
  return s;
}

// Keeps only the entries of one window, for tests that check one window's sequence.
inline std::vector<std::string> of(const std::string& name) {
  std::vector<std::string> out;
  // The colon is part of the match, so "w" does not pick up entries of a window called "w2".
  for (const std::string& e : Log())
    if (e.compare(0, name.size() + 1, name + ":") == 0) out.push_back(e.substr(name.size() + 1));
  return out;
}

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the clock at a set time, so timers and message times depend only on what a test
    // advances.
    PltClockFix(nullptr, 100000);
    PltPumpUntilIdle();
    Log().clear();
    Handlers().clear();
    g_recordNoise = false;
  }
  void TearDown() override {
    std::vector<HWND> tops;
    // The handles are collected first, because destroying a window would break the chain being
    // walked.
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) tops.push_back(h);
    // Handlers may hold references to locals of the test body, which has ended by now, so they
    // must go before DestroyWindow sends its messages.
    Handlers().clear();
    for (HWND h : tops) DestroyWindow(h);
    MSG m;
    // Empties the queue, so that no left-over message reaches the next test.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    }
    Names().clear();
    Log().clear();
    PltClockRelease();
  }
};

}  // namespace usertest
