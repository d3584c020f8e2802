// Waiting while the task's messages keep flowing: the commands and built-ins that wait (Delay,
// Message, MessageBox) pump through here, so every message handled meanwhile may start a run.
#pragma once

#include "wintypes.h"

namespace plt::script {
// Dispatches the task's messages until `milliseconds` of the layer's clock have passed (the
// messages already waiting even for 0); a quit request ends the wait at once. Closing a form,
// destroying it, replacing it and quitting are held back and posted again after the wait. A wait
// started while another waits returns at once.
void pumpMessagesFor(DWORD milliseconds);
}  // namespace plt::script
