// Adding objects to a FormRecord. Three adders share one way of appending a slot and differ in
// what they fill in: ADDOBJECTRECORD (form and panel generators: an input box or data field can be
// described by input type, length and decimals), ADDNAMEDOBJECT (script object creation, copies
// between forms) and ADDOBJECTWITHDEFAULTS (designer tools and paste: named "FID" + id, styled by
// the designer's current choices). Two front doors accept an optional `ObjectDescription`.
//
// Every adder may grow (and so move) the record: the caller's handle is updated through the
// pointer, and callers that keep it in a window store it back into window word 0. A full record
// (65,535 bytes) or one that cannot grow gets nothing added (-1, the form unchanged). A property
// or style block that cannot be allocated leaves the object without it (handle 0).
#pragma once

#include "plt.h"
#include "plt_form_records.h"

#include "gdi/types.h"
#include "wintypes.h"

// Appends an object described by kind, name, rectangle and, for input boxes and data fields, an
// input type (InputFlags), a length and decimals (low bytes used) and a template text (input box).
// Returns the new object's id, or -1.
int32_t ADDOBJECTRECORD(HGLOBAL* record, WORD kind, LPCSTR name, LPCSTR templateText, POINT topLeft,
                        POINT bottomRight, DWORD inputType, WORD length, WORD decimals);
// Appends an object with the name (null: empty) and the kind's defaults; kinds the model does not
// know become rectangles. `index` (may be null) receives the new table index (-1 for a group or
// group selection). Returns the id, or -1.
int32_t ADDNAMEDOBJECT(HGLOBAL* record, WORD kind, LPCSTR name, POINT topLeft, POINT bottomRight, WORD hidden,
                       int16_t* index);
// Appends an object named "FID" + its id with the designer's current style; returns its table
// index, or -1. A group selection (58) collects the objects inside its rectangle as members
// (mode 2: it is rebuilt from a known member list and collects nothing) and is not added when it
// would have none.
int16_t ADDOBJECTWITHDEFAULTS(HGLOBAL* record, WORD mode, WORD kind, POINT topLeft, POINT bottomRight);
// The default font of generated objects: the variable-pitch ANSI font, 8 points, "Helv" under
// Windows 3.0 or "MS Sans Serif", height in twips.
void DEFAULTOBJECTFONT(LOGFONT* font);
// A new 88-byte StyleRecord from the designer's current choices; 0 when memory is short.
HGLOBAL DEFAULTSTYLERECORD();
// Appends an object from an optional description (used when it begins with "OBJECT", in any case,
// and its size word is at least 96): name (when none is given), kind (when `kind` is 0), rectangle
// and hidden flag. Without one the rectangle is 12 dialog base widths by one base height at (0, 0).
// Returns the id, -1 when nothing could be added, 0 when the record handle is 0.
int32_t ADDOBJECTFROMDESCRIPTION(HGLOBAL* record, LPCSTR name, WORD kind, const BYTE* description, int16_t* index);
// Adds to the form of a window, stores the record back into window word 0 and repaints the new
// object's area (a hidden object only the square (0, 0)-(5, 5)). The id, or 0 when the window has
// no form or nothing was added.
int32_t CREATEOBJECTINWINDOW(HWND formWindow, LPCSTR name, WORD kind, const BYTE* description);
