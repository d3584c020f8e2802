// The in-memory picture of a disk that PLTDLL's directory and file controls share: a DriveEntry
// block per drive, a tree of 64-byte DirNode blocks for its directories, and per directory, once
// asked for, a table of 24-byte FileEntry records, each a moveable global block read and written
// at the byte offsets below (callers read nodes through these offsets).
#pragma once

#include <cstdint>

#include "wintypes.h"

// Drive kinds of a DriveEntry.
constexpr WORD kDriveFixed = 0, kDriveNetwork = 1, kDriveRemovable = 2;

typedef void (*SCANPROGRESSPROC)(LPCSTR path);

// The drive's whole directory tree; 0 for a drive of another kind or when a block cannot be had.
PLT_API HGLOBAL SCANDRIVE(char letter, SCANPROGRESSPROC progress);
// Fills the node's file table from the directory `path`; 1, or 0 when a block could not be had.
PLT_API BOOL SCANDIRFILES(LPCSTR path, BYTE* node);
// Frees a drive entry with its whole tree.
PLT_API void FREEDRIVEENTRY(HGLOBAL drive);
// The node's full path (C:\WINDOWS\SYSTEM) into the buffer; the buffer.
PLT_API LPSTR DIRNODEPATH(LPSTR buffer, HGLOBAL node);
