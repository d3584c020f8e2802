// The form file writer: a FormRecord written as a version 7 `FormFile` (layout in
// form_file_reader.h), an object's data appended to a file, and the field-id header (`FidFile`).
//
// Layout written: the header and every slot of the record block (coordinates in twips, handle
// fields 0), then for each object in table order its property block, action block and data, then
// the menu text, block A, the mask list, the name table and, on a full save, the compiled checks;
// finally the header and slots again with every offset. The icon is not written.
//
// FidFile: beside the form, named like it with ".FID"; one line per object whose name does not
// begin with "@", in table order: "#define %-64s %d \r\n" with the name in upper case, blanks and
// dots replaced by "_", and the object's id. Written in edit mode when the "FidGen" setting is on
// and the full-save flag is set.
#pragma once

#include "plt.h"

#include "wintypes.h"

namespace plt {
// Full-save flag (1 in a new task): a save also writes the compiled checks and the FidFile. The
// designer's own saves of clipboard and undo copies clear it around their write.
void setFullSave(bool on);
bool fullSave();
// The designer's validation code generator, run on the record before a full save in edit mode
// (GENERATEFORMCODE); none until the designer registers it. Answers the generator it replaces.
using FormCodeGenerator = void (*)(HGLOBAL record);
FormCodeGenerator setFormCodeGenerator(FormCodeGenerator generate);
// Count-this-save flag (0 in a new task): a save increments the header's save count.
void setCountSave(bool on);
// The writer behind PLSAVEPLT: the record to the named file (buffer of at least 128 bytes, which
// receives the full path), with the FidFile only when `fieldIds` (and its setting) allow. 1 when
// written, 0 when the file cannot be created or the record is 0.
WORD writeFormFile(HGLOBAL record, LPSTR fileName, bool fieldIds);
// The designer's own save of clipboard and undo copies: the record with `selection` kept as its
// saved selection, written without its checks or FidFile. 1 when saved.
WORD saveFormKeepingSelection(HGLOBAL record, WORD selection, LPSTR fileName);
}  // namespace plt

// Appends the object's data (the 82 bytes of its slot) at the end of the open file and returns 1.
// With `recordPositions` the slot's data offset and size are set (counted from the file's start).
// An edit box, input box or custom control with a window writes its window text, an option list
// with a window its control's items; the object's data stays as it is in every case.
WORD WRITEOBJECTCONTENT(HFILE file, uint8_t* slot, WORD recordPositions);
// The designer's own save (saveFormKeepingSelection) with the window's current object.
WORD SAVEFORMFROMDESIGNER(HWND formWindow, LPSTR fileName);
