// The player's session: registers its classes with the core library, chooses the start file from
// its command line, opens it in a running form and runs the message loop until the last form
// closes. The player program is these two calls; the script compiler's debugger runs them in its
// own program, so that the player started with "/D" finds the debugger's window.
#pragma once

#include "wintypes.h"

namespace view {

// Starts the player on its arguments (argv[1] .. argv[argc - 1], argv[0] not read). Answers its
// main window, or 0 when the player ends at once (*exitCode then holds its exit code).
HWND startPlayer(int argc, char** argv, int* exitCode);
// The player's message loop until it is asked to quit; answers the exit code.
int runPlayer();

}  // namespace view
