// PLDDE: the DDE item and command texts whose wording depends on the language of the spreadsheet
// and word-processor programs. Built in two editions from one source, English and German, with the
// same library name and the same export; an installation uses one of them.
#pragma once

#include "library_exit.h"
#include "wintypes.h"

// Kinds of text.
#define DDE_SPREADSHEET_RANGE 1  // default item of the spreadsheet: a 100 x 100 cell range
#define DDE_DOCUMENT_ITEM 2      // default item of the word processor: the whole document
#define DDE_DOCUMENT_OPEN 3      // word-processor command that opens a document ("%s" the file name)
#define DDE_SHEET_OPEN 4         // spreadsheet command that opens a document, left open for arguments

// The longest text of either edition, with its terminating zero.
#define DDE_STRING_MAX 19

// Copies the edition's text of `kind` into `buffer` (which must hold DDE_STRING_MAX bytes) and
// returns 1; for any other kind, or a null buffer, copies nothing and returns 0.
PLT_API SHORT GETDDESTRING(SHORT kind, LPSTR buffer);
