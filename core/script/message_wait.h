// Waiting while the task's messages keep flowing: the commands and built-ins that wait (Delay,
// Message, MessageBox) pump through here, so every message handled meanwhile may start a run.
#pragma once

#include "wintypes.h"

namespace plt::script {
// Dispatches the task's messages until `milliseconds` of the layer's clock have passed.
void pumpMessagesFor(DWORD milliseconds);
}  // namespace plt::script
