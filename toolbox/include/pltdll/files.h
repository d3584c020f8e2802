// PLTDLL file layer: handle I/O with item counts and lines, copies that keep the message loop
// running, file search and enumeration, key=value files and temporary files.
//
// ERRORNO answers one library-wide error number: FILEREAD and FILEWRITE set it to 0 or the DOS
// error (5 stored as 13, 6 as 9); the C-style open, close, seek, existence and remove calls set it
// to their C error number (2 no such file, 9 bad handle, 13 access denied, 17 exists, 24 too many
// open files, 22 invalid argument) when they fail.
#pragma once

#include "wintypes.h"

// C-style open flags and permission bits.
constexpr WORD kOpenReadOnly = 0x0000;
constexpr WORD kOpenWriteOnly = 0x0001;
constexpr WORD kOpenReadWrite = 0x0002;
constexpr WORD kOpenAppend = 0x0008;
constexpr WORD kOpenCreate = 0x0100;
constexpr WORD kOpenTruncate = 0x0200;
constexpr WORD kOpenExclusive = 0x0400;
constexpr WORD kOpenText = 0x4000;
constexpr WORD kOpenBinary = 0x8000;
constexpr WORD kPermissionWrite = 0x0080;
constexpr WORD kPermissionRead = 0x0100;

// The callback of ENUMFILES: the 43-byte find record, the full path, the two user words;
// nonzero to go on.
typedef SHORT (*ENUMFILESPROC)(LPBYTE findRecord, LPSTR fullPath, WORD user1, WORD user2);

// Opens with the C-style flags (text mode reads and writes bytes unchanged); stores the handle
// (-1 on failure). 1 on success.
PLT_API BOOL FILEOPEN(LPCSTR path, WORD flags, WORD permission, HFILE* file);
PLT_API BOOL FILECLOSE(HFILE file);
// Origin 0 start, 1 current, 2 end; 1 unless the seek fails.
PLT_API BOOL FILESEEK(HFILE file, LONG offset, SHORT origin);
// Whole items read or written; 0 without I/O when the size or the count is 0.
PLT_API WORD FILEREAD(LPVOID buffer, WORD size, WORD count, HFILE file);
PLT_API WORD FILEWRITE(LPCVOID buffer, WORD size, WORD count, HFILE file);
// 1 byte, 2, 4, and a 4-byte real; 1 or 0.
PLT_API BOOL FILEGETC(LPSTR value, HFILE file);
PLT_API BOOL FILEGETW(LPWORD value, HFILE file);
PLT_API BOOL FILEGETL(LPLONG value, HFILE file);
PLT_API BOOL FILEGETF(float* value, HFILE file);
// 1 byte, 2, 4, and the 8 bytes of the double given; 1 or 0.
PLT_API BOOL FILEPUTC(SHORT value, HFILE file);
PLT_API BOOL FILEPUTW(WORD value, HFILE file);
PLT_API BOOL FILEPUTL(LONG value, HFILE file);
PLT_API BOOL FILEPUTF(double value, HFILE file);
PLT_API BOOL FILEPUTS(LPCSTR text, HFILE file);
// Reads until size - 1 bytes, a line feed (kept), a zero byte (dropped) or the end; terminates.
// Nonzero when a byte was stored; size 0 answers 1 and touches nothing.
PLT_API BOOL FILEGETS(LPSTR buffer, SHORT size, HFILE file);
PLT_API WORD ERRORNO();
PLT_API BOOL FILEEXISTS(LPCSTR path);
PLT_API BOOL FILEREMOVE(LPCSTR path);

// A search handle (a block of the library's local heap holding the find record) with the first
// entry's name (13 bytes) and attribute; 0 when nothing is found. Attributes as SYSFINDFIRST.
PLT_API HLOCAL FILEFINDFIRST(LPSTR name, LPWORD attribute, LPCSTR spec, WORD attributes);
// The same handle while entries are found; at the end the block is freed and 0 answered.
PLT_API HLOCAL FILEFINDNEXT(LPSTR name, LPWORD attribute, HLOCAL search);
// Copies the file through `buffer`, letting one waiting message through before and after each
// write; the copy gets the source's date, time and attributes. 1 when all was copied.
PLT_API BOOL FILECOPY(LPVOID buffer, WORD size, LPCSTR source, LPCSTR destination);
// Copies one file, or every normal file matching a wildcard, to a file or directory. 1 or 0.
PLT_API BOOL FILEMULTIPLECOPY(LPCSTR source, LPCSTR destination);
// Calls `callback` for every entry of the pattern's directory (and, with the directory bit
// 0x10, of every directory below) that matches its pattern. Answers the last callback result for
// the starting directory (1 when no callback was made there), or 0 when a callback stopped it.
PLT_API SHORT ENUMFILES(LPCSTR spec, WORD attributes, ENUMFILESPROC callback, WORD user1, WORD user2);
// 1 when the name matches the DOS 8.3 pattern; both are upper-cased in place.
PLT_API BOOL SYSFILESPEC(LPSTR pattern, LPSTR name);
// Bytes free or in all on the drive (0 current, 1 A); -1 for an invalid drive.
PLT_API LONG SYSDISKBYTESFREE(WORD drive);
PLT_API LONG SYSDISKBYTESTOTAL(WORD drive);
// Creates every directory of the path in turn; 1 when the last one was created.
PLT_API BOOL FULLMKDIR(LPCSTR path);

// Key files: lines "key=value", keys without regard to case.
// The text behind the first "key=" line (line end included) cut to size - 1 characters, and its
// length; the default (or "") and 0 when there is none.
PLT_API SHORT GETFILESTRING(LPCSTR key, LPCSTR defaultText, LPSTR output, SHORT size, LPCSTR fileName);
// Writes the file anew through a temporary copy: every "key=" line replaced by key=value (or
// dropped when value is null), appended when there was none. 1 when the file was replaced.
PLT_API BOOL WRITEFILESTRING(LPCSTR key, LPCSTR value, LPCSTR fileName);

// Temporary files.
// A free name "\<number>" in buffer (a library buffer when null).
PLT_API LPSTR TMPNAM(LPSTR buffer);
// A new temporary file open for reading and writing, or -1; RMTMP removes the remembered ones.
PLT_API HFILE TMPFILE();
PLT_API SHORT RMTMP();
// A free name directory\prefix<number> in a block of the library's local heap (never freed), or
// null.
PLT_API LPSTR TEMPNAM(LPCSTR directory, LPCSTR prefix);
