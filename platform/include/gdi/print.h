// Printing: printer DCs draw into PDF files, one page per NEWFRAME / EndPage.
//
// CreateDC(driver, device, port, initData) makes a printer DC of 300 dpi on the printer's paper in
// its orientation (Letter portrait, 2550 x 3300 device units, unless its settings or the DEVMODE
// in initData say otherwise; see devmode.h). The printer is the one named by device, or by
// WIN.INI's [windows] device= line ("name,driver,port"); when that line is missing the layer
// answers "PDF Printer,PDF,FILE:".
// Each job (STARTDOC / StartDoc ... ENDDOC / EndDoc) writes one PDF file:
//   - the DOCINFO's lpszOutput when given (a DOS or host path);
//   - else <directory>/<document name>.pdf, where the directory is the environment variable
//     PELTRA_PRINT_DIR, or the Windows directory when that is not set, and the document name is the
//     STARTDOC / DOCINFO name with characters other than letters, digits, blank, '-' and '_'
//     replaced by '_' (empty: "document"). An existing file of that name is replaced.
// Text is written as real PDF text, so the file can be searched and its text extracted.
#pragma once

#include "types.h"

// Answers > 0 on success, SP_ERROR (or another SP_ code) on failure. Supported: NEWFRAME, ABORTDOC,
// NEXTBAND (one band: the whole page, then an empty one), SETABORTPROC, STARTDOC (inData: the name),
// ENDDOC, GETPHYSPAGESIZE, GETPRINTINGOFFSET, GETSCALINGFACTOR, QUERYESCSUPPORT, SETCOPYCOUNT,
// BANDINFO, FLUSHOUTPUT, DRAFTMODE.
PLT_API int Escape(HDC hdc, int escape, int inSize, LPCSTR inData, void* outData);
PLT_API int StartDoc(HDC hdc, const DOCINFO* info);
PLT_API int EndDoc(HDC hdc);
PLT_API int StartPage(HDC hdc);
PLT_API int EndPage(HDC hdc);
PLT_API int AbortDoc(HDC hdc);
PLT_API int SetAbortProc(HDC hdc, ABORTPROC proc);

// Layer helper: the path of the PDF file written by the last job that ended on this DC (size bytes);
// answers its length, 0 when no job ended yet.
PLT_API int PltGetPrintFile(HDC hdc, LPSTR path, int size);
