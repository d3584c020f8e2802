// Choice of the display back-end and the settings PELTRA_DISPLAY, PELTRA_SCREENSHOT and
// PELTRA_EXIT_AFTER.
#include "display/display.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "gdi/screen.h"
#include "kernel.h"
#include "user.h"
#include "user/user_internal.h"

namespace display {

namespace {

// Holds the chosen display back-end and the settings that end a run or save its picture. init
// picks the back-end and reads the environment; Poll, Wait and present then pass through to it.
// checkDeadline, also called by each Poll, takes the screenshot and marks the message queues as
// quitting once the time is up.
struct DisplayState {
  std::unique_ptr<Backend> backend;
  bool headless = true;
  bool deadlineSet = false;
  bool deadlineFired = false;
  DWORD deadline = 0;
  std::string screenshot;
  bool screenshotWritten = false;
  int beeps = 0;
} g;

bool wantSdl() {
  const char* choice = std::getenv("PELTRA_DISPLAY");
  if (choice && std::strcmp(choice, "headless") == 0) return false;
  if (choice && std::strcmp(choice, "sdl") == 0) return true;
  // Reached when the setting is absent or has another value: SDL is tried if either variable
  // exists.
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void writeScreenshot() {
  if (g.screenshot.empty() || g.screenshotWritten) return;
  // Set before painting, because UpdateWindow runs window procedures that could lead back here.
  g.screenshotWritten = true;
  // Windows that are still waiting for WM_PAINT are painted first, so the picture is complete.
  for (int round = 0; round < 4; ++round) {
    // A copy, since painting can create or destroy windows and so change the list.
    std::vector<HWND> tops = user::desktop()->children;
    for (HWND h : tops) UpdateWindow(h);
  }
  PltWriteScreenPNG(g.screenshot.c_str());
}

}  // namespace

void init() {
  if (wantSdl()) g.backend = makeSdl();
  // Taken before the fallback below, so a makeSdl that returns nothing also counts as headless.
  g.headless = !g.backend;
  if (!g.backend) g.backend = makeHeadless();
  if (const char* shot = std::getenv("PELTRA_SCREENSHOT")) g.screenshot = shot;
  if (const char* after = std::getenv("PELTRA_EXIT_AFTER")) {
    char* end = nullptr;
    unsigned long ms = std::strtoul(after, &end, 10);
    // Only a complete number is accepted: "500" sets a deadline, "500ms" does not.
    if (end && end != after && *end == '\0') {
      g.deadlineSet = true;
      g.deadline = GetTickCount() + static_cast<DWORD>(ms);
    }
  }
}

bool isHeadless() { return g.headless; }

int screenWidth() { return gdiScreenWidth(); }

int screenHeight() { return gdiScreenHeight(); }

void Poll() {
  if (g.backend) g.backend->poll();
  checkDeadline();
}

bool checkDeadline() {
  // The signed difference stays right when the tick count wraps: with deadline 0x10 and time
  // 0xFFFFFFF0 it is -32, so not yet due.
  if (g.deadlineSet && !g.deadlineFired && static_cast<int32_t>(GetTickCount() - g.deadline) >= 0) {
    g.deadlineFired = true;
    // The picture is taken before the queues are told to quit, while the windows still exist.
    writeScreenshot();
    for (auto& entry : user::manager().queues) {
      entry.second.quit = true;
      entry.second.exitCode = 0;
    }
    user::queueOf(GetCurrentTask()).quit = true;
  }
  return g.deadlineFired;
}

void Wait(int ms) {
  if (!g.backend) return;
  if (g.headless && PltClockIsFixed()) {
    // Nothing but the clock can bring work: let the test clock run to it.
    if (ms >= 0) PltSleep(static_cast<DWORD>(ms));
    return;
  }
  g.backend->wait(ms);
}

void present() {
  if (g.backend) g.backend->present();
}

long millisecondsToDeadline() {
  // -1 means there is no deadline to wait for; 0 means it is due but has not been handled yet.
  if (!g.deadlineSet || g.deadlineFired) return -1;
  long left = static_cast<int32_t>(g.deadline - GetTickCount());
  return left < 0 ? 0 : left;
}

// Also saves the picture when a program quits by itself; screenshotWritten keeps it to one.
void quitRetrieved() { writeScreenshot(); }

void beep() { g.beeps++; }

int beepCount() { return g.beeps; }

void setCursorShape(int standardId) {
  if (g.backend) g.backend->setCursorShape(standardId);
}

}  // namespace display

PLT_API BOOL PltExitDeadlinePassed() {
  user::ensureInitialised();
  return display::checkDeadline() ? TRUE : FALSE;
}

PLT_API LPCSTR PltDisplayName() {
  user::ensureInitialised();
  return display::g.backend ? display::g.backend->name() : "headless";
}
