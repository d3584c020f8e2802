// The dBase entries for outside C libraries: what scripts do with dBase files and indexes, on
// the calling task's slots (handles are the scripts' file and index numbers). Texts handed in are
// taken up to 255 characters; buffers handed out must hold 256 bytes (the key expression's 351).
#pragma once

#include "wintypes.h"

PLT_API int16_t _PLCREATEDBFILE(LPCSTR name);
// The form window and the form file come in as separate arguments, and the dBase file is named by
// `dbfName`, not by a slot number.
PLT_API int16_t _PLCREATEDBSCREEN(HWND formWindow, LPCSTR formFile, LPCSTR dbfName);
PLT_API int16_t _PLOPENDBFILE(LPCSTR name);
PLT_API int16_t _PLCLOSEDBFILE(int16_t file);
PLT_API LONG _PLREADDBRECORD(int16_t file, char mode);
PLT_API LONG _PLSEARCHDBRECORD(int16_t file, int16_t field, LPCSTR text, LONG start);
PLT_API LONG _PLSEEKDBRECORD(int16_t file, LONG recno);
PLT_API LONG _PLWRITEDBRECORD(int16_t file);
// No buffer size is passed, so the entry cannot cut the text to a smaller buffer: give it the full
// size even for a one-character field.
PLT_API int16_t _PLGETDBFIELD(int16_t file, int16_t field, LPSTR buffer);
PLT_API int16_t _PLSETDBFIELD(int16_t file, int16_t field, LPCSTR text);
PLT_API int16_t _PLGETDBFIELDNAME(int16_t file, int16_t field, LPSTR buffer);
PLT_API int16_t _PLGETDBFIELDNUM(int16_t file, LPCSTR name);
PLT_API int16_t _PLGETDBNBFIELD(int16_t file);
// Record counts and record numbers are LONG because a dBase file can hold more than 32767 records;
// 40000 kept in an int16_t would read as -25536.
PLT_API LONG _PLGETDBNBREC(int16_t file);
PLT_API int16_t _PLGETDBFIELDTYPE(int16_t file, int16_t field, LPSTR buffer);
PLT_API int16_t _PLGETDBFIELDSIZE(int16_t file, int16_t field);
PLT_API int16_t _PLGETDBFIELDDEC(int16_t file, int16_t field);
// Describes one field per call and takes no file number, so the definition is not tied to an open
// file by its arguments.
PLT_API int16_t _PLDEFDBFIELD(LPCSTR name, char type, int16_t length, int16_t decimals);
PLT_API int16_t _PLDELETEDBRECORD(int16_t file, LONG recno);
PLT_API int16_t _PLUNDELETEDBRECORD(int16_t file, LONG recno);
PLT_API int16_t _PLISDELETEDDBRECORD(int16_t file);
PLT_API int16_t _PLCREATENDXFILE(LPCSTR name, LPCSTR expression, int16_t keyLength, char type);
PLT_API int16_t _PLOPENNDXFILE(LPCSTR name);
PLT_API int16_t _PLCLOSENDXFILE(int16_t index);
PLT_API int16_t _PLADDNDXKEY(int16_t index, LPCSTR key, LONG recno);
// Several records can share a key, so the record number is needed with the key to tell which entry
// is meant.
PLT_API int16_t _PLREMOVENDXKEY(int16_t index, LPCSTR key, LONG recno);
// The buffer carries text only; the index's current record number has its own entry,
// _PLCURNDXRECNB, with a 32-bit result.
PLT_API int16_t _PLREADNDXKEY(int16_t index, char mode, LPSTR buffer);
PLT_API int16_t _PLSEARCHNDXKEY(int16_t index, LPCSTR text, LPSTR buffer);
PLT_API LONG _PLCURNDXRECNB(int16_t index);
PLT_API int16_t _PLGETNDXKEYEXPR(int16_t index, LPSTR buffer);
PLT_API int16_t _PLGETNDXKEYLEN(int16_t index);
// Takes a form window where _PLSEARCHDBRECORD takes a file number; the other arguments are the
// same.
PLT_API LONG _PLDBSEARCH(HWND formWindow, int16_t field, LPCSTR text, LONG start);
PLT_API int16_t _PLSETDBSHARE(int16_t mode);
PLT_API int16_t _PLLOCKDBFILE(int16_t file, int16_t mode);
PLT_API int16_t _PLLOCKNDXFILE(int16_t index, int16_t mode);
PLT_API int16_t _PLLOCKDBREC(int16_t file, LONG recno, LONG count, int16_t mode);
// Set per file number; an index has its own setter below.
PLT_API int16_t _PLSETDBLOCKMETHOD(int16_t file, int16_t method);
PLT_API int16_t _PLSETNDXLOCKMETHOD(int16_t index, int16_t method);
