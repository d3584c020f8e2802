// The example's custom controls form: PLCUSTOM's check box, radio buttons, spin, colour palette,
// meter, static and shade on a form, as custom control objects whose notifications reach the
// form's script CONTROLS.PLS.
#pragma once

#include <cstddef>

#include "wintypes.h"

// A custom control object's class, window style and text ("" for none).
struct CustomObject {
  const char* name;
  const char* className;
  DWORD style;
  const char* text;
};

// Gives the named custom control objects of the form record their classes, window styles and
// texts. False when the record lacks one of them.
bool setUpCustomObjects(HGLOBAL record, const CustomObject* objects, size_t count);

// The controls form's objects.
bool setUpControlsForm(HGLOBAL record);
