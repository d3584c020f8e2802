// What the object built-ins share: an object found by name or id with the fields of its slot they
// read, its stored window style, the lines of its data text, the two fields of an option list
// item, list and combo items read through their controls, and the hooks through which kinds with
// cells (tables, spreadsheets) and data fields answer the built-ins that act on them.
#pragma once

#include <cstdint>
#include <string>

#include "model/form_record.h"
#include "win16.h"

namespace plt::forms {

constexpr size_t kObjectTextSize = 256;  // every text result: at most 255 characters and the NUL

// One object of a running form, as its slot held it when it was found.
struct ObjectRef {
  HWND formWindow = 0;
  int16_t index = -1;
  WORD id = 0;
  WORD kind = 0;
  WORD format = 0;
  WORD flags = 0;
  HWND window = 0;
  HGLOBAL data = 0;
  HGLOBAL props = 0;
  explicit operator bool() const { return index >= 0; }
  bool hidden() const { return (flags & kObjectHidden) != 0; }
};

// The object named (case-insensitively) or with the tagged id; a false reference when none.
ObjectRef findObjectRef(HWND formWindow, LPCSTR nameOrId);
// The object at the index; a false reference outside the table.
ObjectRef objectAtIndex(HWND formWindow, int index);
// The window style stored in the object's ControlStruct, 0 without one.
DWORD storedWindowStyle(const ObjectRef& object);
// Replaces a flag bit of the object's slot.
void setObjectFlag(const ObjectRef& object, WORD flag, bool on);
// The object's name (its far-heap text).
std::string objectName(HWND formWindow, int index);

// Line `row` (from 1; below 1 counts as 1) of a CR LF text from `column` (from 1; below 1 counts
// as 1) to the line's end; empty for a missing line or a column beyond it.
std::string textLineFrom(const std::string& text, int32_t row, int32_t column);
// The text from `column` on (from 1), empty for column 0 or a column beyond the text.
std::string textFromColumn(const std::string& text, int32_t column);
// Copies a result text into the 256-byte result area, cut to 255 characters.
void putResultText(char* out, const std::string& text);

// Option list items: field 1 before the first TAB, field 2 after it (the whole item without TAB).
std::string itemField(const std::string& item, int field);

// The list or combo box's item (0-based) through its control: empty when it is outside the list
// or its text holds 256 characters or more.
std::string listItemText(HWND control, bool combo, int item);
// Item count, current selection (-1 none), as the control answers.
int listItemCount(HWND control, bool combo);
// The selected item: for a list box with extended selection the first selected one; -1 for none.
int listSelectedItem(const ObjectRef& object);
bool isExtendedSelection(const ObjectRef& object);
// Rebuilds the object's stored data from its list or combo items.
void listItemsToData(const ObjectRef& object);
// Makes the text block (or 0) the object's data text in its slot, freeing the old data, without
// handing it to the object's window; frees the block when the object is gone.
void replaceDataText(const ObjectRef& object, HGLOBAL text);

// A kind's own answer to one object built-in, for kinds whose contents live outside the form
// record: tables (56), spreadsheets (560) and data fields (558). The kind's code registers one
// procedure; the built-in workers call it with the built-in's code and its numbers and text as
// the script gave them, and answer as for an object they do not serve when no procedure is
// registered or it returns false:
//   GetText$, GetCurText$ (row, column; GetCurText$ row -1): text    SetText, SetCurText (row,
//   column, text): number    AddLine (text), InsertLine (line, text), DeleteLine (line)
//   AddCol (title), InsertCol (column, title), DeleteCol (column)
//   GetCurRow, GetCurCol, GetNbRow, GetNbCol    SetCurPos (row, column)
//   SetColWidth (column, width), GetColWidth (column), SetRowHeight (row, height), GetRowHeight
//   ScanRow (row, start column, text), ScanCol (column, start row, text)
//   kKindLongCellText (row, column): `handle`, a new global block with the cell's whole text
//   XTableSelectBlock (MAKELONG(upper row, upper column), MAKELONG(lower row, lower column)),
//   XTableGetSelectUpper, XTableGetSelectLower: MAKELONG(row, column) of the block's corner
struct KindCall {
  WORD code;
  int32_t first = 0;
  int32_t second = 0;
  const char* text = "";
};
struct KindAnswer {
  int32_t number = 0;
  HGLOBAL handle = 0;
  char text[kObjectTextSize] = {};
};
constexpr WORD kKindLongCellText = 1;  // not a built-in code: _PLGETTABLELONGCELL's cell text
using KindBuiltinProc = bool (*)(const ObjectRef& object, const KindCall& call, KindAnswer& answer);
// Registers (or with nullptr removes) the procedure of a kind.
void registerKindBuiltins(WORD kind, KindBuiltinProc proc);
// Asks the kind's procedure; false when none is registered or it did not serve the call.
bool askKind(const ObjectRef& object, const KindCall& call, KindAnswer& answer);

}  // namespace plt::forms
