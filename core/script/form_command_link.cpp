// The form command executor as the dispatcher calls it (see form_command_link.h).
#include "script/form_command_link.h"

void EXECFORMCOMMAND(HWND, int16_t, WORD, WORD, LPCSTR, LPCSTR) {}
