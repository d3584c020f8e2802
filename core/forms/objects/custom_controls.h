// Custom control objects (kind 599): the control window of a class from a custom control library,
// with a bordered "static" in place of a class that cannot be found, its subclass procedure, and
// the class's style dialog on the object with the host's two id callbacks.
#pragma once

#include "win16.h"

// The control window of the object (its 82-byte slot) on the form window at the client rectangle,
// hidden (CREATEOBJECTWINDOWS shows it); 0 only when not even the stand-in could be made. An
// unknown class shows the warning "Some custom controls in your form cannot be found." (the host's
// strings 599 and 1541 on a design surface) and makes a "static" of style 0x40800000. The object's
// data text becomes the window text and its data block is freed.
HWND CREATECUSTOMCONTROL(uint8_t* object, HWND formWindow, int left, int top, int right, int bottom, WORD show);

// Subclass procedure of custom control objects: the common object procedure with the procedure
// saved for the control's class.
PLT_API LRESULT CUSTOMNEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// The class's style dialog on the form's current object (window word 2): 1 when the object was
// changed (its window is destroyed, to be made again), 0 when cancelled, unknown or without Style.
WORD CUSTOMPROPERTIESDLG(HWND formWindow);

// The host's callbacks of a Style call: the text as a decimal id in the high word with 1 (valid)
// in the low word; the id written as decimal text, answering its length.
PLT_API DWORD PLT_FNSTRTOID(LPCSTR text);
PLT_API WORD PLT_FNIDTOSTR(WORD id, LPSTR buffer, WORD size);
