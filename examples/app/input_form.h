// The example's input form: input boxes with a masked date, a quantity whose range is checked by
// the compiled checks of INPUTCHK.PLS, and a name in capitals.
#pragma once

#include <string>

#include "wintypes.h"

// Gives the input boxes of the form record their types and checking, and the form the compiled
// checks of `checksFile` (a host path; none when the file is missing). False when the record lacks
// one of the boxes.
bool setUpInputForm(HGLOBAL record, const std::string& checksFile);
