// Object data (`ObjectData`): an object's text, bitmap with palette, or metafile picture, kept in
// its slot's data handle, palette handle and data-format word.
//
// This file holds the operations the form model needs to copy, take out, store and free data.
// The store works on objects as the model holds them (without child windows); the handing of data
// to live controls belongs with the object kinds.
#pragma once

#include "wintypes.h"

enum ObjectDataFormat : WORD { kDataNone = 0, kDataText = 1, kDataBitmap = 2, kDataMetafile = 3 };

// Frees data by format: 2 deletes the bitmap and the palette (each if non-zero); 3 frees the
// METAFILEPICT block and deletes its metafile; anything else frees the global block.
void FREEOBJECTDATA(HANDLE data, HANDLE palette, WORD format);
// A new copy of object data as MAKELONG(data, palette): a bitmap with the same bits and a copy of
// its palette, a metafile picture with a copy of its metafile, any other format a byte copy of
// the block. 0 for a zero handle with zero palette, or when memory fails. The source is untouched.
DWORD COPYOBJECTDATAWITHPALETTE(WORD format, HANDLE data, HANDLE palette);
// The same without a palette: the data handle of the copy, 0 on failure.
HANDLE COPYOBJECTDATA(WORD format, HANDLE data);
// A new shareable text block (flags 0x2042) holding a copy of `text`; 0 when memory is short.
HGLOBAL NEWTEXTHANDLE(const char* text);
// A new text block with the object's data as text, or 0: the window text for an edit box, input
// box or custom control that has a window, the stored text otherwise (a picture button holding a
// picture gives 0; no data gives an empty text). When `replacement` is not 0 every field
// separator of the task in the text becomes `replacement`. The caller frees the block.
HGLOBAL GETOBJECTDATATEXT(HGLOBAL record, int index, char replacement);
// Export. Stores `data` of `format` into the object: the object takes the handle over (keeps it
// or frees it). Data of a format the kind cannot take is freed.
PLT_API void _SETDATA(HWND formWindow, int16_t index, HANDLE data, WORD format, WORD postEvent);
