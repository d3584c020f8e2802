// The example's data-entry form: PLTDLL's typed edits held by custom control objects (a date
// edit, a floating-point edit in the money format with the currency symbol) and its spin button
// stepping a quantity, whose clicks reach the form's script ENTRY.PLS.
#pragma once

#include "wintypes.h"

// Gives the form record's custom control objects PLTDLL's classes and styles. False when the
// record lacks one of them.
bool setUpEntryForm(HGLOBAL record);
