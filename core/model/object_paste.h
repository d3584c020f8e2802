// Whole objects through the clipboard: Copy and Cut save the form with the copied object (one
// object, or a group select or group with its members) as its saved selection to the clipboard
// form file "~clip.tmp" beside the host program, and put that file's full path (a NUL-terminated
// text in a shareable block; an empty text stands for the default path) on the clipboard under the
// host's form format (`_SETVIEWFORMAT`). Paste reads that file back and merges the saved selection
// into a form: new ids, the old names where the target has no object of that name (else the
// default "FID" + id), at the old places or centred on a point.
//
// A clipboard path that is not a NUL-terminated text within its block, or a file that is no form
// file or has no saved selection, pastes nothing.
#pragma once

#include "wintypes.h"

// Copy and Cut (Cut then deletes the selection itself): 1 when the path is on the clipboard. In
// edit mode a picture of the object is added as CF_BITMAP (RENDEROBJECTTOCLIPBOARD, through the
// running forms' hook).
WORD COPYSELECTIONTOCLIPBOARD(HWND formWindow, int index);
// Paste at the saved places: 1 when pasted, 0 otherwise. The pasted object (or group) becomes the
// window's current object (word 2) and the record goes back into window word 0.
WORD PASTEOBJECTSFROMCLIPBOARD(HWND formWindow);
// Paste centred on a point in window pixels (a group with its top-left corner there).
WORD PASTEOBJECTSATPOINT(HWND formWindow, POINT point);

// Merges the source form's object into the target form (its handle updated when the record
// moves); the new object's index, or -1 when it cannot be added.
int16_t MERGEPASTEDOBJECT(HGLOBAL source, int sourceIndex, HGLOBAL* target);
// Merges a group select or group with all its members (the member list moves from the source to
// the new group, holding the new members' ids); the new group's index, or -1.
int16_t MERGEPASTEDGROUP(HGLOBAL source, int groupIndex, HGLOBAL* target);
// The same with the group's top-left corner moved to `point` (form coordinates), members moved
// with it.
int16_t MERGEPASTEDGROUPATPOINT(HGLOBAL source, int groupIndex, HGLOBAL* target, POINT point);
