// Atoms of the Windows-like layer.
//
// String atoms have values from 0xC000 up, are found without regard to case (code page 1252), keep
// the spelling they were first added with and count their references: each Add of an existing name
// counts one more, each Delete one less, and the atom goes at 0. A name "#n" (n decimal, 1..0xBFFF)
// is the integer atom n itself: no table entry, no count. Names are at most 255 characters.
// Global atoms are one table for the process; local atoms (AddAtom ...) are a second table.
#pragma once
#include "../wintypes.h"

#define MAKEINTATOM(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define MAXINTATOM 0xC000

// Returns the atom, or 0 for an empty, too long or invalid name ("#0", "#49152") or a full table.
// A name given as MAKEINTATOM(n) is the integer atom n.
PLT_API ATOM GlobalAddAtom(LPCSTR name);
// Returns the atom of the name without counting a reference, 0 when there is none.
PLT_API ATOM GlobalFindAtom(LPCSTR name);
// Copies the atom's name ("#n" for an integer atom) into `buffer` (`size` bytes, NUL-terminated,
// truncated when too small). Returns the length copied without the NUL; 0 for an unknown atom.
PLT_API UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
// Counts one reference less. Returns 0 on success, `atom` when it is unknown.
PLT_API ATOM GlobalDeleteAtom(ATOM atom);

// The same for the local atom table. InitAtomTable is accepted for compatibility (the table grows
// as needed) and answers TRUE.
PLT_API BOOL InitAtomTable(int size);
PLT_API ATOM AddAtom(LPCSTR name);
PLT_API ATOM FindAtom(LPCSTR name);
PLT_API UINT GetAtomName(ATOM atom, LPSTR buffer, int size);
PLT_API ATOM DeleteAtom(ATOM atom);
