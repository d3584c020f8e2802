// PLTDLL's windowless picture mask calls, which the core uses for masked data fields: a mask's
// placeholders hold the value's characters, its other characters are literals shown as they stand.
#pragma once

#include "wintypes.h"

// The raw value of a display text: the characters at the mask's placeholder positions, copied into
// `buffer` (room for the mask's length + 1). 0 for a null pointer or a text longer than the mask's
// display length; else 1.
PLT_API SHORT PICTOVALUE(LPCSTR text, LPCSTR mask, LPSTR buffer);
// The windowless merge of a raw value (or a display text) into the mask for display, written into
// `output` (room for the mask's length + 1); 1, or 0 when the value does not fit the mask.
PLT_API SHORT PLTPICFMTTEXT(LPCSTR raw, LPSTR output, LPCSTR mask);
