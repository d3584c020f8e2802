// DOS files of the Windows-like layer: handles and the _l* calls, OpenFile, region locks and share
// modes, file dates and times, attributes, find-first/next, temporary files, disk space.
//
// Every name is a DOS path resolved as path.h describes. A HFILE is a small positive number issued
// by the layer (from 5 up, as DOS handles were); HFILE_ERROR (-1) means failure. Handles are closed
// on exec, so programs started by WinExec do not inherit them.
//
// Errors: every call that fails records the DOS error code for DosGetLastError(); the Dos* calls
// also return it (0 for success). The Windows calls return what Windows returns.
#pragma once
#include "../wintypes.h"

// DOS error codes.
#define ERROR_SUCCESS 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_ACCESS 12
#define ERROR_INVALID_DATA 13
#define ERROR_INVALID_DRIVE 15
#define ERROR_CURRENT_DIRECTORY 16
#define ERROR_NOT_SAME_DEVICE 17
#define ERROR_NO_MORE_FILES 18
#define ERROR_WRITE_PROTECT 19
#define ERROR_SHARING_VIOLATION 32
#define ERROR_LOCK_VIOLATION 33
#define ERROR_HANDLE_DISK_FULL 39
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_BUFFER_OVERFLOW 111

// The DOS error code of the last failing file, path, lock or find call of this thread (0 when none
// failed yet). Calls that succeed leave it as it was. Cannot fail.
PLT_API UINT DosGetLastError();
// Sets the value DosGetLastError answers (for wrappers that map errors themselves).
PLT_API void DosSetLastError(UINT error);

// DOS file attributes (find-first, DosGetFileAttr, _lcreat).
#define DOS_ATTR_NORMAL 0x00
#define DOS_ATTR_READONLY 0x01
#define DOS_ATTR_HIDDEN 0x02
#define DOS_ATTR_SYSTEM 0x04
#define DOS_ATTR_VOLUME 0x08
#define DOS_ATTR_DIRECTORY 0x10
#define DOS_ATTR_ARCHIVE 0x20

// ---------------------------------------------------------------------------------------------
// OpenFile. OFSTRUCT has the 136-byte Windows 3.x layout: cBytes (136), fFixedDisk (1 for a fixed
// disk), nErrCode (the DOS error of a failure, 0 on success), reserved (the file's DOS date and time
// words, used by OF_VERIFY), szPathName (the fully qualified DOS path, upper case).
// Stored in files by callers: write it field by field (WriteOfstruct / ReadOfstruct help).
struct OFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  WORD nErrCode;
  BYTE reserved[4];
  CHAR szPathName[128];
};
typedef OFSTRUCT* LPOFSTRUCT;
static_assert(sizeof(OFSTRUCT) == 136, "OFSTRUCT must keep its Windows 3.x size");

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400  // with OF_REOPEN: fail when the file's date and time changed
#define OF_SEARCH 0x0400  // without OF_REOPEN: search the path list even when a path is given
#define OF_CANCEL 0x0800  // ignored (a prompt's Cancel button)
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000  // ignored (the insert-disk prompt)
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

// Opens, creates, tests or deletes the file `fileName` (with OF_REOPEN: ofs->szPathName) and fills
// `ofs`. A name without drive or directory is searched (unless OF_CREATE or OF_PARSE) in the current
// directory, the Windows directory, the system directory and the program's directory; with OF_SEARCH
// the file-name part of a full path is searched the same way when the path itself does not exist.
// Results: the open handle; with OF_EXIST the (closed) handle number; with OF_DELETE 1; with
// OF_PARSE 0 (nothing opened, szPathName qualified). HFILE_ERROR on failure with ofs->nErrCode set:
// 2 not found, 3 path not found, 4 too many files, 5 access denied (read-only file, directory),
// 32 sharing violation, 13 OF_VERIFY found another date or time.
PLT_API HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT ofs, UINT style);

// Writes `ofs` as its 136 bytes into `out`, and reads it back; the stored form is Windows 3.x's.
PLT_API void WriteOfstruct(const OFSTRUCT* ofs, LPBYTE out);
PLT_API void ReadOfstruct(const BYTE* in, LPOFSTRUCT ofs);

// ---------------------------------------------------------------------------------------------
// _l* calls. Access and share modes are the OF_ values (READ, WRITE, READ_WRITE, OF_SHARE_*).
#define READ 0
#define WRITE 1
#define READ_WRITE 2

// Opens an existing file; HFILE_ERROR when missing, refused or in conflict with another open's
// share mode (DOS error 32).
PLT_API HFILE _lopen(LPCSTR path, int mode);
// Creates or truncates a file for reading and writing; `attribute` is 0 normal, 1 read-only (other
// opens for writing are refused at once, while this handle stays writable, as in DOS), 2 hidden,
// 4 system. An existing read-only file is refused (5).
PLT_API HFILE _lcreat(LPCSTR path, int attribute);
// Reads at most `count` bytes; returns the number read (0 at the end), or HFILE_ERROR (0xFFFF).
PLT_API UINT _lread(HFILE file, LPVOID buffer, UINT count);
// Writes `count` bytes; returns the number written (fewer when the disk is full) or HFILE_ERROR.
// A count of 0 truncates (or extends) the file at the current position, as DOS function 40h does.
PLT_API UINT _lwrite(HFILE file, LPCVOID buffer, UINT count);
// As _lread and _lwrite with 32-bit counts (blocks over 64 KB); HFILE_ERROR (-1) on failure.
PLT_API LONG _hread(HFILE file, LPVOID buffer, LONG count);
PLT_API LONG _hwrite(HFILE file, LPCVOID buffer, LONG count);
// Moves the position: origin 0 from the start, 1 from the current position, 2 from the end.
// Returns the new position, or HFILE_ERROR for a bad handle, origin or a position before the start.
PLT_API LONG _llseek(HFILE file, LONG offset, int origin);
// Closes the handle, releasing its region locks and its share mode. 0, or HFILE_ERROR for a handle
// that is not open.
PLT_API HFILE _lclose(HFILE file);

// DOS function 5Bh (and 3Ch): creates `path` with `attribute`; with `failIfExists` an existing file
// is refused with error 80. Returns the handle (open for reading and writing, compat mode) or
// HFILE_ERROR with DosGetLastError() set.
PLT_API HFILE DosCreateFile(LPCSTR path, UINT attribute, BOOL failIfExists);

// ---------------------------------------------------------------------------------------------
// Region locks (DOS function 5Ch) and share modes.
//
// A region lock belongs to the handle that set it: no other handle can lock any byte of it, whether
// that handle belongs to this program, another program on this machine, or another task. Closing
// another handle on the same file does not release it; closing this handle does. Locks are
// host open-file-description locks, so they work between processes on one host and on network file
// systems that forward such locks. Locked regions may lie beyond the end of the file; regions of
// length 0 are refused. As in DOS, a region locked by one handle cannot be read or written through
// any other: _lread, _lwrite, _hread and _hwrite over any locked byte fail with error 33 (this
// layer's programs see it; other host programs are not stopped).
//
// A handle on a file that the host lets this program only read holds shared host locks: it still
// excludes every writable handle, but two such read-only handles do not exclude each other.
//
// Locks through the same handle must not overlap (DOS refuses them: 33); an unlock must name exactly
// a region this handle locked. Nothing waits: a conflict fails at once and the caller retries.
// Returns 0, 6 (bad handle), 33 (conflict, overlap with a lock of the same handle, or unlock of a
// region not locked), 87 (zero length).
PLT_API UINT DosLockRegion(HFILE file, DWORD offset, DWORD length);
PLT_API UINT DosUnlockRegion(HFILE file, DWORD offset, DWORD length);

// Share modes: an open with OF_SHARE_DENY_WRITE, OF_SHARE_DENY_READ or OF_SHARE_EXCLUSIVE fails with
// error 32 while another handle (of any process) has the file open for the access it denies, and an
// open fails with 32 when another handle's share mode denies its access. OF_SHARE_COMPAT behaves as
// OF_SHARE_DENY_NONE.

// ---------------------------------------------------------------------------------------------
// Dates, times, attributes, names.
//
// DOS date word: bits 0-4 day, 5-8 month, 9-15 year - 1980. DOS time word: bits 0-4 seconds / 2,
// 5-10 minutes, 11-15 hours. Both in local time.

// The last-write date and time of an open file (DOS 5700h). Returns 0 or 6.
PLT_API UINT DosGetFileTime(HFILE file, LPWORD date, LPWORD time);
// Sets them (DOS 5701h). Returns 0, 6, or 13 for a date or time that does not exist.
PLT_API UINT DosSetFileTime(HFILE file, WORD date, WORD time);
// Attributes of a file or directory (DOS 4300h). Read-only is the host's write permission; hidden,
// system and archive are kept in the host file's extended attribute "user.dos.attrib" where the file
// system allows it (without one: hidden for names beginning with '.', archive for files).
// Returns 0, 2 or 3.
PLT_API UINT DosGetFileAttr(LPCSTR path, LPWORD attributes);
// Sets them (DOS 4301h); directory and volume bits are refused (5). Returns 0, 2, 3 or 5.
PLT_API UINT DosSetFileAttr(LPCSTR path, WORD attributes);
// Deletes a file (DOS 41h). Returns 0, 2, 3, or 5 (read-only file, directory).
PLT_API UINT DosDelete(LPCSTR path);
// Renames or moves a file or directory within one drive (DOS 56h). Returns 0, 2, 3, 5 (the new name
// exists) or 17 (another drive).
PLT_API UINT DosRename(LPCSTR oldPath, LPCSTR newPath);
// Creates (39h) and removes (3Ah) a directory. Returns 0, 3, 5 (exists, not empty), or 16 for the
// current directory of a drive.
PLT_API UINT DosMakeDir(LPCSTR path);
PLT_API UINT DosRemoveDir(LPCSTR path);

// Disk space (DOS 36h) of `drive` (0 = current, 1 = A), in DOS terms: 512-byte sectors, clusters of
// 1 to 64 sectors, counts capped at 65535 clusters (so a large disk reports about 2 GB, as DOS did).
struct DOSDISKFREE {
  WORD bytesPerSector;
  WORD sectorsPerCluster;
  WORD totalClusters;
  WORD freeClusters;
};
// Returns 0 or 15.
PLT_API UINT DosGetDiskFree(UINT drive, DOSDISKFREE* info);

// The volume label of `drive` (0 = current, 1 = A): up to 11 characters, kept in the extended
// attribute "user.dos.label" of the drive's root directory. DosGetVolumeLabel returns 0 with the
// label in `label` (12 bytes), 18 when the drive has none, 15 for a bad drive; DosSetVolumeLabel
// cuts the name to 11 characters and returns 0, 15, or 5 when the file system refuses.
PLT_API UINT DosGetVolumeLabel(UINT drive, LPSTR label);
PLT_API UINT DosSetVolumeLabel(UINT drive, LPCSTR label);

// ---------------------------------------------------------------------------------------------
// Find first / find next (DOS 4Eh / 4Fh) into the 43-byte DOS find record:
//   0..20 reserved (the search state), 21 attribute byte, 22 time word, 24 date word,
//   26 size (32 bits), 30 name (8.3, upper case, NUL-terminated, 13 bytes).
// The record carries the whole search state, so it may be copied, kept or dropped at any time; no
// close call is needed. Patterns use DOS 8.3 matching on the short names: '?' matches one character
// or none at the end of the name or extension, '*' the rest of the name or extension, "*.*" every
// name with or without an extension. The attribute mask adds hidden (2), system (4) and directory
// (16) entries to normal ones; volume (8) alone finds only the label of the drive's root.
// "." and ".." are reported in subdirectories when directories are asked for.
#define DOS_FIND_RECORD_SIZE 43
#define DOS_FIND_ATTRIB 21
#define DOS_FIND_TIME 22
#define DOS_FIND_DATE 24
#define DOS_FIND_SIZE 26
#define DOS_FIND_NAME 30

// Returns 0 with the first entry in `record`, 18 when nothing matches, 3 for a bad path.
PLT_API UINT DosFindFirst(LPCSTR spec, UINT attributes, LPBYTE record);
// Returns 0 with the next entry, 18 at the end (or for a record not filled by DosFindFirst).
PLT_API UINT DosFindNext(LPBYTE record);

// The decoded entry of a find record.
struct DOSFINDDATA {
  BYTE attrib;
  WORD wr_time;
  WORD wr_date;
  DWORD size;
  CHAR name[13];
};
PLT_API void DosReadFindRecord(const BYTE* record, DOSFINDDATA* data);
// 1 when the name matches the DOS pattern (8.3 rules above, without regard to case), else 0.
PLT_API BOOL DosMatchPattern(LPCSTR pattern, LPCSTR name);

// ---------------------------------------------------------------------------------------------
// Temporary files. The TEMP directory is the environment's TEMP (a DOS path, or a host path when
// it begins with '/'), else the Windows directory.
#define TF_FORCEDRIVE 0x80

// Makes "X:\DIR\~PPPNNNN.TMP": PPP the first three characters of `prefix`, NNNN `unique` in upper-case
// hex. With `unique` 0 a number is chosen from the clock and the file is created empty (and closed),
// trying the next numbers until a name is free; otherwise nothing is created or checked. The
// directory is TEMP's, or the root of drive `driveLetter` when it carries TF_FORCEDRIVE.
// `tempFileName` must hold 144 bytes. Returns the number used, 0 on failure.
PLT_API UINT GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName);
// The drive letter of the TEMP directory ('C' etc.). Cannot fail.
PLT_API BYTE GetTempDrive(char driveLetter);
