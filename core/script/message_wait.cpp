// Waiting with the message pump (see message_wait.h).
#include "script/message_wait.h"

#include "win16.h"

namespace plt::script {

void pumpMessagesFor(DWORD milliseconds) {
  DWORD start = GetTickCount();
  MSG message;
  while (GetTickCount() - start < milliseconds) {
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    PltSleep(10);
  }
}

}  // namespace plt::script
