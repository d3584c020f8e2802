// The call through which every built-in command (codes 2001 to 2068) reaches the form command
// executor. The dispatcher's own effects (popping the arguments, ending the run for Chain and
// Close) come before it.
#pragma once

#include "wintypes.h"

// Runs command `code` for the object of the form window with the two texts (each at most 255
// characters). No result.
void EXECFORMCOMMAND(HWND formWindow, int16_t objectIndex, WORD code, WORD eventCode, LPCSTR text1, LPCSTR text2);
