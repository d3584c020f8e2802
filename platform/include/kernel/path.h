// DOS drives and paths of the Windows-like layer.
//
// The system speaks DOS paths ("C:\DATA\CUSTOMER.DBF"). Each drive letter maps to a host directory:
//   - PELTRA_DRIVE_<letter>=<host dir> in the environment maps that letter (A..Z), read on first use;
//   - C: defaults to ~/.peltra/c (created on first use) when PELTRA_DRIVE_C is not set;
//   - Z: defaults to "/", so every host path has a DOS name;
//   - DosMapDrive() remaps a letter at run time (tests map temporary directories this way).
// Backslashes and slashes both separate components. Each component is looked up without regard to
// case (code page 1252 case folding); a component that does not exist keeps the spelling given, so a
// new file is created with the name as written. Relative paths resolve against the current drive and
// that drive's current directory; "." and ".." are folded and ".." never climbs above a drive's root.
//
// Names: find-first results show every entry by an 8.3 name in upper case, because the system
// keeps names in 13-byte records. A host name that is not a valid 8.3 name (too long, several dots,
// characters DOS refuses, no code page 1252 form, or the same upper case as another entry's) is
// shown as an alias in the style of later Windows versions: up to six characters of the name, "~"
// and a number, and up to three characters of the extension ("LONGFI~1.TXT"). The numbers are
// given in byte order of the host names within the directory, so an alias can change when names
// of the same stem come or go: it is meant to be used soon after the search that showed it.
// DOS paths the layer answers (HostToDosPath, OpenFile's szPathName, current directories,
// GetWindowsDirectory) show each component as it is, upper-cased ("Z:\HOME\ANN\MY DATA\A.DBF"),
// so they stay valid while other files come and go; the alias stands in for a name without a code
// page 1252 form or with another entry's upper case, and for every long name when the whole path
// would not fit the caller's buffer (or DOS's 63 characters of a current directory).
// Long names, aliases and any mix of case are all accepted on input.
//
// Drive numbers follow the DOS services: where a function says "0 = current, 1 = A" it means that;
// otherwise 0 = A. Results are DOS error codes (file.h) with 0 for success unless stated otherwise.
#pragma once
#include "../wintypes.h"

// Longest DOS path the layer produces or accepts, with its terminating NUL (DOS's own limit).
#define DOS_MAX_PATH 128
// Longest current directory (without drive and leading backslash), with its NUL: DOS function 47h.
#define DOS_MAX_CURDIR 64

// Maps drive `letter` ('A'..'Z', either case) to the host directory `hostDir` (which must exist), or
// removes the mapping when hostDir is null. The drive's current directory becomes its root.
// Returns 0, 15 (invalid drive letter) or 3 (host directory missing). Meant for tests and start-up.
PLT_API UINT DosMapDrive(char letter, LPCSTR hostDir);

// Turns the DOS path `dosPath` (absolute or relative to the current drive and directory) into a
// host path written to `hostPath` (of `size` bytes, NUL-terminated). Every existing component is
// found without regard to case (also by its 8.3 alias); a missing last component keeps its spelling.
// Returns 0, 15 (drive not mapped), 3 (a directory on the way is missing or the path is malformed,
// e.g. holds wildcards or characters DOS refuses), or 111 (buffer too small).
PLT_API UINT DosToHostPath(LPCSTR dosPath, LPSTR hostPath, UINT size);

// Turns the host path `hostPath` (absolute, or relative to the host's working directory) into the
// DOS path of the mapped drive whose directory contains it most closely (Z: for anything else),
// components upper-cased as described above ("Z:\USR\LIB\LIBPLT.SO"), with 8.3 aliases when the
// names do not fit `size`. Missing components are kept upper-cased. Writes into `dosPath`
// (`size` bytes). Returns 0, 111 (buffer too small even with aliases), or 15 when no drive contains
// the path (Z: unmapped). GetModuleFileName and the file dialogs answer through it.
PLT_API UINT HostToDosPath(LPCSTR hostPath, LPSTR dosPath, UINT size);

// Fully qualifies `dosPath` against the current drive and directory without touching the disk:
// "data\..\x.dbf" on C: in \WORK gives "C:\WORK\X.DBF" (upper-cased, backslashes). Returns 0,
// 15 (bad drive letter), 3 (malformed) or 111 (buffer too small).
PLT_API UINT DosQualifyPath(LPCSTR dosPath, LPSTR fullPath, UINT size);

// Current drive, 0 = A (DOS function 19h). Cannot fail.
PLT_API UINT DosGetDrive();
// Makes `drive` (0 = A) the current drive when it is mapped; an unmapped drive leaves the current
// drive unchanged, as DOS does (function 0Eh). Returns the number of logical drives (26).
PLT_API UINT DosSetDrive(UINT drive);
// Writes the current directory of `drive` (0 = current, 1 = A) without drive and leading backslash
// ("" at the root, "DATA\2024" below it) into `buffer` (`size` bytes, DOS gives 64).
// Returns 0, 15 (invalid drive) or 111 (buffer too small).
PLT_API UINT DosGetCurrentDir(UINT drive, LPSTR buffer, UINT size);
// Sets the current directory of the drive named in `path` (or of the current drive), DOS 3Bh: the
// current drive itself does not change. Returns 0, 15 or 3 (not an existing directory, or its DOS
// path longer than 63 characters). The host process's working directory follows the current
// directory of the current drive, so relative host paths agree with relative DOS paths.
PLT_API UINT DosSetCurrentDir(LPCSTR path);
// Bit n set when drive n (0 = A) is mapped. Cannot fail.
PLT_API DWORD DosGetDriveMap();

// Windows drive types (GetDriveType).
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
// DRIVE_FIXED for a mapped drive (0 = A), 0 for one that is not mapped.
PLT_API UINT GetDriveType(int drive);

// The Windows directory: PELTRA_WINDIR (default ~/.peltra, created on first use) in its DOS form,
// without a trailing backslash. Returns the length written (without NUL), or the size needed
// (with NUL) when `size` is too small, as Windows does; 0 on failure.
PLT_API UINT GetWindowsDirectory(LPSTR buffer, UINT size);
// The Windows system directory: the Windows directory followed by "\SYSTEM". As GetWindowsDirectory.
PLT_API UINT GetSystemDirectory(LPSTR buffer, UINT size);
