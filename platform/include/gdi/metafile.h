// Windows metafiles: recording DCs and playback of the Windows metafile record format.
//
// A metafile handle holds the metafile's bytes (header of 9 words, then records of a DWORD size in
// words, a WORD function and its parameters, ending with the 3-word record 0). Files may start with
// the 22-byte placeable header (key 0x9AC6CDD7), which GetMetaFile skips.
#pragma once

#include "types.h"

// A recording DC; file null records in memory, otherwise the metafile is written to that DOS or
// host path when it is closed. 0 on failure.
PLT_API HDC CreateMetaFile(LPCSTR file);
// Ends the recording and answers the metafile (0 on failure); the DC is gone.
PLT_API HMETAFILE CloseMetaFile(HDC hdc);
// Plays every record into hdc; objects created by the metafile are deleted at the end. FALSE
// when the metafile is malformed (records played before the fault stay drawn).
PLT_API BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile);
PLT_API BOOL DeleteMetaFile(HMETAFILE metafile);
// Reads a .WMF file (with or without placeable header); 0 when missing or malformed.
PLT_API HMETAFILE GetMetaFile(LPCSTR file);
// A copy written to file (or in memory when file is null).
PLT_API HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR file);
// The metafile's bytes in a new global block; the metafile handle is gone (the caller frees the
// block with GlobalFree, or turns it back with SetMetaFileBits).
PLT_API HGLOBAL GetMetaFileBits(HMETAFILE metafile);
// A metafile from a global block of metafile bytes; the block then belongs to the metafile layer
// (it is freed here). 0 when the bytes are no metafile (the block stays the caller's).
PLT_API HMETAFILE SetMetaFileBits(HGLOBAL bits);
// Same as SetMetaFileBits, from bytes the caller keeps.
PLT_API HMETAFILE SetMetaFileBitsBetter(HGLOBAL bits);

// Plays one record (a pointer to its bytes, at least its size in words * 2); handles is the
// metafile's object table of `handleCount` entries.
struct HANDLETABLE {
  HGDIOBJ objectHandle[1];
};
struct METARECORD {
  DWORD rdSize;
  WORD rdFunction;
  WORD rdParm[1];
};
typedef int(CALLBACK* MFENUMPROC)(HDC hdc, HANDLETABLE* handles, METARECORD* record, int objects,
                                  LPARAM data);
PLT_API BOOL EnumMetaFile(HDC hdc, HMETAFILE metafile, MFENUMPROC callback, LPARAM data);
PLT_API void PlayMetaFileRecord(HDC hdc, HANDLETABLE* handles, METARECORD* record, UINT handleCount);

// Layer helper: a metafile from bytes in memory (placeable header allowed), 0 when malformed.
PLT_API HMETAFILE PltMetaFileFromBytes(const void* bytes, DWORD size);
