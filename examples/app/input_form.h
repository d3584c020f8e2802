// The example's input form: input boxes with a delivery date, a quantity whose range of 1 to 100
// is checked when the user leaves it, and a name in capitals.
#pragma once

#include "wintypes.h"

// Gives the input boxes of the form record their types and checking; false when the record lacks
// one of the boxes.
bool setUpInputForm(HGLOBAL record);
