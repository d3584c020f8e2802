// What the command dispatcher needs of the form command executor before it is written: the call
// through which every built-in command (codes 2001 to 2068) reaches its work. Until the executor
// exists no command acts on the form; the dispatcher's own effects (popping the arguments, ending
// the run for Chain and Close) already hold.
#pragma once

#include "wintypes.h"

// Runs command `code` for the object of the form window with the two texts (each at most 255
// characters). No result.
void EXECFORMCOMMAND(HWND formWindow, int16_t objectIndex, WORD code, WORD eventCode, LPCSTR text1, LPCSTR text2);
