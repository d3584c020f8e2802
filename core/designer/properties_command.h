// The designer's Properties, Attributes and second property page commands on the current object
// of the design surface (the form itself when there is none).
#pragma once

#include "wintypes.h"

// mode 1 the property dialog, 0 the attributes, 2 the second property page; 0 without a form.
WORD OBJECTPROPERTIESCOMMAND(HWND statusLine, HWND surface, int mode);
