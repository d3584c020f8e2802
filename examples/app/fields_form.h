// The example's data field form: typed fields drawn by the form with their captions (a quantity,
// a price, a delivery date, a time and a name in capitals), edited through the form's shared editor.
#pragma once

#include "wintypes.h"

// Gives the form's data fields their value types, formats and placements. False when one is missing.
bool setUpFieldsForm(HGLOBAL record);
