// The data field object (kind 558) on running forms: drawn by the form (caption from the object's
// data text, value from its DataFieldRecord, model/data_field_values.h), and edited through one
// shared editor window of the running form laid over the value. Enter, Tab and Shift+Tab store the
// edited text into the typed value (the change event 16 runs at once when the value changed) and
// notify the form (0x80, 0x81, 0x82); Escape drops the edit and keeps the old value (0x83).
#pragma once

#include "win16.h"

namespace plt::forms {
// Draws the field's caption (unless `withCaption` is false) and value inside its rectangle, in the
// context's logical units; font heights for `fontDpi` units per inch (0: the context's LOGPIXELSY,
// 1440 for a twips mapping).
void paintDataField(HDC dc, const RECT& rect, HGLOBAL props, HGLOBAL caption, int fontDpi = 0, bool withCaption = true);
// The rectangle of the value inside the field's rectangle, for the value font in the DC.
RECT fieldValueRect(HDC dc, const RECT& field, HGLOBAL props, HGLOBAL caption);
constexpr size_t kMaskTextSize = 31;  // a mask template of 30 characters and its NUL
// The template of a masked field from its form's mask list (the entry the field's format word 3
// numbers); false, with an empty text, when the form has no list or no such entry.
bool fieldMaskText(HWND formWindow, HGLOBAL props, char (&mask)[kMaskTextSize]);
}  // namespace plt::forms

// Lays the form's shared editor over the field, filled with its value, and gives it the focus;
// the editor, 0 when it cannot be made.
HWND BEGINFIELDEDIT(HWND formWindow, int index);
// Stores the editor's text into the field when the editor edits it and was modified; 1 when the
// value changed.
WORD COMMITFIELDEDIT(HWND formWindow, int index);
// Parses the text into the field's value (or, with `shown`, makes it the shown text); 1 when the
// record changed, else 0. On a running form a changed value also raises the change event 16 when
// the mask has it, tells the field's panel and reloads an editor open on the field.
WORD SETFIELDFROMTEXT(HWND formWindow, int index, HGLOBAL props, LPCSTR text, bool shown);
// The editor's subclass procedure.
PLT_API LRESULT DATAFLDNEWPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
