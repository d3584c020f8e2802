// The office commands of the form command executor: EXCELRequest and WORDRequest fill an object
// (or the form's edit boxes) from a document of the spreadsheet program or the word processor;
// EXCELPoke, WORDPoke and DDEExecute send an object's data, a text or the form's edit boxes. Their
// second text is a link string "program|document!item". Also their entries for outside C
// libraries, and the hook that ends a closing form's hot links.
#pragma once

#include "plt.h"

#include "wintypes.h"

namespace plt::forms {

// Runs office command `code` (2008, 2009, 2010, 2040 or 2041) for the form.
void officeCommand(HWND formWindow, WORD code, const char* text1, const char* text2);

}  // namespace plt::forms

