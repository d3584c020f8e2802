// The display back-end: presents the screen image (GDI's) and turns a real window's input into the
// layer's raw input. Chosen once at start-up (see user/testapi.h for the settings).
#pragma once

#include <memory>

#include "wintypes.h"

namespace display {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // Shows what changed on the screen image since the last call.
  virtual void present() = 0;
  // Moves real input into the layer's raw input queue.
  virtual void poll() = 0;
  // Sleeps until input may be waiting or ms milliseconds passed (ms < 0: no limit).
  virtual void wait(int ms) = 0;
  virtual void setCursorShape(int standardId) = 0;
};

std::unique_ptr<Backend> makeHeadless();
std::unique_ptr<Backend> makeSdl();  // nullptr when SDL2 cannot open a window

void init();
bool isHeadless();
int screenWidth();
int screenHeight();
void Poll();       // back-end input and the PELTRA_EXIT_AFTER deadline
bool checkDeadline();  // fires the PELTRA_EXIT_AFTER deadline when it is due; true once it has fired
void Wait(int ms);
void present();
long millisecondsToDeadline();  // -1 when there is no deadline
void quitRetrieved();           // a task retrieved WM_QUIT: PELTRA_SCREENSHOT is written
void beep();
int beepCount();
void setCursorShape(int standardId);  // IDC_ ordinal, 0 for none (hidden)

}  // namespace display
