// The example's custom controls form: PLCUSTOM's check box, radio buttons, spin, colour palette,
// meter, static and shade on a form, as custom control objects whose notifications reach the
// form's script CONTROLS.PLS.
#pragma once

#include "wintypes.h"

// Gives the custom control objects of the form record their classes, window styles and texts.
// False when the record lacks one of them.
bool setUpControlsForm(HGLOBAL record);
