// PLTDLL path building and splitting on DOS paths.
#pragma once

#include "wintypes.h"

// Builds drive ":" directory "\" name "." extension into `output` (148 bytes), each step cut so
// that the whole stays within 147 characters; an empty extension leaves the point behind the name.
PLT_API LPSTR SYSMAKEPATH(LPSTR output, LPCSTR drive, LPCSTR directory, LPCSTR name, LPCSTR extension);
// Splits `path` into drive (3 bytes), directory with its separators (130), name (10) and extension
// with its point (5); each part is cut to its buffer. Returns path.
PLT_API LPSTR SYSSPLITPATH(LPCSTR path, LPSTR drive, LPSTR directory, LPSTR name, LPSTR extension);
