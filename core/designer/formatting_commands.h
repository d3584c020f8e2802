// The designer's formatting commands: fill, line and text colours, fonts, text and border styles,
// line widths and fill patterns, each for the current object (a group and all its members) or
// for the designer's defaults for new objects.
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace plt::designer {
// Runs formatting command `id`; false when the id is none of them.
bool runFormattingCommand(HWND surface, WORD id);
}  // namespace plt::designer

// The form's background colour (its header's colour field), and its change.
COLORREF GETFORMBACKCOLOR(HWND surface);
void SETFORMBACKCOLOR(HWND surface, COLORREF colour);
// The index of the group's next member (position counts from 0, one up per call), -1 at the end
// or at a member id that no longer exists.
int NEXTGROUPMEMBER(HGLOBAL form, int group, WORD* position);
// The style dword and the alignment word of the object's style record, the defaults without one.
DWORD GROUPSTYLEVALUE(HGLOBAL form, int index);
WORD GROUPALIGNMENT(HGLOBAL form, int index);
