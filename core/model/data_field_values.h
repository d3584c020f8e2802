// The typed value of a data field (kind 558) and its texts: the value held in the field's
// DataFieldRecord (model/property_blocks.h) as text (types 0 and 3, a far-heap text), long (1),
// double (2), date (4: day, month, year) or time (5: hours, minutes, seconds), with a shown text
// that replaces the formatted value when set.
//
// Empty values: no text; long 0x7FFFFFFF; the largest double; day 0; hour 24. The plain text
// (for editing and the object's data) and the formatted text (for painting) follow the task's
// [intl] settings: date order and separator, time separator, and the number formatter for longs
// and doubles with the field's format words.
#pragma once

#include "plt.h"

#include <string>

#include "wintypes.h"

namespace plt {

// The value's plain text (`formatted` false) or the text the field shows (true).
std::string fieldValueText(HGLOBAL record, bool formatted);
// Parses the text into the value by type (or, with `shown`, makes it the shown text); true when
// the record changed. Invalid or empty input stores the type's empty value.
bool storeFieldText(HGLOBAL record, const std::string& text, bool shown);

}  // namespace plt

// FIELDVALUETOTEXT: a new far-heap text of the value (formatted or plain), 0 for a text type
// without text.
DWORD FIELDVALUETOTEXT(HGLOBAL record, WORD formatted);
// FIELDVALUETOHANDLE: a new shareable text block with the plain text, 0 when there is none.
HGLOBAL FIELDVALUETOHANDLE(HGLOBAL record);
// TEXTTOFIELDVALUE is an export (plt.h).
