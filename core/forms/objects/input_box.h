// The input box object (kind 550): a single-line field with a typed input discipline, whose
// control is the LINEDIT (line_edit.h) made from the object's 406-byte InputBoxProps. The checking
// mode and argument stay in the object's block, where field checking reads them.
#pragma once

#include "model/form_record.h"
#include "plt.h"

#include "wintypes.h"

// The input box's LINEDIT at the rectangle (form client pixels), subclassed by NEWLINEPROC and
// holding the object's data text (the data block is then freed). 0 when the object has no block
// or the control cannot be made. `object` is the object's slot in its form's record.
HWND CREATEINPUTBOX(plt::ObjectSlot object, HWND formWindow, int left, int top, int right, int bottom, WORD show);
