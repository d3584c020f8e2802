// The example's OLE form: a PLTOLE control (best fit) whose script embeds a note of the example
// note server, saves it to NOTE.ZLE, deletes it, loads it back and prints it (OLE.PLS).
#pragma once

#include "wintypes.h"

// The OLE form's control: class "PLTOLE", best fit, with a border.
bool setUpOleForm(HGLOBAL record);
