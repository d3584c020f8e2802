// The lists' colours made into pens and brushes.
#include "pltdll/colour_objects.h"

#include "gdi.h"

// Swaps a default colour in place for the fallback, then replaces each pen or brush the caller
// passed, leaving zero when the fallback is the default too.
PLT_API void MAKECOLOROBJECTS(COLORREF* colour, COLORREF fallback, HPEN* pen, HBRUSH* brush) {
  if (colour == nullptr) return;
  if (*colour == kDefaultColour) *colour = fallback;
  if (pen != nullptr) {
    if (*pen != 0) DeleteObject(*pen);
    *pen = *colour != kDefaultColour ? CreatePen(PS_SOLID, 1, *colour) : 0;
  }
  if (brush != nullptr) {
    if (*brush != 0) DeleteObject(*brush);
    *brush = *colour != kDefaultColour ? CreateSolidBrush(*colour) : 0;
  }
}
